#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarvick::cli {

/// An error of a manifest; what() names the manifest file and line ("lists.ini:12: ...").
class ManifestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The error text "FILE:LINE: MESSAGE".
std::string ManifestMessage(std::string_view file, int line, std::string_view message);

/// One "NAME = VALUE" line of a manifest that is not a setting: a macro value, as written after
/// the "=" (the macro table trims it when it is used).
struct ManifestValue {
  std::string name;
  std::string value;
  int line = 0;
};

/// The three options of a unit, as the command line's flags give them.
struct ManifestOptions {
  bool owns_objects = false;
  bool use_pointers = false;
  bool compare_proc = false;
};

/// The settings of a section; a setting the section does not give is empty, so that [defaults]
/// or the built-in default applies.
struct ManifestSettings {
  std::optional<std::string> template_path;
  std::optional<std::string> output;
  std::optional<ManifestOptions> options;
  std::optional<bool> allow_undefined;
};

/// One section of a manifest: [defaults] or a unit, whose name is the value of UNITNAME.
struct ManifestSection {
  std::string name;
  int line = 0;
  ManifestSettings settings;
  std::vector<ManifestValue> values;
};

/// A parsed manifest: the [defaults] section (empty when absent) and the units in file order.
struct Manifest {
  std::string path;
  ManifestSection defaults;
  std::vector<ManifestSection> units;
};

/// Parses the bytes of the manifest at `path` (named in errors). Lines end in CR LF, CR or LF;
/// blank lines and lines starting with ";" or "#" are skipped. Throws ManifestError for a
/// malformed line, a value outside any section, a section given twice (names compared as macro
/// names), an unusable unit name, an unknown option, a malformed true/false and both storage options.
Manifest ParseManifest(const std::string& path, std::string_view bytes);

}  // namespace tarvick::cli
