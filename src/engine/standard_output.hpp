#pragma once

#include <cstddef>
#include <system_error>

// Writing a unit to standard output.
namespace tarvick {

/// Standard output when it is a regular file that ends where its offset stands, or that is
/// opened for appending: bytes written to it can be taken back by cutting the file where the
/// first of them landed, as long as nothing has been written after them. Anything else (a pipe,
/// a terminal, a file with bytes beyond the offset) is not taken on.
/// Every member is a system call: they are implemented in the platform layer,
/// detail/platform_posix.cpp and detail/platform_win.cpp.
class StdoutFile {
 public:
  /// True when standard output is such a file.
  bool Start();
  /// True when the file that Start took on is opened for appending, as a file that other
  /// processes write to as well usually is.
  bool Appending() const { return appending_; }
  /// Writes all of `data` at the end; an error means the file stopped short.
  std::error_code Write(const char* data, std::size_t size);
  /// Cuts the file back to where the bytes written began, if they are still one run at its end
  /// (no other writer has put bytes between or after them); true when it did or there was
  /// nothing to cut. Another writer that appends in the instant between the check and the cut
  /// loses what it appended.
  bool TakeBack() noexcept;

 private:
  long long begin_ = -1;  // where the first byte written landed; -1 before that
  long long end_ = -1;    // just after the last byte written
  bool one_run_ = true;   // every write landed where the one before it ended
  bool appending_ = false;
};

/// When standard output is a pipe, makes its buffer larger where the system lets a process do so
/// (Linux), so that a unit written into it costs its reader fewer wake-ups; does nothing
/// otherwise, and a refusal is no error.
void WidenStdoutPipe();

/// Puts standard output and standard error in binary mode where the system has a text mode
/// (Windows), so that a unit's CR LF line ends reach them unchanged; call once at start-up.
void BinaryStandardStreams();

}  // namespace tarvick
