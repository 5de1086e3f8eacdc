// Writes a project page with the name search and its names script, for the
// browser test and the search's benchmark:
//
//   write_search_page OUT < NAMES
//
// NAMES holds one name a line, "kind<TAB>name<TAB>place<TAB>href". Writes
// OUT/index.htm and the names script beside it.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "report/name_search.h"
#include "report/project_page.h"
#include "report/report_page.h"

namespace {

// Cuts at each tab and keeps empty fields, so a line with n tabs gives n + 1 fields:
// "a<TAB><TAB>b" gives "a", "" and "b", and an empty line gives one empty field.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
    fields.push_back(line.substr(start, tab - start));
  }
  fields.push_back(line.substr(start));
  return fields;
}

// The page is built whole in memory and only then written out, so the output file is not opened
// until write has returned.
template <typename Write>
bool WriteFile(const std::filesystem::path& path, Write&& write) {
  const std::unique_ptr<brenok::CodePage> code_page = brenok::CodePage::Open("UTF-8");
  brenok::StringSink sink;
  {
    // Finish comes before sink.text() is read, and the block ends the writer's life before then
    // too.
    brenok::PageWriter page(sink, *code_page, "\n");
    write(page);
    page.Finish();
  }
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps the "\n" line ends as they are on Windows.
  std::ofstream out(path, std::ios::binary);
  out << sink.text();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_search_page OUT < NAMES\n";
    return 2;
  }
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(std::cin, line);) {
    rows.push_back(Fields(line));
    // Exactly three tabs are required; the first bad line, even an empty one, ends the run with 2
    // before any output is written.
    if (rows.back().size() != 4) {
      std::cerr << "not four fields: " << line << "\n";
      return 2;
    }
  }
  // Built only once rows is full, so no string in rows moves while names is in use, even if
  // SearchName merely refers to its text.
  std::vector<brenok::SearchName> names;
  for (const std::vector<std::string>& row : rows)
    names.push_back({row[0], row[1], row[2], row[3]});
  const std::filesystem::path out = argv[1];
  brenok::ProjectPage project;
  project.tree_name = "names";
  project.name_search = brenok::kNameSearchScript;
  // If index.htm fails, && skips the names script.
  const bool written =
      WriteFile(out / "index.htm",
                [&](brenok::PageWriter& page) { brenok::WriteProjectPageHtml(project, page); }) &&
      WriteFile(out / brenok::kNameSearchScript,
                [&](brenok::PageWriter& page) { brenok::WriteNameSearchScript(names, page); });
  if (!written) std::cerr << "cannot write under " << out << "\n";
  return written ? 0 : 1;
}
