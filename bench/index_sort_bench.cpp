// The function index sort: BuildIndexTable with the exchange order
// computed in O(n log n), against the exchange procedure run comparison by
// comparison, on names in falling order with a repeated name between them.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "analysis/text_rules.h"
#include "report/index_table.h"
#include "report/utf16_text.h"

namespace brenok {
namespace {

std::vector<std::string> FallingNames(size_t n) {
  std::vector<std::string> entries;
  entries.reserve(n);
  char name[32];
  for (size_t i = n / 2; entries.size() < n; --i) {
    std::snprintf(name, sizeof name, "int f%07zu", i);
    entries.emplace_back(name);
    entries.emplace_back("int same");
  }
  return entries;
}

void BM_BuildIndexTableSorted(benchmark::State& state) {
  const std::vector<std::string> entries = FallingNames(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(BuildIndexTable(entries, true));
  state.counters["ns_per_row"] = benchmark::Counter(
      static_cast<double>(entries.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildIndexTableSorted)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The exchange procedure as defined, on precomputed UTF-16 keys.
void BM_ExchangeByComparisons(benchmark::State& state) {
  std::vector<std::u16string> keys;
  for (const std::string& entry : FallingNames(static_cast<size_t>(state.range(0)))) {
    keys.push_back(ToUtf16(SplitTypeAndName(entry).name));
  }
  for (auto _ : state) {
    std::vector<size_t> rows(keys.size());
    std::iota(rows.begin(), rows.end(), size_t{0});
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
      for (size_t j = i + 1; j < rows.size(); ++j) {
        if (keys[rows[i]] > keys[rows[j]]) std::swap(rows[i], rows[j]);
      }
    }
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_ExchangeByComparisons)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brenok

BENCHMARK_MAIN();
