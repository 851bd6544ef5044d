// The yardstick for whole runs of tarvick-cli: a straightforward linear expander, written the
// way one would write it without thinking about speed. It reads the template line by line
// (CR LF, CR or LF), replaces each <!NAME> from left to right with its value (names compared
// exactly; no rescanning of values) and writes every line with CR LF.
//
//   reference_expander TEMPLATE OUTPUT NAME=VALUE...
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: reference_expander TEMPLATE OUTPUT NAME=VALUE...\n";
    return 2;
  }
  std::map<std::string, std::string> values;
  for (int i = 3; i < argc; ++i) {
    const std::string definition = argv[i];
    const std::size_t equals = definition.find('=');
    values[definition.substr(0, equals)] = equals == std::string::npos ? "" : definition.substr(equals + 1);
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ofstream out(argv[2], std::ios::binary);
  if (!in || !out) {
    std::cerr << "cannot open the files\n";
    return 1;
  }
  std::string line;
  std::string expanded;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    expanded.clear();
    std::size_t pos = 0;
    for (;;) {
      const std::size_t start = line.find("<!", pos);
      if (start == std::string::npos) break;
      const std::size_t end = line.find('>', start + 2);
      if (end == std::string::npos) break;
      expanded.append(line, pos, start - pos);
      const auto it = values.find(line.substr(start + 2, end - start - 2));
      if (it != values.end()) expanded.append(it->second);
      pos = end + 1;
    }
    expanded.append(line, pos, std::string::npos);
    expanded.append("\r\n");
    out.write(expanded.data(), static_cast<std::streamsize>(expanded.size()));
  }
  return out.good() ? 0 : 1;
}
