// Speed of the analysis on generated sources of 100,000 and 200,000 lines:
// the time per line must stay the same (no step grows worse than linearly).
//
//   build/bench/analysis_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <string>

#include "analysis/analyser.h"

namespace brenok {
namespace {

// Top-level struct blocks and no parenthesis anywhere: every opening line
// is a function candidate whose header search finds nothing above it.
std::string StructBlocks(int lines) {
  std::string s;
  for (int n = 0; n < lines; n += 4) s += "struct s {\n  int a;\n  int b;\n};\n";
  return s;
}

// A parameter list whose name stands far above it, behind blank lines, and
// then many top-level blocks that all go back to it: the upward scan for
// the name is remembered, not repeated.
std::string NameFarAbove(int lines) {
  std::string s = "f\n" + std::string(static_cast<size_t>(lines / 2), '\n') + "(int x)\n";
  for (int n = lines / 2; n < lines; n += 2) s += "{\n}\n";
  return s;
}

// A multi-line prototype, then top-level blocks without a parenthesis: each
// block's function anchor goes onto the prototype's report line, so that one
// report line takes the anchors of the whole file.
std::string AnchorsOnOneLine(int lines) {
  std::string s = "void reg_init(int base,\nint flags);\n";
  for (int n = 2; n < lines; n += 3) {
    s += "struct reg" + std::to_string(n) + " {\n  int a;\n};\n";
  }
  return s;
}

// Ordinary C: functions with comments, nested blocks, a switch and literals.
std::string OrdinaryC(int lines) {
  const std::string function =
      "/* Adds the values of a list. */\n"
      "static int sum_values(const struct list *l, int limit)\n"
      "{\n"
      "\tint total = 0;  // running total\n"
      "\tfor (const struct node *n = l->head; n != NULL; n = n->next) {\n"
      "\t\tswitch (n->kind) {\n"
      "\t\tcase KIND_VALUE:\n"
      "\t\t\tif (n->value > limit) {\n"
      "\t\t\t\tprintf(\"over: %d {\\n\", n->value);\n"
      "\t\t\t} else {\n"
      "\t\t\t\ttotal += n->value;\n"
      "\t\t\t}\n"
      "\t\t\tbreak;\n"
      "\t\tdefault:\n"
      "\t\t\tbreak;\n"
      "\t\t}\n"
      "\t}\n"
      "\treturn total;\n"
      "}\n"
      "\n";
  std::string s;
  for (int n = 0; n < lines; n += 20) s += function;
  return s;
}

void Run(benchmark::State& state, const std::string& source, bool plain) {
  Options options;
  options.Comment = true;
  auto code_page = CodePage::Open("UTF-8");
  NullFeedback feedback;
  AnalysisResult result;
  for (auto _ : state) {
    AnalyseSourceBytes(source, "/bench/x.c", plain, options, *code_page, feedback, result);
    benchmark::DoNotOptimize(result.ReportLineCount);
  }
  state.counters["lines"] = static_cast<double>(result.ReportLineCount);
  state.counters["ns_per_line"] = benchmark::Counter(
      static_cast<double>(result.ReportLineCount),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}

void BM_StructBlocksHtml(benchmark::State& state) {
  Run(state, StructBlocks(static_cast<int>(state.range(0))), 0);
}
void BM_NameFarAboveHtml(benchmark::State& state) {
  Run(state, NameFarAbove(static_cast<int>(state.range(0))), 0);
}
void BM_AnchorsOnOneLineHtml(benchmark::State& state) {
  Run(state, AnchorsOnOneLine(static_cast<int>(state.range(0))), 0);
}
void BM_OrdinaryCHtml(benchmark::State& state) {
  Run(state, OrdinaryC(static_cast<int>(state.range(0))), 0);
}
void BM_OrdinaryCPlain(benchmark::State& state) {
  Run(state, OrdinaryC(static_cast<int>(state.range(0))), 1);
}

BENCHMARK(BM_StructBlocksHtml)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameFarAboveHtml)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnchorsOnOneLineHtml)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdinaryCHtml)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdinaryCPlain)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brenok

BENCHMARK_MAIN();
