// A value, or why there is none: what the format readers return, so that a caller can log the
// reason and tell the player's advice (not enough memory, too many open files) from damage.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace formats {

struct Failure {
  std::string reason;  // short, for the log: "entry missing", "damaged block: ..."
  int error = 0;       // the errno when the system refused (ENOMEM, EMFILE, ENOENT, ...), else 0
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: a value is a successful result
  Result(Failure failure) : failure_(std::move(failure)) {}  // NOLINT: so is a failure

  bool has_value() const { return value_.has_value(); }
  explicit operator bool() const { return value_.has_value(); }

  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T&& operator*() && { return std::move(*value_); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

  // Empty on success.
  const Failure& failure() const { return failure_; }
  const std::string& Reason() const { return failure_.reason; }

  // The value as an optional, dropping the reason.
  std::optional<T> Optional() && { return std::move(value_); }

  friend bool operator==(const Result& r, const T& v) { return r.value_ && *r.value_ == v; }

 private:
  std::optional<T> value_;
  Failure failure_;
};

}  // namespace formats
