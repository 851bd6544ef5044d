#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

// The few operating-system calls that the standard library does not offer portably.
namespace tarvick::platform {

/// A file's bytes, read into a buffer that is not cleared before it is filled; a large regular
/// file gets memory of its own, in huge pages where the system offers them.
class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(FileBytes&& other) noexcept { *this = std::move(other); }
  FileBytes& operator=(FileBytes&& other) noexcept {
    if (this != &other) {
      Release();
      buffer_ = std::move(other.buffer_);
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
      mapping_ = std::exchange(other.mapping_, nullptr);
      mapping_size_ = std::exchange(other.mapping_size_, 0);
    }
    return *this;
  }
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes() { Release(); }

  std::string_view View() const { return {data_, size_}; }

 private:
  friend std::error_code ReadWholeFile(const std::string& path, FileBytes& bytes);
  void Release() noexcept;

  std::unique_ptr<char[]> buffer_;
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  void* mapping_ = nullptr;
  std::size_t mapping_size_ = 0;
};

/// Reads the whole file at `path` into `bytes`; a directory or an unreadable file is an error.
std::error_code ReadWholeFile(const std::string& path, FileBytes& bytes);

/// A file opened for writing only by this process, created new under a unique name.
class TempFile {
 public:
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  /// Creates a new file beside `target` (same directory); permissions follow the process's
  /// defaults for a new file.
  std::error_code Create(const std::string& target);
  /// Writes all of `data`; an error means the file stopped short.
  std::error_code Write(const char* data, std::size_t size);
  /// Closes the file; given `like`, the existing file it is to replace, first gives it that
  /// file's permission bits and flushes it to the disk.
  std::error_code Finish(const std::string* like);
  /// Replaces `target` by the temporary file in one step.
  std::error_code RenameOver(const std::string& target);
  /// Closes and deletes the temporary file if it still exists.
  void Remove() noexcept;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
  bool exists_ = false;
};

/// Makes SIGXFSZ harmless, so that exceeding a file-size limit is a write error and not the end of the process.
void IgnoreFileSizeSignal();

}  // namespace tarvick::platform
