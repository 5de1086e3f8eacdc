#ifndef BRENOK_PROJECT_PROJECT_RUN_H_
#define BRENOK_PROJECT_PROJECT_RUN_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analyser.h"
#include "analysis/analysis_result.h"
#include "analysis/options.h"
#include "platform/file_system.h"
#include "project/project_manifest.h"
#include "project/source_tree.h"
#include "project/update_plan.h"

namespace brenok {

// What a project report is asked to do: the reports of every source of the
// trees named in `paths`, and the project page, in `output_dir`.
struct ProjectRequest {
  // Out, Frame, Comment, LSort, Ifdef, Tab, C and JAVA as for single files.
  Options options;
  std::string encoding;  // code page name, or "auto"; empty: the system's
  std::string_view line_end = "\r\n";
  std::string output_dir;
  std::vector<std::string> paths;  // folders and files, in their order
  // The options as the project page shows them and as an update compares
  // them with those of the reports already in the folder.
  std::string options_text;
  unsigned jobs = 1;  // files analysed and written at once, at least 1
  // The largest report made; a source whose report would pass it gets
  // none ("report too large").
  size_t max_report_bytes = kMaxReportBytes;
  // Sources whose status last changed before this time (in the ticks of
  // FileInfo::changed) are settled: their change stamps are recorded, and
  // an update with the same stamp keeps their reports without reading them.
  int64_t settled_before = 0;
  // A folder whose manifest is damaged is taken over: the pages that the
  // manifest's readable lines name are brenok's, every report is written
  // anew, and no other file of the folder is removed or replaced.
  bool take_over = false;
  // The HTML forms' pages get their cross-references: every use links to
  // its definition, every definition to the list of its uses (pages under
  // "xref/"), and the project page a search of the names. The text form
  // has none.
  bool cross_references = false;
  // With cross-references, the first pass analyses sources for their pages
  // as it reads their facts, and holds the analyses until the pages are
  // written, up to about this many bytes for all of them; the pages of the
  // others are analysed again when they are written. The pages are the
  // same either way.
  size_t held_analysis_bytes = kHeldAnalysisBytes;
  static constexpr size_t kHeldAnalysisBytes = size_t{24} << 20;
};

// What a refusal of a folder with a damaged manifest tells the user to do.
inline constexpr char kTakeOverHint[] =
    "run again with --take-over to rebuild the project report there";

// The options of `options` a project report is made with, as its page
// shows them and its manifest records them ("--target www --frame ..."),
// `encoding` naming the code page; the line ends are left to the caller.
std::string ProjectOptionsText(const Options& options, std::string_view encoding);

// A folder claimed for a project report, its walk and the update's plan.
struct ProjectPlan {
  std::string folder;                // the output folder, absolute
  std::optional<Manifest> manifest;  // the folder's, none for a new or empty one
  uint64_t manifest_hash = 0;        // ContentHash of the manifest's text as read
  SourceTree tree;
  UpdatePlan update;  // points into `manifest` and `tree`
};

// Claims the output folder and plans its update: the folder must be new,
// empty, or hold a project report (its manifest); the trees are walked
// meanwhile. Null when the folder is refused, with the reason in `problem`
// ("is not a folder", "is not empty and holds no project report of
// brenok-report's", ...).
std::unique_ptr<ProjectPlan> PlanProject(const ProjectRequest& request, FileSystem& files,
                                         std::string& problem);

// What a run tells as it goes. The calls come from one thread at a time.
class ProjectObserver {
 public:
  // One more source is done (kept, written or given up); `lines` of it were
  // reported, `bytes` its size. Called during the run.
  virtual void FileDone(size_t lines, uint64_t bytes) = 0;
  // Fewer jobs could be started than asked for: the run goes on with
  // `started` of them (at least the calling thread). Once per run at most.
  virtual void FewerJobs(unsigned started, unsigned asked) = 0;

  // After the run, in the order of the walk: a source that got no report.
  struct Problem {
    std::string path;
    ProjectSource::State kind;  // kRefused, kNotRegular, kUnreadable, kTooLarge, kUnwritten
    std::string reason;         // the system's reason, where it told one
  };
  virtual void SourceProblem(const Problem& problem) = 0;
  // A source whose report was made although some bytes did not decode.
  virtual void Undecodable(const std::string& path, const SourceDecoding& decoding) = 0;

  // The last call of a run.
  struct Summary {
    size_t written = 0;
    size_t kept = 0;
    size_t lines = 0;
    size_t functions = 0;
    std::vector<std::string> unlisted;  // folders that could not be listed
    std::string page_path;              // the project page, in the folder
    bool page_written = false;          // or kept as it was
    bool manifest_written = false;      // with the function lists
    bool all_reported = false;          // every source has its report
    // For each of the project page, the function lists and the manifest
    // that could not be written: "cannot write PATH: reason".
    std::vector<std::string> write_failures;
  };
  virtual void Finished(const Summary& summary) = 0;

 protected:
  ~ProjectObserver() = default;
};

// Runs the plan: removes the stale pages, records the pages about to be
// written, writes each source's report at its place below the folder (byte
// for byte the report of that file alone) or keeps it when the source is as
// recorded, writes the project page and the manifest. Nothing outside the
// folder is written or removed; a page is replaced in one step (written
// under a new name beside it, then renamed over it), so that a reader, or a
// run that stops, finds the old page or the new one whole. The output is
// the same for any number of jobs. False when the run could not begin
// (the folder cannot be made or written into); `problem` then says why.
bool RunProject(ProjectPlan& plan, const ProjectRequest& request, FileSystem& files,
                ProjectObserver& observer, std::string& problem);

}  // namespace brenok

#endif  // BRENOK_PROJECT_PROJECT_RUN_H_
