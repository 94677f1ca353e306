// The settings-file syntax: parsing into items, section lookups, edits and the writer.
#include "formats/settings_file.h"

#include <climits>

namespace formats {
namespace {

// Keeps a settings file as a flat list of items, where a section is the run of items after a group
// line up to the next one. Open splits the decoded text into lines and ParseLine turns each into
// an item; Serialize writes the list out, or the original bytes while nothing was edited. Two
// indexes carry the state between calls: group_ marks the current section, position_ the place
// where key enumeration and comment insertion go on. Selecting an unknown group only stores its
// name in pending_, and the next write or comment appends that group through ResolvePending.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Uses no locale, so the bytes of multi-byte UTF-8 characters pass through unchanged.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The content as UTF-8: after a byte-order mark it already is; otherwise each byte is one
// ISO 8859-1 character.
std::string DecodeText(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    return std::string(bytes.begin() + 3, bytes.end());
  std::string text;
  text.reserve(bytes.size());
  for (std::uint8_t b : bytes) {
    if (b < 0x80) {
      text.push_back(static_cast<char>(b));
    } else {
      // The top two bits go into the first byte and the low six into the second: 0xE9 becomes 0xC3
      // 0xA9.
      text.push_back(static_cast<char>(0xC0 | b >> 6));
      text.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return text;
}

// The line must not be empty, because front() is read at once; Open skips empty lines and has
// already removed leading blanks.
SettingsFile::Item ParseLine(std::string_view line) {
  using Kind = SettingsFile::ItemKind;
  if (line.front() == ';') {
    line.remove_prefix(1);
    // Serialize puts one space after the semicolon, so just one is dropped here and further spaces
    // stay part of the text.
    if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    return {Kind::Comment, {}, std::string(line)};
  }
  if (line.front() == '[') {
    line.remove_prefix(1);
    // Without a closing bracket the name is the rest of the line; text after a bracket is dropped.
    return {Kind::Group, std::string(line.substr(0, line.find(']'))), {}};
  }
  std::size_t eq = line.find('=');
  // A line without "=" becomes a key named by the whole line, with an empty value.
  std::string_view name = line.substr(0, eq);
  while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
  std::string_view value;
  if (eq != std::string_view::npos) {
    value = line.substr(eq + 1);
    while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
  }
  return {Kind::Key, std::string(name), std::string(value)};
}

// Written values stay on one line so that the file reads back as it was written.
std::string OneLine(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

}  // namespace

SettingsFile SettingsFile::Open(std::span<const std::uint8_t> bytes, bool readOnly) {
  SettingsFile file;
  file.open_ = true;
  file.existed_ = true;
  file.wasEmpty_ = bytes.empty();
  file.readOnly_ = readOnly;
  // Parsing loses blank lines and spacing, so the bytes are kept to give an unedited file back
  // exactly.
  file.original_.assign(bytes.begin(), bytes.end());
  const std::string text = DecodeText(bytes);
  std::string_view rest = text;
  while (!rest.empty()) {
    // Line breaks are taken as runs: CR LF, a lone CR or LF and several in a row all count as one,
    // so empty lines never become items.
    std::size_t end = rest.find_first_of("\r\n");
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    std::size_t next = rest.find_first_not_of("\r\n");
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (line.empty()) continue;
    file.items_.push_back(ParseLine(line));
  }
  return file;
}

SettingsFile SettingsFile::OpenMissing() {
  SettingsFile file;
  file.open_ = true;
  return file;
}

SettingsFile SettingsFile::Create() {
  SettingsFile file;
  file.open_ = true;
  file.changed_ = true;
  return file;
}

std::vector<std::uint8_t> SettingsFile::Serialize() const {
  if (!changed_) return original_;
  std::string out;
  // Items hold UTF-8 whatever the input was, and the leading mark makes DecodeText take the output
  // as such on the next Open.
  if (!(existed_ && wasEmpty_)) out = "\xEF\xBB\xBF\r\n";
  for (const Item& item : items_) {
    switch (item.kind) {
      case ItemKind::Group: out += "[" + item.name + "]"; break;
      case ItemKind::Comment: out += "; " + item.value; break;
      case ItemKind::Key: out += item.name + " = " + item.value; break;
    }
    out += "\r\n";
  }
  return std::vector<std::uint8_t>(out.begin(), out.end());
}

// The ungrouped section has no group line to step over, so it starts at item 0.
std::size_t SettingsFile::SectionBegin() const { return group_ == None ? 0 : group_ + 1; }

std::size_t SettingsFile::SectionEnd() const {
  for (std::size_t i = SectionBegin(); i < items_.size(); ++i)
    if (items_[i].kind == ItemKind::Group) return i;
  return items_.size();
}

std::size_t SettingsFile::FindKey(std::string_view key) const {
  for (std::size_t i = SectionBegin(), end = SectionEnd(); i < end; ++i)
    if (items_[i].kind == ItemKind::Key && EqualNoCase(items_[i].name, key)) return i;
  return None;
}

bool SettingsFile::SelectGroup(std::string_view name) {
  if (name.empty()) {
    pending_.reset();
    group_ = None;
    position_ = None;
    return true;
  }
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].kind == ItemKind::Group && EqualNoCase(items_[i].name, name)) {
      pending_.reset();
      group_ = i;
      position_ = i;
      return true;
    }
  }
  // group_ and position_ still point at the earlier section; it is pending_ that keeps ReadText,
  // ReadNumber and StartKeys from using it.
  pending_ = std::string(name);
  return false;
}

std::string SettingsFile::ReadText(std::string_view key, std::string_view fallback) const {
  if (!open_ || pending_) return std::string(fallback);
  std::size_t i = FindKey(key);
  if (i == None) return std::string(fallback);
  return std::string(TrimBlanks(items_[i].value));
}

int SettingsFile::ReadNumber(std::string_view key, int fallback) const {
  if (!open_ || pending_) return fallback;
  std::size_t i = FindKey(key);
  if (i == None) return fallback;
  std::string_view v = items_[i].value;
  std::size_t at = 0;
  while (at < v.size() && (IsBlank(v[at]) || (v[at] >= '\n' && v[at] <= '\r'))) ++at;
  bool negative = false;
  if (at < v.size() && (v[at] == '+' || v[at] == '-')) negative = v[at++] == '-';
  long long magnitude = 0;
  for (; at < v.size() && v[at] >= '0' && v[at] <= '9'; ++at) {
    magnitude = magnitude * 10 + (v[at] - '0');
    // Capping after each digit keeps the next multiplication from overflowing however long the
    // number is. INT_MAX + 1 is still let through because, with a minus sign, it is exactly
    // INT_MIN; without one it is cut to INT_MAX below.
    if (magnitude > static_cast<long long>(INT_MAX) + 1) magnitude = static_cast<long long>(INT_MAX) + 1;
  }
  long long value = negative ? -magnitude : magnitude;
  if (value > INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

// The group goes at the end of the list, so existing indexes stay valid and its section starts out
// empty.
void SettingsFile::ResolvePending() {
  if (!pending_) return;
  items_.push_back({ItemKind::Group, *pending_, {}});
  pending_.reset();
  group_ = items_.size() - 1;
  position_ = group_;
}

void SettingsFile::WriteText(std::string_view key, std::string_view value) {
  if (!open_) return;
  ResolvePending();
  std::size_t i = FindKey(key);
  if (i != None) {
    items_[i].name = OneLine(key);
    items_[i].value = OneLine(value);
  } else {
    // A new key goes in just before the next group line, after any comments that end the section.
    // That is always behind the current group line, so group_ needs no shift.
    i = SectionEnd();
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(i),
                  Item{ItemKind::Key, OneLine(key), OneLine(value)});
  }
  position_ = i;
  changed_ = true;
}

void SettingsFile::WriteNumber(std::string_view key, long long value) {
  WriteText(key, std::to_string(value));
}

void SettingsFile::AddComment(std::string_view text) {
  if (!open_) return;
  ResolvePending();
  std::size_t at = position_ == None ? 0 : position_ + 1;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at),
                Item{ItemKind::Comment, {}, OneLine(text)});
  if (group_ != None && at <= group_) ++group_;
  // Moving on to the new comment makes a following one land after it, so comments keep the order
  // of the calls.
  position_ = at;
  changed_ = true;
}

void SettingsFile::StartGroups() {
  pending_.reset();
  group_ = None;
  position_ = None;
}

// When no group follows, group_ and position_ stay as they were, so GroupName still gives the last
// group reached.
bool SettingsFile::NextGroup() {
  for (std::size_t i = group_ == None ? 0 : group_ + 1; i < items_.size(); ++i) {
    if (items_[i].kind == ItemKind::Group) {
      group_ = i;
      position_ = i;
      return true;
    }
  }
  return false;
}

std::string SettingsFile::GroupName() const {
  return group_ == None ? std::string() : items_[group_].name;
}

bool SettingsFile::StartKeys() {
  if (pending_) return false;
  // Points at the group line itself, or at nothing for the ungrouped section, so that NextKey
  // begins with the section's first item.
  position_ = group_;
  return true;
}

// Steps over comments. On false position_ does not move, so KeyName and KeyValue still give the
// last key if one was reached.
bool SettingsFile::NextKey() {
  for (std::size_t i = position_ == None ? 0 : position_ + 1; i < items_.size(); ++i) {
    if (items_[i].kind == ItemKind::Group) return false;
    if (items_[i].kind == ItemKind::Key) {
      position_ = i;
      return true;
    }
  }
  return false;
}

std::string SettingsFile::KeyName() const {
  // position_ may rest on a group line after SelectGroup or on a comment after AddComment; neither
  // counts as a current key.
  if (position_ == None || position_ >= items_.size() || items_[position_].kind != ItemKind::Key)
    return {};
  return items_[position_].name;
}

std::string SettingsFile::KeyValue() const {
  if (position_ == None || position_ >= items_.size() || items_[position_].kind != ItemKind::Key)
    return {};
  return std::string(TrimBlanks(items_[position_].value));
}

}  // namespace formats
