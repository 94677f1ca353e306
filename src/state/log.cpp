// The diagnostic log: a CR LF text file written line by line while enabled.
#include "state/log.h"

namespace state {

bool Log::Open(const std::string& path, const std::string& title) {
  if (!file_.Create(path)) return false;
  return file_.WriteLine(title);
}

void Log::Enable() {
  if (file_.IsOpen()) enabled_ = true;
}

void Log::Append(const std::string& text) {
  if (!enabled_) return;
  if (!file_.IsOpen()) {
    enabled_ = false;  // closed behind our back: stay off for good
    return;
  }
  file_.WriteLine(text);
}

void Log::Line(const std::string& label, const std::string& value) {
  if (!enabled_) return;
  Append(label + "\t\t" + value);
}

void Log::Close() { file_.Close(); }

}  // namespace state
