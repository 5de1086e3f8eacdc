/*
 * Gathers what cross-references need from each source, prunes it to names the project defines, and
 * writes the resulting pages. GatherReferences reads and lexes one source, and ReferencesOf
 * reduces it to facts, line sizes, name columns and the text of lines with uses, so that the
 * sources themselves need not be held. DefinedNames must see the sources before KeepDefinedNames
 * drops uses by it. ProjectReferences then joins them into one table, in which a file's number is
 * its index among the sources. WriteReferencePages has a ReferenceWriter compare the pages with an
 * earlier manifest and write those that differ.
 */
#include "project/cross_reference_run.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "analysis/guarded.h"
#include "analysis/precise_structure.h"
#include "analysis/source_reading.h"
#include "project/content_hash.h"
#include "project/page_names.h"
#include "report/cross_reference_lists.h"
#include "report/name_search.h"

namespace brenok {

std::string_view SourceReferences::UseLine(uint32_t line) const {
  const auto found = std::lower_bound(use_lines.begin(), use_lines.end(), line);
  if (found == use_lines.end() || *found != line) return {};
  const size_t k = static_cast<size_t>(found - use_lines.begin());
  const size_t begin = k == 0 ? 0 : use_text_ends[k - 1];
  return std::string_view(use_text).substr(begin, use_text_ends[k] - begin);
}

// The result is assigned in the last guarded step, so work that stops before it leaves the
// references empty rather than half filled.
SourceReferences GatherReferences(std::string_view bytes, bool java, bool implementation,
                                  const Options& options, CodePage& code_page, Feedback& feedback) {
  SourceReferences references;
  Guarded(feedback, "cross-references", [&] {
    SourceText text;
    // The facts need no nesting estimate: the structure pass finds the depth.
    ReadSourceLines(bytes, options.Tab, code_page.SourceCodePage(bytes), feedback, text,
                    /*estimate_depth=*/false);
    PreciseStructure structure;
    LexedSource lexed;
    // An empty Ifdef option means the default one.
    AnalyseStructure(text.lines, java,
                     options.Ifdef.empty() ? std::string_view(kDefaultIfdef) : options.Ifdef,
                     structure, &lexed);
    references = ReferencesOf(text.lines, lexed, structure.functions, java, implementation);
  });
  return references;
}

// Keeps line_sizes parallel to the lines and name_columns parallel to the definitions:
// CrossReferenceLinks looks both up by index, so an entry must be added even where there is no
// column.
SourceReferences ReferencesOf(const LineStore& lines, const LexedSource& lexed,
                              const std::vector<FoundDefinition>& functions, bool java,
                              bool implementation) {
  SourceReferences references;
  // Tokens of other lines (the pass that would have kept them failed) are
  // not used: the lines are lexed again.
  references.facts = lexed.lines.size() == lines.size()
                         ? FindCrossReferenceFacts(lines, lexed, java, implementation, functions)
                         : FindCrossReferenceFacts(lines, java, implementation, functions);
  references.line_sizes.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    references.line_sizes.push_back(static_cast<uint32_t>(lines[i].size()));
  }
  for (const Definition& definition : references.facts.definitions) {
    references.name_columns.push_back(
        definition.line < lines.size()
            ? CrossReferenceLinks::DefinitionNameColumn(lines[definition.line], definition.name)
            : CrossReferenceLinks::kNoColumn);
  }
  // Uses come in source order: each line's text is kept once.
  for (const Use& use : references.facts.uses) {
    // Such a use stays in the facts but has no text, so UseLine answers it with an empty view.
    if (use.line >= lines.size()) continue;
    // Several uses on one line add its text once. The test is >= rather than ==, so that use_lines
    // stays strictly ascending, as the binary search in UseLine requires.
    if (!references.use_lines.empty() && references.use_lines.back() >= use.line) continue;
    references.use_lines.push_back(use.line);
    references.use_text.append(ShownUseText(lines[use.line]));
    references.use_text_ends.push_back(static_cast<uint32_t>(references.use_text.size()));
  }
  // Held for the whole run: at their size.
  references.facts.uses.shrink_to_fit();
  references.facts.names.shrink_to_fit();
  references.facts.definitions.shrink_to_fit();
  references.use_lines.shrink_to_fit();
  references.use_text_ends.shrink_to_fit();
  references.use_text.shrink_to_fit();
  return references;
}

namespace {

// `source` without the uses of names not in `defined`; its definitions,
// line sizes and name columns are moved, so that the definitions' names
// stay where they are.
SourceReferences Pruned(SourceReferences& source,
                        const std::unordered_set<std::string_view>& defined) {
  SourceReferences kept;
  const CrossReferenceFacts& facts = source.facts;
  // Moving the vector hands over its buffer, so the strings do not move and the views in `defined`
  // that point to these names still hold.
  kept.facts.definitions = std::move(source.facts.definitions);
  // Maps an old name number to its new one, with UINT32_MAX for a dropped name. If only the second
  // of three names is undefined, the map is {0, UINT32_MAX, 1}, and a use of name 2 becomes a use
  // of name 1.
  std::vector<uint32_t> renumbered(facts.names.size(), UINT32_MAX);
  size_t names = 0;
  for (uint32_t i = 0; i < facts.names.size(); ++i) {
    if (defined.contains(facts.names[i])) renumbered[i] = static_cast<uint32_t>(names++);
  }
  kept.facts.names.reserve(names);
  kept.undefined_names = source.undefined_names;
  for (uint32_t i = 0; i < facts.names.size(); ++i) {
    if (renumbered[i] != UINT32_MAX) {
      kept.facts.names.push_back(facts.names[i]);
    } else {
      // Of a dropped name only its hash remains, joined to the hashes the source already had.
      // Sorting has to come before std::unique, which removes only neighbouring duplicates.
      kept.undefined_names.push_back(ContentHash(facts.names[i]));
    }
  }
  std::sort(kept.undefined_names.begin(), kept.undefined_names.end());
  kept.undefined_names.erase(std::unique(kept.undefined_names.begin(), kept.undefined_names.end()),
                             kept.undefined_names.end());
  kept.undefined_names.shrink_to_fit();
  size_t uses = 0;
  // Counted first so that the reserve fits exactly; the same is done below for the text.
  for (const Use& use : facts.uses) uses += renumbered[use.name] != UINT32_MAX ? 1 : 0;
  kept.facts.uses.reserve(uses);
  std::vector<uint32_t> lines;
  for (const Use& use : facts.uses) {
    if (renumbered[use.name] == UINT32_MAX) continue;
    Use renamed = use;
    renamed.name = renumbered[use.name];
    kept.facts.uses.push_back(renamed);
    // A line stays when at least one of its uses does. This drops only repeats that follow each
    // other; the loop that copies the text skips any line not above the last one kept.
    if (lines.empty() || lines.back() != use.line) lines.push_back(use.line);
  }
  kept.line_sizes = std::move(source.line_sizes);
  kept.name_columns = std::move(source.name_columns);
  size_t text = 0;
  // The text is still read from `source`, so its use_lines, use_text and use_text_ends must not be
  // moved out as the other members are.
  for (const uint32_t line : lines) text += source.UseLine(line).size();
  kept.use_text.reserve(text);
  kept.use_lines.reserve(lines.size());
  kept.use_text_ends.reserve(lines.size());
  for (const uint32_t line : lines) {
    if (!kept.use_lines.empty() && kept.use_lines.back() >= line) continue;
    kept.use_lines.push_back(line);
    kept.use_text.append(source.UseLine(line));
    kept.use_text_ends.push_back(static_cast<uint32_t>(kept.use_text.size()));
  }
  return kept;
}

}  // namespace

// The views point into the definitions' names, so the sources must outlive the set and their
// definitions must not be changed. KeepDefinedNames respects this, so one set serves for pruning
// every source in turn.
std::unordered_set<std::string_view> DefinedNames(const std::vector<SourceReferences>& sources) {
  std::unordered_set<std::string_view> names;
  for (const SourceReferences& source : sources) {
    for (const Definition& definition : source.facts.definitions) names.insert(definition.name);
  }
  return names;
}

void KeepDefinedNames(SourceReferences& source,
                      const std::unordered_set<std::string_view>& defined) {
  // References that use defined names only (those taken from the record of
  // an earlier run, mostly) stay as they are.
  const std::vector<std::string>& names = source.facts.names;
  if (std::all_of(names.begin(), names.end(),
                  [&](const std::string& name) { return defined.contains(name); })) {
    return;
  }
  // Built apart from `source`, because pruning reads the old names, uses and text until its end.
  SourceReferences kept = Pruned(source, defined);
  source = std::move(kept);
}

namespace {

// The pointers lead into the elements of `sources`, so they hold only while that vector is neither
// resized nor destroyed.
std::vector<const CrossReferenceFacts*> FactsOf(const std::vector<SourceReferences>& sources) {
  std::vector<const CrossReferenceFacts*> facts;
  facts.reserve(sources.size());
  for (const SourceReferences& source : sources) facts.push_back(&source.facts);
  return facts;
}

std::string_view KindName(DefinitionKind kind) {
  switch (kind) {
    case DefinitionKind::kFunction:
      return "function";
    case DefinitionKind::kMacro:
      return "macro";
    case DefinitionKind::kType:
      return "type";
    case DefinitionKind::kTypedef:
      return "typedef";
  }
  return "function";
}

}  // namespace

// Entry i of `pages` and of `names` belongs to source i. The list addresses come last because they
// are made from the finished table and the names; links to lists of several definitions look them
// up with at(), which throws when one is absent.
ProjectReferences::ProjectReferences(const std::vector<SourceReferences>& sources,
                                     std::vector<std::string> pages, std::vector<std::string> names)
    : sources_(sources), table_(FactsOf(sources)) {
  places_.pages = std::move(pages);
  places_.names = std::move(names);
  AddDefinitionListPages(table_, places_);
}

// The links refer to the table, the places and the line sizes held here rather than copying them,
// so they must not outlive this object or its sources. A line past the recorded sizes counts as
// empty.
std::unique_ptr<CrossReferenceLinks> ProjectReferences::LinksOf(uint32_t file) const {
  const std::vector<uint32_t>& sizes = sources_[file].line_sizes;
  return std::make_unique<CrossReferenceLinks>(
      table_, places_, file, [&sizes](size_t i) { return i < sizes.size() ? sizes[i] : 0u; },
      sources_[file].name_columns);
}

// Rows show only lines that hold uses, which is why the kept use texts are enough and no source is
// read again.
void ProjectReferences::WriteLists(const PageWrite& write) const {
  WriteCrossReferenceLists(
      table_, places_,
      [this](uint32_t file, size_t line) {
        return sources_[file].UseLine(static_cast<uint32_t>(line));
      },
      write);
}

void ProjectReferences::WriteNames(PageWriter& page) const {
  // A file's places and links in one text, which its names then point
  // into: a project of 200,000 definitions needs no string of its own for
  // each, and only one file's are held at a time.
  BeginNameSearchScript(page);
  std::string texts;
  std::vector<size_t> ends;
  std::vector<SearchName> names;
  for (uint32_t file = 0; file < sources_.size(); ++file) {
    const std::vector<Definition>& definitions = sources_[file].facts.definitions;
    texts.clear();
    ends.clear();
    for (const Definition& definition : definitions) {
      const std::string line = std::to_string(definition.line + 1);
      texts.append(places_.names[file]).append(":").append(line);
      ends.push_back(texts.size());
      // An empty `from` has no folders to climb out of, so the link is relative to the output
      // folder itself.
      texts.append(LinkBetween("", places_.pages[file] + "#L" + line));
      ends.push_back(texts.size());
    }
    names.clear();
    // Views are taken only once the text is complete, since an append may move its buffer. They
    // must be written out before the next file clears it.
    const std::string_view all = texts;
    size_t begin = 0;
    for (size_t d = 0; d < definitions.size(); ++d) {
      const std::string_view place = all.substr(begin, ends[2 * d] - begin);
      const std::string_view href = all.substr(ends[2 * d], ends[2 * d + 1] - ends[2 * d]);
      begin = ends[2 * d + 1];
      names.push_back({KindName(definitions[d].kind), definitions[d].name, place, href});
    }
    WriteNameSearchNames(names, page);
  }
  EndNameSearchScript(page);
}

void ProjectReferences::LinkIndex(std::string_view project_page,
                                  std::vector<FileSummary>& files) const {
  LinkFunctionIndex(table_, places_, project_page, files);
}

uint64_t ProjectReferences::IndexKey() const { return FunctionIndexKey(table_, places_); }

// Takes the same walk as WriteLists, so the paths are those of the pages it writes, in the same
// order, without filling any page.
void ProjectReferences::ListPaths(const std::function<void(const std::string&)>& path) const {
  ForEachCrossReferencePage(
      table_, places_,
      [&](const std::string& at, std::string_view, std::span<const ListSection>) { path(at); });
}

// The name search script comes first, then the list pages: together the pages of both sets that
// WriteReferencePages can write.
std::vector<std::string> ReferencePagePaths(const ProjectReferences& references) {
  std::vector<std::string> paths = {std::string(kNameSearchScript)};
  references.ListPaths([&](const std::string& path) { paths.push_back(path); });
  return paths;
}

namespace {

// Passes what is written on to `file`, counting the bytes.
class CountedSink final : public WritableFile {
 public:
  CountedSink(WritableFile& file, uint64_t& count) : file_(file), count_(count) {}
  bool Write(std::string_view bytes) override {
    count_ += bytes.size();
    return file_.Write(bytes);
  }
  bool Close() override { return true; }  // the file is closed by its writer

 private:
  WritableFile& file_;
  uint64_t& count_;
};

// Writes the cross-reference pages unless the folder holds their bytes
// already. The pages are made in order on the calling thread; the files are
// written by up to `jobs` threads (the calling one among them when there is
// no other), from a queue of bounded size.
class ReferenceWriter {
 public:
  // `jobs` counts the calling thread, so 4 starts three writers and 0 or 1 starts none. Threads
  // start in the body, when the mutex, conditions and queue declared after threads_ already exist.
  ReferenceWriter(OutputFolder& folder, const Manifest* before, CodePage& code_page,
                  std::string_view line_end, unsigned jobs)
      : folder_(folder), code_page_(code_page), line_end_(line_end) {
    if (before) {
      for (size_t i = 0; i < before->xref_pages.size() && i < before->xref_sizes.size(); ++i) {
        recorded_.emplace(before->xref_pages[i], before->xref_sizes[i]);
      }
    }
    for (unsigned j = 1; j < jobs; ++j) {
      try {
        threads_.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;  // the pages are written with the threads there are
      }
    }
  }
  ~ReferenceWriter() { Stop(); }

  // Called from one thread only. `fill` has run by the time this returns, on either path, so it
  // may refer to things that live just for the call; only finished bytes reach the queue.
  void Write(const std::string& path, const std::function<void(PageWriter&)>& fill) {
    // A page the folder does not hold yet goes straight to its file when
    // no other thread writes: nothing to compare, nothing held.
    if (threads_.empty() && !recorded_.contains(path)) {
      WriteStraight(path, fill);
      return;
    }
    // The index is the page's position in done_.pages, by which its outcome is matched to its size
    // in Done.
    Item item{done_.pages.size(), path, {}};
    {
      StringSink sink;
      {
        PageWriter page(sink, code_page_, line_end_);
        fill(page);
        page.Finish();
      }
      item.bytes = sink.TakeText();
    }
    folder_.OwnFolder(FolderOf(path), true);
    done_.pages.push_back(path);
    done_.sizes.push_back(item.bytes.size());
    outcomes_.emplace_back();
    if (threads_.empty()) {
      WriteOne(item);
      return;
    }
    std::unique_lock lock(mutex_);
    // The limit is tested before the page is added, so one page may carry the queue past it: with
    // 7 MiB queued a 3 MiB page still enters, and the next one waits until the total falls below 8
    // MiB. A page larger than the limit can thus be queued too.
    room_.wait(lock, [&] { return queued_bytes_ < kQueuedBytes || queue_.empty(); });
    queued_bytes_ += item.bytes.size();
    queue_.push_back(std::move(item));
    ready_.notify_one();
  }

  // Joining the threads first means that every outcome is in before it is read. The result is
  // moved out, so this is the last call on the writer. A page left alone as unchanged counts
  // neither as written nor as failed.
  ReferencePages Done() {
    Stop();
    for (size_t k = 0; k < outcomes_.size(); ++k) {
      const Outcome& outcome = outcomes_[k];
      if (outcome.written) ++done_.written;
      if (outcome.failure.empty()) continue;
      done_.sizes[k] = 0;  // not there as this run made it
      done_.failures.push_back(outcome.failure);
    }
    return std::move(done_);
  }

 private:
  // Bounds the bytes waiting in queue_; the pages that threads are writing at the moment have
  // already been subtracted.
  static constexpr size_t kQueuedBytes = size_t{8} << 20;

  struct Item {
    size_t index;
    std::string path;
    std::string bytes;
  };
  struct Outcome {
    bool written = false;
    std::string failure;  // "cannot write PATH: reason"
  };

  // The bytes go to the file as they are made, so the size is known only after `fill` and Finish
  // have run, and is added to done_ after that.
  void WriteStraight(const std::string& path, const std::function<void(PageWriter&)>& fill) {
    folder_.OwnFolder(FolderOf(path), true);
    uint64_t size = 0;
    const FileStatus status = folder_.WriteReplacing(path, [&](WritableFile& file) {
      CountedSink counted(file, size);
      PageWriter page(counted, code_page_, line_end_);
      fill(page);
      return page.Finish();
    });
    done_.pages.push_back(path);
    done_.sizes.push_back(size);
    Outcome& outcome = outcomes_.emplace_back();
    outcome.written = status.ok();
    if (!status.ok()) {
      outcome.failure = "cannot write " + folder_.Inside(path) +
                        (status.reason.empty() ? "" : ": " + status.reason);
    }
  }

  // The flag is set under the mutex so that a thread that has just found nothing to do cannot miss
  // the wake-up before it sleeps. Runs twice when Done was called before the destructor; the
  // second time there are no threads left to join.
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

  void Work() {
    for (;;) {
      Item item;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // Stopping alone does not end a thread: it leaves only when the queue is empty, so pages
        // queued before Stop are still written.
        if (queue_.empty()) return;
        item = std::move(queue_.front());
        queue_.pop_front();
        queued_bytes_ -= item.bytes.size();
      }
      // One wake-up is enough, as only the thread that calls Write waits for room.
      room_.notify_one();
      WriteOne(item);
    }
  }

  // Compares and writes without holding the mutex, so that threads work on different files at
  // once; it is taken only to store the outcome.
  void WriteOne(const Item& item) {
    Outcome outcome;
    if (!Unchanged(item.path, item.bytes)) {
      const FileStatus status = folder_.WriteReplacing(
          item.path, [&](WritableFile& file) { return file.Write(item.bytes); });
      outcome.written = status.ok();
      if (!status.ok()) {
        outcome.failure = "cannot write " + folder_.Inside(item.path) +
                          (status.reason.empty() ? "" : ": " + status.reason);
      }
    }
    std::lock_guard lock(mutex_);
    outcomes_[item.index] = std::move(outcome);
  }

  bool Unchanged(const std::string& path, const std::string& bytes) const {
    const auto found = recorded_.find(path);
    // The recorded size is compared first, which spares reading a file whose page has changed
    // length. A page not in the record is written even if a file is there.
    if (found == recorded_.end() || found->second != bytes.size()) return false;
    ReadBuffer there;
    // One byte more than the page has is allowed for, so that a longer file cannot pass for equal
    // by its beginning. A failed read counts as changed, and the page is written.
    return folder_.files().ReadFile(folder_.Inside(path), bytes.size() + 1, there).ok() &&
           there.bytes() == bytes;
  }

  OutputFolder& folder_;
  CodePage& code_page_;
  std::string_view line_end_;
  std::unordered_map<std::string, uint64_t> recorded_;
  // Touched only by the calling thread; the writing threads report through outcomes_.
  ReferencePages done_;
  std::deque<Outcome> outcomes_;  // per page; kept in place as it grows
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable room_;
  std::deque<Item> queue_;
  size_t queued_bytes_ = 0;
  bool stopping_ = false;
};

}  // namespace

ReferencePages WriteReferencePages(const ProjectReferences& references, ReferencePageSet set,
                                   OutputFolder& folder, const Manifest* before,
                                   CodePage& code_page, std::string_view line_end, unsigned jobs) {
  // This set is a single page, so no threads are started for it.
  if (set == ReferencePageSet::kNames) {
    ReferenceWriter writer(folder, before, code_page, line_end, 1);
    writer.Write(std::string(kNameSearchScript),
                 [&](PageWriter& page) { references.WriteNames(page); });
    return writer.Done();
  }
  ReferenceWriter writer(folder, before, code_page, line_end, jobs);
  references.WriteLists([&](const std::string& path, const std::function<void(PageWriter&)>& fill) {
    writer.Write(path, fill);
  });
  return writer.Done();
}

}  // namespace brenok
