#include "project/update_plan.h"

#include <algorithm>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "project/folder_lock.h"
#include "project/page_names.h"
#include "report/project_page.h"

namespace brenok {
namespace {

// The names of the plan, as views of the walk's folders, of the reserved
// names, of the manifest's pages and of the sources' pages, none of which
// change once taken.
class Names {
 public:
  Names(const SourceTree& tree, const Manifest* manifest, const Options& options,
        NameFolding folding)
      : folding_(folding) {
    for (const std::string& name :
         {ProjectPageName(options), OtherProjectPageName(options), std::string(kManifestName),
          std::string(kFunctionListsName), std::string(kLockName)}) {
      reserved_.push_back(name);
      reserved_.push_back(name + ".new");
    }
    taken_.reserve(tree.folders.size() + reserved_.size() + tree.files.size() * 3);
    for (const std::string& folder : tree.folders) taken_.insert(Key(folder));
    for (const std::string& name : reserved_) {
      taken_.insert(Key(name));
      reserved_keys_.insert(Key(name));
    }
    if (!manifest) return;
    for (const ManifestEntry& entry : manifest->entries) {
      for (const std::string& page : entry.pages) owned_.insert(Key(page));
    }
  }

  bool Taken(std::string_view name) { return taken_.count(Lookup(name)) > 0; }
  // A name of the project's own files (the project page, the manifest, ...).
  bool Reserved(std::string_view name) { return reserved_keys_.count(Lookup(name)) > 0; }
  // Named by the folder's manifest: a page of brenok's.
  bool Owned(std::string_view name) { return owned_.count(Lookup(name)) > 0; }
  void Take(const std::vector<std::string>& names) {
    for (const std::string& name : names) taken_.insert(Key(name));
  }

 private:
  // The name as the folder's file system compares it, kept as long as the
  // plan: the name itself when names are compared byte for byte.
  std::string_view Key(std::string_view name) {
    if (folding_ == NameFolding::kExact) return name;
    return folded_.emplace_back(FoldedName(name, folding_));
  }
  // The same, for a look-up only.
  std::string_view Lookup(std::string_view name) {
    if (folding_ == NameFolding::kExact) return name;
    lookup_ = FoldedName(name, folding_);
    return lookup_;
  }

  NameFolding folding_;
  std::vector<std::string> reserved_;
  std::deque<std::string> folded_;  // the keys of folded names
  std::string lookup_;
  std::unordered_set<std::string_view> taken_;
  std::unordered_set<std::string_view> owned_;
  std::unordered_set<std::string_view> reserved_keys_;
};

// The first name of `relative` when it has more than one ('/' between).
std::string_view TopFolder(std::string_view relative) {
  const size_t slash = relative.find('/');
  return slash == relative.npos ? std::string_view() : relative.substr(0, slash);
}

// Sets aside the tree's folders that have the name of one of the project's
// own files (a folder named index.htm would leave no place for the project
// page): their sources get no report, with the reason, and they are not
// made. The output folders made before stay valid, their project page
// where it was.
void SetAsideReservedFolders(const SourceTree& tree, Names& names, UpdatePlan& plan) {
  for (const std::string& folder : tree.folders) {
    const std::string_view top = std::string_view(folder).substr(0, folder.find('/'));
    if (!names.Reserved(top)) plan.folders.push_back(folder);
  }
  for (size_t i = 0; i < tree.files.size(); ++i) {
    ProjectSource& source = plan.sources[i];
    const std::string_view top = TopFolder(tree.files[i].relative);
    if (source.state != ProjectSource::State::kPending || top.empty() || !names.Reserved(top)) {
      continue;
    }
    source.state = ProjectSource::State::kUnwritten;
    source.reason = "cannot write the report of " + tree.files[i].source_path + ": its folder " +
                    std::string(top) + " has the name of a file of the project report";
  }
}

// Gives the sources whose earlier reports still fit their pages back.
// Returns, for each record of the manifest, whether a source took it.
std::vector<bool> ReuseEarlierPages(const SourceTree& tree, Manifest& manifest,
                                    const Options& options, Names& names, UpdatePlan& plan) {
  std::unordered_map<std::string_view, size_t> previous;
  previous.reserve(manifest.entries.size());
  for (size_t k = 0; k < manifest.entries.size(); ++k) {
    previous.emplace(manifest.entries[k].source_path, k);
  }
  std::vector<bool> reused(manifest.entries.size());
  const size_t pages_per_report = ReportPageNames("", "x", 1, options).size();
  for (size_t i = 0; i < tree.files.size(); ++i) {
    ProjectSource& source = plan.sources[i];
    if (source.state != ProjectSource::State::kPending) continue;
    const auto found = previous.find(tree.files[i].source_path);
    if (found == previous.end() || reused[found->second]) continue;
    ManifestEntry& entry = manifest.entries[found->second];
    // Same options give the same kind of pages; they must still sit beside
    // the source's place in the tree.
    const std::string_view folder_of_source = FolderOf(tree.files[i].relative);
    const bool fits =
        entry.pages.size() == pages_per_report &&
        std::all_of(entry.pages.begin(), entry.pages.end(), [&](const std::string& name) {
          return FolderOf(name) == folder_of_source && !names.Taken(name);
        });
    if (!fits) continue;
    source.previous = &entry;
    source.record.pages = entry.pages;
    reused[found->second] = true;
    names.Take(source.record.pages);
  }
  return reused;
}

// Gives each source still without pages the first number whose names are
// free, in walk order.
// Sources whose names give the same pages (names that differ only in
// characters a page name cannot hold, or copies of one folder) start where
// the last of them stopped: every number below was taken or not free, and
// names are only ever taken, so the naming stays linear in their number.
void NameNewPages(const SourceTree& tree, const Options& options, const ExistsInFolder& exists,
                  Names& names, UpdatePlan& plan) {
  std::unordered_map<std::string, int> next_number;  // by the first page of number 1
  for (size_t i = 0; i < tree.files.size(); ++i) {
    ProjectSource& source = plan.sources[i];
    if (source.state != ProjectSource::State::kPending || !source.record.pages.empty()) continue;
    const std::string& relative = tree.files[i].relative;
    const std::string folder(FolderOf(relative));
    const std::string name = relative.substr(folder.size());
    std::vector<std::string> pages = ReportPageNames(folder, name, 1, options);
    int& next = next_number.try_emplace(pages.front(), 1).first->second;
    for (int number = next;; ++number) {
      if (number != 1) pages = ReportPageNames(folder, name, number, options);
      const bool free = std::all_of(pages.begin(), pages.end(), [&](const std::string& page) {
        return !names.Taken(page) && (names.Owned(page) || !exists(page));
      });
      if (!free) continue;
      source.record.pages = std::move(pages);
      names.Take(source.record.pages);
      next = number + 1;
      break;
    }
  }
}

// The manifest that records every page about to be written; none when the
// folder's manifest names every one already.
std::optional<Manifest> BegunManifest(const SourceTree& tree, const Manifest* manifest,
                                      const std::string& options_text, Names& names,
                                      const UpdatePlan& plan) {
  bool known = manifest != nullptr;
  for (const ProjectSource& source : plan.sources) {
    for (const std::string& page : source.record.pages) known = known && names.Owned(page);
  }
  if (known) return std::nullopt;
  Manifest begun;
  begun.options = options_text;
  for (size_t i = 0; i < plan.sources.size(); ++i) {
    const ProjectSource& source = plan.sources[i];
    if (source.record.pages.empty()) continue;
    ManifestEntry entry = source.previous ? *source.previous : ManifestEntry();
    entry.source_path = tree.files[i].source_path;
    entry.pages = source.record.pages;
    if (!source.previous) entry.complete = false;
    begun.entries.push_back(std::move(entry));
  }
  return begun;
}

}  // namespace

UpdatePlan PlanUpdate(const SourceTree& tree, Manifest* manifest, const Options& options,
                      const std::string& options_text, const ExistsInFolder& exists,
                      NameFolding folding) {
  UpdatePlan plan;
  plan.same_options = manifest && manifest->options == options_text;
  plan.sources.resize(tree.files.size());
  for (size_t i = 0; i < tree.files.size(); ++i) {
    const TreeFile& file = tree.files[i];
    ProjectSource& source = plan.sources[i];
    source.record.source_path = file.source_path;
    if (file.refused) {
      source.state = ProjectSource::State::kRefused;
    } else if (!file.unreadable.empty()) {
      source.state = ProjectSource::State::kUnreadable;
      source.reason = file.unreadable;
    } else if (!file.regular) {
      source.state = ProjectSource::State::kNotRegular;
    }
  }
  Names names(tree, manifest, options, folding);
  SetAsideReservedFolders(tree, names, plan);
  std::vector<bool> reused;
  if (plan.same_options) reused = ReuseEarlierPages(tree, *manifest, options, names, plan);
  NameNewPages(tree, options, exists, names, plan);
  if (manifest) {
    for (size_t k = 0; k < manifest->entries.size(); ++k) {
      if (k < reused.size() && reused[k]) continue;
      const std::vector<std::string>& pages = manifest->entries[k].pages;
      plan.stale.insert(plan.stale.end(), pages.begin(), pages.end());
    }
    if (!plan.same_options) plan.stale.push_back(OtherProjectPageName(options));
  }
  plan.begun = BegunManifest(tree, manifest, options_text, names, plan);
  return plan;
}

const char* ProblemReason(ProjectSource::State state) {
  switch (state) {
    case ProjectSource::State::kKept:
    case ProjectSource::State::kWritten:
      return nullptr;
    case ProjectSource::State::kRefused:
      return kReasonRefused;
    case ProjectSource::State::kNotRegular:
      return kReasonNotRegular;
    case ProjectSource::State::kUnreadable:
      return kReasonUnreadable;
    case ProjectSource::State::kTooLarge:
      return kReasonTooLarge;
    default:
      return kReasonUnwritten;
  }
}

}  // namespace brenok
