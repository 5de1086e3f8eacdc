#ifndef BRENOK_ANALYSIS_DEFINITION_FINDER_H_
#define BRENOK_ANALYSIS_DEFINITION_FINDER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/line_store.h"
#include "analysis/source_lexer.h"

namespace brenok {

// A function definition found by the precise analysis.
struct FoundDefinition {
  uint32_t open_line;   // 0-based line of the "{" that opens the body
  uint32_t first_line;  // 0-based line of the header's first token
  uint32_t name_line;   // 0-based line of the name
  std::string entry;  // the return type (blanks as in the source, one for each run), " ", the name
  std::string name;   // with its qualification ("Foo::bar", "operator==", "~Foo")
};

// Follows the tokens of one file and tells which "{" opens a function body.
//
// A function is a block opened after a declarator with a parameter list
// (the name, the parameters, then qualifiers, a trailing return type, a
// member-initialiser list or "throws ...") wherever a definition can stand:
// at file level, in a namespace or "extern" block, in a class, struct,
// union, interface, enum or record body and in an anonymous class body, at
// any nesting. Control statements, initialisers ("= {"), lambdas, type,
// namespace and initialiser blocks themselves are not functions. A macro
// call before a body ("NAME(args) {") counts as a function called NAME.
class DefinitionFinder {
 public:
  DefinitionFinder(const LineStore& lines, bool java) : lines_(lines), java_(java) {
    scopes_.push_back({ScopeKind::kFile, 0, 0, false, false});
  }

  // Takes the next token of the file; a function it opens is appended to
  // `found`.
  void Feed(const Token& token, std::vector<FoundDefinition>& found);

  // What the finder knows of the open blocks and the statement under way,
  // to be taken up again: each branch of a conditional starts from the same.
  class Snapshot;
  Snapshot Save() const;
  void Restore(const Snapshot& snapshot);

 private:
  enum class ScopeKind : uint8_t {
    kFile,         // file level, namespace or extern block: definitions stand here
    kType,         // a class, struct, union, interface or record body
    kEnum,         // a Java enum body (its constants first)
    kCode,         // a function body or any block inside one
    kInitialiser,  // a block that holds data ("= {", an enum's constants in C/C++)
  };
  struct Scope {
    ScopeKind kind;
    uint32_t statement_begin;       // where the scope's statement starts in statement_
    int parens;                     // open "(" and "[" of the statement
    bool within_statement;          // opened inside the enclosing statement, which goes on after it
    bool enum_constants;            // a Java enum body before its first ";"
    bool function = false;          // a function body, the last of those found so far
    uint32_t open_line = 0;         // the line of its "{"
    bool initialiser_list = false;  // the statement has come to a member-initialiser list
  };
  // What a statement that ends in "{" opens.
  struct Opening {
    ScopeKind kind = ScopeKind::kCode;
    bool function = false;
    bool op = false;        // the name is an operator's: "operator" and what follows it
    size_t name_begin = 0;  // the name's tokens in statement_, and the type before them
    size_t name_end = 0;
    size_t type_begin = 0;
  };

  void OpenBrace(const Token& token, std::vector<FoundDefinition>& found);
  void CloseBrace(const Token& token, std::vector<FoundDefinition>& found);
  void Semicolon(const Token& token);
  // The opening of a "{" after statement_[b, e) where definitions stand.
  Opening ClassifyDefinitionLevel(size_t b, size_t e) const;
  // A namespace or "extern" block, where definitions stand as at file level.
  bool OpensNamespace(size_t start, size_t e) const;
  // An "=" at depth 0 makes an initialiser ("DEFINE_PER_CPU(int, x) = {").
  bool HasInitialiser(size_t start, size_t e) const;
  // The same where code stands: a local type, else a block of code.
  Opening ClassifyCodeLevel(size_t b, size_t e) const;
  // True when statement_[b, e) ends in "new Type(...)" (Java).
  bool EndsInNewExpression(size_t b, size_t e) const;
  // At a "," outside parentheses in a block of code or data, when the
  // statement so far is values (numbers, literals) and commas only: keeps
  // its first value alone, which every later judgement reads as it would
  // read the whole. True when it did, and the "," is not kept either.
  bool DropListedValues(Scope& scope);
  // Ends the statement of `scope`.
  void ClearStatement(Scope& scope);
  // Skips annotations, attributes and template heads at `i`.
  size_t SkipDecorations(size_t i, size_t e) const;
  // The index after the group that opens at `i` ("(", "[", "{" or "<").
  size_t SkipGroup(size_t i, size_t e) const;
  // Where the parameter list that opens at `open` ends, or 0 when it is no
  // function's list (a macro before the declarator).
  bool IsParameterList(size_t open, size_t close, size_t e) const;
  // Where the name of the operator whose word is at `i` ends.
  size_t OperatorEnd(size_t i, size_t e) const;
  // The first token of the name before the "(" at `open` ("f", "f<int>"),
  // statement_.size() when none stands there.
  size_t NameBefore(size_t start, size_t open) const;
  // True when a "(" after `word` may open a function's parameters.
  bool IsName(std::string_view word) const;
  FoundDefinition MakeDefinition(const Opening& opening, uint32_t open_line) const;
  std::string_view Text(size_t i) const { return TokenText(lines_, statement_[i]); }
  bool Is(size_t i, std::string_view text) const { return Text(i) == text; }
  bool IsWord(size_t i) const { return statement_[i].kind == TokenKind::kWord; }

  const LineStore& lines_;
  const bool java_;
  std::vector<Scope> scopes_;
  std::vector<Token> statement_;  // the statements of all open scopes, innermost last
};

class DefinitionFinder::Snapshot {
 private:
  friend class DefinitionFinder;
  std::vector<Scope> scopes_;
  std::vector<Token> statement_;
};

inline DefinitionFinder::Snapshot DefinitionFinder::Save() const {
  Snapshot snapshot;
  snapshot.scopes_ = scopes_;
  snapshot.statement_ = statement_;
  return snapshot;
}

inline void DefinitionFinder::Restore(const Snapshot& snapshot) {
  scopes_ = snapshot.scopes_;
  statement_ = snapshot.statement_;
}

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_DEFINITION_FINDER_H_
