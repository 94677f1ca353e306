// One generated asset: its entry or file name and its bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Asset {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

using AssetList = std::vector<Asset>;

}  // namespace assetgen
