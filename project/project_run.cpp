#include "project/project_run.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "analysis/analyser.h"
#include "analysis/guarded.h"
#include "analysis/text_rules.h"
#include "foldview/report_dispatch.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "platform/path_names.h"
#include "project/content_hash.h"
#include "project/cross_reference_run.h"
#include "project/folder_lock.h"
#include "project/name_folding.h"
#include "project/output_folder.h"
#include "project/page_names.h"
#include "project/reference_record.h"
#include "report/link_names.h"
#include "report/name_search.h"
#include "report/output_targets.h"
#include "report/page_clipboard.h"
#include "report/project_page.h"
#include "report/report_page.h"

namespace brenok {
namespace {

using State = ProjectSource::State;

// The pages of one report at the names chosen for them before any job ran,
// so that the names never depend on which job finishes first.
class AssignedPlace final : public ReportPlace {
 public:
  // `own_folder`: whether the pages' folder is one of the output folder's
  // own (OutputFolder::OwnFolder); no page is created elsewhere.
  AssignedPlace(OutputFolder& folder, const std::vector<std::string>& pages, bool own_folder,
                std::string_view line_end)
      : folder_(folder), pages_(pages), own_folder_(own_folder), line_end_(line_end) {}

  Page CreatePage(std::string_view, PageRole role) override {
    const size_t slot = role == PageRole::kIndex ? 1 : role == PageRole::kSource ? 2 : 0;
    if (slot >= pages_.size()) return {};
    const std::string path = folder_.Inside(pages_[slot]);
    if (!own_folder_) {
      Note(path, "its folder in the output folder is a link or no folder");
      return {};
    }
    FileSystem::Created created = folder_.CreateReplacing(pages_[slot]);
    if (!created.file) {
      Note(path, created.error);
      return {};
    }
    auto noted = std::make_unique<NotedFile>(
        std::move(created.file), [this, path](const std::string& error) { Note(path, error); });
    return {path, std::move(noted), line_end_};
  }
  // The first page that failed and why: "cannot write PATH: reason".
  const std::string& failure() const { return failure_; }
  // Pages of one report share their folder: bare names, percent-encoded.
  std::string FileNameOf(const std::string& path) const override {
    return RelativeLink(LastName(path));
  }
  std::string FrameSource(const std::string& path) const override { return FileNameOf(path); }
  void OpenReport(const std::string&, bool) override {}

 private:
  void Note(const std::string& path, const std::string& reason) {
    if (failure_.empty()) failure_ = "cannot write " + path + (reason.empty() ? "" : ": " + reason);
  }

  OutputFolder& folder_;
  const std::vector<std::string>& pages_;
  bool own_folder_;
  std::string_view line_end_;
  std::string failure_;
};

// Whether the folder may take the project report: true to go on, with the
// manifest it holds (none for a new or empty folder); false when the folder
// is not brenok's.
bool ClaimFolder(FileSystem& files, const std::string& folder, bool take_over,
                 std::optional<Manifest>& manifest, uint64_t& manifest_hash, std::string& problem) {
  FileInfo info;
  const FileStatus status = files.Stat(folder, FileSystem::Links::kFollow, info);
  if (status.code == FileStatus::Code::kNotFound) return true;
  if (status.ok() && info.kind != FileKind::kFolder) {
    problem = "is not a folder";
    return false;
  }
  std::vector<FolderEntry> entries;
  if (const FileStatus listed = files.ListFolder(folder, entries); !listed.ok()) {
    problem = "cannot be listed: " + listed.reason;
    return false;
  }
  // The lock file alone is left by a run that stopped before it wrote.
  if (std::all_of(entries.begin(), entries.end(),
                  [](const FolderEntry& entry) { return entry.name == kLockName; })) {
    return true;
  }
  ReadBuffer text;
  if (files.ReadFile(JoinPath(folder, kManifestName, files.Separator()), kMaxReportBytes, text)
          .ok()) {
    size_t damaged_line = 0;
    const PathRules rules = PathRulesOf(files.Separator());
    manifest = ParseManifest(text.bytes(), rules, &damaged_line);
    manifest_hash = ContentHash(text.bytes());
    if (!manifest && take_over) {
      manifest = SalvageManifest(text.bytes(), rules);
      return true;
    }
    if (!manifest) {
      problem = "holds a damaged manifest (" + std::string(kManifestName) + ", line " +
                std::to_string(damaged_line) + "); " + kTakeOverHint;
      return false;
    }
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

// A hash of everything the project page shows, its name and its layout:
// two runs with the same key write the same bytes. Each file's summary
// counts with its functions given by their number and hash, so that the
// key is known without the functions of kept reports.
uint64_t ProjectPageKey(const std::string& page_name, const ProjectPage& page,
                        const ProjectPlan& plan, uint64_t index_key) {
  const std::vector<ProjectSource>& sources = plan.update.sources;
  const uint64_t key = HashOfFields([&](FieldSink& sink) {
    sink.AddNumber(kProjectPageLayout);
    sink.Add(page_name);
    sink.Add(page.tree_name);
    sink.Add(page.options_text);
    if (!page.name_search.empty()) sink.Add(page.name_search);
    // The function index's links to definitions and uses.
    if (index_key != 0) sink.AddNumber(index_key);
    for (const ProjectSource& source : sources) {
      if (ProblemReason(source.state)) continue;
      const FileSummary& file = source.record.summary;
      sink.Add(file.relative);
      sink.Add(file.report_page);
      sink.Add(file.anchor_page);
      sink.Add(file.language);
      sink.AddNumber(file.lines);
      sink.AddNumber(file.deepest);
      sink.AddNumber(source.record.function_count);
      sink.AddNumber(source.record.functions_hash);
    }
    sink.Add("problems");
    for (size_t i = 0; i < sources.size(); ++i) {
      if (const char* reason = ProblemReason(sources[i].state)) {
        sink.Add(plan.tree.files[i].source_path);
        sink.Add(reason);
      }
    }
    for (const std::string& unlisted : plan.tree.unlisted) {
      sink.Add(unlisted);
      sink.Add(kReasonUnlisted);
    }
  });
  return key == 0 ? 1 : key;  // 0 stands for no key
}

// Gives the kept reports their functions from the function lists of the
// folder; those whose list is not there (or not what the manifest
// recorded) are marked to be analysed again. Returns how many.
size_t ReadFunctions(const OutputFolder& folder, std::vector<ProjectSource>& sources) {
  std::optional<std::unordered_map<uint64_t, std::vector<ProjectFunction>>> lists;
  bool tried = false;
  size_t missing = 0;
  for (ProjectSource& source : sources) {
    ManifestEntry& record = source.record;
    if (source.state != State::kKept || record.functions_read) continue;
    if (!tried) {
      tried = true;
      ReadBuffer text;
      if (folder.files().ReadFile(folder.Inside(kFunctionListsName), kMaxReportBytes, text).ok()) {
        lists = ParseFunctionLists(text.bytes());
      }
    }
    const std::vector<ProjectFunction>* list = nullptr;
    if (lists) {
      const auto found = lists->find(record.functions_hash);
      if (found != lists->end()) list = &found->second;
    }
    if (list && list->size() == record.function_count) {
      record.summary.functions = *list;
      record.functions_read = true;
    } else {
      source.state = State::kPending;
      source.reanalyse = true;
      ++missing;
    }
  }
  return missing;
}

// Makes the folders of the tree and tells each source whether its pages'
// folder is one of the output folder's own. Sources of one folder come one
// after another in the walk: each folder is made and checked once for a run
// of them.
void MakeFolders(OutputFolder& folder, ProjectPlan& plan) {
  for (const std::string& name : plan.update.folders) folder.OwnFolder(name, true);
  std::optional<std::string_view> made;
  bool own = true;
  for (ProjectSource& source : plan.update.sources) {
    if (source.record.pages.empty()) continue;
    const std::string_view parent = FolderOf(source.record.pages[0]);
    if (parent != made) {
      own = folder.OwnFolder(parent, true);
      made = parent;
    }
    source.own_folder = own;
  }
}

// Stands for a number of sources when some were read rather than taken
// from the folder's record.
constexpr size_t kNotAsRecorded = static_cast<size_t>(-1);

// One job's means: its own code page, analysis result and read buffer.
struct JobTools {
  std::unique_ptr<CodePage> code_page;
  NullFeedback feedback;
  SourceAnalysis analysis;  // its report lines made as the report is written
  ReadBuffer buffer;        // each source's bytes, in memory reused from source to source
};

// A source analysed for its page by the first pass of a run with
// cross-references, with the bytes its lines may be views of, held until
// the page is written.
struct HeldAnalysis {
  ReadBuffer bytes;
  SourceAnalysis analysis;
};

// What holding the analysis of a source of `bytes` bytes in `lines` lines
// costs, about: the bytes and the lines' text (tabs expanded), and each
// line's place and structure.
size_t HeldCost(size_t bytes, size_t lines) { return 2 * bytes + 64 * lines; }

// The work of the jobs over the sources of the plan.
class Jobs {
 public:
  Jobs(ProjectPlan& plan, const ProjectRequest& request, OutputFolder& folder,
       ProjectObserver& observer)
      : plan_(plan), request_(request), folder_(folder), observer_(observer) {}

  // Runs the pending sources on request.jobs threads, the calling thread
  // one of them; later passes (`tell_done` false) analyse again what could
  // not be kept and tell nobody.
  void Run(bool tell_done) {
    tell_done_ = tell_done;
    OnThreads([this] { Work(); });
  }

  // The first pass of a run with cross-references: reads each pending
  // source's facts into `references` (one per source), or marks the
  // source unreadable; the analyses of pending sources are held for their
  // pages as far as the request allows (HoldAnalysis). Run then writes
  // each page with its links from `links`, set once the table is joined.
  // With `kept_too`, the kept sources' facts are read as well (and no
  // analysis is held). `uses` says of each source whether its references
  // are read or were taken from the folder's record
  // (TakeRecordedReferences).
  void Gather(std::vector<SourceReferences>& references, const std::vector<RecordUse>& uses,
              bool kept_too = false) {
    references_ = &references;
    record_uses_ = &uses;
    gather_kept_ = kept_too;
    read_sizes_.resize(references.size(), 0);
    held_.resize(references.size());
    OnThreads([this] { GatherWork(); });
  }
  void SetLinks(const ProjectReferences* links) { links_ = links; }

  // Gathers every source's references (one per source), those the
  // folder's record holds taken from it (TakeRecordedReferences), and
  // leaves out the uses of names no source defines; a recorded source that
  // uses a name defined since it was recorded is read after all. Returns
  // the number of sources the record held when no source was read, else
  // kNotAsRecorded.
  size_t GatherAll(std::vector<SourceReferences>& references, bool kept_too) {
    references.resize(plan_.update.sources.size());
    std::optional<size_t> recorded;
    std::vector<RecordUse> uses =
        TakeRecordedReferences(folder_, plan_.manifest ? &*plan_.manifest : nullptr, plan_.update,
                               plan_.tree, references, recorded);
    Gather(references, uses, kept_too);
    KeepDefined(references);
    const std::vector<size_t> again = RecordedMeetingNewNames(references, uses);
    if (!again.empty()) {
      std::fill(uses.begin(), uses.end(), RecordUse::kLeave);
      for (const size_t i : again) {
        references[i] = SourceReferences();
        uses[i] = RecordUse::kRead;
      }
      Gather(references, uses, kept_too);
      KeepDefined(references, &again);
    }
    return read_ == 0 && recorded ? *recorded : kNotAsRecorded;
  }

  // Whether each of the sources `which` still has its recorded size and
  // content hash, read on the jobs' threads; a source that cannot be read
  // is not.
  bool AsHashed(const std::vector<size_t>& which) {
    std::atomic<bool> same{true};
    OnThreads([&] {
      ReadBuffer buffer;
      for (size_t k; same && (k = next_.fetch_add(1)) < which.size();) {
        const TreeFile& file = plan_.tree.files[which[k]];
        const ManifestEntry& before = *plan_.update.sources[which[k]].previous;
        if (!folder_.files().ReadFile(file.source_path, request_.max_report_bytes, buffer).ok() ||
            buffer.bytes().size() != before.size || ContentHash(buffer.bytes()) != before.hash) {
          same = false;
        }
      }
    });
    return same;
  }

  // Keeps every source's earlier report, with the links it was written
  // with: the sources are as recorded (SourcesToHash, AsHashed), and so
  // are the links.
  void KeepAll() {
    std::vector<ProjectSource>& sources = plan_.update.sources;
    for (size_t i = 0; i < sources.size(); ++i) {
      Keep(sources[i]);
      NameSummary(sources[i], plan_.tree.files[i]);
      observer_.FileDone(sources[i].record.summary.lines, plan_.tree.files[i].size);
    }
  }

  // Leaves out of the gathered references the uses of names no source
  // defines (KeepDefinedNames), on the jobs' threads: each source's
  // references are made anew where the jobs' memory is. With `only`, of
  // those sources alone.
  void KeepDefined(std::vector<SourceReferences>& references,
                   const std::vector<size_t>* only = nullptr) {
    const std::unordered_set<std::string_view> defined = DefinedNames(references);
    const size_t count = only ? only->size() : references.size();
    OnThreads([&] {
      for (size_t k; (k = next_.fetch_add(1)) < count;) {
        KeepDefinedNames(references[only ? (*only)[k] : k], defined);
      }
    });
  }

 private:
  // Runs `work` on request.jobs threads, the calling thread one of them.
  void OnThreads(const std::function<void()>& work) {
    next_ = 0;
    const unsigned asked = std::max(1u, request_.jobs);
    std::vector<std::thread> threads;
    for (unsigned j = 1; j < asked; ++j) {
      try {
        threads.emplace_back(work);
      } catch (const std::system_error&) {
        // The system has no more threads for us: the run goes on with the
        // jobs it could start.
        if (!told_fewer_) observer_.FewerJobs(static_cast<unsigned>(threads.size()) + 1, asked);
        told_fewer_ = true;
        break;
      }
    }
    work();
    for (std::thread& thread : threads) thread.join();
  }

  void GatherWork() {
    JobTools tools;
    tools.code_page = CodePage::OpenOrDefault(request_.encoding);
    std::vector<ProjectSource>& sources = plan_.update.sources;
    for (size_t i; (i = next_.fetch_add(1)) < sources.size();) {
      ProjectSource& source = sources[i];
      if (source.state != State::kPending && !(gather_kept_ && source.state == State::kKept)) {
        continue;
      }
      const RecordUse use = (*record_uses_)[i];
      if (use == RecordUse::kLeave) continue;
      // Only a source with an earlier record is taken from the record.
      const ManifestEntry* before = source.state == State::kKept ? &source.record : source.previous;
      if (use == RecordUse::kRecorded) {
        // The source holds the bytes its record was made from.
        source.record.hash = before->hash;
        read_sizes_[i] = before->size;
        continue;
      }
      const TreeFile& file = plan_.tree.files[i];
      Guarded(tools.feedback, "project report references", [&] {
        if (!ReadSource(source, file, tools)) return;
        const std::string_view bytes = tools.buffer.bytes();
        source.record.hash = ContentHash(bytes);
        read_sizes_[i] = bytes.size();
        if (use == RecordUse::kIfSame && bytes.size() == before->size &&
            source.record.hash == before->hash) {
          return;
        }
        read_.fetch_add(1);
        const bool java = HasRegisteredExtension(file.source_path, request_.options.JAVA);
        const bool implementation = IsImplementationFile(file.source_path);
        if (HoldAnalysis(i, source, file, tools, java, implementation)) return;
        (*references_)[i] = GatherReferences(tools.buffer.bytes(), java, implementation,
                                             request_.options, *tools.code_page, tools.feedback);
      });
    }
  }

  // Analyses source i, whose bytes the job's buffer holds, for its page and
  // reads its facts from that analysis, holding the analysis for the page
  // when what is held for all sources stays within the request's bytes and
  // the page is likely to be written: not when the source is as recorded.
  // True when its facts were read so (the bytes are then the analysis's);
  // else nothing is changed.
  bool HoldAnalysis(size_t i, const ProjectSource& source, const TreeFile& file, JobTools& tools,
                    bool java, bool implementation) {
    const Options& options = request_.options;
    const std::string_view bytes = tools.buffer.bytes();
    const ManifestEntry* before = source.previous;
    if (gather_kept_ || options.Analysis != AnalysisKind::kPrecise ||
        (before && before->size == bytes.size() && before->hash == source.record.hash)) {
      return false;
    }
    // Taken before the lines are known, and made up once they are.
    const size_t least = HeldCost(bytes.size(), 0);
    if (!TakeHeld(least)) return false;
    auto held = std::make_unique<HeldAnalysis>();
    held->bytes = std::exchange(tools.buffer, ReadBuffer());
    SourceAnalysis& analysis = held->analysis;
    analysis.KeepLexedSource(true);
    if (analysis.AnalyseBytes(held->bytes.bytes(), file.source_path, PlainFor(options.Out), options,
                              *tools.code_page, tools.feedback,
                              request_.max_report_bytes) != AnalysisOutcome::kAnalysed ||
        analysis.Lines() == nullptr || analysis.PreciseFunctions() == nullptr) {
      // Not to be held: the bytes go back to the job for the facts alone.
      held_bytes_.fetch_sub(least);
      tools.buffer = std::move(held->bytes);
      return false;
    }
    // The tokens serve the facts alone: they go before the analysis is held.
    (*references_)[i] = ReferencesOf(*analysis.Lines(), analysis.TakeLexedSource(),
                                     *analysis.PreciseFunctions(), java, implementation);
    analysis.KeepLexedSource(false);
    // A source of many short lines costs more than its bytes tell: when it
    // does not fit, its page is analysed again.
    if (TakeHeld(HeldCost(bytes.size(), analysis.Lines()->size()) - least)) {
      held_[i] = std::move(held);
    } else {
      held_bytes_.fetch_sub(least);
    }
    return true;
  }

  // Counts `cost` more bytes as held; false (and nothing counted) when they
  // would pass the request's.
  bool TakeHeld(size_t cost) {
    if (held_bytes_.fetch_add(cost) + cost <= request_.held_analysis_bytes) return true;
    held_bytes_.fetch_sub(cost);
    return false;
  }

  // Reads the source into the job's buffer; false when it could not be
  // read, the source then marked with the reason.
  bool ReadSource(ProjectSource& source, const TreeFile& file, JobTools& tools) {
    const FileStatus read =
        folder_.files().ReadFile(file.source_path, request_.max_report_bytes, tools.buffer);
    if (read.ok()) return true;
    source.state = read.code == FileStatus::Code::kTooLarge     ? State::kTooLarge
                   : read.code == FileStatus::Code::kNotRegular ? State::kNotRegular
                                                                : State::kUnreadable;
    source.reason = read.reason;
    if (source.state == State::kTooLarge) folder_.RemovePages(source.record.pages, false);
    return false;
  }

  void Work() {
    JobTools tools;
    tools.code_page = CodePage::OpenOrDefault(request_.encoding);
    std::vector<ProjectSource>& sources = plan_.update.sources;
    for (size_t i; (i = next_.fetch_add(1)) < sources.size();) {
      ProjectSource& source = sources[i];
      const TreeFile& file = plan_.tree.files[i];
      if (source.state == State::kPending) {
        Guarded(tools.feedback, "project report file", [&] {
          if (links_) {
            ReportLinked(i, source, file, tools);
          } else {
            Report(source, file, tools);
          }
        });
        if (source.state == State::kPending) source.state = State::kUnwritten;
        NameSummary(source, file);
      }
      if (!tell_done_) continue;
      std::lock_guard<std::mutex> lock(observer_mutex_);
      observer_.FileDone(source.record.summary.lines, file.size);
    }
  }

  // Keeps the source's earlier report when the source is as recorded, else
  // analyses it and writes its report.
  void Report(ProjectSource& source, const TreeFile& file, JobTools& tools) {
    ManifestEntry* before = source.previous;
    const bool keepable = before && !source.reanalyse && before->complete &&
                          before->modified == file.modified && before->links_key == 0;
    const auto keep = [&] { Keep(source); };
    // Not written since its content was hashed: the content is the
    // recorded one, and is not read again.
    if (keepable && before->stamp != 0 && before->stamp == file.stamp &&
        before->size == file.size && folder_.AsRecorded(before->pages, before->page_sizes)) {
      keep();
      return;
    }
    if (!ReadSource(source, file, tools)) return;
    const std::string_view bytes = tools.buffer.bytes();
    source.record.hash = ContentHash(bytes);
    if (keepable && before->size == bytes.size() && before->hash == source.record.hash &&
        folder_.AsRecorded(before->pages, before->page_sizes)) {
      keep();
      return;
    }
    Analyse(source, file, bytes, tools);
  }

  // Gives the source's summary the paths the manifest does not hold.
  static void NameSummary(ProjectSource& source, const TreeFile& file) {
    FileSummary& summary = source.record.summary;
    const std::vector<std::string>& pages = source.record.pages;
    summary.report_page = pages.empty() ? std::string() : pages[0];
    summary.anchor_page = pages.empty() ? std::string() : pages.back();
    summary.relative = file.relative;
  }

  // Keeps the source's earlier report.
  void Keep(ProjectSource& source) {
    // Each earlier record is given to one source only.
    source.record = std::move(*source.previous);
    source.state = State::kKept;
    // A record of an earlier format has no sizes: they are taken now.
    if (source.record.page_sizes.size() != source.record.pages.size()) {
      source.record.page_sizes = folder_.SizesOf(source.record.pages);
    }
  }

  // With cross-references: keeps the earlier report when the source was
  // read as recorded (by Gather) and its links are the recorded ones, else
  // writes its report with its links from the analysis Gather held, or
  // reads and analyses it again when none was held.
  void ReportLinked(size_t i, ProjectSource& source, const TreeFile& file, JobTools& tools) {
    // The first pass's analysis of the source, if held: let go with this page.
    const std::unique_ptr<HeldAnalysis> held =
        i < held_.size() ? std::move(held_[i]) : std::unique_ptr<HeldAnalysis>();
    const std::unique_ptr<CrossReferenceLinks> links = links_->LinksOf(static_cast<uint32_t>(i));
    const uint64_t key = links->Key();
    const ManifestEntry* before = source.previous;
    if (before && !source.reanalyse && before->complete && before->modified == file.modified &&
        before->links_key == key && before->size == read_sizes_[i] &&
        before->hash == source.record.hash &&
        folder_.AsRecorded(before->pages, before->page_sizes)) {
      Keep(source);
      return;
    }
    if (held) {
      source.record.links_key = key;
      WriteAnalysed(source, file, held->analysis, tools, links.get());
      return;
    }
    if (!ReadSource(source, file, tools)) return;
    source.record.links_key = key;
    Analyse(source, file, tools.buffer.bytes(), tools, links.get());
  }

  void Analyse(ProjectSource& source, const TreeFile& file, std::string_view bytes, JobTools& tools,
               const LineLinkSource* links = nullptr) {
    const Options& options = request_.options;
    if (tools.analysis.AnalyseBytes(bytes, file.source_path, PlainFor(options.Out), options,
                                    *tools.code_page, tools.feedback,
                                    request_.max_report_bytes) != AnalysisOutcome::kAnalysed) {
      source.state = State::kTooLarge;
      folder_.RemovePages(source.record.pages, false);
      return;
    }
    WriteAnalysed(source, file, tools.analysis, tools, links);
  }

  // Writes the report of the source `analysis` analysed.
  void WriteAnalysed(ProjectSource& source, const TreeFile& file, SourceAnalysis& analysis,
                     JobTools& tools, const LineLinkSource* links) {
    const Options& options = request_.options;
    const bool plain = PlainFor(options.Out);
    ManifestEntry& record = source.record;
    const AnalysisResult& result = analysis.result();
    record.summary = SummariseResult(result, file.relative, plain);
    record.function_count = record.summary.functions.size();
    record.functions_hash = FunctionListHash(record.summary.functions);
    record.functions_read = true;
    source.decoding = result.Decoding;
    AssignedPlace place(folder_, record.pages, source.own_folder, request_.line_end);
    PageClipboard clipboard(place, *tools.code_page);
    const bool written =
        WriteReport(options.Out, {result, file.source_path, options, place, clipboard,
                                  *tools.code_page, tools.feedback, links});
    source.state = written ? State::kWritten : State::kUnwritten;
    if (!written) source.reason = place.failure();
    // A report that is not whole is not left behind; one that is is
    // recorded with its pages' sizes, by which a later run knows them.
    if (written) record.page_sizes = folder_.SizesOf(record.pages);
    if (!written) folder_.RemovePages(record.pages, false);
  }

  ProjectPlan& plan_;
  const ProjectRequest& request_;
  OutputFolder& folder_;
  ProjectObserver& observer_;
  std::mutex observer_mutex_;
  std::atomic<size_t> next_{0};
  bool tell_done_ = true;
  bool told_fewer_ = false;
  bool gather_kept_ = false;
  std::vector<SourceReferences>* references_ = nullptr;
  const std::vector<RecordUse>* record_uses_ = nullptr;
  std::atomic<size_t> read_{0};                      // sources whose references Gather read
  std::vector<uint64_t> read_sizes_;                 // per source: its size as Gather read it
  std::vector<std::unique_ptr<HeldAnalysis>> held_;  // per source: Gather's, until its page
  std::atomic<size_t> held_bytes_{0};                // their HeldCost together
  const ProjectReferences* links_ = nullptr;
};

// The project page's text, as the options ask for it.
bool WritePageText(const ProjectPage& page, const ProjectRequest& request, CodePage& code_page,
                   WritableFile& sink) {
  PageWriter writer(sink, code_page, request.line_end);
  if (IsTextForm(request.options)) {
    WriteProjectPageText(page, writer);
  } else {
    WriteProjectPageHtml(page, writer);
  }
  return writer.Finish();
}

// The page, the manifest and the summary from the outcomes of the jobs.
class Finish {
 public:
  Finish(ProjectPlan& plan, const ProjectRequest& request, OutputFolder& folder,
         ProjectObserver& observer)
      : plan_(plan), request_(request), folder_(folder), observer_(observer) {}

  // Whether the project page there is the one this run would write; reads
  // the functions of kept reports when it is not (see ReadFunctions).
  bool PageKept(const ProjectPage& page, uint64_t& key, size_t& missing) {
    const std::string page_name = ProjectPageName(request_.options);
    key = ProjectPageKey(page_name, page, plan_, index_key_);
    // A page made from the same key is the page this run would write: it
    // is kept when it is still there at its size (the options include the
    // encoding and line ends).
    FileInfo info;
    const bool kept = plan_.update.same_options && plan_.manifest->page_key == key &&
                      folder_.files()
                          .Stat(folder_.Inside(page_name), FileSystem::Links::kDoNotFollow, info)
                          .ok() &&
                      info.kind == FileKind::kFile && info.size == plan_.manifest->page_size;
    missing = kept ? 0 : ReadFunctions(folder_, plan_.update.sources);
    return kept;
  }

  void SetReferencePages(ReferencePages pages) { reference_pages_ = std::move(pages); }
  // The cross-references the project page's function index links to.
  void SetReferences(const ProjectReferences* references) {
    references_ = references;
    if (references) index_key_ = references->IndexKey();
  }
  // Without them: the key of those the page was last linked from, when the
  // facts are known to be those it was made from.
  void SetIndexKey(uint64_t key) { index_key_ = key; }
  // The sources' references the record of the folder is made from; without
  // them, with `kept`, the folder's record stays as the manifest vouches
  // for it, else it goes. `as_recorded`: the number of sources of the
  // folder's record when every source's references were taken from it
  // (kNotAsRecorded when some were read): when as many have a report, the
  // record stays as it is.
  void SetRecord(const std::vector<SourceReferences>* references, bool kept, size_t as_recorded) {
    record_ = references;
    record_kept_ = kept;
    as_recorded_ = as_recorded;
  }
  // The manifest in the folder is the one the plan read: one with the
  // same text is not written again.
  void SetManifestAsRead(bool as_read) { manifest_as_read_ = as_read; }

  void Write(ProjectPage& page, uint64_t page_key, bool page_kept) {
    ProjectObserver::Summary summary;
    Manifest manifest;
    WriteRecord(manifest);
    manifest.options = request_.options_text;
    manifest.index_key = index_key_;
    manifest.xref_pages = std::move(reference_pages_.pages);
    manifest.xref_sizes = std::move(reference_pages_.sizes);
    summary.write_failures = std::move(reference_pages_.failures);
    std::vector<size_t> in_page = Collect(page, manifest, summary);
    summary.unlisted = plan_.tree.unlisted;
    for (const std::string& unlisted : plan_.tree.unlisted) {
      page.problems.push_back({unlisted, kReasonUnlisted});
    }
    // The function lists go with the page they were read for: a page kept
    // is made of the lists already there. They are written beside the
    // page, which reads the same summaries.
    if (references_ && !page_kept) {
      references_->LinkIndex(ProjectPageName(request_.options), page.files);
    }
    const auto write_lists = [&] {
      std::vector<const std::vector<ProjectFunction>*> lists;
      for (const FileSummary& file : page.files) lists.push_back(&file.functions);
      const std::string text = FormatFunctionLists(lists);
      return folder_.WriteReplacing(kFunctionListsName,
                                    [&](WritableFile& file) { return file.Write(text); });
    };
    std::future<FileStatus> lists_written;
    if (!page_kept) {
      // With no thread to spare, after the page.
      try {
        lists_written = std::async(std::launch::async, write_lists);
      } catch (const std::system_error&) {
        lists_written = std::async(std::launch::deferred, write_lists);
      }
    }
    const std::string page_name = ProjectPageName(request_.options);
    summary.page_path = folder_.Inside(page_name);
    std::unique_ptr<CodePage> code_page = CodePage::OpenOrDefault(request_.encoding);
    summary.page_written =
        page_kept ||
        Noted(page_name,
              folder_.WriteReplacing(page_name,
                                     [&](WritableFile& sink) {
                                       return WritePageText(page, request_, *code_page, sink);
                                     }),
              summary);
    FileInfo info;
    if (summary.page_written &&
        folder_.files().Stat(summary.page_path, FileSystem::Links::kDoNotFollow, info).ok()) {
      manifest.page_key = page_key;
      manifest.page_size = info.size;
    }
    // The summaries are read by the lists' writer until it is done.
    const bool lists_done =
        !lists_written.valid() || Noted(kFunctionListsName, lists_written.get(), summary);
    for (size_t k = 0; k < in_page.size(); ++k) {
      if (in_page[k] != kNoSummary) manifest.entries[k].summary = std::move(page.files[in_page[k]]);
    }
    const std::string text = FormatManifest(manifest);
    summary.manifest_written =
        (ManifestAsRead(text) ||
         Noted(kManifestName,
               folder_.WriteReplacing(kManifestName,
                                      [&](WritableFile& file) { return file.Write(text); }),
               summary)) &&
        lists_done;
    summary.all_reported = summary.all_reported && plan_.tree.unlisted.empty();
    observer_.Finished(summary);
  }

 private:
  static constexpr size_t kNoSummary = static_cast<size_t>(-1);

  // Writes the record of the sources' references before the manifest that
  // vouches for it, and gives the manifest its key.
  void WriteRecord(Manifest& manifest) {
    const RecordKey before =
        plan_.manifest ? RecordKey{plan_.manifest->record_size, plan_.manifest->record_hash}
                       : RecordKey{};
    RecordKey key;
    const std::vector<ProjectSource>& sources = plan_.update.sources;
    const auto reported = [&](size_t i) { return ProblemReason(sources[i].state) == nullptr; };
    size_t reports = 0;
    for (size_t i = 0; i < sources.size(); ++i) reports += reported(i) ? 1 : 0;
    if (record_ && !(as_recorded_ == reports && before.hash != 0 &&
                     folder_.AsRecorded({kReferenceRecordName}, {before.size}))) {
      key = WriteReferenceRecord(folder_, plan_.tree, sources, *record_, reported);
    } else if (record_ || record_kept_) {
      key = before;
    } else if (plan_.manifest) {
      folder_.RemovePages({kReferenceRecordName}, false);
    }
    manifest.record_size = key.size;
    manifest.record_hash = key.hash;
  }

  // Whether `text` is the manifest the folder holds, as the plan read it
  // and nothing wrote it since.
  bool ManifestAsRead(const std::string& text) const {
    return manifest_as_read_ && plan_.manifest && ContentHash(text) == plan_.manifest_hash;
  }

  // Whether the write of the folder's file `name` went well; notes why not.
  bool Noted(const std::string& name, const FileStatus& status,
             ProjectObserver::Summary& summary) const {
    if (status.ok()) return true;
    summary.write_failures.push_back("cannot write " + folder_.Inside(name) +
                                     (status.reason.empty() ? "" : ": " + status.reason));
    return false;
  }

  // Moves each source's summary into the page and its record into the
  // manifest, and tells the observer of the sources without a report.
  // Returns, for each manifest entry, its summary's place in page.files
  // (or kNoSummary): the summaries go on into the manifest once the page
  // is written.
  std::vector<size_t> Collect(ProjectPage& page, Manifest& manifest,
                              ProjectObserver::Summary& summary) {
    std::vector<ProjectSource>& sources = plan_.update.sources;
    manifest.entries.reserve(sources.size());
    page.files.reserve(sources.size());
    std::vector<size_t> in_page;
    summary.all_reported = true;
    for (size_t i = 0; i < sources.size(); ++i) {
      ProjectSource& source = sources[i];
      const TreeFile& file = plan_.tree.files[i];
      if (source.decoding.undecodable_bytes > 0) {
        observer_.Undecodable(file.source_path, source.decoding);
      }
      const char* reason = ProblemReason(source.state);
      Count(source, file, summary);
      size_t place = kNoSummary;
      if (reason) {
        page.problems.push_back({file.source_path, reason});
      } else {
        place = page.files.size();
        page.files.push_back(std::move(source.record.summary));
      }
      if (source.record.pages.empty()) continue;
      ManifestEntry& entry = manifest.entries.emplace_back(std::move(source.record));
      entry.size = file.size;
      entry.modified = file.modified;
      entry.complete = reason == nullptr;
      // A source changed shortly before the run could still be written
      // within the tick of its status-change time: its stamp is not kept,
      // and the next update reads it.
      entry.stamp = entry.complete && file.changed != 0 && file.changed < request_.settled_before
                        ? file.stamp
                        : 0;
      in_page.push_back(place);
    }
    return in_page;
  }

  void Count(const ProjectSource& source, const TreeFile& file, ProjectObserver::Summary& summary) {
    switch (source.state) {
      case State::kKept:
      case State::kWritten:
        (source.state == State::kKept ? summary.kept : summary.written) += 1;
        summary.lines += source.record.summary.lines;
        summary.functions += source.record.function_count;
        return;
      default:
        summary.all_reported = false;
        observer_.SourceProblem({file.source_path, source.state, source.reason});
        return;
    }
  }

  ProjectPlan& plan_;
  const ProjectRequest& request_;
  OutputFolder& folder_;
  ProjectObserver& observer_;
  ReferencePages reference_pages_;
  const ProjectReferences* references_ = nullptr;
  uint64_t index_key_ = 0;
  const std::vector<SourceReferences>* record_ = nullptr;
  bool record_kept_ = false;
  size_t as_recorded_ = kNotAsRecorded;
  bool manifest_as_read_ = false;
};

// The project's cross-references from the facts Gather read: file i is
// known by its path in the tree and its lines are on its last page.
std::unique_ptr<ProjectReferences> JoinReferences(const ProjectPlan& plan,
                                                  const std::vector<SourceReferences>& references) {
  std::vector<std::string> pages;
  std::vector<std::string> names;
  pages.reserve(references.size());
  names.reserve(references.size());
  for (size_t i = 0; i < references.size(); ++i) {
    const std::vector<std::string>& own = plan.update.sources[i].record.pages;
    pages.push_back(own.empty() ? std::string() : own.back());
    names.push_back(plan.tree.files[i].relative);
  }
  return std::make_unique<ProjectReferences>(references, std::move(pages), std::move(names));
}

// `more` after the pages of `pages`.
void Append(ReferencePages& pages, ReferencePages&& more) {
  pages.pages.insert(pages.pages.end(), std::make_move_iterator(more.pages.begin()),
                     std::make_move_iterator(more.pages.end()));
  pages.sizes.insert(pages.sizes.end(), more.sizes.begin(), more.sizes.end());
  pages.written += more.written;
  pages.failures.insert(pages.failures.end(), std::make_move_iterator(more.failures.begin()),
                        std::make_move_iterator(more.failures.end()));
}

// Writes the names script, then the list pages: once the pages are
// written, and the analyses the first pass held for them let go.
ReferencePages WriteNamesAndLists(const ProjectReferences& references, OutputFolder& folder,
                                  const Manifest* before, CodePage& code_page,
                                  const ProjectRequest& request) {
  ReferencePages pages = WriteReferencePages(references, ReferencePageSet::kNames, folder, before,
                                             code_page, request.line_end, 1);
  Append(pages, WriteReferencePages(references, ReferencePageSet::kLists, folder, before, code_page,
                                    request.line_end, std::max(1u, request.jobs)));
  return pages;
}

// Whether no source's facts can have changed since the folder's reports
// were written with their links, short of reading the sources the result
// names: the same options, no source added or removed, each one's report
// complete with links, every page there at its recorded size (the
// cross-reference pages too), the record of the references as the
// manifest vouches for it, and each source of its recorded size. The
// sources named are those whose settled stamp and time do not vouch for
// their content (a touched one among them): the reports, links and lists
// are the folder's when each of them still has its recorded hash
// (Jobs::AsHashed). None when they cannot be.
std::optional<std::vector<size_t>> SourcesToHash(const ProjectPlan& plan,
                                                 const OutputFolder& folder) {
  const UpdatePlan& update = plan.update;
  if (!plan.manifest || !update.same_options || update.begun || !update.stale.empty() ||
      plan.manifest->index_key == 0 || plan.manifest->entries.size() != update.sources.size()) {
    return std::nullopt;
  }
  std::vector<size_t> to_hash;
  for (size_t i = 0; i < update.sources.size(); ++i) {
    const ProjectSource& source = update.sources[i];
    const ManifestEntry* before = source.previous;
    const TreeFile& file = plan.tree.files[i];
    if (!before || source.reanalyse || !before->complete || before->links_key == 0 ||
        before->size != file.size || !folder.AsRecorded(before->pages, before->page_sizes)) {
      return std::nullopt;
    }
    // A source touched since holds the same bytes when it has the same hash.
    if (before->stamp == 0 || before->stamp != file.stamp || before->modified != file.modified) {
      to_hash.push_back(i);
    }
  }
  if (!folder.AsRecorded(plan.manifest->xref_pages, plan.manifest->xref_sizes) ||
      !RecordAsVouched(folder, *plan.manifest)) {
    return std::nullopt;
  }
  return to_hash;
}

// The cross-reference pages as the folder's manifest records them.
ReferencePages RecordedReferencePages(const Manifest& manifest) {
  ReferencePages pages;
  pages.pages = manifest.xref_pages;
  pages.sizes = manifest.xref_sizes;
  return pages;
}

// The manifest as the folder holds it now: the one begun by this run, else
// the one it was planned from.
const Manifest* RecordedManifest(const ProjectPlan& plan) {
  if (plan.update.begun) return &*plan.update.begun;
  return plan.manifest ? &*plan.manifest : nullptr;
}

// Records the cross-reference pages about to be written in the folder's
// manifest before any of them exists, as the reports' pages are: a run
// that stops leaves no page the next run would not know.
// True when it wrote the manifest.
bool RecordReferencePages(const ProjectPlan& plan, const std::vector<std::string>& paths,
                          OutputFolder& folder) {
  const Manifest* before = RecordedManifest(plan);
  Manifest recorded = before ? *before : Manifest{};
  const std::unordered_set<std::string> known(recorded.xref_pages.begin(),
                                              recorded.xref_pages.end());
  recorded.xref_sizes.resize(recorded.xref_pages.size());
  bool added = false;
  for (const std::string& path : paths) {
    if (known.contains(path)) continue;  // the paths are distinct
    recorded.xref_pages.push_back(path);
    recorded.xref_sizes.push_back(0);
    added = true;
  }
  if (!added) return false;
  const std::string text = FormatManifest(recorded);
  folder.WriteReplacing(kManifestName, [&](WritableFile& file) { return file.Write(text); });
  return true;
}

// Removes the cross-reference pages the folder's manifest names that this
// run did not make (`made`), and the list folder when it is left empty.
void RemoveStaleReferencePages(const ProjectPlan& plan, const std::vector<std::string>& made,
                               OutputFolder& folder) {
  const std::unordered_set<std::string> kept(made.begin(), made.end());
  std::unordered_set<std::string> seen;
  std::vector<std::string> stale;
  for (const Manifest* manifest :
       {RecordedManifest(plan), plan.manifest ? &*plan.manifest : nullptr}) {
    if (!manifest) continue;
    for (const std::string& page : manifest->xref_pages) {
      if (!kept.contains(page) && seen.insert(page).second) stale.push_back(page);
    }
  }
  if (!stale.empty()) folder.RemovePages(stale, true);
}

// How the folder's file system compares names, looked at on the lock file
// or the manifest, whichever is there.
NameFolding FoldingOf(FileSystem& files, const std::string& folder) {
  const NameFolding folding = brenok::FoldingOf(files, folder, kLockName);
  return folding != NameFolding::kExact ? folding : brenok::FoldingOf(files, folder, kManifestName);
}

// The names a run into the folder may have left fresh files beside: the
// project's own files, the pages its manifest names and those of the plan.
// (A folder without a manifest has none: a run writes its manifest before
// any page.)
std::vector<std::string> FreshFileOwners(const ProjectPlan& plan, const Options& options) {
  std::vector<std::string> names = {ProjectPageName(options), OtherProjectPageName(options),
                                    kManifestName, kFunctionListsName, kReferenceRecordName};
  const auto add = [&](const std::vector<std::string>& pages) {
    names.insert(names.end(), pages.begin(), pages.end());
  };
  if (plan.manifest) {
    for (const ManifestEntry& entry : plan.manifest->entries) add(entry.pages);
  }
  for (const ProjectSource& source : plan.update.sources) add(source.record.pages);
  return names;
}

// The project page without its files: the tree's name, the title, the
// options and, with cross-references, the search.
ProjectPage PageHead(const ProjectRequest& request, FileSystem& files, bool cross_references) {
  ProjectPage page;
  for (size_t i = 0; i < request.paths.size(); ++i) {
    page.tree_name += (i > 0 ? " " : "") + request.paths[i];
  }
  // The page's title: the name of each folder or file the tree was made of.
  for (const std::string& path : request.paths) {
    std::string name = ArgumentName(path, files);
    if (name.empty()) name = path;
    page.title += (page.title.empty() ? "" : " ") + name;
  }
  page.options_text = request.options_text;
  if (cross_references) page.name_search = kNameSearchScript;
  return page;
}

}  // namespace

std::string ProjectOptionsText(const Options& options, std::string_view encoding) {
  std::string text = "--target " + std::string(NamesOf(options.Out).option);
  if (options.Frame) text += " --frame";
  if (options.Comment) text += " --comment";
  if (options.LSort) text += " --sort";
  // Part of the text the manifest compares: reports of the other analysis are made anew.
  text +=
      options.Analysis == AnalysisKind::kPrecise ? " --analysis precise" : " --analysis classic";
  text += " --ifdef " + (options.Ifdef.empty() ? std::string(kDefaultIfdef) : options.Ifdef);
  text += " --tab " + std::to_string(options.Tab);
  text += " --encoding " + std::string(encoding);
  text += " --c-ext " + JoinWithCommas(options.C);
  text += " --java-ext " + JoinWithCommas(options.JAVA);
  return text;
}

std::unique_ptr<ProjectPlan> PlanProject(const ProjectRequest& request, FileSystem& files,
                                         std::string& problem) {
  auto plan = std::make_unique<ProjectPlan>();
  plan->folder = files.FullPath(request.output_dir);
  // A refused folder is not walked.
  if (!ClaimFolder(files, plan->folder, request.take_over, plan->manifest, plan->manifest_hash,
                   problem)) {
    return nullptr;
  }
  plan->tree = WalkSourceTree(request.paths, request.options, plan->folder, files);
  OutputFolder folder(files, plan->folder);
  plan->update = PlanUpdate(
      plan->tree, plan->manifest ? &*plan->manifest : nullptr, request.options,
      request.options_text,
      [&](const std::string& name) { return files.Exists(folder.Inside(name)); },
      FoldingOf(files, plan->folder));
  return plan;
}

bool RunProject(ProjectPlan& plan, const ProjectRequest& request, FileSystem& files,
                ProjectObserver& observer, std::string& problem) {
  OutputFolder folder(files, plan.folder);
  if (const FileStatus made = files.MakeFolders(plan.folder); !made.ok()) {
    problem = "cannot make the folder " + request.output_dir + ": " + made.reason;
    return false;
  }
  // What a run that stopped left, then the pages of sources that are gone,
  // or of reports made with other options: their names may be taken by new
  // reports, and their folders may be left empty.
  if (plan.manifest) folder.RemoveLeftovers(FreshFileOwners(plan, request.options));
  folder.RemovePages(plan.update.stale, true);
  // The folder is brenok's from now on.
  if (plan.update.begun) {
    const std::string text = FormatManifest(*plan.update.begun);
    if (!folder.WriteReplacing(kManifestName, [&](WritableFile& file) { return file.Write(text); })
             .ok()) {
      problem = "cannot write into " + request.output_dir;
      return false;
    }
  }
  MakeFolders(folder, plan);
  Jobs jobs(plan, request, folder, observer);
  const bool cross_references = request.cross_references && !IsTextForm(request.options);
  // The cross-references' first pass: every source's facts, then the
  // table joined from them; the pages are then written with their links.
  std::vector<SourceReferences> references;
  std::unique_ptr<ProjectReferences> project_references;
  ReferencePages reference_pages;
  const std::unique_ptr<CodePage> page_code = CodePage::OpenOrDefault(request.encoding);
  const Manifest* before = plan.manifest ? &*plan.manifest : nullptr;
  bool manifest_as_read = !plan.update.begun;
  // When no source can have changed, none is read: the reports, their
  // links and the lists are the folder's.
  const std::optional<std::vector<size_t>> to_hash =
      cross_references ? SourcesToHash(plan, folder) : std::nullopt;
  const bool unchanged = to_hash && jobs.AsHashed(*to_hash);
  // The record's sources when every source was taken from it: the record
  // is then the folder's as it is.
  size_t as_recorded = kNotAsRecorded;
  const auto gather = [&](bool kept_too) {
    as_recorded = jobs.GatherAll(references, kept_too);
    project_references = JoinReferences(plan, references);
    jobs.SetLinks(project_references.get());
  };
  if (cross_references && !unchanged) {
    gather(false);
    if (RecordReferencePages(plan, ReferencePagePaths(*project_references), folder)) {
      manifest_as_read = false;
    }
  }
  if (unchanged) {
    jobs.KeepAll();
    reference_pages = RecordedReferencePages(*plan.manifest);
  } else {
    jobs.Run(true);
  }
  // (Made here only when the pages were.)
  if (project_references) {
    reference_pages = WriteNamesAndLists(*project_references, folder, before, *page_code, request);
  }
  // The pages of an unchanged folder are those it records: none is stale.
  if (!unchanged) RemoveStaleReferencePages(plan, reference_pages.pages, folder);

  // The project page is written when its key differs from the one it was
  // last written from, or it is not there as written. It then needs the
  // functions of every file: those of kept reports are read from the
  // function lists, and the reports whose list cannot be found there are
  // analysed again.
  ProjectPage page = PageHead(request, files, cross_references);
  Finish finish(plan, request, folder, observer);
  finish.SetReferencePages(std::move(reference_pages));
  finish.SetReferences(project_references.get());
  if (unchanged) finish.SetIndexKey(plan.manifest->index_key);
  finish.SetRecord(project_references ? &references : nullptr, unchanged, as_recorded);
  finish.SetManifestAsRead(manifest_as_read);
  uint64_t key = 0;
  size_t missing = 0;
  bool page_kept = finish.PageKept(page, key, missing);
  if (unchanged && !page_kept) {
    // The page is written anew, its function index linked from the table:
    // the sources' facts are taken from the record, or read, after all.
    gather(true);
    finish.SetReferences(project_references.get());
    finish.SetRecord(&references, false, as_recorded);
    page_kept = finish.PageKept(page, key, missing);
  }
  while (!page_kept && missing > 0) {
    jobs.Run(false);
    page_kept = finish.PageKept(page, key, missing);
  }
  finish.Write(page, key, page_kept);
  return true;
}

}  // namespace brenok
