// Writes the collapsible pages of a few sources with their cross-references
// and the list pages, for the browser test:
//
//   write_linked_pages ROOT OUT < FILES
//
// FILES lists paths under ROOT, one a line; the page of PATH is
// OUT/PATH.htm, the list pages are under OUT/xref, and the project page
// OUT/index.htm has the function index linked to definitions and uses and
// the name search (OUT/xref/names.js).

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analyser.h"
#include "analysis/precise_structure.h"
#include "analysis/source_reading.h"
#include "foldview/collapsible_report.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "project/cross_reference_links.h"
#include "report/name_search.h"
#include "report/project_page.h"
#include "support/memory_report_place.h"

namespace {

struct Source {
  // Held apart, so that the lines' views of it stay where they are when the
  // source moves.
  std::unique_ptr<const std::string> bytes;
  brenok::LineStore lines;  // as the report shows them: cut as it cuts them, tabs expanded
};

Source ReadSource(const std::string& path, int tab, brenok::CodePage& code_page) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  Source source{std::make_unique<const std::string>(bytes.str()), {}};
  brenok::NullFeedback feedback;
  brenok::SourceText text;
  brenok::ReadSourceLines(*source.bytes, tab, code_page, feedback, text);
  source.lines = std::move(text.lines);
  return source;
}

bool Save(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

std::string PageText(brenok::CodePage& code_page,
                     const std::function<void(brenok::PageWriter&)>& write) {
  brenok::StringSink sink;
  brenok::PageWriter page(sink, code_page, "\n");
  write(page);
  page.Finish();
  return sink.text();
}

// The project page of the sources, as a project report with cross-references
// writes it: the index of the precise analysis linked by LinkFunctionIndex,
// and the search over every definition.
bool SaveProjectPage(const std::filesystem::path& out, const std::vector<std::string>& paths,
                     const std::vector<Source>& sources, const brenok::CrossReferenceTable& table,
                     const brenok::CrossReferencePlaces& places, brenok::CodePage& code_page) {
  brenok::Options options;
  options.Analysis = brenok::AnalysisKind::kPrecise;
  brenok::NullFeedback feedback;
  brenok::ProjectPage project;
  project.tree_name = project.title = "tree";
  project.name_search = brenok::kNameSearchScript;
  for (size_t i = 0; i < paths.size(); ++i) {
    brenok::AnalysisResult result;
    brenok::AnalyseSourceBytes(*sources[i].bytes, paths[i], 0, options, code_page, feedback,
                               result);
    project.files.push_back(brenok::SummariseResult(result, paths[i], 0));
    project.files.back().report_page = project.files.back().anchor_page = places.pages[i];
  }
  brenok::LinkFunctionIndex(table, places, "index.htm", project.files);
  constexpr std::string_view kKinds[] = {"function", "macro", "type", "typedef"};
  std::vector<std::string> texts;  // place and link of each name
  for (uint32_t file = 0; file < table.FileCount(); ++file) {
    for (const brenok::Definition& definition : table.Facts(file).definitions) {
      texts.push_back(paths[file] + ":" + std::to_string(definition.line + 1));
      texts.push_back(places.pages[file] + "#L" + std::to_string(definition.line + 1));
    }
  }
  std::vector<brenok::SearchName> names;
  size_t k = 0;
  for (uint32_t file = 0; file < table.FileCount(); ++file) {
    for (const brenok::Definition& definition : table.Facts(file).definitions) {
      names.push_back(
          {kKinds[static_cast<int>(definition.kind)], definition.name, texts[k], texts[k + 1]});
      k += 2;
    }
  }
  return Save(out / "index.htm",
              PageText(code_page,
                       [&](brenok::PageWriter& page) { WriteProjectPageHtml(project, page); })) &&
         Save(out / brenok::kNameSearchScript, PageText(code_page, [&](brenok::PageWriter& page) {
                brenok::WriteNameSearchScript(names, page);
              }));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: write_linked_pages ROOT OUT < FILES\n";
    return 2;
  }
  const std::string root = argv[1];
  const std::filesystem::path out = argv[2];
  brenok::Options options;
  options.Out = brenok::OutputTarget::WWWX;
  options.Comment = true;
  const std::unique_ptr<brenok::CodePage> code_page = brenok::CodePage::Open("UTF-8");
  std::vector<std::string> paths;
  std::vector<Source> sources;
  std::vector<brenok::CrossReferenceFacts> facts;
  for (std::string path; std::getline(std::cin, path);) {
    paths.push_back(path);
    sources.push_back(ReadSource(root + "/" + path, options.Tab, *code_page));
    const brenok::LineStore& store = sources.back().lines;
    const bool java = path.ends_with(".java");
    brenok::PreciseStructure structure;
    brenok::AnalyseStructure(store, java, brenok::kDefaultIfdef, structure);
    facts.push_back(brenok::FindCrossReferenceFacts(store, java, brenok::IsImplementationFile(path),
                                                    structure.functions));
  }
  std::vector<const brenok::CrossReferenceFacts*> pointers;
  for (const brenok::CrossReferenceFacts& f : facts) pointers.push_back(&f);
  const brenok::CrossReferenceTable table(pointers);
  brenok::CrossReferencePlaces places;
  for (const std::string& path : paths) {
    places.pages.push_back(path + ".htm");
    places.names.push_back(path);
  }
  brenok::AddDefinitionListPages(table, places);
  brenok::NullFeedback feedback;
  bool saved = true;
  for (uint32_t i = 0; i < paths.size(); ++i) {
    brenok::AnalysisResult result;
    brenok::AnalyseSourceBytes(*sources[i].bytes, paths[i], false, options, *code_page, feedback,
                               result);
    const brenok::LineStore& lines = sources[i].lines;
    const brenok::CrossReferenceLinks links(table, places, i, [&lines](size_t k) {
      return k < lines.size() ? std::string_view(lines[k]) : std::string_view();
    });
    brenok::testing::MemoryReportPlace place;
    brenok::WriteCollapsibleReport(result, paths[i], options, place, *code_page, feedback, &links);
    saved = Save(out / places.pages[i], place.pages[0]->bytes) && saved;
  }
  brenok::WriteCrossReferenceLists(
      table, places,
      [&](uint32_t file, size_t line) { return std::string_view(sources[file].lines[line]); },
      [&](const std::string& path, const std::function<void(brenok::PageWriter&)>& write) {
        saved = Save(out / path, PageText(*code_page, write)) && saved;
      });
  saved = SaveProjectPage(out, paths, sources, table, places, *code_page) && saved;
  if (!saved) std::cerr << "cannot write under " << out << "\n";
  return saved ? 0 : 1;
}
