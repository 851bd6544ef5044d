#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/detail/parallel.hpp"
#include "engine/detail/platform.hpp"
#include "engine/standard_output.hpp"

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

namespace {

// From this size on a buffer is a mapping of its own, given back whole when it is released.
constexpr std::size_t kMapFrom = std::size_t{1} << 20;
// Two threads that read halves of a file start their halves this far apart at least, so that
// they never fault in the same page, huge pages included where the system gives them unasked.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// At most this much goes to the system in one write. A write of many megabytes into a file lets
// the system take its page cache in huge blocks, and on a virtual machine that hands memory back
// to its host (free page reporting) a huge block that has stood free for a moment comes back
// only page by page through the host: 50 MB written in one piece took 140 ms there, in pieces
// of 1 MB 15 ms, as fast as in pieces of 128 KB.
constexpr std::size_t kWritePiece = std::size_t{1} << 20;

// An anonymous mapping of `size` bytes in the system's usual pages; nullptr when there is no
// memory. No huge pages are asked for: on a virtual machine that reports free memory to its
// host, a fresh huge page is one the host has taken back, and faulting in 50 MB of them took
// 100-140 ms against 20 ms in small pages (huge pages that were in use a moment before take
// 2 ms, but a busy machine rarely leaves them to the next process).
char* Map(std::size_t size) {
  void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return memory == MAP_FAILED ? nullptr : static_cast<char*>(memory);
}

// Writes the first bytes of `data`, at most kWritePiece of them; returns what write returns.
ssize_t WritePiece(int fd, const char* data, std::size_t size) {
  return ::write(fd, data, std::min(size, kWritePiece));
}

// Reads into `buffer` until `size` bytes are there or the file ends: from the file's offset,
// or given `at` from there on without moving the offset. Returns how many bytes came.
std::size_t ReadFully(int fd, char* buffer, std::size_t size, std::optional<off_t> at, std::error_code& error) {
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t n = at ? ::pread(fd, buffer + filled, size - filled, *at + static_cast<off_t>(filled))
                         : ::read(fd, buffer + filled, size - filled);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = LastError();
      break;
    }
    filled += static_cast<std::size_t>(n);
  }
  return filled;
}

// Reads the first `size` bytes of a regular file in two halves at once, each into pages of its
// own; false when the file came up short, to be read again the plain way.
bool ReadInHalves(int fd, char* buffer, std::size_t size, std::error_code& error) {
  const std::size_t half = (size / 2) & ~(kHugePage - 1);
  std::error_code second_error;
  std::size_t first_filled = 0;
  std::size_t second_filled = 0;
  detail::RunBeside(
      [&] { first_filled = ReadFully(fd, buffer, half, 0, error); },
      [&] { second_filled = ReadFully(fd, buffer + half, size - half, static_cast<off_t>(half), second_error); });
  if (!error) error = second_error;
  if (error || first_filled < half || second_filled < size - half) return false;
  return ::lseek(fd, static_cast<off_t>(size), SEEK_SET) >= 0;
}

}  // namespace

LargeBuffer::LargeBuffer(std::size_t size) {
  if (size >= kMapFrom) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t rounded = (size + page - 1) / page * page;
    if (char* memory = Map(rounded)) {
      data_ = memory;
      size_ = rounded;
      mapped_ = true;
      return;
    }
  }
  data_ = new char[size];
  size_ = size;
}

void LargeBuffer::Release() noexcept {
  if (mapped_) {
    ::munmap(data_, size_);
  } else {
    delete[] data_;
  }
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
}

std::error_code ReadWholeFile(const std::string& path, FileBytes& bytes, std::size_t parallel_from) {
  bytes = FileBytes();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return LastError();
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    const std::error_code error = S_ISDIR(info.st_mode) ? std::make_error_code(std::errc::is_a_directory) : LastError();
    ::close(fd);
    return error;
  }
  // A regular file's size is known (one byte more sees the end at once); anything else grows as it comes.
  const bool regular = S_ISREG(info.st_mode) && info.st_size > 0;
  LargeBuffer buffer(regular ? static_cast<std::size_t>(info.st_size) + 1 : 65536);
  std::size_t filled = 0;
  if (regular && static_cast<std::size_t>(info.st_size) >= parallel_from) {
    std::error_code error;
    if (ReadInHalves(fd, buffer.Data(), static_cast<std::size_t>(info.st_size), error)) {
      filled = static_cast<std::size_t>(info.st_size);
    } else if (error) {
      ::close(fd);
      return error;
    } else if (::lseek(fd, 0, SEEK_SET) < 0) {
      const std::error_code seek_error = LastError();
      ::close(fd);
      return seek_error;
    }
  }
  for (;;) {
    std::error_code error;
    filled += ReadFully(fd, buffer.Data() + filled, buffer.Size() - filled, std::nullopt, error);
    if (error) {
      ::close(fd);
      return error;
    }
    if (filled < buffer.Size()) break;
    LargeBuffer larger(buffer.Size() * 2);
    std::memcpy(larger.Data(), buffer.Data(), filled);
    buffer = std::move(larger);
  }
  ::close(fd);
  bytes.buffer_ = std::move(buffer);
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
    const ssize_t n = WritePiece(fd_, data, size);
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
  // Only a file that is replaced has content at stake: without the flush a crash right after
  // the rename could leave an empty file in its place. A new file is not worth the wait, which
  // for a large unit is longer than generating it.
  if (like != nullptr && ::fsync(fd_) != 0 && errno != EINVAL) return LastError();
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

std::filesystem::path FsPath(const std::string& path, std::error_code& error) {
  error.clear();
  return path;
}

std::string NarrowPath(const std::filesystem::path& path, std::error_code& error) {
  error.clear();
  return path.native();
}

void WidenStdoutPipe() {
#ifdef F_SETPIPE_SZ
  // A pipe holds 64 KB by default: 50 MB through it into cat took 117 ms, through 256 KB 80 ms,
  // about what a program that writes as it reads takes (the reader and the writer wake each other
  // once per buffer, and a wake-up on another core is dear, in a virtual machine above all).
  // Larger buffers gained nothing more.
  constexpr int kPipeSize = 256 << 10;
  struct stat info {};
  if (::fstat(STDOUT_FILENO, &info) != 0 || !S_ISFIFO(info.st_mode)) return;
  if (::fcntl(STDOUT_FILENO, F_GETPIPE_SZ) < kPipeSize) ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, kPipeSize);
#endif
}

void BinaryStandardStreams() {}

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

void IgnoreBrokenPipeSignal() { ::signal(SIGPIPE, SIG_IGN); }

}  // namespace tarvick::platform

namespace tarvick {

bool StdoutFile::Start() {
  struct stat info {};
  if (::fstat(STDOUT_FILENO, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // With O_APPEND every write goes to the end whatever the offset; otherwise the offset must
  // stand at the end, so that cutting back loses nothing that was there before.
  const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
  const off_t offset = ::lseek(STDOUT_FILENO, 0, SEEK_CUR);
  if (flags < 0 || offset < 0) return false;
  appending_ = (flags & O_APPEND) != 0;
  return appending_ || offset == info.st_size;
}

std::error_code StdoutFile::Write(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = platform::WritePiece(STDOUT_FILENO, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return platform::LastError();
    }
    if (n == 0) return std::make_error_code(std::errc::no_space_on_device);
    // After the write the offset stands just after its bytes, also with O_APPEND, where
    // another writer may have put bytes before them.
    const off_t after = ::lseek(STDOUT_FILENO, 0, SEEK_CUR);
    if (after < 0) {
      one_run_ = false;
    } else {
      const long long landed = static_cast<long long>(after) - n;
      if (begin_ < 0) {
        begin_ = landed;
      } else if (landed != end_) {
        one_run_ = false;
      }
      end_ = static_cast<long long>(after);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return {};
}

bool StdoutFile::TakeBack() noexcept {
  if (begin_ < 0) return one_run_;
  struct stat info {};
  if (!one_run_ || ::fstat(STDOUT_FILENO, &info) != 0 || static_cast<long long>(info.st_size) != end_) return false;
  if (::ftruncate(STDOUT_FILENO, static_cast<off_t>(begin_)) != 0) return false;
  ::lseek(STDOUT_FILENO, static_cast<off_t>(begin_), SEEK_SET);
  end_ = begin_;
  return true;
}

}  // namespace tarvick
