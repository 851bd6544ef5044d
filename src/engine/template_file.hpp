#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/template_lines.hpp"

namespace tarvick {

namespace platform {
class FileBytes;
}  // namespace platform

/// A template file's bytes, read whole; they stay where they are for the object's life.
class TemplateBytes {
 public:
  TemplateBytes();
  TemplateBytes(TemplateBytes&& other) noexcept;
  TemplateBytes& operator=(TemplateBytes&& other) noexcept;
  ~TemplateBytes();

  /// The file's bytes; empty for a default-constructed object.
  std::string_view View() const;

 private:
  friend TemplateBytes ReadTemplateBytes(const std::string& path);

  std::unique_ptr<platform::FileBytes> file_;
};

/// Reads a whole template file; throws FileError "Cannot open file %s" when it cannot be opened or read.
TemplateBytes ReadTemplateBytes(const std::string& path);

/// Reads a whole template file and splits it into lines; throws as ReadTemplateBytes.
std::vector<std::string> ReadTemplateFile(const std::string& path);

}  // namespace tarvick
