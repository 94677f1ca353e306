// One open settings or language file: an ordered list of groups, comments and keys parsed
// from bytes, with lookups, enumeration, edits and the byte-exact writer. The caller does
// the file I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

class SettingsFile {
 public:
  enum class ItemKind { Group, Comment, Key };
  struct Item {
    ItemKind kind;
    std::string name;   // group or key name, UTF-8
    std::string value;  // key value or comment text, UTF-8
  };

  // Nothing open: reads give their defaults, writes are ignored, NeedsWrite() is false.
  // This is also the state after a failed create.
  SettingsFile() = default;

  // An existing file's bytes, parsed whole (any bytes are accepted: every line is a comment,
  // group or key). readOnly: the file could only be opened for reading, so edits are dropped.
  static SettingsFile Open(std::span<const std::uint8_t> bytes, bool readOnly = false);
  // A file that could not be opened: no items, reads give defaults; edits make NeedsWrite()
  // true and Serialize() produces the new file.
  static SettingsFile OpenMissing();
  // A newly created (emptied) file: no items, changed flag set.
  static SettingsFile Create();

  bool IsOpen() const { return open_; }
  bool ReadOnly() const { return readOnly_; }
  bool Changed() const { return changed_; }
  // Whether closing must write the file: open, changed and not read-only.
  bool NeedsWrite() const { return open_ && changed_ && !readOnly_; }

  // The file's bytes as closing writes them: the bytes given to Open when nothing changed;
  // otherwise EF BB BF CR LF (left out only for a file that existed and was empty) and one
  // CR LF line per item: "[name]", "; text", "name = value".
  std::vector<std::uint8_t> Serialize() const;

  // "" selects the ungrouped section (true). Otherwise the first group whose name matches,
  // ASCII letters without regard to case (true); none: false and the name becomes pending.
  bool SelectGroup(std::string_view name);

  // The first key of the current section with that name (ASCII case-insensitive), its value
  // trimmed of spaces and tabs. The default when not found, while a group is pending, or
  // when nothing is open.
  std::string ReadText(std::string_view key, std::string_view fallback) const;
  // The decimal integer at the start of a found key's value (leading blanks, optional sign,
  // digits; no digits reads 0; beyond the int range saturates). The default when not found.
  int ReadNumber(std::string_view key, int fallback) const;

  // Sets a key in the current section (appending a pending group first); an existing key
  // takes the value and the name's letter case. Ignored when nothing is open.
  void WriteText(std::string_view key, std::string_view value);
  void WriteNumber(std::string_view key, long long value);
  // Inserts a comment after the current position (at the start without one).
  void AddComment(std::string_view text);

  // Enumeration in file order, duplicates included.
  void StartGroups();          // no current group, pending name dropped
  bool NextGroup();            // the next group line; false after the last
  std::string GroupName() const;  // the current group's name, "" for the ungrouped section
  bool StartKeys();            // false while a group is pending
  bool NextKey();              // the next key of the section; false at its end
  std::string KeyName() const;    // "" without a current key
  std::string KeyValue() const;   // trimmed as in ReadText; "" without a current key

  const std::vector<Item>& Items() const { return items_; }

 private:
  static constexpr std::size_t None = static_cast<std::size_t>(-1);

  std::size_t SectionBegin() const;  // first index after the current group line
  std::size_t SectionEnd() const;    // index of the next group line, or the list's size
  std::size_t FindKey(std::string_view key) const;
  void ResolvePending();

  std::vector<Item> items_;
  std::vector<std::uint8_t> original_;
  bool open_ = false;
  bool existed_ = false;
  bool wasEmpty_ = false;
  bool changed_ = false;
  bool readOnly_ = false;
  std::size_t group_ = None;     // index of the current group item, None for ungrouped
  std::size_t position_ = None;  // the last item selected or written
  std::optional<std::string> pending_;
};

}  // namespace formats
