// Dumps the cross-reference table of a tree for bench/cross_references/compare:
//
//   cross_reference_dump ROOT < FILES
//
// FILES lists paths under ROOT, one a line. Prints one line per definition,
// "D<TAB>file<TAB>line<TAB>kind<TAB>name<TAB>local", and one per use that
// leads somewhere, "U<TAB>file<TAB>line<TAB>name<TAB>role<TAB>targets" with
// targets "file:line" joined by "," (the first 64, then "+" and the count
// left out). Lines are 1-based. The time of the facts and of the table and
// the size of the facts' compact form go to standard error.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/cross_reference_facts.h"
#include "analysis/cross_reference_text.h"
#include "analysis/line_store.h"
#include "analysis/options.h"
#include "analysis/precise_structure.h"
#include "project/cross_reference_table.h"

namespace {

using Clock = std::chrono::steady_clock;

// Splits the file at each LF and drops one CR before it, so "a\r\n\nb" gives "a", "" and "b". A
// final newline adds no empty line. An empty file gives no lines but still counts as read; false
// means that it could not be opened.
bool ReadLines(const std::string& path, brenok::LineStore& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.Append(std::string_view(text).substr(start, stop - start));
    start = end + 1;
  }
  return true;
}

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

// Works in two passes, because a use may lead to a definition in another file: the facts of every
// readable file are gathered first, then one table is built over them and the lines are printed.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: cross_reference_dump ROOT < FILES\n");
    return 2;
  }
  const std::string root = argv[1];
  std::vector<std::string> paths;
  std::vector<brenok::CrossReferenceFacts> facts;
  double facts_seconds = 0;
  for (std::string path; std::getline(std::cin, path);) {
    brenok::LineStore lines;
    // Skipping before anything is stored keeps facts and paths in step, so that one index names
    // the same file in both.
    if (!ReadLines(root + "/" + path, lines)) continue;
    // Started after the read, so the time for the facts leaves out the disk.
    const auto start = Clock::now();
    const bool java = path.ends_with(".java");
    brenok::PreciseStructure structure;
    brenok::AnalyseStructure(lines, java, brenok::kDefaultIfdef, structure);
    facts.push_back(brenok::FindCrossReferenceFacts(lines, java, brenok::IsImplementationFile(path),
                                                    structure.functions));
    facts_seconds += Since(start);
    paths.push_back(path);
  }
  const auto start = Clock::now();
  // Pointers are taken only now that facts has stopped growing, since push_back may move its
  // elements. Their order gives the file numbers used with the table below.
  std::vector<const brenok::CrossReferenceFacts*> pointers;
  for (const auto& f : facts) pointers.push_back(&f);
  const brenok::CrossReferenceTable table(std::move(pointers));
  const double table_seconds = Since(start);

  std::string out;
  for (uint32_t f = 0; f < facts.size(); ++f) {
    for (const brenok::Definition& d : facts[f].definitions) {
      // The kind's number picks the letter, 0 giving "f" and 3 giving "d", so the string must
      // follow the order of the enumerators.
      out += "D\t" + paths[f] + "\t" + std::to_string(d.line + 1) + "\t" +
             "fmtd"[static_cast<int>(d.kind)] + "\t" + d.name + "\t" + (d.file_local ? "1" : "0") +
             "\n";
    }
    for (uint32_t u = 0; u < facts[f].uses.size(); ++u) {
      const uint32_t list = table.TargetList({f, u});
      if (list == brenok::CrossReferenceTable::kNowhere) continue;
      // A use holds an index into its own file's names, while a definition carries its name
      // itself.
      const brenok::Use& use = facts[f].uses[u];
      out += "U\t" + paths[f] + "\t" + std::to_string(use.line + 1) + "\t" +
             facts[f].names[use.name] + "\t" + "nmtc"[static_cast<int>(use.role)] + "\t";
      const auto targets = table.Definitions(list);
      // With 70 targets, 64 are listed and ",+6" follows.
      for (size_t k = 0; k < targets.size() && k < 64; ++k) {
        if (k > 0) out += ",";
        out += paths[targets[k].file] + ":" + std::to_string(table.Get(targets[k]).line + 1);
      }
      if (targets.size() > 64) out += ",+" + std::to_string(targets.size() - 64);
      out += "\n";
    }
    // Checked once per file, so the buffer may pass 1 MiB by one file's output; what remains is
    // written after the loop.
    if (out.size() > (1 << 20)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  size_t uses = 0;
  size_t serialised = 0;
  // Serialised here only to measure the size, outside both timed spans.
  for (const auto& f : facts) {
    uses += f.uses.size();
    serialised += brenok::SerialiseFacts(f).size();
  }
  std::fprintf(stderr,
               "%zu files, %zu uses: facts %.3f s (with the precise analysis), table %.3f s, "
               "%zu bytes of facts in their compact form\n",
               facts.size(), uses, facts_seconds, table_seconds, serialised);
  return 0;
}
