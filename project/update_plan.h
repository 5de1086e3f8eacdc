#ifndef BRENOK_PROJECT_UPDATE_PLAN_H_
#define BRENOK_PROJECT_UPDATE_PLAN_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_result.h"
#include "analysis/options.h"
#include "project/name_folding.h"
#include "project/project_manifest.h"
#include "project/source_tree.h"

namespace brenok {

// One source of a project report: what the plan decided for it and, once
// its job has run, what became of it. `record` is what the manifest will
// say of it (pages, hash, summary, ...), filled as the run goes.
struct ProjectSource {
  enum class State {
    kPending,  // to be kept or analysed by its job
    kKept,
    kWritten,
    kRefused,
    kNotRegular,
    kUnreadable,
    kTooLarge,
    kUnwritten
  };
  State state = State::kPending;
  // The pages, relative to the output folder; the summary, with a kept
  // report's functions only once read from the function lists
  // (`record.functions_read`), their number and hash always.
  ManifestEntry record;
  // The record of its earlier report, which it may keep; each earlier
  // record is given to one source only.
  ManifestEntry* previous = nullptr;
  // Whether the pages' folder is a real folder of the output folder; no
  // page is created elsewhere.
  bool own_folder = true;
  std::string reason;       // why it could not be read, as the system says it
  SourceDecoding decoding;  // how its bytes decoded, when it was analysed
  // True when a kept report is to be written anew all the same: its
  // functions, which the project page needs, could not be read.
  bool reanalyse = false;
};

// What an update of a project report's folder does before any source is
// read.
struct UpdatePlan {
  std::vector<ProjectSource> sources;  // one per file of the walk, in its order
  // The tree's folders to make in the output folder: all but those set
  // aside for having the name of one of the project's own files.
  std::vector<std::string> folders;
  // True when the folder's reports were made with the options of this run:
  // only then can any be kept.
  bool same_options = false;
  // Pages of the folder to remove first: those of sources that are gone or
  // whose pages move, and of reports made with other options.
  std::vector<std::string> stale;
  // The manifest to write before any page: every page about to be written
  // is recorded before it exists, so that an interrupted run leaves no page
  // the next run would not know. None when the folder's manifest already
  // names every page.
  std::optional<Manifest> begun;
};

// Whether an entry of the output folder of that name (relative, '/'
// between names) exists.
using ExistsInFolder = std::function<bool(const std::string& relative)>;

// Plans the update of a folder holding `manifest` (none for a new or empty
// folder) to the report of `tree` with `options`, shown as `options_text`.
// The pages of sources reported before keep their names when they still
// fit (the same options, beside the source's place in the tree); the
// others take, in walk order, the first number whose names are free: not
// a folder of the tree, not a name of the project's own files, not taken
// by another source, and either brenok's (named by the manifest) or not in
// the folder at all (`exists`). Names are compared as the folder's file
// system compares them (`folding`), so that no two pages are one file
// there. The sources keep pointers into `manifest`.
UpdatePlan PlanUpdate(const SourceTree& tree, Manifest* manifest, const Options& options,
                      const std::string& options_text, const ExistsInFolder& exists,
                      NameFolding folding = NameFolding::kExact);

// Why a source got no report, as the project page says it; null for one
// with a report.
const char* ProblemReason(ProjectSource::State state);

}  // namespace brenok

#endif  // BRENOK_PROJECT_UPDATE_PLAN_H_
