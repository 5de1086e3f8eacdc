/*
 * Resolves every use in a set of files to a list of definitions and indexes the result both ways,
 * from list to uses and from definition to lists. The constructor does all the work: it first
 * gathers the names of all files, then resolves the uses file by file, and last builds the
 * indexes, which need the final number of lists. Lists, uses and back references lie in flat
 * arrays cut up by offsets, so the query methods return spans into the table without copying. The
 * names are views into the facts.
 */
#include "project/cross_reference_table.h"

#include <algorithm>
#include <array>

namespace brenok {
namespace {

// One bit per kind, so that a mask can admit several kinds at once; ListOf also packs the mask
// into four bits of its key.
constexpr uint8_t kFunctionBit = 1;
constexpr uint8_t kMacroBit = 2;
constexpr uint8_t kTypeBit = 4;
constexpr uint8_t kTypedefBit = 8;

uint8_t BitOf(DefinitionKind kind) {
  switch (kind) {
    case DefinitionKind::kFunction:
      return kFunctionBit;
    case DefinitionKind::kMacro:
      return kMacroBit;
    case DefinitionKind::kType:
      return kTypeBit;
    case DefinitionKind::kTypedef:
      return kTypedefBit;
  }
  // No bit set: such a definition matches no mask and so enters no list.
  return 0;
}

// The kinds a use of each role may lead to, the first that has a visible
// definition winning: a call means a function, macro or typedef before a
// type of the same name ("stat()" beside "struct stat"), a name not called
// a type before a function (a class before its constructors); a name
// after "struct" a type before a macro, which the preprocessor expands
// there too.
struct Stages {
  std::array<uint8_t, 2> masks;
  // How many of the masks Resolve tries, in order; a member use has one, and its second mask is
  // never looked at.
  size_t count;
};

Stages StagesOf(UseRole role) {
  switch (role) {
    case UseRole::kCall:
      return {{kFunctionBit | kMacroBit | kTypedefBit, kTypeBit}, 2};
    case UseRole::kName:
      return {{kMacroBit | kTypedefBit | kTypeBit, kFunctionBit}, 2};
    case UseRole::kMember:
      return {{kMacroBit, 0}, 1};
    case UseRole::kType:
      return {{kTypeBit, kMacroBit}, 2};  // "struct MUTEX" with "#define MUTEX mutex"
  }
  return {{0, 0}, 0};
}

}  // namespace

CrossReferenceTable::CrossReferenceTable(std::vector<const CrossReferenceFacts*> files)
    : files_(std::move(files)) {
  uint32_t definitions = 0;
  uint32_t uses = 0;
  for (uint32_t f = 0; f < files_.size(); ++f) {
    definition_offset_.push_back(definitions);
    use_offset_.push_back(uses);
    const CrossReferenceFacts& facts = *files_[f];
    definitions += static_cast<uint32_t>(facts.definitions.size());
    uses += static_cast<uint32_t>(facts.uses.size());
    for (uint32_t d = 0; d < facts.definitions.size(); ++d) {
      const Definition& definition = facts.definitions[d];
      // File-local names get an entry too, with nothing in visible, because Resolve gives up at
      // once on a name missing here.
      auto [it, added] = names_.try_emplace(definition.name);
      if (added) it->second.id = static_cast<uint32_t>(names_.size() - 1);
      if (!definition.file_local) it->second.visible.push_back({f, d});
    }
  }
  // One entry past the last file, holding the total, which IndexUses uses to size its index of
  // definitions.
  definition_offset_.push_back(definitions);
  targets_.assign(uses, kNowhere);
  std::vector<uint32_t> cache;
  for (uint32_t f = 0; f < files_.size(); ++f) {
    const CrossReferenceFacts& facts = *files_[f];
    // ListOf reads own_ for the file being resolved, so it must hold this file's definitions and
    // no others.
    own_.clear();
    for (uint32_t d = 0; d < facts.definitions.size(); ++d) {
      own_[facts.definitions[d].name].push_back(d);
    }
    // Each name of the file is resolved once for each role.
    constexpr uint32_t kUnknown = kNowhere - 1;
    // Four slots per name, one per role: name 5 with role value 2 has slot 22. kUnknown differs
    // from kNowhere so that a name found to lead nowhere is not resolved again.
    cache.assign(facts.names.size() * 4, kUnknown);
    for (uint32_t u = 0; u < facts.uses.size(); ++u) {
      const Use& use = facts.uses[u];
      // A use whose name index is out of range keeps the kNowhere set above.
      if (use.name >= facts.names.size()) continue;
      uint32_t& list = cache[use.name * 4 + static_cast<uint32_t>(use.role) % 4];
      if (list == kUnknown) list = Resolve(f, facts.names[use.name], use.role);
      targets_[use_offset_[f] + u] = list;
    }
  }
  own_.clear();
  list_keys_.clear();
  IndexUses();
}

uint32_t CrossReferenceTable::Resolve(uint32_t file, std::string_view name, UseRole role) {
  if (!names_.contains(name)) return kNowhere;
  const Stages stages = StagesOf(role);
  for (size_t s = 0; s < stages.count; ++s) {
    // The stage outranks the file: a call to a name that is a type here and a visible function
    // elsewhere leads to the function, since the own type is only in the second stage.
    for (const bool own : {true, false}) {
      const uint32_t list = ListOf(file, name, stages.masks[s], own);
      if (list != kNowhere) return list;
    }
  }
  return kNowhere;
}

uint32_t CrossReferenceTable::ListOf(uint32_t file, std::string_view name, uint8_t mask, bool own) {
  // The name must be in names_, which Resolve has checked.
  const NameEntry& entry = names_.find(name)->second;
  // The file, or kNowhere for the visible definitions of all files, fills the low 32 bits, the
  // mask bits 32 to 35, and the id the bits above. For id 3, mask 11 and own file 5 that is 3 <<
  // 36 | 11 << 32 | 5.
  const uint64_t key =
      (uint64_t{entry.id} << 36) | (uint64_t{mask} << 32) | (own ? file : uint64_t{kNowhere});
  const auto cached = list_keys_.find(key);
  if (cached != list_keys_.end()) return cached->second;
  std::vector<DefinitionRef> found;
  if (own) {
    const auto mine = own_.find(name);
    if (mine != own_.end()) {
      for (const uint32_t d : mine->second) {
        if (BitOf(files_[file]->definitions[d].kind) & mask) found.push_back({file, d});
      }
    }
  } else {
    for (const DefinitionRef& ref : entry.visible) {
      if (BitOf(Get(ref).kind) & mask) found.push_back(ref);
    }
  }
  // An empty result makes no list, but its kNowhere is cached like any other answer.
  const uint32_t list = found.empty() ? kNowhere : AddList(std::move(found));
  list_keys_.emplace(key, list);
  return list;
}

uint32_t CrossReferenceTable::AddList(std::vector<DefinitionRef>&& definitions) {
  const auto list = static_cast<uint32_t>(lists_.size());
  lists_.push_back(
      {static_cast<uint32_t>(list_definitions_.size()), static_cast<uint32_t>(definitions.size())});
  list_definitions_.insert(list_definitions_.end(), definitions.begin(), definitions.end());
  return list;
}

void CrossReferenceTable::IndexUses() {
  // The uses of every list, counted and then placed in file and source order.
  list_use_begin_.assign(lists_.size() + 1, 0);
  for (const uint32_t list : targets_) {
    // Counted one slot late, so that the running sum turns counts into starts: lists with 2, 0 and
    // 3 uses give 0, 2, 2, 5.
    if (list != kNowhere) ++list_use_begin_[list + 1];
  }
  for (size_t l = 0; l < lists_.size(); ++l) list_use_begin_[l + 1] += list_use_begin_[l];
  list_uses_.resize(list_use_begin_.back());
  // A copy of the starts that moves on as uses are placed, leaving list_use_begin_ intact for the
  // queries.
  std::vector<uint32_t> fill(list_use_begin_.begin(), list_use_begin_.end() - 1);
  for (uint32_t f = 0; f < files_.size(); ++f) {
    for (uint32_t u = 0; u < files_[f]->uses.size(); ++u) {
      const uint32_t list = targets_[use_offset_[f] + u];
      if (list != kNowhere) list_uses_[fill[list]++] = {f, u};
    }
  }
  // The lists of every definition, the same way.
  definition_list_begin_.assign(definition_offset_.back() + 1, 0);
  for (const DefinitionRef& ref : list_definitions_) {
    ++definition_list_begin_[definition_offset_[ref.file] + ref.definition + 1];
  }
  for (size_t d = 0; d + 1 < definition_list_begin_.size(); ++d) {
    definition_list_begin_[d + 1] += definition_list_begin_[d];
  }
  definition_lists_.resize(definition_list_begin_.back());
  fill.assign(definition_list_begin_.begin(), definition_list_begin_.end() - 1);
  for (uint32_t l = 0; l < lists_.size(); ++l) {
    for (const DefinitionRef& ref : Definitions(l)) {
      definition_lists_[fill[definition_offset_[ref.file] + ref.definition]++] = l;
    }
  }
}

std::span<const DefinitionRef> CrossReferenceTable::Definitions(uint32_t list) const {
  // Also catches kNowhere, so the result of TargetList can be passed on unchecked.
  if (list >= lists_.size()) return {};
  return {list_definitions_.data() + lists_[list].begin, lists_[list].size};
}

std::span<const UseRef> CrossReferenceTable::UsesOfList(uint32_t list) const {
  if (list >= lists_.size()) return {};
  return {list_uses_.data() + list_use_begin_[list], list_uses_.data() + list_use_begin_[list + 1]};
}

std::span<const uint32_t> CrossReferenceTable::ListsOf(DefinitionRef definition) const {
  // The reference must name an existing file and definition; nothing is checked here.
  const uint32_t d = definition_offset_[definition.file] + definition.definition;
  return {definition_lists_.data() + definition_list_begin_[d],
          definition_lists_.data() + definition_list_begin_[d + 1]};
}

std::vector<UseRef> CrossReferenceTable::UsesOf(DefinitionRef definition) const {
  std::vector<UseRef> uses;
  for (const uint32_t list : ListsOf(definition)) {
    const std::span<const UseRef> some = UsesOfList(list);
    uses.insert(uses.end(), some.begin(), some.end());
  }
  // Each list is in order, but their concatenation need not be: uses in files 0 and 2 from one
  // list, then file 1 from the next.
  std::sort(uses.begin(), uses.end(), [](const UseRef& a, const UseRef& b) {
    return a.file != b.file ? a.file < b.file : a.use < b.use;
  });
  uses.erase(std::unique(uses.begin(), uses.end()), uses.end());
  return uses;
}

}  // namespace brenok
