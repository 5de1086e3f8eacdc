#ifndef BRENOK_PROJECT_CROSS_REFERENCE_RUN_H_
#define BRENOK_PROJECT_CROSS_REFERENCE_RUN_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "analysis/cross_reference_facts.h"
#include "analysis/options.h"
#include "analysis/source_lexer.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "project/cross_reference_links.h"
#include "project/cross_reference_table.h"
#include "project/output_folder.h"
#include "project/project_manifest.h"
#include "report/report_page.h"

namespace brenok {

// What a project run keeps of one source between reading its facts and
// writing the pages: the facts, and of its lines only what the links and
// the lists of uses need (each line's size, the column of each definition's
// name, the shown text of the lines that hold uses), so that no source's
// report is held meanwhile.
struct SourceReferences {
  CrossReferenceFacts facts;
  std::vector<uint32_t> line_sizes;     // per source line, as the report shows it
  std::vector<uint32_t> name_columns;   // per definition (CrossReferenceLinks::kNoColumn)
  std::vector<uint32_t> use_lines;      // the lines that hold uses, ascending
  std::vector<uint32_t> use_text_ends;  // per one of them: where its text ends in use_text
  std::string use_text;                 // their texts as a list of uses shows them
  // The ContentHash of each name it uses that no source defined when its
  // uses were left out (KeepDefinedNames), ascending, each once: a later
  // update knows from them whether a name defined since reaches it.
  std::vector<uint64_t> undefined_names;

  // The shown text of line `line`; empty for a line without uses.
  std::string_view UseLine(uint32_t line) const;
};

// Reads the facts of a source from its bytes as the analysis with `options`
// reads its lines (code page, tabs), Java when `java`; `implementation`
// as IsImplementationFile says for its path.
SourceReferences GatherReferences(std::string_view bytes, bool java, bool implementation,
                                  const Options& options, CodePage& code_page, Feedback& feedback);
// The same from the lines, the tokens and the functions the precise
// analysis read from those bytes with those options: facts drawn from the
// pass that prepares the source's report. Tokens kept for other lines than
// these (none at all, say) are not used; the lines are then lexed anew.
SourceReferences ReferencesOf(const LineStore& lines, const LexedSource& lexed,
                              const std::vector<FoundDefinition>& functions, bool java,
                              bool implementation);

// Leaves out of a source the uses of names that no source defines, and the
// texts of the lines left without uses: such a use leads nowhere, so the
// links and lists stay as they were, and what is kept until the pages are
// written is what they can show. The source's references are made anew at
// their size, but its definitions stay where they are. The names left out
// join its undefined_names.
// The names the sources define (views of their definitions' names), and
// one source's references kept for them.
std::unordered_set<std::string_view> DefinedNames(const std::vector<SourceReferences>& sources);
void KeepDefinedNames(SourceReferences& source,
                      const std::unordered_set<std::string_view>& defined);

// The cross-references of a project: the table joined from every source's
// references and the places of their pages. `sources[i]` is file i, whose
// source lines are on `pages[i]` and who is known as `names[i]` (both
// relative to the output folder, '/' between folders). The sources must
// outlive it unchanged.
class ProjectReferences {
 public:
  ProjectReferences(const std::vector<SourceReferences>& sources, std::vector<std::string> pages,
                    std::vector<std::string> names);

  // The links of file `file`'s page.
  std::unique_ptr<CrossReferenceLinks> LinksOf(uint32_t file) const;

  // Writes each list page once: `write(path, writer)` with `path`
  // relative to the output folder.
  using PageWrite =
      std::function<void(const std::string&, const std::function<void(PageWriter&)>&)>;
  void WriteLists(const PageWrite& write) const;

  // Gives the function entries of `files` their links for the project page
  // `project_page` (LinkFunctionIndex), and the key of what those links
  // are made from (FunctionIndexKey).
  void LinkIndex(std::string_view project_page, std::vector<FileSummary>& files) const;
  uint64_t IndexKey() const;

  // The paths of the list pages WriteLists writes, in its order.
  void ListPaths(const std::function<void(const std::string&)>& path) const;

  // The names script of the project page's search, every definition
  // linking to its line (links relative to the output folder).
  void WriteNames(PageWriter& page) const;

 private:
  const std::vector<SourceReferences>& sources_;
  CrossReferenceTable table_;
  CrossReferencePlaces places_;
};

// The cross-reference pages of a project as they are in the folder: each
// list page and the names script, relative to the folder, with its size.
struct ReferencePages {
  std::vector<std::string> pages;
  std::vector<uint64_t> sizes;
  size_t written = 0;  // of them written by this run, the others kept as they were
  // For each page that could not be written: "cannot write PATH: reason".
  std::vector<std::string> failures;
};

// The paths of the pages WriteReferencePages writes (the names script, then
// the lists), without writing any.
std::vector<std::string> ReferencePagePaths(const ProjectReferences& references);

// Writes the names script or the list pages into `folder` in `code_page`
// with `line_end`, on up to `jobs` threads: a page already there as
// `before` records it (the same path and size) and holding the same bytes
// is left as it is; every other one is replaced in one step.
enum class ReferencePageSet { kNames, kLists };
ReferencePages WriteReferencePages(const ProjectReferences& references, ReferencePageSet set,
                                   OutputFolder& folder, const Manifest* before,
                                   CodePage& code_page, std::string_view line_end, unsigned jobs);

}  // namespace brenok

#endif  // BRENOK_PROJECT_CROSS_REFERENCE_RUN_H_
