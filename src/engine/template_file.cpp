/*
 * Reads a template through the platform layer, turning a failed read into a FileError, and can
 * split the bytes into lines.
 */
#include "engine/template_file.hpp"

#include "engine/detail/platform.hpp"
#include "engine/macro_error.hpp"
#include "engine/messages.hpp"

namespace tarvick {

// Defaulted here because unique_ptr can delete a platform::FileBytes only where that type is
// complete.
TemplateBytes::TemplateBytes() = default;
TemplateBytes::TemplateBytes(TemplateBytes&& other) noexcept = default;
TemplateBytes& TemplateBytes::operator=(TemplateBytes&& other) noexcept = default;
TemplateBytes::~TemplateBytes() = default;

std::string_view TemplateBytes::View() const { return file_ ? file_->View() : std::string_view(); }

TemplateBytes ReadTemplateBytes(const std::string& path) {
  TemplateBytes bytes;
  bytes.file_ = std::make_unique<platform::FileBytes>();
  if (std::error_code error = platform::ReadWholeFile(path, *bytes.file_)) {
    throw FileError(messages::Format(messages::kCannotOpenFile, path), error);
  }
  return bytes;
}

std::vector<std::string> ReadTemplateFile(const std::string& path) {
  // The temporary buffer lasts until this statement ends, by when each line has been copied.
  return ParseTemplate(ReadTemplateBytes(path).View());
}

}  // namespace tarvick
