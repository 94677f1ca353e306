// Helpers for hostile-input and failure-injection tests: files as bytes, child processes with a
// deadline, a tiny full filesystem and a user without root's powers.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hardening {

using Bytes = std::vector<std::uint8_t>;

inline std::optional<Bytes> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Names of everything in a folder, links and special files included.
inline std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.insert(e.path().filename());
  return names;
}

struct TempFolder {
  std::string path;  // ends in "/"
  TempFolder() {
    char pattern[] = "/tmp/frostkeld-hardening-XXXXXX";
    path = std::string(mkdtemp(pattern)) + "/";
    chmod(path.c_str(), 0755);  // an ordinary user must reach what is inside
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
};

// How a child process ended: its exit code, or -signal; -1000 when it missed its deadline.
constexpr int kTimedOut = -1000;

// Runs body in a forked child that ends with body's result as its exit code. A child still
// running after seconds is killed, so a hang fails the test instead of stalling it.
inline int RunInChild(const std::function<int()>& body, int seconds = 60) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int code = 99;
    try {
      code = body();
    } catch (...) {
      code = 98;
    }
    _exit(code);
  }
  int status = 0;
  for (int waited = 0; waited < seconds * 20; ++waited) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      return WIFSIGNALED(status) ? -WTERMSIG(status) : -1;
    }
    usleep(50000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return kTimedOut;
}

// Makes this (child) process an ordinary user, so folder permissions hold for it; true when
// that user cannot write where it is not allowed.
inline bool BecomeOrdinaryUser() {
  if (geteuid() != 0) return true;
  const gid_t nobodyGroup = 65534;
  const uid_t nobody = 65534;
  return setgroups(0, nullptr) == 0 && setgid(nobodyGroup) == 0 && setuid(nobody) == 0;
}

// A filesystem with no room left, mounted over folder: a real tmpfs when this process may mount
// one, otherwise a file-size limit on the calling process (then only for a child: see Apply).
class FullDisk {
 public:
  // size: room for the files placed before Fill, in tmpfs's own syntax ("256k").
  FullDisk(std::string folder, const std::string& size) : folder_(std::move(folder)) {
    const std::string options = "size=" + size + ",mode=0755";
    mounted_ = mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~FullDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  bool Mounted() const { return mounted_; }

  // Fills what is left: call after placing the files that must survive.
  void Fill() {
    if (!mounted_) return;
    const int fd = open((folder_ + "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    const std::vector<char> block(4096, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, block.data(), 1) > 0) {
    }
    close(fd);
  }

  // In the child that writes: without a mount, no file may grow past maxBytes.
  void Apply(std::size_t maxBytes) const {
    if (mounted_) return;
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{maxBytes, maxBytes};
    setrlimit(RLIMIT_FSIZE, &limit);
  }

 private:
  std::string folder_;
  bool mounted_ = false;
};

}  // namespace hardening
