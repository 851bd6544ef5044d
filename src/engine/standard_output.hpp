#pragma once

#include <cstddef>
#include <system_error>

// Writing a unit to standard output.
namespace tarvick {

/// Standard output when it is a regular file that ends where its offset stands: bytes written
/// to it can be taken back by cutting the file to its length at Start, so that a failed run
/// leaves nothing there. Anything else (a pipe, a terminal, a file with bytes beyond the
/// offset) is not taken on, and the caller keeps the output until it is complete.
/// Every member is a system call: they are implemented in the platform layer,
/// detail/platform_posix.cpp and detail/platform_win.cpp.
class StdoutFile {
 public:
  /// True when standard output is such a file; remembers its length.
  bool Start();
  /// Writes all of `data` at the end; an error means the file stopped short.
  std::error_code Write(const char* data, std::size_t size);
  /// Cuts the file back to its length at Start.
  void TakeBack() noexcept;

 private:
  long long start_ = -1;
};

/// Puts standard output and standard error in binary mode where the system has a text mode
/// (Windows), so that a unit's CR LF line ends reach them unchanged; call once at start-up.
void BinaryStandardStreams();

}  // namespace tarvick
