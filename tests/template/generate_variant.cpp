// Writes one unit from the default template, for the Pascal tests:
//   generate_variant OUTPUT_DIR UNITNAME DATATYPE LISTCLASSNAME USESCLAUSE OPTIONS
// OPTIONS is "none" or a comma-separated list of owns, pointers and compare.
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/generate.hpp"
#include "engine/macro_registry.hpp"
#include "engine/macro_table.hpp"
#include "engine/scanner.hpp"
#include "engine/target_path.hpp"
#include "engine/unit_writer.hpp"
#include "template/default_template.hpp"

namespace {

// Cuts the text at each comma and sets one flag for each piece: "owns,compare" sets OwnsObjects,
// leaves "compare" as the rest, then sets CompareProc. Empty text or "none" gives the options as
// first constructed. An unknown piece, or an empty one as in ",owns", throws, and main turns that
// into status 1.
tarvick::FixedOptions ParseOptions(std::string_view text) {
  tarvick::FixedOptions options;
  while (!text.empty() && text != "none") {
    const auto comma = text.find(',');
    // Without a comma, find gives npos and substr(0, npos) takes the whole rest.
    const std::string_view option = text.substr(0, comma);
    if (option == "owns") {
      options.Set(tarvick::Option::OwnsObjects, true);
    } else if (option == "pointers") {
      options.Set(tarvick::Option::UsePointers, true);
    } else if (option == "compare") {
      options.Set(tarvick::Option::CompareProc, true);
    } else {
      throw std::invalid_argument("unknown option: " + std::string(option));
    }
    // The npos test is needed because npos + 1 wraps to 0, and substr(0) would give the same text
    // again without end.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::cerr << "usage: generate_variant OUTPUT_DIR UNITNAME DATATYPE LISTCLASSNAME USESCLAUSE OPTIONS\n";
    return 2;
  }
  try {
    const tarvick::FixedOptions options = ParseOptions(argv[6]);
    const std::vector<std::string> lines = tarvick::DefaultTemplateLines();
    tarvick::VectorMacroTable table;
    tarvick::Generation generation(table, options);
    // Discover goes first: it reads the macros from the template lines, and the row lookups below
    // find nothing without it.
    generation.Discover(lines);
    const std::pair<const char*, const char*> values[] = {
        {"UNITNAME", argv[2]}, {"DATATYPE", argv[3]}, {"LISTCLASSNAME", argv[4]}, {"USESCLAUSE", argv[5]}};
    for (const auto& [name, value] : values) {
      const int row = generation.MacroRow(name);
      if (row < 0) throw std::runtime_error(std::string("the template has no macro ") + name);
      table.SetValueCell(row, value);
    }
    // UnitName is asked for only after the values are in the table, since it depends on the
    // UNITNAME cell.
    const std::string path = tarvick::FormTargetPath(argv[1], generation.UnitName());
    generation.Write(lines, path, [](const std::string& message) { std::cout << message << "\n"; });
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
