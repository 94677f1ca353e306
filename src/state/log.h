// The diagnostic log written when the game is started with "/LOG".
#pragma once

#include <string>

#include "media/system.h"

namespace state {

class Log {
 public:
  // Creates the file (replacing one) and writes the title as its first line.
  bool Open(const std::string& path, const std::string& title);
  void Enable();  // lines are written from now on, if the file is open
  bool Enabled() const { return enabled_; }
  // Writes one line while enabled; costs nothing when the log is off.
  void Append(const std::string& text);
  // label + two tabs + value
  void Line(const std::string& label, const std::string& value);
  void Close();

 private:
  media::TextFile file_;
  bool enabled_ = false;
};

}  // namespace state
