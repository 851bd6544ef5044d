#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tarvick {

/// Error of the template engine: a malformed line, an unknown macro, a bad unit name, endless expansion.
class EMacroError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Silent abort: ends the current command and is never shown to the user.
class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return ""; }
};

/// A file could not be read, created or written; what() is exactly the user's text.
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& message, std::error_code code)
      : std::runtime_error(message), code_(code) {}

  /// The operating system's reason, kept for diagnostics.
  std::error_code code() const noexcept { return code_; }

 private:
  std::error_code code_;
};

}  // namespace tarvick
