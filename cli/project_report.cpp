#include "cli/project_report.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "analysis/analyser.h"
#include "analysis/guarded.h"
#include "analysis/text_rules.h"
#include "app/intake.h"
#include "cli/console.h"
#include "cli/message_stream.h"
#include "cli/native_path.h"
#include "cli/output_places.h"
#include "cli/project_manifest.h"
#include "cli/source_tree.h"
#include "cli/terminal_progress.h"
#include "cli/visible_text.h"
#include "platform/clock.h"
#include "platform/file_open.h"
#include "report/link_names.h"
#include "report/project_page.h"
#include "report/report_dispatch.h"

namespace fs = std::filesystem;

namespace brenok {
namespace {

constexpr uint32_t kQuietStart = 500;  // milliseconds
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

bool IsText(const Options& options) { return PlainFor(options.Out) == 1; }
bool IsPageSet(const Options& options) { return !IsText(options) && options.Frame; }

std::string ProjectPageName(const Options& options) {
  return IsText(options) ? "index.txt" : "index.htm";
}

// The folder part of `relative`, "" or ending in '/'.
std::string_view FolderOf(std::string_view relative) {
  const size_t slash = relative.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : relative.substr(0, slash + 1);
}

// With the system's separator throughout: a \\?\ path takes no "/".
fs::path Inside(const fs::path& folder, const std::string& relative) {
  return (folder / NativePath(relative)).make_preferred();
}

// The folders of the output folder that are its own: real folders, none of
// them a symbolic link, on a way from the output folder that holds no link
// either. Pages are written and removed only in such folders, so that a
// link planted in the output folder never leads a write or a removal out of
// it. Each folder is looked at once (a deep tree would otherwise cost the
// square of its depth in look-ups).
class OwnFolders {
 public:
  OwnFolders(FileSystem& files, const fs::path& folder) : files_(files), folder_(folder) {}

  // Whether `relative` ("" for the output folder itself, else names joined
  // by "/", with or without a final "/") is one; with `make`, the missing
  // folders on the way are made.
  bool Check(std::string_view relative, bool make) {
    while (!relative.empty() && relative.back() == '/') relative.remove_suffix(1);
    // The deepest folder on the way that is known to be one: its length.
    size_t known = relative.size();
    while (known > 0 && own_.count(std::string(relative.substr(0, known))) == 0) {
      const size_t slash = relative.rfind('/', known - 1);
      known = slash == std::string_view::npos ? 0 : slash;
    }
    // Then each one below it, looked at and remembered.
    while (known < relative.size()) {
      const size_t start = known == 0 ? 0 : known + 1;
      size_t end = relative.find('/', start);
      if (end == std::string_view::npos) end = relative.size();
      const fs::path path = Inside(folder_, std::string(relative.substr(0, end)));
      std::error_code error;
      fs::file_status status = fs::symlink_status(path, error);
      if (make && status.type() == fs::file_type::not_found) {
        std::string reason;
        files_.MakeFolders(Utf8Path(path), reason);
        status = fs::symlink_status(path, error);
      }
      if (status.type() != fs::file_type::directory) return false;
      own_.insert(std::string(relative.substr(0, end)));
      known = end;
    }
    return true;
  }

 private:
  FileSystem& files_;
  const fs::path& folder_;
  std::unordered_set<std::string> own_;
};

// The pages of one report at the names chosen for them before any job ran,
// so that the names never depend on which job finishes first.
class AssignedPlace final : public ReportPlace {
 public:
  // `own_folder`: whether the pages' folder is a real folder of the output
  // folder (OwnFolders); no page is created elsewhere.
  AssignedPlace(FileSystem& files, const fs::path& folder, const std::vector<std::string>& pages,
                bool own_folder, std::string_view line_end)
      : files_(files),
        folder_(folder),
        pages_(pages),
        own_folder_(own_folder),
        line_end_(line_end) {}

  Page CreatePage(std::string_view, PageRole role) override {
    const size_t slot = role == PageRole::kIndex ? 1 : role == PageRole::kSource ? 2 : 0;
    if (slot >= pages_.size() || !own_folder_) return {};
    const std::string path = Utf8Path(Inside(folder_, pages_[slot]));
    FileSystem::Created created = files_.CreateNewFile(path, FileSystem::Access::kUserDefault);
    if (!created.file) return {};
    return {path, std::move(created.file), line_end_};
  }
  // Pages of one report share their folder: bare names, percent-encoded.
  std::string FileNameOf(const std::string& path) const override {
    return RelativeLink(Utf8Path(NativePath(path).filename()));
  }
  std::string FrameSource(const std::string& path) const override { return FileNameOf(path); }
  void OpenReport(const std::string&, int) override {}

 private:
  FileSystem& files_;
  const fs::path& folder_;
  const std::vector<std::string>& pages_;
  bool own_folder_;
  std::string_view line_end_;
};

// Whether pages of the output folder are there as files (links followed,
// as a reader opening them would). On POSIX each look-up starts at the
// folder, whose path is not walked again for each page.
class PagesThere {
 public:
  explicit PagesThere(const fs::path& folder) : folder_(folder) {
#ifndef _WIN32
    folder_fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
  }
  ~PagesThere() {
#ifndef _WIN32
    if (folder_fd_ >= 0) ::close(folder_fd_);
#endif
  }
  PagesThere(const PagesThere&) = delete;
  PagesThere& operator=(const PagesThere&) = delete;

  bool All(const std::vector<std::string>& pages) const {
    for (const std::string& page : pages) {
#ifndef _WIN32
      struct stat info;
      if (folder_fd_ >= 0) {
        if (::fstatat(folder_fd_, page.c_str(), &info, 0) != 0 || !S_ISREG(info.st_mode)) {
          return false;
        }
        continue;
      }
#endif
      std::error_code missing;
      if (!fs::is_regular_file(Inside(folder_, page), missing)) return false;
    }
    return true;
  }

 private:
  const fs::path& folder_;
#ifndef _WIN32
  int folder_fd_ = -1;
#endif
};

// What became of one source of the walk.
struct Outcome {
  enum class State {
    kPending,
    kKept,
    kWritten,
    kRefused,
    kNotRegular,
    kUnreadable,
    kTooLarge,
    kUnwritten
  };
  State state = State::kPending;
  std::vector<std::string> pages;     // assigned names, relative to the folder
  bool own_folder = true;             // whether the pages' folder is one of OwnFolders
  ManifestEntry* previous = nullptr;  // the record of its earlier report
  std::string undecodable;            // the message that some bytes did not decode
  uint64_t hash = 0;
  // Its summary; a kept report's functions only once read from the
  // function lists (`functions_read`), their number and hash always.
  FileSummary summary;
  size_t function_count = 0;
  uint64_t functions_hash = 0;
  bool functions_read = false;
  // True when a kept report is to be written anew all the same: its
  // functions, which the project page needs, could not be read.
  bool reanalyse = false;
};

// Why a source got no report, as the project page says it; null for one
// with a report.
const char* ProblemReason(Outcome::State state) {
  switch (state) {
    case Outcome::State::kKept:
    case Outcome::State::kWritten:
      return nullptr;
    case Outcome::State::kRefused:
      return kReasonRefused;
    case Outcome::State::kNotRegular:
      return kReasonNotRegular;
    case Outcome::State::kUnreadable:
      return kReasonUnreadable;
    case Outcome::State::kTooLarge:
      return kReasonTooLarge;
    default:
      return kReasonUnwritten;
  }
}

// The shared counters of the jobs, and the progress line drawn from them.
struct Progress {
  std::atomic<size_t> files_done{0};
  std::atomic<size_t> lines_done{0};
  std::atomic<uint64_t> bytes_done{0};
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;  // guarded by mutex
};

void DrawProgress(TerminalLine& terminal, const Progress& progress, size_t files, uint64_t bytes,
                  double seconds) {
  const size_t lines = progress.lines_done.load();
  const uint64_t done = progress.bytes_done.load();
  const int percent = bytes == 0 ? 100 : static_cast<int>(done * 100 / bytes);
  char text[200];
  std::snprintf(text, sizeof text, "%zu/%zu files, %zu lines (%d%% of the bytes), %.0f lines/s",
                progress.files_done.load(), files, lines, percent,
                seconds > 0 ? static_cast<double>(lines) / seconds : 0.0);
  terminal.Draw(text);
}

// Removes the files `pages` of the folder (never following a link out of
// it), then, when asked, the folders they leave empty.
void RemovePages(FileSystem& files, const fs::path& folder, const std::vector<std::string>& pages,
                 bool remove_empty_folders) {
  std::error_code error;
  std::set<std::string> parents;
  OwnFolders own(files, folder);
  for (const std::string& page : pages) {
    if (!IsInsideFolder(page) || !own.Check(FolderOf(page), false)) continue;
    const fs::path path = Inside(folder, page);
    if (fs::is_directory(fs::symlink_status(path, error))) continue;
    files.DeleteFile(Utf8Path(path));
    for (std::string parent = page; parent.find('/') != std::string::npos;) {
      parent.erase(parent.rfind('/'));
      parents.insert(parent);
    }
  }
  if (!remove_empty_folders) return;
  // Deepest first; remove() leaves a folder that still holds anything.
  for (auto it = parents.rbegin(); it != parents.rend(); ++it) {
    if (own.Check(*it, false)) fs::remove(Inside(folder, *it), error);
  }
}

// Writes the file `name` of the folder anew: the old one is deleted first
// (quicker than replacing it, which makes some file systems write the new
// file out at once).
bool WriteFileAnew(FileSystem& files, const fs::path& folder, const std::string& name,
                   const std::function<bool(WritableFile&)>& write) {
  const fs::path path = Inside(folder, name);
  std::error_code error;
  if (fs::exists(fs::symlink_status(path, error))) files.DeleteFile(Utf8Path(path));
  FileSystem::Created created =
      files.CreateNewFile(Utf8Path(path), FileSystem::Access::kUserDefault);
  if (!created.file) return false;
  bool ok = write(*created.file);
  ok = created.file->Close() && ok;
  return ok;
}

// Writes the file `name` of the folder anew into "name.new", which then
// takes the place of the old file: the old one stays whole until the new
// one is.
bool WriteFileReplacing(FileSystem& files, const fs::path& folder, const std::string& name,
                        const std::function<bool(WritableFile&)>& write) {
  const std::string fresh = name + ".new";
  if (WriteFileAnew(files, folder, fresh, write)) {
    std::error_code error;
    fs::rename(Inside(folder, fresh), Inside(folder, name), error);
    if (!error) return true;
  }
  files.DeleteFile(Utf8Path(Inside(folder, fresh)));
  return false;
}

bool WriteManifest(FileSystem& files, const fs::path& folder, const Manifest& manifest) {
  const std::string text = FormatManifest(manifest);
  return WriteFileReplacing(files, folder, kManifestName,
                            [&](WritableFile& file) { return file.Write(text); });
}

std::string NameOf(const std::string& relative) {
  const size_t slash = relative.rfind('/');
  return slash == std::string::npos ? relative : relative.substr(slash + 1);
}

// The project page's title: the name of each folder or file the tree was
// made of, "." and ".." (and paths ending in them) by the folder's real name.
std::string ProjectTitle(const std::vector<std::string>& paths) {
  std::string title;
  for (const std::string& path : paths) {
    std::error_code error;
    fs::path named = NativePath(path).lexically_normal();
    if (named.filename().empty()) named = named.parent_path();
    const std::string last = Utf8Path(named.filename());
    if (last.empty() || last == "." || last == "..") {
      const fs::path real = fs::weakly_canonical(NativePath(path), error);
      if (!error && !real.filename().empty()) named = real;
    }
    std::string name = Utf8Path(named.filename());
    if (name.empty()) name = path;
    title += (title.empty() ? "" : " ") + name;
  }
  return title;
}

// Whether the folder may take the project report: true to go on, with the
// manifest it holds (none for a new or empty folder); false when the folder
// is not brenok's.
bool ClaimFolder(const fs::path& folder, std::optional<Manifest>& manifest, std::string& problem) {
  std::error_code error;
  const fs::file_status status = fs::status(folder, error);
  if (fs::exists(status) && !fs::is_directory(status)) {
    problem = "is not a folder";
    return false;
  }
  if (!fs::exists(status)) return true;
  if (fs::directory_iterator(folder, error) == fs::directory_iterator()) {
    if (error) {
      problem = "cannot be listed: " + error.message();
      return false;
    }
    return true;  // empty
  }
  if (ReadBuffer text; ReadRegularFile(Utf8Path(folder / kManifestName), text)) {
    manifest = ParseManifest(text.bytes());
  }
  if (!manifest) {
    problem = "is not empty and holds no project report of brenok-report's";
    return false;
  }
  return true;
}

// The layout of the project page: to be counted up whenever the page a
// ProjectPage gives changes, so that pages of an older layout are not kept.
constexpr int kProjectPageLayout = 1;

// What the project page is made of, as its key takes it: each file's
// summary with its functions given by their number and hash, so that the
// key is known without the functions of kept reports.
struct PageContents {
  const std::string& page_name;
  const std::string& tree_name;
  const std::string& options_text;
  const std::vector<Outcome>& outcomes;              // those with a report are the files
  const std::vector<ProjectProblem>& more_problems;  // after those of the outcomes
  const std::vector<TreeFile>& files;                // the walk's, one per outcome
};

// A hash of everything the project page shows, its name and its layout:
// two runs with the same key write the same bytes.
uint64_t ProjectPageKey(const PageContents& page) {
  const uint64_t key = HashOfFields([&](FieldSink& sink) {
    sink.AddNumber(kProjectPageLayout);
    sink.Add(page.page_name);
    sink.Add(page.tree_name);
    sink.Add(page.options_text);
    for (const Outcome& outcome : page.outcomes) {
      if (ProblemReason(outcome.state)) continue;
      const FileSummary& file = outcome.summary;
      sink.Add(file.relative);
      sink.Add(file.report_page);
      sink.Add(file.anchor_page);
      sink.Add(file.language);
      sink.AddNumber(file.lines);
      sink.AddNumber(file.deepest);
      sink.AddNumber(outcome.function_count);
      sink.AddNumber(outcome.functions_hash);
    }
    sink.Add("problems");
    for (size_t i = 0; i < page.outcomes.size(); ++i) {
      if (const char* reason = ProblemReason(page.outcomes[i].state)) {
        sink.Add(page.files[i].source_path);
        sink.Add(reason);
      }
    }
    for (const ProjectProblem& problem : page.more_problems) {
      sink.Add(problem.path);
      sink.Add(problem.reason);
    }
  });
  return key == 0 ? 1 : key;  // 0 stands for no key
}

// Gives the kept reports of `outcomes` their functions from the function
// lists of the folder; those whose list is not there (or not what the
// manifest recorded) are marked to be analysed again. Returns how many.
size_t ReadFunctions(const fs::path& folder, std::vector<Outcome>& outcomes) {
  std::optional<std::unordered_map<uint64_t, std::vector<ProjectFunction>>> lists;
  bool tried = false;
  size_t missing = 0;
  for (Outcome& outcome : outcomes) {
    if (outcome.state != Outcome::State::kKept || outcome.functions_read) continue;
    if (!tried) {
      tried = true;
      if (ReadBuffer text; ReadRegularFile(Utf8Path(folder / kFunctionListsName), text)) {
        lists = ParseFunctionLists(text.bytes());
      }
    }
    const std::vector<ProjectFunction>* list = nullptr;
    if (lists) {
      const auto found = lists->find(outcome.functions_hash);
      if (found != lists->end()) list = &found->second;
    }
    if (list && list->size() == outcome.function_count) {
      outcome.summary.functions = *list;
      outcome.functions_read = true;
    } else {
      outcome.state = Outcome::State::kPending;
      outcome.reanalyse = true;
      ++missing;
    }
  }
  return missing;
}

}  // namespace

std::vector<std::string> ReportPageNames(const std::string& folder, const std::string& name,
                                         int number, const Options& options) {
  std::string stem = folder + ReportStem(name);
  if (number > 1) stem += "-" + std::to_string(number);
  if (IsText(options)) return {stem + ".txt"};
  if (!IsPageSet(options)) return {stem + ".htm"};
  return {stem + ".htm", stem + ".index.htm", stem + ".source.htm"};
}

ProjectRequest ProjectRequestFor(const ReportRequest& request, const std::string& encoding) {
  ProjectRequest project;
  project.options = request.options;
  // "auto" stays "auto": each job's code page chooses per source.
  project.encoding = request.encoding;
  project.line_end = request.lf_line_ends ? std::string_view("\n") : kCrLf;
  project.output_dir = request.output_dir;
  project.paths = request.files;
  project.jobs =
      request.jobs > 0 ? request.jobs : std::max(1u, std::thread::hardware_concurrency());
  const Options& options = request.options;
  static constexpr const char* kTargets[] = {"text", "www", "wwwx", "clip"};
  std::string& text = project.options_text;
  text = std::string("--target ") + kTargets[static_cast<int>(options.Out)];
  if (options.Frame) text += " --frame";
  if (options.Comment) text += " --comment";
  if (options.LSort) text += " --sort";
  // Part of the text the manifest compares: reports of the other analysis are made anew.
  text +=
      options.Analysis == AnalysisKind::kPrecise ? " --analysis precise" : " --analysis classic";
  text += " --ifdef " + (options.Ifdef.empty() ? std::string("WIN32") : options.Ifdef);
  text += " --tab " + std::to_string(options.Tab);
  text += " --encoding " + (request.encoding.empty() ? encoding : request.encoding);
  text += " --c-ext " + JoinWithCommas(options.C);
  text += " --java-ext " + JoinWithCommas(options.JAVA);
  text += request.lf_line_ends ? " --line-ends lf" : " --line-ends crlf";
  return project;
}

int RunProjectReport(const ProjectRequest& request, CommandEnvironment& environment) {
  MessageStream messages(environment.err);
  FileSystem& files = *environment.files;
  Clock& clock = *environment.clock;
  const uint32_t started = clock.TickCount();
  // Sources whose status changed before this time are settled (see
  // ManifestEntry::stamp).
  const int64_t settled_before =
      (fs::file_time_type::clock::now() - environment.settled_after).time_since_epoch().count();
  const Options& options = request.options;
  // Made full by the system's rules, which know the \\?\ and \\.\ prefixes.
  const fs::path folder = NativePath(environment.files->FullPath(request.output_dir));

  // The walk changes nothing: it goes on beside the reading of the
  // folder's manifest, and is of no use when the folder is refused.
  std::future<SourceTree> walk = std::async(
      std::launch::async, [&] { return WalkSourceTree(request.paths, options, Utf8Path(folder)); });
  std::optional<Manifest> manifest;
  std::string problem;
  const bool claimed = ClaimFolder(folder, manifest, problem);
  const SourceTree tree = walk.get();
  if (!claimed) {
    messages.Line(std::string(kProgram) + ": " + request.output_dir + " " + problem +
                  "; name a new or empty folder");
    return kExitUsage;
  }
  std::unique_ptr<CodePage> page_code_page = CodePage::OpenOrDefault(request.encoding);

  std::vector<ProjectProblem> unlisted_problems;
  for (const std::string& unlisted : tree.unlisted) {
    unlisted_problems.push_back({unlisted, kReasonUnlisted});
  }
  const bool same_options = manifest && manifest->options == request.options_text;
  // The old manifest's records by source, and every page the folder holds
  // of brenok's (views of the manifest's texts, which stay as they are).
  std::unordered_map<std::string_view, ManifestEntry*> previous;
  std::unordered_set<std::string_view> owned;
  if (manifest) {
    previous.reserve(manifest->entries.size());
    owned.reserve(manifest->entries.size());
    for (ManifestEntry& entry : manifest->entries) {
      previous.emplace(entry.source_path, &entry);
      owned.insert(entry.pages.begin(), entry.pages.end());
    }
  }

  // Names: the pages of sources reported before keep theirs; the others
  // take, in walk order, the first number whose names are free.
  // The names taken are views of the walk's folders, of the reserved names
  // and of the pages of the outcomes, none of which change once taken.
  std::vector<Outcome> outcomes(tree.files.size());
  std::vector<std::string> reserved;
  for (const char* name : {"index.htm", "index.txt", kManifestName, kFunctionListsName}) {
    reserved.push_back(name);
    reserved.push_back(std::string(name) + ".new");
  }
  std::unordered_set<std::string_view> taken(tree.folders.begin(), tree.folders.end());
  taken.reserve(tree.folders.size() + reserved.size() + tree.files.size() * 3);
  taken.insert(reserved.begin(), reserved.end());
  // Whether each record of the old manifest is reused (by one source only).
  std::vector<char> reused(manifest ? manifest->entries.size() : 0);
  const auto reused_of = [&](const ManifestEntry& entry) -> char& {
    return reused[static_cast<size_t>(&entry - manifest->entries.data())];
  };
  const size_t pages_per_report = ReportPageNames("", "x", 1, options).size();
  for (size_t i = 0; i < tree.files.size(); ++i) {
    const TreeFile& file = tree.files[i];
    Outcome& outcome = outcomes[i];
    if (file.refused) {
      outcome.state = Outcome::State::kRefused;
    } else if (!file.regular) {
      outcome.state = Outcome::State::kNotRegular;
    }
    if (!same_options || outcome.state != Outcome::State::kPending) continue;
    const auto found = previous.find(file.source_path);
    if (found == previous.end() || reused_of(*found->second)) continue;
    ManifestEntry& entry = *found->second;
    // Same options give the same kind of pages; they must still sit beside
    // the source's place in the tree.
    const std::string_view folder_of_source = FolderOf(file.relative);
    const bool fits =
        entry.pages.size() == pages_per_report &&
        std::all_of(entry.pages.begin(), entry.pages.end(), [&](const std::string& name) {
          return FolderOf(name) == folder_of_source && taken.count(name) == 0;
        });
    if (!fits) continue;
    outcome.previous = &entry;
    outcome.pages = entry.pages;
    reused_of(entry) = true;
    taken.insert(entry.pages.begin(), entry.pages.end());
  }
  for (size_t i = 0; i < tree.files.size(); ++i) {
    Outcome& outcome = outcomes[i];
    if (outcome.state != Outcome::State::kPending || !outcome.pages.empty()) continue;
    const TreeFile& file = tree.files[i];
    for (int number = 1;; ++number) {
      std::vector<std::string> names = ReportPageNames(std::string(FolderOf(file.relative)),
                                                       NameOf(file.relative), number, options);
      const bool free = std::all_of(names.begin(), names.end(), [&](const std::string& name) {
        std::error_code error;
        return taken.count(name) == 0 &&
               (owned.count(name) > 0 ||
                !fs::exists(fs::symlink_status(Inside(folder, name), error)));
      });
      if (!free) continue;
      outcome.pages = std::move(names);
      taken.insert(outcome.pages.begin(), outcome.pages.end());
      break;
    }
  }

  // The pages of sources that are gone, or of reports made with other
  // options, go first: their names may be taken by new reports.
  std::error_code error;
  if (std::string reason; !files.MakeFolders(Utf8Path(folder), reason)) {
    messages.Line(std::string(kProgram) + ": cannot make the folder " + request.output_dir + ": " +
                  reason);
    return kExitSomeFilesFailed;
  }
  std::vector<std::string> stale;
  if (manifest) {
    for (const ManifestEntry& entry : manifest->entries) {
      if (!reused_of(entry)) stale.insert(stale.end(), entry.pages.begin(), entry.pages.end());
    }
    if (!same_options) stale.push_back(IsText(options) ? "index.htm" : "index.txt");
  }
  RemovePages(files, folder, stale, true);

  // The folder is brenok's from now on: every page about to be written is
  // recorded before it exists, so that an interrupted run leaves no page
  // the next run would not know.
  // (Not needed when the manifest there already names every page.)
  bool known = manifest.has_value();
  for (const Outcome& outcome : outcomes) {
    for (const std::string& page : outcome.pages) known = known && owned.count(page) > 0;
  }
  Manifest begun;
  begun.options = request.options_text;
  for (size_t i = 0; i < outcomes.size() && !known; ++i) {
    const Outcome& outcome = outcomes[i];
    if (outcome.pages.empty()) continue;
    ManifestEntry entry = outcome.previous ? *outcome.previous : ManifestEntry();
    entry.source_path = tree.files[i].source_path;
    entry.pages = outcome.pages;
    if (!outcome.previous) entry.complete = false;
    begun.entries.push_back(std::move(entry));
  }
  if (!known && !WriteManifest(files, folder, begun)) {
    messages.Line(std::string(kProgram) + ": cannot write into " + request.output_dir);
    return kExitSomeFilesFailed;
  }
  OwnFolders own_folders(files, folder);
  for (const std::string& name : tree.folders) own_folders.Check(name, true);
  // Sources of one folder come one after another in the walk: each folder
  // is made and checked once for a run of them.
  std::optional<std::string_view> made;
  bool own = true;
  for (Outcome& outcome : outcomes) {
    if (outcome.pages.empty()) continue;
    const std::string_view parent = FolderOf(outcome.pages[0]);
    if (parent != made) {
      own = own_folders.Check(parent, true);
      made = parent;
    }
    outcome.own_folder = own;
  }

  // The jobs: each takes the next source, with its own code page, analysis
  // result and place; they share only the counters and their own outcomes.
  uint64_t total_bytes = 0;
  for (const TreeFile& file : tree.files) total_bytes += file.size;
  Progress progress;
  std::atomic<size_t> next{0};
  const PagesThere pages_there(folder);
  bool first_pass = true;  // later passes analyse again what could not be kept
  const auto job = [&] {
    std::unique_ptr<CodePage> code_page = CodePage::OpenOrDefault(request.encoding);
    NullFeedback feedback;
    AnalysisResult result;
    ReadBuffer buffer;  // each source's bytes, in memory reused from source to source
    for (size_t i; (i = next.fetch_add(1)) < outcomes.size();) {
      Outcome& outcome = outcomes[i];
      const TreeFile& file = tree.files[i];
      if (outcome.state == Outcome::State::kPending) {
        Guarded(feedback, "project report file", [&] {
          ManifestEntry* before = outcome.previous;
          const bool keepable =
              before && !outcome.reanalyse && before->complete && before->modified == file.modified;
          const auto keep = [&] {
            // Each earlier record is reused by one source only.
            outcome.hash = before->hash;
            outcome.summary = std::move(before->summary);
            outcome.function_count = before->function_count;
            outcome.functions_hash = before->functions_hash;
            outcome.functions_read = before->functions_read;
            outcome.state = Outcome::State::kKept;
          };
          // Not written since its content was hashed: the content is the
          // recorded one, and is not read again.
          if (keepable && before->stamp != 0 && before->stamp == file.stamp &&
              before->size == file.size && pages_there.All(before->pages)) {
            keep();
            return;
          }
          if (!ReadRegularFile(file.source_path, buffer)) {
            outcome.state = Outcome::State::kUnreadable;
            return;
          }
          const std::string_view bytes = buffer.bytes();
          outcome.hash = ContentHash(bytes);
          if (keepable && before->size == bytes.size() && before->hash == outcome.hash &&
              pages_there.All(before->pages)) {
            keep();
            return;
          }
          if (before) RemovePages(files, folder, before->pages, false);
          if (AnalyseSourceBytes(bytes, file.source_path, PlainFor(options.Out), options,
                                 *code_page, feedback, result,
                                 environment.max_report_bytes) != AnalysisOutcome::kAnalysed) {
            outcome.state = Outcome::State::kTooLarge;
            return;
          }
          outcome.summary = SummariseResult(result, file.relative, PlainFor(options.Out));
          outcome.function_count = outcome.summary.functions.size();
          outcome.functions_hash = FunctionListHash(outcome.summary.functions);
          outcome.functions_read = true;
          outcome.undecodable = UndecodableBytesText(file.source_path, result.Decoding);
          AssignedPlace place(files, folder, outcome.pages, outcome.own_folder, request.line_end);
          PageClipboard clipboard(place, *code_page);
          const bool written = WriteReport(options.Out, {result, file.source_path, options, place,
                                                         clipboard, *code_page, feedback});
          outcome.state = written ? Outcome::State::kWritten : Outcome::State::kUnwritten;
          // A report that is not whole is not left behind.
          if (!written) RemovePages(files, folder, outcome.pages, false);
        });
        if (outcome.state == Outcome::State::kPending) outcome.state = Outcome::State::kUnwritten;
        outcome.summary.report_page = outcome.pages.empty() ? std::string() : outcome.pages[0];
        outcome.summary.anchor_page = outcome.pages.empty() ? std::string() : outcome.pages.back();
        outcome.summary.relative = file.relative;
      }
      if (!first_pass) continue;
      progress.lines_done += outcome.summary.lines;
      progress.bytes_done += file.size;
      progress.files_done += 1;
    }
  };
  const unsigned jobs = std::max(1u, request.jobs);
  const auto run_jobs = [&] {
    next = 0;
    progress.done = false;
    std::vector<std::thread> threads;
    for (unsigned j = 1; j < jobs; ++j) threads.emplace_back(job);
    std::thread last([&] {
      job();
      for (std::thread& thread : threads) thread.join();
      std::lock_guard<std::mutex> lock(progress.mutex);
      progress.done = true;
      progress.finished.notify_all();
    });
    TerminalLine terminal(environment.err, environment.err_takes_escapes);
    std::unique_lock<std::mutex> lock(progress.mutex);
    while (!progress.finished.wait_for(lock, kRedrawEvery, [&] { return progress.done; })) {
      if (!environment.err_is_terminal) continue;
      const uint32_t elapsed = clock.TickCount() - started;
      if (elapsed < kQuietStart) continue;
      DrawProgress(terminal, progress, outcomes.size(), total_bytes, elapsed / 1000.0);
    }
    lock.unlock();
    last.join();
    terminal.Erase();
  };
  run_jobs();

  // The project page is written when its key differs from the one it was
  // last written from, or it is not there as written. It then needs the
  // functions of every file: those of kept reports are read from the
  // function lists, and the reports whose list cannot be found there are
  // analysed again.
  ProjectPage page;
  for (size_t i = 0; i < request.paths.size(); ++i) {
    page.tree_name += (i > 0 ? " " : "") + request.paths[i];
  }
  page.title = ProjectTitle(request.paths);
  page.options_text = request.options_text;
  const std::string page_name = ProjectPageName(options);
  const fs::path page_path = Inside(folder, page_name);
  uint64_t page_key = 0;
  bool page_kept = false;
  for (;;) {
    page_key = ProjectPageKey(
        {page_name, page.tree_name, page.options_text, outcomes, unlisted_problems, tree.files});
    // A page made from the same key is the page this run would write: it
    // is kept when it is still there at its size (the options include the
    // encoding and line ends).
    std::error_code page_error;
    page_kept = same_options && manifest->page_key == page_key &&
                fs::is_regular_file(fs::symlink_status(page_path, page_error)) &&
                fs::file_size(page_path, page_error) == manifest->page_size && !page_error;
    if (page_kept || ReadFunctions(folder, outcomes) == 0) break;
    first_pass = false;
    run_jobs();
  }

  // The project page and the manifest, from the summaries.
  Manifest final_manifest;
  final_manifest.options = request.options_text;
  final_manifest.entries.reserve(outcomes.size());
  page.files.reserve(outcomes.size());
  // The summaries are moved into the page and, once it is written, on into
  // the manifest: for each manifest entry, its summary's place in
  // page.files (or kNoSummary).
  constexpr size_t kNoSummary = static_cast<size_t>(-1);
  std::vector<size_t> page_summaries;
  std::vector<std::string> refused, unreadable, unwritten;
  size_t written = 0, kept = 0, lines = 0, functions = 0;
  for (size_t i = 0; i < outcomes.size(); ++i) {
    Outcome& outcome = outcomes[i];
    const TreeFile& file = tree.files[i];
    const char* reason = ProblemReason(outcome.state);
    if (!outcome.undecodable.empty())
      messages.Line(std::string(kProgram) + ": " + outcome.undecodable);
    switch (outcome.state) {
      case Outcome::State::kKept:
      case Outcome::State::kWritten:
        (outcome.state == Outcome::State::kKept ? kept : written) += 1;
        lines += outcome.summary.lines;
        functions += outcome.function_count;
        break;
      case Outcome::State::kRefused:
        refused.push_back(file.source_path);
        break;
      case Outcome::State::kNotRegular:
        unreadable.push_back(file.source_path);
        messages.Line(std::string(kProgram) + ": cannot read " + file.source_path +
                      ": not a regular file");
        break;
      case Outcome::State::kUnreadable:
        unreadable.push_back(file.source_path);
        messages.Line(std::string(kProgram) + ": cannot read " + file.source_path + ": " +
                      SourceReadFailure(file.source_path));
        break;
      case Outcome::State::kTooLarge:
        unreadable.push_back(file.source_path);
        messages.Line(std::string(kProgram) + ": cannot report " + file.source_path +
                      ": report too large");
        break;
      default:
        unwritten.push_back(file.source_path);
        break;
    }
    size_t in_page = kNoSummary;
    if (reason) {
      page.problems.push_back({file.source_path, reason});
    } else {
      in_page = page.files.size();
      page.files.push_back(std::move(outcome.summary));
    }
    if (!outcome.pages.empty()) {
      ManifestEntry entry;
      entry.source_path = file.source_path;
      entry.size = file.size;
      entry.modified = file.modified;
      entry.hash = outcome.hash;
      entry.complete = reason == nullptr;
      // A source changed shortly before the run could still be written
      // within the tick of its status-change time: its stamp is not kept,
      // and the next update reads it.
      if (entry.complete && file.changed != 0 && file.changed < settled_before) {
        entry.stamp = file.stamp;
      }
      entry.pages = std::move(outcome.pages);
      entry.function_count = outcome.function_count;
      entry.functions_hash = outcome.functions_hash;
      if (in_page == kNoSummary) entry.summary = std::move(outcome.summary);
      final_manifest.entries.push_back(std::move(entry));
      page_summaries.push_back(in_page);
    }
  }
  for (const std::string& unlisted : tree.unlisted) {
    page.problems.push_back({unlisted, kReasonUnlisted});
    unreadable.push_back(unlisted);
  }

  // The function lists go with the page they were read for: a page kept
  // is made of the lists already there. They are written beside the page,
  // which reads the same summaries.
  std::future<bool> lists_written;
  if (!page_kept) {
    lists_written = std::async(std::launch::async, [&] {
      std::vector<const std::vector<ProjectFunction>*> lists;
      for (const FileSummary& file : page.files) lists.push_back(&file.functions);
      const std::string text = FormatFunctionLists(lists);
      return WriteFileReplacing(files, folder, kFunctionListsName,
                                [&](WritableFile& file) { return file.Write(text); });
    });
  }
  std::error_code page_error;
  const bool page_written =
      page_kept || WriteFileAnew(files, folder, page_name, [&](WritableFile& sink) {
        PageWriter writer(sink, *page_code_page, request.line_end);
        if (IsText(options)) {
          WriteProjectPageText(page, writer);
        } else {
          WriteProjectPageHtml(page, writer);
        }
        return writer.Finish();
      });
  if (page_written) {
    const uintmax_t size = fs::file_size(page_path, page_error);
    if (!page_error) {
      final_manifest.page_key = page_key;
      final_manifest.page_size = size;
    }
  }
  // The summaries are read by the lists' writer until it is done.
  const bool lists_done = !lists_written.valid() || lists_written.get();
  for (size_t k = 0; k < page_summaries.size(); ++k) {
    if (page_summaries[k] != kNoSummary)
      final_manifest.entries[k].summary = std::move(page.files[page_summaries[k]]);
  }
  const bool manifest_written = WriteManifest(files, folder, final_manifest) && lists_done;

  messages.ListRefused(kRejectionMessage, refused, options);
  messages.List(kUnreadableFilesMessage, unreadable);
  messages.List("could not write the report of:", unwritten);
  if (!page_written || !manifest_written) {
    messages.Line(std::string(kProgram) + ": could not write " + Utf8Path(folder / page_name));
  }
  const double seconds = (clock.TickCount() - started) / 1000.0;
  char summary[200];
  std::snprintf(summary, sizeof summary,
                "%s: %zu files, %zu lines, %zu functions in %.2f s (%zu written, %zu kept)",
                kProgram, written + kept, lines, functions, seconds, written, kept);
  messages.Line(summary);
  if (page_written) {
    MessageStream(environment.out).Line(Utf8Path(folder / page_name));
    std::fflush(environment.out);
  }
  return refused.empty() && unreadable.empty() && unwritten.empty() && page_written &&
                 manifest_written
             ? kExitSuccess
             : kExitSomeFilesFailed;
}

}  // namespace brenok
