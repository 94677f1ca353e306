// Fuzzes the pack reader: the index, the entry walk and the unpack of every entry.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "formats/pack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto pack = formats::PackReader::FromBytes(std::vector<std::uint8_t>(data, data + size));
  if (!pack) return 0;
  // Entries claiming more than this are unpacked into a buffer this large, which must fail
  // cleanly; the cap keeps the fuzzer inside its memory limit.
  constexpr std::uint64_t Cap = 1 << 22;
  static std::vector<std::uint8_t> buffer(Cap);
  pack->Examine();
  while (pack->NextEntry()) {
    std::string name = pack->EntryName();
    if (pack->EntryType() != 0 || pack->EntrySize(0) < 0 || pack->EntrySize(1) < 0) std::abort();
    const formats::PackEntry* e = pack->Current();
    std::span<std::uint8_t> room(buffer.data(), static_cast<std::size_t>(std::min(e->size, Cap)));
    const formats::Result<std::size_t> got = pack->Unpack(room);
    if (got && *got != e->size) std::abort();
    if (got && e->size > room.size()) std::abort();
    if (!got && got.Reason().empty()) std::abort();  // every failure says why
    // A name lookup finds an entry of that name, the first.
    const formats::PackEntry* found = pack->Find(name);
    if (!found || found->name != name || found > e) std::abort();
    // An empty name means the current entry.
    auto content = pack->Read(name, 1 << 16);
    if (content && content->size() != (name.empty() ? e : found)->size) std::abort();
    if (!content && content.Reason().empty()) std::abort();
  }
  if (pack->EntryType() != -1 || pack->Unpack({}, "").has_value()) std::abort();
  return 0;
}
