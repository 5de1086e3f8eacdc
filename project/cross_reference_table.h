#ifndef BRENOK_PROJECT_CROSS_REFERENCE_TABLE_H_
#define BRENOK_PROJECT_CROSS_REFERENCE_TABLE_H_

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/cross_reference_facts.h"

namespace brenok {

// A definition of the project: the file (its index in the list the table
// was built from) and the definition's index in that file's facts.
struct DefinitionRef {
  uint32_t file;
  uint32_t definition;
  friend bool operator==(const DefinitionRef&, const DefinitionRef&) = default;
};

// A use of the project: the file and the use's index in its facts.
struct UseRef {
  uint32_t file;
  uint32_t use;
  friend bool operator==(const UseRef&, const UseRef&) = default;
};

// The project's definitions and uses joined: where every use leads, and
// which uses lead to every definition.
//
// A use leads to the definitions of its name visible from its file: a
// file-local one only from its own file. The file's own definitions win
// over the others'. A call leads to functions, macros and typedefs before
// types, a plain name to macros, typedefs and types before functions; a member after "." or "->"
// only to macros; a use after "struct" (or a Java name after "." that is not called) to types
// before macros. Several definitions make a list; one list is kept once however many uses lead to
// it, so 50,000 definitions of one name cost one list.
//
// The table keeps pointers to the facts it was built from: they must
// outlive it and stay unchanged.
class CrossReferenceTable {
 public:
  static constexpr uint32_t kNowhere = UINT32_MAX;

  // Joins the facts of every file; files[i] is file i.
  explicit CrossReferenceTable(std::vector<const CrossReferenceFacts*> files);

  size_t FileCount() const { return files_.size(); }
  const CrossReferenceFacts& Facts(uint32_t file) const { return *files_[file]; }
  const Definition& Get(DefinitionRef ref) const {
    return files_[ref.file]->definitions[ref.definition];
  }
  const Use& Get(UseRef ref) const { return files_[ref.file]->uses[ref.use]; }

  // The list a use leads to, kNowhere when none.
  uint32_t TargetList(UseRef use) const { return targets_[use_offset_[use.file] + use.use]; }
  // The definitions of a list, in file order.
  std::span<const DefinitionRef> Definitions(uint32_t list) const;
  // The uses that lead to a list, in file and source order.
  std::span<const UseRef> UsesOfList(uint32_t list) const;
  // The lists that hold a definition (at most one per kind of use and
  // visibility).
  std::span<const uint32_t> ListsOf(DefinitionRef definition) const;
  // Every use that leads to a definition, in file and source order.
  std::vector<UseRef> UsesOf(DefinitionRef definition) const;

 private:
  struct Span {
    uint32_t begin;
    uint32_t size;
  };
  // The definitions of one name, by visibility and file.
  struct NameEntry {
    uint32_t id = 0;
    std::vector<DefinitionRef> visible;  // not file-local, in file order
  };
  // The list a use of `name` in `file` leads to.
  uint32_t Resolve(uint32_t file, std::string_view name, UseRole role);
  // The definitions of `name` whose kinds are in `mask`: those of `file`
  // when `own`, else the visible ones of every file. Each list is made once.
  uint32_t ListOf(uint32_t file, std::string_view name, uint8_t mask, bool own);
  uint32_t AddList(std::vector<DefinitionRef>&& definitions);
  void IndexUses();

  std::vector<const CrossReferenceFacts*> files_;
  std::vector<uint32_t> definition_offset_;  // per file: its first definition's global index
  std::vector<uint32_t> use_offset_;         // per file: its first use's global index
  std::unordered_map<std::string_view, NameEntry> names_;
  std::unordered_map<std::string_view, std::vector<uint32_t>> own_;  // scratch: this file's
  std::unordered_map<uint64_t, uint32_t> list_keys_;
  std::vector<Span> lists_;
  std::vector<DefinitionRef> list_definitions_;
  std::vector<uint32_t> targets_;  // per use (global index): its list
  std::vector<UseRef> list_uses_;
  std::vector<uint32_t> list_use_begin_;  // per list, and one past the last
  std::vector<uint32_t> definition_lists_;
  std::vector<uint32_t> definition_list_begin_;
};

}  // namespace brenok

#endif  // BRENOK_PROJECT_CROSS_REFERENCE_TABLE_H_
