#pragma once

#include <cstddef>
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

/// An EMacroError met on one template line: what() is the engine's text unchanged, and the
/// line's 1-based number (by the template line rules) comes with it, for front ends that name it.
class TemplateLineError : public EMacroError {
 public:
  TemplateLineError(const std::string& message, std::size_t line) : EMacroError(message), line_(line) {}

  /// The 1-based number of the template line.
  std::size_t line() const noexcept { return line_; }

 private:
  std::size_t line_;
};

/// Silent abort: ends the current command and is never shown to the user.
class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return ""; }
};

/// A file could not be read, created or written; what() is exactly the user's text.
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& message, std::error_code code) : std::runtime_error(message), code_(code) {}

  /// The operating system's reason, kept for diagnostics.
  std::error_code code() const noexcept { return code_; }

 private:
  std::error_code code_;
};

}  // namespace tarvick
