#include <fcntl.h>
#include <sys/mman.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "engine/platform.hpp"

namespace tarvick::platform {
namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

void FileBytes::Release() noexcept {
  if (mapped_) ::munmap(const_cast<char*>(data_), size_);
  buffer_.reset();
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
}

namespace {

// Below this size reading costs less than setting up a mapping.
constexpr std::size_t kMapFrom = std::size_t{1} << 20;

}  // namespace

std::error_code ReadWholeFile(const std::string& path, FileBytes& bytes) {
  bytes.Release();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return LastError();
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    const std::error_code error = S_ISDIR(info.st_mode) ? std::make_error_code(std::errc::is_a_directory) : LastError();
    ::close(fd);
    return error;
  }
  const bool regular = S_ISREG(info.st_mode) && info.st_size > 0;
  if (regular && static_cast<std::size_t>(info.st_size) >= kMapFrom) {
    // A populated private mapping shares the page cache instead of copying the file into
    // freshly faulted memory, which for large templates is most of the cost of reading.
    const auto size = static_cast<std::size_t>(info.st_size);
    void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (mapping != MAP_FAILED) {
      ::close(fd);
      bytes.data_ = static_cast<const char*>(mapping);
      bytes.size_ = size;
      bytes.mapped_ = true;
      return {};
    }
  }
  // A regular file's size is known (one byte more sees the end at once); anything else grows as it comes.
  std::size_t capacity = regular ? static_cast<std::size_t>(info.st_size) + 1 : 65536;
  auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
  std::size_t filled = 0;
  for (;;) {
    if (filled == capacity) {
      auto larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
      std::memcpy(larger.get(), buffer.get(), filled);
      buffer = std::move(larger);
      capacity *= 2;
    }
    const ssize_t n = ::read(fd, buffer.get() + filled, capacity - filled);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::error_code error = LastError();
      ::close(fd);
      return error;
    }
    filled += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.buffer_ = std::move(buffer);
  bytes.data_ = bytes.buffer_.get();
  bytes.size_ = filled;
  return {};
}

TempFile::~TempFile() { Remove(); }

std::error_code TempFile::Create(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  const std::string directory = DirectoryOf(target);
  const auto stamp = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "/.tarvick-%ld-%u-%llx.tmp", static_cast<long>(::getpid()),
                  counter.fetch_add(1), stamp + static_cast<unsigned long long>(attempt));
    std::string candidate = directory + suffix;
    // 0666 lets the umask decide, exactly as for a file created in place.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_ = fd;
      path_ = std::move(candidate);
      exists_ = true;
      return {};
    }
    if (errno != EEXIST) return LastError();
  }
  return std::make_error_code(std::errc::file_exists);
}

std::error_code TempFile::Write(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (n == 0) return std::make_error_code(std::errc::no_space_on_device);
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return {};
}

std::error_code TempFile::Finish(const std::string* like) {
  if (like != nullptr) {
    struct stat info {};
    if (::stat(like->c_str(), &info) == 0 && ::fchmod(fd_, info.st_mode & 07777) != 0) return LastError();
  }
  // Without the flush a crash right after the rename could leave an empty file in the target's place.
  if (::fsync(fd_) != 0 && errno != EINVAL) return LastError();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return LastError();
  return {};
}

std::error_code TempFile::RenameOver(const std::string& target) {
  if (::rename(path_.c_str(), target.c_str()) != 0) return LastError();
  exists_ = false;
  return {};
}

void TempFile::Remove() noexcept {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (exists_) {
    ::unlink(path_.c_str());
    exists_ = false;
  }
}

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace tarvick::platform
