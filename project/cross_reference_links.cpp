#include "project/cross_reference_links.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <unordered_set>

#include "project/content_hash.h"
#include "report/link_names.h"

namespace brenok {
namespace {

bool IsNameByte(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 0x80 || u == '_' || u == '$' || (u >= '0' && u <= '9') ||
         ((u | 0x20) >= 'a' && (u | 0x20) <= 'z');
}

std::string_view BaseName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string LineAddress(std::string_view page, uint32_t line) {
  return std::string(page) + "#L" + std::to_string(line + 1);
}

}  // namespace

std::string LinkBetween(std::string_view from, std::string_view to) {
  const size_t hash = to.find('#');
  // Within one page the address alone, so that the page is not loaded again.
  if (hash != std::string_view::npos && to.substr(0, hash) == from)
    return std::string(to.substr(hash));
  std::string link;
  for (const char c : from) {
    if (c == '/') link.append("../");
  }
  link.append(RelativeLink(to.substr(0, hash)));
  if (hash != std::string_view::npos) link.append(to.substr(hash));
  return link;
}

namespace {

// Where a list is: its page, and its section's anchor there.
struct ListPlace {
  std::string page;
  std::string id;
  std::string Address() const { return page + "#" + id; }
};

// The page of the lists of uses of the definitions of one file: the
// bucket of its name, which the lists of a few other files share.
std::string FilePage(const CrossReferencePlaces& places, uint32_t file) {
  return CrossReferenceBucketPath("u", places.names[file]);
}

std::string DefinitionListKey(const CrossReferenceTable& table, const CrossReferencePlaces& places,
                              uint32_t list) {
  std::string key = "d";
  for (const DefinitionRef ref : table.Definitions(list)) {
    const Definition& definition = table.Get(ref);
    key.append("\n").append(definition.name).append("\n").append(places.names[ref.file]);
    key.append("\n").append(std::to_string(definition.line));
  }
  return key;
}

ListPlace DefinitionListPlace(const CrossReferenceTable& table, const CrossReferencePlaces& places,
                              uint32_t list) {
  const std::string key = DefinitionListKey(table, places, list);
  return {CrossReferenceBucketPath("b", key), CrossReferenceSectionId(key)};
}

// True when every use reaches the definition through one list of several.
bool SharesItsUses(const CrossReferenceTable& table, DefinitionRef definition) {
  const std::span<const uint32_t> lists = table.ListsOf(definition);
  return lists.size() == 1 && table.Definitions(lists[0]).size() > 1;
}

// The uses of a definition are a section of its file's page, unless they
// are those of a list of several definitions: then they belong to no file
// and go to the bucket of their key, once for all of them.
ListPlace UseListPlace(const CrossReferenceTable& table, const CrossReferencePlaces& places,
                       DefinitionRef ref) {
  const Definition& definition = table.Get(ref);
  std::string key = "u\n" + definition.name;
  for (const uint32_t list : table.ListsOf(ref)) {
    const auto shared = places.list_pages.find(list);
    key.push_back('\n');
    if (shared != places.list_pages.end()) {
      key.append(shared->second);
    } else {
      key.append(places.names[ref.file]).push_back('\n');
      key.append(std::to_string(definition.line)).push_back('\n');
      key.append(std::to_string(static_cast<int>(definition.kind)));
    }
  }
  if (SharesItsUses(table, ref)) {
    return {CrossReferenceBucketPath("b", key), CrossReferenceSectionId(key)};
  }
  // Its file's name too: the page holds the lists of other files.
  key.push_back('\n');
  key.append(places.names[ref.file]);
  return {FilePage(places, ref.file), CrossReferenceSectionId(key)};
}

}  // namespace

std::string DefinitionListAddress(const CrossReferenceTable& table,
                                  const CrossReferencePlaces& places, uint32_t list) {
  return DefinitionListPlace(table, places, list).Address();
}

void AddDefinitionListPages(const CrossReferenceTable& table, CrossReferencePlaces& places) {
  for (uint32_t file = 0; file < table.FileCount(); ++file) {
    const size_t uses = table.Facts(file).uses.size();
    for (uint32_t i = 0; i < uses; ++i) {
      const uint32_t list = table.TargetList({file, i});
      if (list == CrossReferenceTable::kNowhere || table.Definitions(list).size() < 2 ||
          places.list_pages.contains(list)) {
        continue;
      }
      places.list_pages.emplace(list, DefinitionListAddress(table, places, list));
    }
  }
}

std::string UseListAddress(const CrossReferenceTable& table, const CrossReferencePlaces& places,
                           DefinitionRef ref) {
  return UseListPlace(table, places, ref).Address();
}

namespace {

// The uses that lead to a definition: each use leads to one list, so the
// lists' uses never meet.
size_t UseCount(const CrossReferenceTable& table, DefinitionRef definition) {
  size_t count = 0;
  for (const uint32_t list : table.ListsOf(definition)) count += table.UsesOfList(list).size();
  return count;
}

}  // namespace

uint32_t CrossReferenceLinks::DefinitionNameColumn(std::string_view line, std::string_view name) {
  for (size_t at = line.find(name); at != std::string_view::npos; at = line.find(name, at + 1)) {
    const size_t end = at + name.size();
    if ((at == 0 || !IsNameByte(line[at - 1])) && (end == line.size() || !IsNameByte(line[end]))) {
      return static_cast<uint32_t>(at);
    }
  }
  return kNoColumn;
}

CrossReferenceLinks::CrossReferenceLinks(const CrossReferenceTable& table,
                                         const CrossReferencePlaces& places, uint32_t file,
                                         std::function<std::string_view(size_t)> lines)
    : table_(table), places_(places), file_(file) {
  line_size_ = [lines](size_t i) { return lines(i).size(); };
  AddUses();
  const CrossReferenceFacts& facts = table.Facts(file);
  AddDefinitionNames([&](uint32_t d) {
    return DefinitionNameColumn(lines(facts.definitions[d].line), facts.definitions[d].name);
  });
}

CrossReferenceLinks::CrossReferenceLinks(const CrossReferenceTable& table,
                                         const CrossReferencePlaces& places, uint32_t file,
                                         std::function<size_t(size_t)> line_size,
                                         const std::vector<uint32_t>& name_columns)
    : table_(table), places_(places), file_(file), line_size_(std::move(line_size)) {
  AddUses();
  AddDefinitionNames(
      [&](uint32_t d) { return d < name_columns.size() ? name_columns[d] : kNoColumn; });
}

void CrossReferenceLinks::AddUses() {
  const CrossReferenceFacts& facts = table_.Facts(file_);
  for (uint32_t i = 0; i < facts.uses.size(); ++i) {
    const uint32_t list = table_.TargetList({file_, i});
    if (list == CrossReferenceTable::kNowhere) continue;
    const Use& use = facts.uses[i];
    drawn_.push_back({use.column, facts.names[use.name], TargetOfList(list)});
    drawn_lines_.push_back(use.line);
  }
}

uint64_t CrossReferenceLinks::Key() const {
  const uint64_t key = HashOfFields([&](FieldSink& sink) {
    sink.Add("links");
    for (size_t k = 0; k < drawn_.size(); ++k) {
      const Drawn& drawn = drawn_[k];
      sink.AddNumber(drawn_lines_[k]);
      sink.AddNumber(drawn.column);
      sink.Add(drawn.name);
      sink.Add(targets_[drawn.target].href);
      sink.Add(targets_[drawn.target].title);
    }
  });
  return key == 0 ? 1 : key;
}

uint32_t CrossReferenceLinks::TargetOfList(uint32_t list) {
  const auto [found, added] =
      list_targets_.try_emplace(list, static_cast<uint32_t>(targets_.size()));
  if (!added) return found->second;
  const std::span<const DefinitionRef> definitions = table_.Definitions(list);
  const std::string_view from = places_.pages[file_];
  Target target;
  if (definitions.size() == 1) {
    const DefinitionRef ref = definitions[0];
    const Definition& definition = table_.Get(ref);
    target.href = LinkBetween(from, LineAddress(places_.pages[ref.file], definition.line));
    target.title =
        DefinitionTitle(definition.header, BaseName(places_.names[ref.file]), definition.line + 1);
  } else {
    target.href = LinkBetween(from, places_.list_pages.at(list));
    target.title = DefinitionsTitle(definitions.size());
  }
  targets_.push_back(std::move(target));
  return found->second;
}

void CrossReferenceLinks::AddDefinitionNames(const std::function<uint32_t(uint32_t)>& name_column) {
  const CrossReferenceFacts& facts = table_.Facts(file_);
  for (uint32_t i = 0; i < facts.definitions.size(); ++i) {
    const size_t uses = UseCount(table_, {file_, i});
    if (uses == 0) continue;
    const Definition& definition = facts.definitions[i];
    const uint32_t column = name_column(i);
    if (column == kNoColumn) continue;
    targets_.push_back(
        {LinkBetween(places_.pages[file_], UseListAddress(table_, places_, {file_, i})),
         UsesTitle(uses)});
    drawn_.push_back({column, definition.name, static_cast<uint32_t>(targets_.size() - 1)});
    drawn_lines_.push_back(definition.line);
  }
  // In line and column order, the links and their lines together.
  std::vector<size_t> order(drawn_.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return drawn_lines_[a] != drawn_lines_[b] ? drawn_lines_[a] < drawn_lines_[b]
                                              : drawn_[a].column < drawn_[b].column;
  });
  std::vector<Drawn> drawn;
  std::vector<uint32_t> drawn_lines;
  for (const size_t k : order) {
    drawn.push_back(drawn_[k]);
    drawn_lines.push_back(drawn_lines_[k]);
  }
  drawn_ = std::move(drawn);
  drawn_lines_ = std::move(drawn_lines);
}

bool CrossReferenceLinks::Draw(size_t index, std::string_view html, std::string& out) const {
  const auto begin = std::lower_bound(drawn_lines_.begin(), drawn_lines_.end(), index);
  const auto end = std::upper_bound(begin, drawn_lines_.end(), index);
  if (begin == end) return false;
  std::vector<LineLink> links;
  for (auto it = begin; it != end; ++it) {
    const Drawn& drawn = drawn_[it - drawn_lines_.begin()];
    const Target& target = targets_[drawn.target];
    links.push_back({drawn.column, drawn.name, target.href, target.title});
  }
  AppendLinkedLine(html, line_size_(index), links, out);
  return true;
}

void ForEachCrossReferencePage(const CrossReferenceTable& table, const CrossReferencePlaces& places,
                               const std::function<void(const std::string&, std::string_view,
                                                        std::span<const ListSection>)>& page) {
  // The sections of the pages of lists of several definitions, gathered
  // from every file and each page's put in the order of their anchors: the
  // same lists give the same pages whatever the order of the files.
  std::map<std::string, std::vector<ListSection>> buckets;
  // The pages of files' lists of uses: the files in the table's order, each
  // one's lists made when its page is written, in the order of its
  // definitions.
  std::map<std::string, std::vector<uint32_t>> file_pages;
  std::unordered_set<uint32_t> lists_met;
  for (uint32_t file = 0; file < table.FileCount(); ++file) {
    const CrossReferenceFacts& facts = table.Facts(file);
    for (uint32_t i = 0; i < facts.uses.size(); ++i) {
      const uint32_t list = table.TargetList({file, i});
      if (list == CrossReferenceTable::kNowhere || table.Definitions(list).size() < 2 ||
          !lists_met.insert(list).second) {
        continue;
      }
      ListPlace place = DefinitionListPlace(table, places, list);
      buckets[place.page].push_back({std::move(place.id), list, {}});
    }
    bool owns = false;
    for (uint32_t i = 0; i < facts.definitions.size(); ++i) {
      if (UseCount(table, {file, i}) == 0) continue;
      if (SharesItsUses(table, {file, i})) {
        ListPlace place = UseListPlace(table, places, {file, i});
        buckets[place.page].push_back(
            {std::move(place.id), CrossReferenceTable::kNowhere, {file, i}});
      } else {
        owns = true;
      }
    }
    if (owns) file_pages[FilePage(places, file)].push_back(file);
  }
  std::vector<ListSection> own;
  std::unordered_set<std::string> own_met;
  for (const auto& [path, files] : file_pages) {
    own.clear();
    for (const uint32_t file : files) {
      own_met.clear();
      for (uint32_t i = 0; i < table.Facts(file).definitions.size(); ++i) {
        if (UseCount(table, {file, i}) == 0 || SharesItsUses(table, {file, i})) continue;
        ListPlace place = UseListPlace(table, places, {file, i});
        if (own_met.insert(place.id).second) {
          own.push_back({std::move(place.id), CrossReferenceTable::kNowhere, {file, i}});
        }
      }
    }
    page(path, files.size() == 1 ? std::string_view(places.names[files[0]]) : kCrossReferenceFolder,
         own);
  }
  for (auto& [path, sections] : buckets) {
    // Lists of the same definitions (met by different kinds of use), and
    // definitions that share their uses, are one section.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const ListSection& a, const ListSection& b) { return a.id < b.id; });
    sections.erase(
        std::unique(sections.begin(), sections.end(),
                    [](const ListSection& a, const ListSection& b) { return a.id == b.id; }),
        sections.end());
    page(path, kCrossReferenceFolder, sections);
  }
}

namespace {

// Writes the sections of one list page, the links relative to `path`.
class ListPageWriter {
 public:
  ListPageWriter(const CrossReferenceTable& table, const CrossReferencePlaces& places,
                 const std::function<std::string_view(uint32_t, size_t)>& lines,
                 const std::string& path)
      : table_(table), places_(places), lines_(lines), path_(path) {}

  void Definitions(const ListSection& section, PageWriter& page) {
    ClearLinks();
    rows_.clear();
    for (const DefinitionRef ref : table_.Definitions(section.list)) {
      AddLink(ref.file, table_.Get(ref).line);
    }
    size_t k = 0;
    for (const DefinitionRef ref : table_.Definitions(section.list)) {
      const Definition& definition = table_.Get(ref);
      rows_.push_back(
          {places_.names[ref.file], definition.line + 1, definition.header, LinkAt(k++)});
    }
    WriteDefinitionListSection(section.id, table_.Get(table_.Definitions(section.list)[0]).name,
                               rows_, page);
  }

  void Uses(const ListSection& section, PageWriter& page) {
    const DefinitionRef ref = section.definition;
    const std::vector<UseRef> uses = table_.UsesOf(ref);
    const Definition& definition = table_.Get(ref);
    // Definitions reached only through one list share the list's uses: the
    // section leads to the list.
    const uint32_t list = table_.ListsOf(ref)[0];
    const bool shared = SharesItsUses(table_, ref);
    // Every link first, the definition's last, before any is looked at.
    ClearLinks();
    for (const UseRef use : uses) AddLink(use.file, table_.Get(use).line);
    if (!shared) AddLink(ref.file, definition.line);
    rows_.clear();
    for (size_t k = 0; k < uses.size(); ++k) {
      const uint32_t line = table_.Get(uses[k]).line;
      rows_.push_back(
          {places_.names[uses[k].file], line + 1, lines_(uses[k].file, line), LinkAt(k)});
    }
    const std::string count = DefinitionsTitle(table_.Definitions(list).size());
    const std::string href =
        shared ? LinkBetween(path_, places_.list_pages.at(list)) : std::string(LinkAt(uses.size()));
    const CrossReferenceRow head =
        shared ? CrossReferenceRow{count, 0, definition.name, href}
               : CrossReferenceRow{places_.names[ref.file], definition.line + 1, definition.header,
                                   href};
    WriteUseListSection(section.id, head, rows_, page);
  }

 private:
  // The links of a section's rows, one after the other in one text.
  void ClearLinks() {
    links_.clear();
    link_ends_.clear();
  }
  // Adds the link to line `line` (from 0) of file `file`'s page: as
  // LinkBetween(path_, LineAddress(page, line)) makes it, which is the link
  // to the page's address with "#L" and the line's number appended (only
  // the part before the first "#" is made relative), so that part is made
  // once per file.
  void AddLink(uint32_t file, uint32_t line) {
    auto [found, added] = file_links_.try_emplace(file);
    if (added) found->second = LinkBetween(path_, places_.pages[file] + "#L");
    links_.append(found->second);
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, line + 1).ptr;
    links_.append(digits, end);
    link_ends_.push_back(links_.size());
  }
  std::string_view LinkAt(size_t k) const {
    const size_t begin = k == 0 ? 0 : link_ends_[k - 1];
    return std::string_view(links_).substr(begin, link_ends_[k] - begin);
  }

  const CrossReferenceTable& table_;
  const CrossReferencePlaces& places_;
  const std::function<std::string_view(uint32_t, size_t)>& lines_;
  const std::string& path_;
  std::unordered_map<uint32_t, std::string> file_links_;  // per file: its page's link with "#L"
  std::string links_;
  std::vector<size_t> link_ends_;
  std::vector<CrossReferenceRow> rows_;
};

}  // namespace

void WriteCrossReferenceLists(
    const CrossReferenceTable& table, const CrossReferencePlaces& places,
    const std::function<std::string_view(uint32_t, size_t)>& lines,
    const std::function<void(const std::string&, const std::function<void(PageWriter&)>&)>& write) {
  ForEachCrossReferencePage(
      table, places,
      [&](const std::string& path, std::string_view title, std::span<const ListSection> sections) {
        write(path, [&](PageWriter& page) {
          ListPageWriter writer(table, places, lines, path);
          WriteListPageStart(title, page);
          for (const ListSection& section : sections) {
            if (section.list != CrossReferenceTable::kNowhere) {
              writer.Definitions(section, page);
            } else {
              writer.Uses(section, page);
            }
          }
          WriteListPageEnd(page);
        });
      });
}

}  // namespace brenok

namespace brenok {
namespace {

std::string_view LastNamePart(std::string_view name) {
  const size_t colons = name.rfind("::");
  return colons == std::string_view::npos ? name : name.substr(colons + 2);
}

// True when `header` is that of the function whose index entry is `entry`:
// the entry followed by its parameter list or by nothing, or a header cut
// (ending in "…") that the entry begins with.
bool IsHeaderOf(std::string_view header, std::string_view entry) {
  constexpr std::string_view kCut = "\xE2\x80\xA6";
  if (header.starts_with(entry)) {
    const std::string_view rest = header.substr(entry.size());
    return rest.empty() || rest[0] == '(' || rest == kCut;
  }
  return header.ends_with(kCut) && entry.starts_with(header.substr(0, header.size() - kCut.size()));
}

void LinkFileFunctions(const CrossReferenceTable& table, const CrossReferencePlaces& places,
                       uint32_t file, std::string_view project_page, FileSummary& summary) {
  const CrossReferenceFacts& facts = table.Facts(file);
  // The file's functions by name, in line order, and the first of each
  // name that no entry took yet.
  std::unordered_map<std::string_view, std::vector<uint32_t>> by_name;
  std::unordered_map<std::string_view, size_t> first_free;
  for (uint32_t i = 0; i < facts.definitions.size(); ++i) {
    const Definition& definition = facts.definitions[i];
    if (definition.kind == DefinitionKind::kFunction) by_name[definition.name].push_back(i);
  }
  std::vector<bool> taken(facts.definitions.size(), false);
  std::string entry;
  for (ProjectFunction& function : summary.functions) {
    const auto found = by_name.find(LastNamePart(function.name));
    if (found == by_name.end()) continue;
    entry = function.type.empty() ? function.name : function.type + " " + function.name;
    const std::vector<uint32_t>& candidates = found->second;
    size_t& first = first_free[found->first];
    for (size_t k = first; k < candidates.size(); ++k) {
      const uint32_t i = candidates[k];
      if (taken[i] || !IsHeaderOf(facts.definitions[i].header, entry)) continue;
      taken[i] = true;
      while (first < candidates.size() && taken[candidates[first]]) ++first;
      const Definition& definition = facts.definitions[i];
      function.definition_href =
          LinkBetween(project_page, LineAddress(places.pages[file], definition.line));
      function.definition_title =
          DefinitionTitle(definition.header, BaseName(places.names[file]), definition.line + 1);
      function.uses = UseCount(table, {file, i});
      if (function.uses > 0) {
        function.uses_href = LinkBetween(project_page, UseListAddress(table, places, {file, i}));
      }
      break;
    }
  }
}

}  // namespace

uint64_t FunctionIndexKey(const CrossReferenceTable& table, const CrossReferencePlaces& places) {
  return HashOfFields([&](FieldSink& sink) {
    sink.Add("function index");
    for (uint32_t file = 0; file < table.FileCount(); ++file) {
      const std::vector<Definition>& definitions = table.Facts(file).definitions;
      sink.Add(places.pages[file]);
      sink.Add(places.names[file]);
      for (uint32_t i = 0; i < definitions.size(); ++i) {
        const Definition& definition = definitions[i];
        if (definition.kind != DefinitionKind::kFunction) continue;
        sink.Add(definition.name);
        sink.Add(definition.header);
        sink.AddNumber(definition.line);
        const size_t uses = UseCount(table, {file, i});
        sink.AddNumber(uses);
        if (uses > 0) sink.Add(UseListAddress(table, places, {file, i}));
      }
    }
  });
}

void LinkFunctionIndex(const CrossReferenceTable& table, const CrossReferencePlaces& places,
                       std::string_view project_page, std::vector<FileSummary>& files) {
  std::unordered_map<std::string_view, uint32_t> by_page;
  for (uint32_t file = 0; file < places.pages.size() && file < table.FileCount(); ++file) {
    by_page.emplace(places.pages[file], file);
  }
  for (FileSummary& summary : files) {
    const auto found = by_page.find(summary.anchor_page);
    if (found != by_page.end()) {
      LinkFileFunctions(table, places, found->second, project_page, summary);
    }
  }
}

}  // namespace brenok
