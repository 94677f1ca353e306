// Starting worker threads without ever aborting: where the system will not give a thread (a low
// process limit, no memory for a stack), the work runs on the calling thread instead.
#pragma once

#include <functional>
#include <thread>

namespace media {

// Starts work on a new thread; false (work not run, thread left empty) when none could be made.
bool TryStartThread(std::thread& thread, std::function<void()> work);
// Runs part(0) .. part(count - 1) and returns when all are done: part 0 on the calling thread,
// each other part on a thread of its own, or on the calling thread when its thread cannot start.
// An exception a part throws is thrown again here after all parts have finished.
void RunParts(int count, const std::function<void(int)>& part);
// Lowers the calling thread's scheduling priority, so that a worker making things ahead yields
// the processor to the game's thread (and the threads it starts inherit that).
void YieldToGameThread();
// Test hook: the nth thread start from now on fails as the system would refuse it (1 is the
// next one); 0 lets every start through.
void FailThreadStartForTest(int nth);

}  // namespace media
