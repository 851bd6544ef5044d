// Generation throughput on the shared workloads. Run through bench/run.sh, which writes the
// workloads and points TARVICK_BENCH_DATA at them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/detail/bulk_expander.hpp"
#include "engine/detail/platform.hpp"
#include "engine/macro_registry.hpp"
#include "engine/scanner.hpp"
#include "engine/template_file.hpp"
#include "engine/unit_writer.hpp"
#include "template/default_template.hpp"

namespace tarvick {
namespace {

std::string DataDir() {
  const char* dir = std::getenv("TARVICK_BENCH_DATA");
  return dir != nullptr ? dir : "build/bench-data";
}

std::string OutputPath(const char* name) {
  const char* dir = std::getenv("TARVICK_BENCH_OUT");
  return (std::filesystem::path(dir != nullptr ? dir : std::filesystem::temp_directory_path().string()) / name)
      .string();
}

// The four values of the workloads, from values.txt.
std::map<std::string, std::string> Values() {
  std::map<std::string, std::string> values{
      {"UNITNAME", "IntLists"}, {"DATATYPE", "Integer"}, {"LISTCLASSNAME", "TIntList"}, {"USESCLAUSE", "Classes"}};
  std::ifstream in(DataDir() + "/values.txt");
  for (std::string line; std::getline(in, line);) {
    if (const auto eq = line.find('='); eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

// Gives the table rows of the workload macros their values.
void FillValues(VectorMacroTable& table) {
  const auto values = Values();
  for (int row = 0; row < table.RowCount(); ++row) {
    if (const auto it = values.find(table.NameCell(row)); it != values.end()) table.SetValueCell(row, it->second);
  }
}

// What a front end does for one Generate: read the template, discover, fill the table, write.
// The template file is split into lines as it is read, as the command line does.
void Generate(const std::string& template_path, const std::vector<std::string>* preloaded, const std::string& out) {
  TemplateBytes file;
  if (preloaded == nullptr) file = ReadTemplateBytes(template_path);
  const TemplateLines lines = preloaded ? TemplateLines(*preloaded) : TemplateLines(file.View());
  VectorMacroTable table;
  FixedOptions options(false, false, true);
  MacroRegistry registry(table, options);
  TemplateScanner scanner(registry, table);
  scanner.BuildMacroLists(lines);
  FillValues(table);
  GenerateUnit(lines, scanner, out, {});
}

// Runs `write` once an iteration, each time into a new file at `out`, and counts the bytes of big.tpl.
template <typename Write>
void IntoNewFiles(benchmark::State& state, const std::string& out, Write write) {
  const std::string in = DataDir() + "/big.tpl";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(out);
    state.ResumeTiming();
    write(in);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(in)));
  std::filesystem::remove(out);
}

void BM_GenerateBig(benchmark::State& state) {
  const std::string out = OutputPath("tarvick-bench-big.pas");
  IntoNewFiles(state, out, [&](const std::string& in) { Generate(in, nullptr, out); });
}

// The yardstick for BM_GenerateBig: the same file read whole and written whole, nothing else.
void BM_CopyBig(benchmark::State& state) {
  const std::string out = OutputPath("tarvick-bench-copy.pas");
  IntoNewFiles(state, out, [&](const std::string& in) {
    platform::FileBytes bytes;
    if (platform::ReadWholeFile(in, bytes)) state.SkipWithError("cannot read big.tpl");
    std::FILE* file = std::fopen(out.c_str(), "wb");
    std::fwrite(bytes.View().data(), 1, bytes.View().size(), file);
    std::fclose(file);
  });
}

// The parts of BM_GenerateBig on the file held in memory: discovering the macros, and
// expanding into a sink that drops the output; on one thread and on two.
void BM_DiscoverBig(benchmark::State& state) {
  const TemplateBytes file = ReadTemplateBytes(DataDir() + "/big.tpl");
  for (auto _ : state) {
    VectorMacroTable table;
    FixedOptions options;
    MacroRegistry registry(table, options);
    TemplateScanner scanner(registry, table);
    scanner.SetParallelFrom(state.range(0) == 1 ? ~std::size_t{0} : 0);
    scanner.BuildMacroLists(TemplateLines(file.View()));
    benchmark::DoNotOptimize(table.RowCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.View().size()));
}

void BM_ExpandBig(benchmark::State& state) {
  const TemplateBytes file = ReadTemplateBytes(DataDir() + "/big.tpl");
  const TemplateLines lines(file.View());
  VectorMacroTable table;
  FixedOptions options(false, false, true);
  MacroRegistry registry(table, options);
  TemplateScanner scanner(registry, table);
  scanner.BuildMacroLists(lines);
  FillValues(table);
  scanner.SetParallelFrom(state.range(0) == 1 ? ~std::size_t{0} : 0);
  for (auto _ : state) {
    std::size_t written = 0;
    ExpandTemplateBytes(scanner, file.View(), std::size_t{1} << 20,
                        [&](std::string_view piece) { written += piece.size(); });
    benchmark::DoNotOptimize(written);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.View().size()));
}

// The pass that --stdout makes before the first byte goes out: every error of the expansion
// found, nothing kept; on one thread and on two.
void BM_CheckBig(benchmark::State& state) {
  const TemplateBytes file = ReadTemplateBytes(DataDir() + "/big.tpl");
  const TemplateLines lines(file.View());
  VectorMacroTable table;
  FixedOptions options(false, false, true);
  MacroRegistry registry(table, options);
  TemplateScanner scanner(registry, table);
  scanner.BuildMacroLists(lines);
  FillValues(table);
  scanner.SetParallelFrom(state.range(0) == 1 ? ~std::size_t{0} : 0);
  for (auto _ : state) CheckTemplateBytes(scanner, file.View());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.View().size()));
}

void BM_GenerateWide(benchmark::State& state) {
  const std::string in = DataDir() + "/wide_" + std::to_string(state.range(0)) + ".tpl";
  const std::vector<std::string> lines = ReadTemplateFile(in);
  const std::string out = OutputPath("tarvick-bench-wide.pas");
  for (auto _ : state) Generate(in, &lines, out);
  state.counters["refs"] = static_cast<double>(state.range(0));
  std::filesystem::remove(out);
}

void BM_GenerateDefaultTemplate(benchmark::State& state) {
  const std::vector<std::string> lines = DefaultTemplateLines();
  const std::string out = OutputPath("tarvick-bench-default.pas");
  for (auto _ : state) Generate("", &lines, out);
  std::filesystem::remove(out);
}

BENCHMARK(BM_CopyBig)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GenerateBig)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// The argument is the number of threads, 1 or 2, whatever the machine.
BENCHMARK(BM_DiscoverBig)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandBig)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckBig)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateWide)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateDefaultTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvick

BENCHMARK_MAIN();
