// A fuzzer for brenok-report's command line and the names of its reports:
// any arguments give a request or a usage error (never both, never
// neither); every file of a request is one of the arguments; files after
// "--" come back exactly; report names hold none of the characters that
// would change a link or escape the folder, and the pages of different
// reports never share a name or replace a file; printed paths hold no
// control character.
//
// The input: arguments separated by NUL bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/output_places.h"
#include "cli/visible_text.h"
#include "project/page_names.h"
#include "support/platform_fakes.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

void CheckParse(const std::vector<std::string>& args) {
  const brenok::ParsedCommandLine parsed = brenok::ParseCommandLine(args);
  if (parsed.request.has_value() == !parsed.error.empty()) {
    Fail("a request and an error, or neither");
  }
  if (!parsed.request) return;
  for (const std::string& file : parsed.request->files) {
    if (file != "-" && std::find(args.begin(), args.end(), file) == args.end()) {
      Fail("a file that is no argument: " + file);
    }
  }
  const int tab = parsed.request->options.Tab;
  if (tab < 0 || tab > brenok::kMaxTabWidth) Fail("tab width " + std::to_string(tab));
}

// Every character a report name must not hold.
bool Forbidden(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '#' || c == '?' || c == '%' ||
         c == ':';
}

void CheckNames(const std::vector<std::string>& sources) {
  using namespace brenok;
  brenok::testing::FakeFileSystem files;
  files.folders.insert("/out");
  files.Put("/out/taken.c.txt", "kept");
  std::vector<std::string> announced;
  FolderPlace place(files, "/out", [&](const std::string& path) { announced.push_back(path); });
  std::set<std::string> pages;
  for (const std::string& source : sources) {
    const std::string stem = ReportStem(source);
    if (stem.empty()) Fail("an empty report name for " + source);
    for (unsigned char c : stem) {
      if (Forbidden(c)) Fail("report name " + stem + " holds a forbidden character");
    }
    if (stem == "." || stem == "..") Fail("report name " + stem);
    place.BeginReport(source);
    for (PageRole role : {PageRole::kFrameset, PageRole::kIndex, PageRole::kSource}) {
      ReportPlace::Page page = place.CreatePage(".htm", role);
      if (!page.sink) Fail("no page for " + source);
      if (!page.path.starts_with("/out/") || page.path.find('/', 5) != std::string::npos) {
        Fail("page " + page.path + " outside the folder");
      }
      if (!pages.insert(page.path).second) Fail("page " + page.path + " made twice");
    }
  }
  if (files.files["/out/taken.c.txt"].bytes != "kept") Fail("a file was replaced");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  size_t begin = 0;
  while (begin <= text.size() && args.size() < 64) {
    size_t nul = text.find('\0', begin);
    if (nul == std::string_view::npos) nul = text.size();
    args.emplace_back(text.substr(begin, nul - begin));
    begin = nul + 1;
  }
  CheckParse(args);

  // After "--" every argument is a file, as given.
  std::vector<std::string> files;
  for (const std::string& arg : args) {
    if (!arg.empty() && arg != "-") files.push_back(arg);
  }
  if (!files.empty()) {
    std::vector<std::string> with_end = {"--"};
    with_end.insert(with_end.end(), files.begin(), files.end());
    const brenok::ParsedCommandLine parsed = brenok::ParseCommandLine(with_end);
    if (!parsed.request || parsed.request->files != files) Fail("files after -- changed");
  }

  CheckNames(files);
  for (const std::string& arg : args) {
    for (unsigned char c : brenok::VisibleText(arg)) {
      if (c < 0x20 || c == 0x7F) Fail("a control character printed");
    }
  }
  return 0;
}
