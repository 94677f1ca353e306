// How many threads generation spreads its work over.
#pragma once

namespace assetgen {

// The processors this process may run on (a taskset or a container's limit counts), at least one.
int UsableProcessors();

}  // namespace assetgen
