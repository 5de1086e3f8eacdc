/*
 * Collects from one C/C++ or Java source the definitions in it (functions, types, typedefs,
 * macros) and the uses of names, each with its line, column and role. Run walks the lines in
 * order: tokens go through Token, while C/C++ preprocessor lines are scanned as raw text by
 * DirectiveLine. A name is first recorded as a use, and when later tokens show that it names a
 * definition, that use is marked as dropped. The parts of the finder share the list of uses and
 * the stack of open braces, so the order of the steps for one token matters. Functions mostly come
 * from the caller's list and are tied here to their name tokens.
 */
#include "analysis/cross_reference_facts.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>

#include "analysis/source_lexer.h"

namespace brenok {
namespace {

// Stands in two places for "no index": as the name of a use that Run is to erase, and in
// function_braces_ for a "{" that opens no function.
constexpr uint32_t kDropped = std::numeric_limits<uint32_t>::max();

// Words of the languages that never name a definition.
constexpr std::array<std::string_view, 84> kCWords = {
    "_Alignas",   "_Alignof",       "_Atomic",
    "_Bool",      "_Complex",       "_Generic",
    "_Noreturn",  "_Static_assert", "_Thread_local",
    "alignas",    "alignof",        "asm",
    "auto",       "bool",           "break",
    "case",       "catch",          "char",
    "char16_t",   "char32_t",       "char8_t",
    "class",      "co_await",       "co_return",
    "co_yield",   "concept",        "const",
    "const_cast", "consteval",      "constexpr",
    "constinit",  "continue",       "decltype",
    "default",    "delete",         "do",
    "double",     "dynamic_cast",   "else",
    "enum",       "explicit",       "export",
    "extern",     "false",          "float",
    "for",        "friend",         "goto",
    "if",         "inline",         "int",
    "long",       "mutable",        "namespace",
    "new",        "noexcept",       "nullptr",
    "operator",   "private",        "protected",
    "public",     "register",       "reinterpret_cast",
    "requires",   "restrict",       "return",
    "short",      "signed",         "sizeof",
    "static",     "static_assert",  "static_cast",
    "struct",     "switch",         "template",
    "this",       "throw",          "true",
    "try",        "typedef",        "typeid",
    "typename",   "union",          "unsigned"};
constexpr std::array<std::string_view, 6> kCWordsTail = {"using",    "virtual", "void",
                                                         "volatile", "wchar_t", "while"};
constexpr std::array<std::string_view, 51> kJavaWords = {
    "abstract",  "assert",       "boolean", "break",      "byte",    "case",       "catch",
    "char",      "class",        "const",   "continue",   "default", "do",         "double",
    "else",      "enum",         "extends", "false",      "final",   "finally",    "float",
    "for",       "goto",         "if",      "implements", "import",  "instanceof", "int",
    "interface", "long",         "native",  "new",        "null",    "package",    "private",
    "protected", "public",       "return",  "short",      "static",  "strictfp",   "super",
    "switch",    "synchronized", "this",    "throw",      "throws",  "transient",  "true",
    "try",       "void"};
constexpr std::array<std::string_view, 2> kJavaWordsTail = {"volatile", "while"};

// A set of words looked up by a hash of their first and last byte and
// their size, each slot probed after the one before: a word costs one or
// two comparisons, most of them of sizes alone.
class WordSet {
 public:
  // N is deduced for each list, so lists of different lengths can fill one set. A word given twice
  // would take two slots, since Add does not compare.
  template <size_t... N>
  constexpr explicit WordSet(const std::array<std::string_view, N>&... lists) {
    (Add(lists), ...);
  }
  constexpr bool Contains(std::string_view word) const {
    if (word.empty()) return false;
    // The probe for an absent word ends only at an empty slot, so the table must never be full.
    for (size_t k = Slot(word);; k = (k + 1) % kSlots) {
      if (slots_[k].empty()) return false;
      if (slots_[k] == word) return true;
    }
  }

 private:
  static constexpr size_t kSlots = 256;  // the words fill under half of them
  // Needs a word of at least one byte. For "if" the sum is 105 * 7 + 102 * 31 + 2 * 13 = 3923,
  // which gives slot 83.
  static constexpr size_t Slot(std::string_view word) {
    return (static_cast<unsigned char>(word.front()) * 7u +
            static_cast<unsigned char>(word.back()) * 31u + word.size() * 13u) %
           kSlots;
  }
  template <size_t N>
  constexpr void Add(const std::array<std::string_view, N>& words) {
    for (const std::string_view word : words) {
      size_t k = Slot(word);
      while (!slots_[k].empty()) k = (k + 1) % kSlots;
      slots_[k] = word;
    }
  }
  std::array<std::string_view, kSlots> slots_{};
};

constexpr WordSet kCWordSet(kCWords, kCWordsTail);
constexpr WordSet kJavaWordSet(kJavaWords, kJavaWordsTail);
// Checked while compiling: words from both lists must be found, and an ordinary name must not.
static_assert(kCWordSet.Contains("while") && kCWordSet.Contains("_Alignas") &&
              !kCWordSet.Contains("main"));
static_assert(kJavaWordSet.Contains("volatile") && !kJavaWordSet.Contains("typedef"));

bool IsLanguageWord(std::string_view word, bool java) {
  return java ? kJavaWordSet.Contains(word) : kCWordSet.Contains(word);
}

// Bytes from 0x80 up count as letters, so a name in UTF-8 stays in one piece. The parameter is
// unsigned because a plain char may be negative there and would fail the comparison.
bool IsIdentStart(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c >= 0x80;
}
bool IsIdentChar(unsigned char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

// The last part of a qualified function name: "bar" of "Foo::bar".
std::string_view LastPart(std::string_view name) {
  const size_t colons = name.rfind("::");
  return colons == std::string_view::npos ? name : name.substr(colons + 2);
}

// Finds the word only where no identifier character touches it: "static" is found in "static int
// f" but not in "static_cast", as "_" is such a character.
bool HasWord(std::string_view text, std::string_view word) {
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const bool before = at == 0 || !IsIdentChar(text[at - 1]);
    const size_t end = at + word.size();
    if (before && (end == text.size() || !IsIdentChar(text[end]))) return true;
  }
  return false;
}

// Blanks and tabs folded to one blank, none at either end.
std::string FoldBlanks(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\t';
    // Drops leading blanks and every blank after the first of a run, so at most one is left at the
    // end for the step after the loop.
    if (blank && (folded.empty() || folded.back() == ' ')) continue;
    folded.push_back(blank ? ' ' : c);
  }
  if (!folded.empty() && folded.back() == ' ') folded.pop_back();
  return folded;
}

// Cuts a header longer than kHeaderLimit at a blank or after a comma near
// the limit (never inside a character) and marks the cut with "…".
void CutHeader(std::string& header) {
  if (header.size() <= kHeaderLimit) return;
  // The size was checked above, so header[cut] exists. Stepping back over bytes of the form
  // 10xxxxxx puts the cut at the start of a UTF-8 character.
  size_t cut = kHeaderLimit;
  while (cut > 0 && (static_cast<unsigned char>(header[cut]) & 0xC0) == 0x80) --cut;
  const size_t blank = header.rfind(' ', cut);
  // A blank counts only in the last quarter before the limit. If the limit were 100, a blank at 80
  // would move the cut there, while one at 40 would lose too much text and is passed over.
  if (blank != std::string::npos && blank >= kHeaderLimit * 3 / 4) cut = blank;
  header.resize(cut);
  while (!header.empty() && header.back() == ' ') header.pop_back();
  // The mark adds three bytes after the cut, so a cut header can be slightly longer than
  // kHeaderLimit.
  header.append("\xE2\x80\xA6");
}

// The header of a macro: "#define NAME" and its parameter list as the
// line shows it, closed with "…)" when it goes on past the line's end.
std::string MacroHeader(std::string_view name, std::string_view list) {
  std::string header = "#define " + std::string(name);
  if (list.empty()) return header;
  std::string folded = FoldBlanks(list);
  if (folded.back() == ')') return header + folded;
  // A parameter list going on in the next line ends with a backslash, which is not part of it:
  // "(a, \" becomes "(a," and then "(a, …)". As a list begins with "(", some text is left for the
  // last test.
  if (folded.back() == '\\') folded.pop_back();
  while (!folded.empty() && folded.back() == ' ') folded.pop_back();
  return header + folded + (folded.back() == '(' ? "\xE2\x80\xA6)" : " \xE2\x80\xA6)");
}

// A C/C++ type definition under way after "struct", "union", "enum" or
// "class": the words up to a "{" (with a base clause before it) make one.
struct PendingType {
  bool active = false;
  bool bases = false;      // after the ":" of a base clause
  bool attribute = false;  // an attribute's "(" group comes next
  // While this is above zero, tokens are passed over, except that the same bracket raises it and
  // its partner lowers it.
  int skip = 0;            // open groups of an attribute or template arguments
  char skip_open = 0;      // the bracket that opened them
  std::string_view keyword;
  std::string_view name;
  // An index into facts_.uses. The use is dropped once a "{" proves that the name was defined
  // rather than mentioned.
  size_t name_use = 0;  // the use the name was noted as
  uint32_t line = 0;
};

// A typedef under way: its declarators at the brace depth it started at.
struct PendingTypedef {
  // The size of type_body_ at the word "typedef". Tokens at other depths, such as the members of a
  // struct body, are not followed.
  size_t depth = 0;
  int parens = 0;
  int brackets = 0;
  int angles = 0;
  bool group_seen = false;  // the first "(" group of the declarator has opened
  bool star = false;        // a "*", "^" or "&" in that group
  bool group_closed = false;
  // In "typedef unsigned long word_t;" this ends as "word_t": each word replaces the one before,
  // and language words do not count.
  std::string_view last_word;  // the last word outside groups
  size_t last_use = 0;
  uint32_t last_line = 0;
  // In "typedef int (*cb)(void);" this is "cb". It takes precedence over last_word when the
  // declarator ends.
  std::string_view group_word;  // the word after the star in the first group
  size_t group_use = 0;
  uint32_t group_line = 0;
};

// What a directive is doing across its lines.
struct DirectiveState {
  // kSkip ignores the rest of the directive, kDefineName waits for the macro's name, kParams
  // gathers parameter names up to the ")", and kCode records words as uses. The stage carries over
  // to continuation lines.
  enum class Stage : uint8_t { kSkip, kDefineName, kParams, kCode };
  Stage stage = Stage::kSkip;
  bool comment = false;  // inside a block comment
  // Parameter names of the current macro, which are not recorded as uses in its body.
  std::vector<std::string_view> params;
  size_t macro = 0;  // the definition of the macro being defined
};

// Serves one source and one call of Run, which moves the facts out. It keeps references to the
// lines, tokens and function list, so these must outlive it.
class FactsFinder {
 public:
  FactsFinder(const LineStore& lines, const LexedSource& lexed, bool java, bool implementation,
              const std::vector<FoundDefinition>& functions)
      : lines_(lines),
        tokens_(lexed.tokens),
        info_(lexed.lines),
        java_(java),
        implementation_(implementation),
        functions_(functions),
        finder_(lines, java) {}

  CrossReferenceFacts Run();

 private:
  void Token(size_t i);
  void FollowFunctions(size_t i);
  void AddFunction(const FoundDefinition& found, bool in_type, size_t name_token);
  size_t NameToken(const FoundDefinition& found) const;
  std::string Parameters(size_t name_token) const;
  void Word(size_t i, std::string_view text);
  void JavaWord(size_t i, std::string_view text);
  void Punct(std::string_view text);
  void FollowType(size_t i, std::string_view text, bool word);
  void FollowTypedef(size_t i, std::string_view text);
  void EndDeclarator(PendingTypedef& pending);
  void MatchFunction(size_t i, std::string_view text);
  void DirectiveLine(uint32_t n, bool first);
  void DirectiveStart(std::string_view text, size_t& at);
  void DirectiveWord(uint32_t n, std::string_view text, size_t begin, size_t& at);
  size_t AddUse(std::string_view name, uint32_t line, uint32_t column, UseRole role);
  void AddDefinition(std::string name, std::string header, uint32_t line, DefinitionKind kind,
                     bool local);
  std::string_view Text(size_t i) const { return TokenText(lines_, tokens_[i]); }
  // False for an index past the last token, so callers can look one or two tokens ahead without a
  // check of their own.
  bool PunctAt(size_t i, std::string_view text) const {
    return i < tokens_.size() && tokens_[i].kind == TokenKind::kPunct && Text(i) == text;
  }
  bool WordAt(size_t i) const {
    return i < tokens_.size() && tokens_[i].kind == TokenKind::kWord &&
           !IsLanguageWord(Text(i), java_);
  }

  const LineStore& lines_;
  const std::vector<brenok::Token>& tokens_;
  const std::vector<LexedLine>& info_;
  const bool java_;
  const bool implementation_;
  const std::vector<FoundDefinition>& functions_;
  CrossReferenceFacts facts_;
  // Maps a name to its index in facts_.names. The keys are views, so the text they point into must
  // stay in place while the finder works.
  std::unordered_map<std::string_view, uint32_t> name_index_;
  std::vector<bool> type_body_;  // per open "{": it opens a type's body
  bool opens_type_ = false;      // the next "{" opens a type's body
  PendingType type_;
  std::vector<PendingTypedef> typedefs_;
  DirectiveState directive_;
  // Functions by the line of their name; each matched to its name's token once.
  std::vector<std::pair<uint32_t, size_t>> by_line_;
  // Whether a function lies directly in a type's body: first one entry per element of functions_,
  // then those for the functions in found_.
  std::vector<bool> in_type_;
  std::vector<bool> matched_;
  std::vector<size_t> name_tokens_;  // per function: its name's token, npos before it is met
  // The first entry of by_line_ that can still match. It only moves forward, which works because
  // tokens arrive in line order.
  size_t next_function_ = 0;
  // The precise analysis leaves out functions whose body ends on their
  // name's line; a finder of its own gives them. The "{" of each open
  // block: the function it opens (kDropped for none) and the uses before it.
  DefinitionFinder finder_;
  std::vector<FoundDefinition> found_;
  std::vector<FoundDefinition> none_;  // given to the finder with a "}": it keeps all it found
  std::vector<std::pair<uint32_t, size_t>> function_braces_;
  size_t skip_use_ = std::numeric_limits<size_t>::max();  // a token that names a definition
  // The index of the use that Word added last, read by FollowType for the same token.
  size_t last_use_ = 0;
};

// Stores each distinct name once and returns the index of the new use. Such indexes are kept by
// the type and typedef states, so nothing may be removed from facts_.uses before the end of Run.
size_t FactsFinder::AddUse(std::string_view name, uint32_t line, uint32_t column, UseRole role) {
  const auto [it, added] =
      name_index_.try_emplace(name, static_cast<uint32_t>(facts_.names.size()));
  if (added) facts_.names.emplace_back(name);
  facts_.uses.push_back({it->second, line, column, role});
  return facts_.uses.size() - 1;
}

void FactsFinder::AddDefinition(std::string name, std::string header, uint32_t line,
                                DefinitionKind kind, bool local) {
  CutHeader(header);
  facts_.definitions.push_back({std::move(name), std::move(header), line, kind, local});
}

void FactsFinder::JavaWord(size_t i, std::string_view text) {
  const brenok::Token& t = tokens_[i];
  // Keeps the "class" of "Foo.class" from being read as the start of a definition.
  const bool after_dot = i > 0 && PunctAt(i - 1, ".");
  const bool keyword = text == "class" || text == "interface" || text == "enum";
  // The word "record" is also allowed as an ordinary name, so it counts as a keyword only when a
  // "(" or "<" follows the next token, as in "record Point(int x)".
  const bool record = text == "record" && (PunctAt(i + 2, "(") || PunctAt(i + 2, "<"));
  if ((keyword || record) && !after_dot && WordAt(i + 1)) {
    const std::string_view name = Text(i + 1);
    AddDefinition(std::string(name), std::string(text) + " " + std::string(name),
                  tokens_[i + 1].line, DefinitionKind::kType, false);
    // The name's own token comes next, and this keeps it from being recorded as a use too.
    skip_use_ = i + 1;
    return;
  }
  if (IsLanguageWord(text, true) || skip_use_ == i) return;
  const bool reference = i > 0 && PunctAt(i - 1, "::");
  // A name before "(" is a call, one after "::" as in "this::run" is a plain name, and the rest
  // count as types.
  const UseRole role = PunctAt(i + 1, "(") ? UseRole::kCall
                       : reference         ? UseRole::kName
                                           : UseRole::kType;
  AddUse(text, t.line, t.begin, role);
  if (role == UseRole::kCall) MatchFunction(i, text);
}

void FactsFinder::Word(size_t i, std::string_view text) {
  if (java_) {
    JavaWord(i, text);
    return;
  }
  const brenok::Token& t = tokens_[i];
  if (text == "typedef") {
    typedefs_.push_back({});
    typedefs_.back().depth = type_body_.size();
    return;
  }
  if (text == "using" && WordAt(i + 1) && PunctAt(i + 2, "=")) {
    const std::string_view name = Text(i + 1);
    AddDefinition(std::string(name), "using " + std::string(name), tokens_[i + 1].line,
                  DefinitionKind::kTypedef, implementation_);
    skip_use_ = i + 1;
    return;
  }
  const bool tag = text == "struct" || text == "union" || text == "enum" || text == "class";
  // In "enum class Color" the word "class" must not start a new type, so the pending "enum" stays
  // and the header reads "enum Color".
  if (tag && !(type_.active && type_.keyword == "enum" && type_.name.empty())) {
    type_ = PendingType();
    type_.active = true;
    type_.keyword = text;
    return;
  }
  if (IsLanguageWord(text, false) || skip_use_ == i) return;
  // The later tests override the earlier ones: "run" in "p->run()" is first a call and then a
  // member, and so is not tried as a function's name. A word right after "struct" and the like is
  // a type.
  UseRole role = PunctAt(i + 1, "(") ? UseRole::kCall : UseRole::kName;
  if (i > 0 && (PunctAt(i - 1, ".") || PunctAt(i - 1, "->"))) role = UseRole::kMember;
  if (i > 0 && tokens_[i - 1].kind == TokenKind::kWord) {
    const std::string_view before = Text(i - 1);
    if (before == "struct" || before == "union" || before == "enum" || before == "class") {
      role = UseRole::kType;
    }
  }
  last_use_ = AddUse(text, t.line, t.begin, role);
  if (role == UseRole::kCall || role == UseRole::kName) MatchFunction(i, text);
}

// Call this right after AddUse for the same token, because a match drops the last use in the list.
// Each function is matched once, so two of the same name on one line take two separate tokens.
void FactsFinder::MatchFunction(size_t i, std::string_view text) {
  const uint32_t line = tokens_[i].line;
  while (next_function_ < by_line_.size() && by_line_[next_function_].first < line) {
    ++next_function_;
  }
  for (size_t k = next_function_; k < by_line_.size() && by_line_[k].first == line; ++k) {
    const size_t f = by_line_[k].second;
    if (matched_[f] || LastPart(functions_[f].name) != text) continue;
    matched_[f] = true;
    name_tokens_[f] = i;
    // Read at the name, where the innermost open brace is still the one around the function.
    in_type_[f] = !type_body_.empty() && type_body_.back();
    facts_.uses.back().name = kDropped;
    return;
  }
}

// Takes the tokens after the keyword until a "{" confirms a definition or another token rules it
// out. Token calls it before Punct, which acts on opens_type_ for the same "{".
void FactsFinder::FollowType(size_t i, std::string_view text, bool word) {
  PendingType& p = type_;
  // For "__attribute__((packed))" the first "(" sets the count to 1, the second makes it 2, and
  // the two ")" bring it back to 0.
  if (p.skip > 0) {
    const char close = p.skip_open == '(' ? ')' : p.skip_open == '[' ? ']' : '>';
    if (text.size() == 1 && text[0] == p.skip_open) ++p.skip;
    if (text.size() == 1 && text[0] == close) --p.skip;
    return;
  }
  // The names of the bases are ignored here. A bit-field such as "struct flags f : 3;" also gets
  // this far and is given up at the ";".
  if (p.bases) {
    if (text == "{") {
      opens_type_ = true;
    } else if (text == ";" || text == "}" || text == "(" || text == ")" || text == "=") {
      p.active = false;
    }
    return;
  }
  if (word) {
    if (text == "__attribute__" || text == "__declspec" || text == "alignas") {
      p.attribute = true;
    } else if (text != "final" && text != "class" && text != "struct") {
      // The last word wins, so in "struct EXPORT Foo {" the name is "Foo".
      p.name = text;
      p.name_use = last_use_;
      p.line = tokens_[i].line;
    }
    return;
  }
  if (text == "(" && p.attribute) {
    p.attribute = false;
    p.skip = 1;
    p.skip_open = '(';
  } else if ((text == "<" && !p.name.empty()) || (text == "[" && PunctAt(i + 1, "["))) {
    // Covers the arguments of a specialisation, "struct A<int> {", and an attribute in double
    // brackets, whose second "[" raises the count to 2.
    p.skip = 1;
    p.skip_open = text[0];
  } else if (text == "::") {
    // A qualified name: "struct A::B {".
  } else if (text == "{" && !p.name.empty()) {
    opens_type_ = true;
  } else if (text == ":" && !p.name.empty()) {
    p.bases = true;
  } else {
    // Ends here for an unnamed "struct {", for the parameter in "template <class T>", and for a
    // variable as in "struct foo x = {", whose brace opens no type body.
    p.active = false;
  }
}

// Records the typedef name and then clears all but the depth, so that the next declarator starts
// fresh: "typedef struct s s_t, *s_p;" gives "s_t" and then "s_p".
void FactsFinder::EndDeclarator(PendingTypedef& p) {
  std::string_view name = p.group_word;
  size_t use = p.group_use;
  uint32_t line = p.group_line;
  if (name.empty()) {
    name = p.last_word;
    use = p.last_use;
    line = p.last_line;
  }
  if (!name.empty()) {
    AddDefinition(std::string(name), "typedef " + std::string(name), line, DefinitionKind::kTypedef,
                  implementation_);
    facts_.uses[use].name = kDropped;
  }
  const size_t depth = p.depth;
  p = PendingTypedef();
  p.depth = depth;
}

void FactsFinder::FollowTypedef(size_t i, std::string_view text) {
  PendingTypedef& p = typedefs_.back();
  const bool word = tokens_[i].kind == TokenKind::kWord;
  if (word) {
    // Goes on only if the newest use is this very token. Otherwise the use index noted below would
    // belong to another word, and a wrong use would be dropped.
    if (IsLanguageWord(text, false) || facts_.uses.empty() ||
        facts_.uses.back().line != tokens_[i].line ||
        facts_.uses.back().column != tokens_[i].begin) {
      return;
    }
    // Words in parentheses, brackets or template arguments are not the name: "typedef int fn(int
    // a);" keeps "fn", and "typedef int row[N];" keeps "row".
    if (p.parens == 0 && p.brackets == 0 && p.angles == 0) {
      p.last_word = text;
      p.last_use = facts_.uses.size() - 1;
      p.last_line = tokens_[i].line;
    } else if (p.parens == 1 && p.star && !p.group_closed) {
      p.group_word = text;
      p.group_use = facts_.uses.size() - 1;
      p.group_line = tokens_[i].line;
    }
    return;
  }
  if (text == ";" && p.parens == 0) {
    EndDeclarator(p);
    // p refers to the element removed here, so it must not be touched afterwards.
    typedefs_.pop_back();
  } else if (text == "," && p.parens == 0 && p.brackets == 0 && p.angles == 0) {
    EndDeclarator(p);
  } else if (text == "(") {
    if (p.parens++ == 0 && !p.group_seen) p.group_seen = true;
  } else if (text == ")") {
    // Once the first group is closed, later groups hold parameters, so the "p" in "typedef void
    // (*cb)(int *p);" cannot replace "cb".
    if (p.parens > 0 && --p.parens == 0 && p.group_seen) p.group_closed = true;
  } else if ((text == "*" || text == "^" || text == "&") && p.parens == 1 && !p.group_closed) {
    p.star = true;
  } else if (text == "[") {
    ++p.brackets;
  } else if (text == "]") {
    // Held at zero or above, so a stray closing bracket does not upset the test for the end of a
    // declarator.
    p.brackets = std::max(0, p.brackets - 1);
  } else if (text == "<" && i > 0 && tokens_[i - 1].kind == TokenKind::kWord) {
    ++p.angles;
  } else if (text == ">") {
    p.angles = std::max(0, p.angles - 1);
  }
}

// Keeps type_body_ in step with the open braces. As it changes the depth, Token calls it after the
// steps that compare depths.
void FactsFinder::Punct(std::string_view text) {
  if (text == "{") {
    type_body_.push_back(opens_type_);
    if (opens_type_) {
      // In an implementation file, types count as local to it, as do typedefs and macros.
      const bool local = implementation_;
      AddDefinition(std::string(type_.name),
                    std::string(type_.keyword) + " " + std::string(type_.name), type_.line,
                    DefinitionKind::kType, local);
      facts_.uses[type_.name_use].name = kDropped;
      type_.active = false;
      opens_type_ = false;
    }
  } else if (text == "}") {
    // A "}" without an open brace is ignored. A typedef that met no ";" before its enclosing block
    // closed is given up.
    if (!type_body_.empty()) type_body_.pop_back();
    while (!typedefs_.empty() && typedefs_.back().depth > type_body_.size()) typedefs_.pop_back();
  }
}

// Catches functions that run from name to closing brace on one line, such as "int f(int a) {
// return a; }". It must run before the other steps for a token, since it notes the uses and the
// enclosing block as they stand before the "{".
void FactsFinder::FollowFunctions(size_t i) {
  const brenok::Token& t = tokens_[i];
  const bool close = t.kind == TokenKind::kPunct && Text(i) == "}";
  const size_t before = found_.size();
  finder_.Feed(t, close ? none_ : found_);
  if (t.kind != TokenKind::kPunct) return;
  if (Text(i) == "{") {
    // A longer list after the feed means that this "{" opens a function, the last one in the list.
    const bool opens = found_.size() > before;
    function_braces_.emplace_back(opens ? static_cast<uint32_t>(found_.size() - 1) : kDropped,
                                  facts_.uses.size());
    if (opens) in_type_.push_back(!type_body_.empty() && type_body_.back());
    return;
  }
  if (!close || function_braces_.empty()) return;
  const auto [f, uses_at] = function_braces_.back();
  function_braces_.pop_back();
  // Functions ending on a later line come from functions_, and adding them here would list them
  // twice.
  if (f == kDropped || found_[f].name_line != t.line) return;
  // The name is the last use of it on its line before the "{".
  const std::string_view name = LastPart(found_[f].name);
  size_t name_token = std::string_view::npos;
  for (size_t u = uses_at; u > 0 && facts_.uses[u - 1].line == t.line; --u) {
    Use& use = facts_.uses[u - 1];
    // The test for kDropped must come first, because that value is no index into the names.
    if (use.name != kDropped && facts_.names[use.name] == name) {
      use.name = kDropped;
      // Tokens are in line and column order.
      const auto token = std::lower_bound(
          tokens_.begin(), tokens_.end(), use, [](const brenok::Token& t, const Use& u) {
            return t.line != u.line ? t.line < u.line : t.begin < u.column;
          });
      // The use was recorded with the line and column of its token, so the search lands on that
      // token.
      name_token = static_cast<size_t>(token - tokens_.begin());
      break;
    }
  }
  // If the name was not met as a use, as with "~A" or "operator==", name_token is still npos and
  // AddFunction searches for it.
  AddFunction(found_[f], in_type_[functions_.size() + f], name_token);
}

void FactsFinder::AddFunction(const FoundDefinition& found, bool in_type, size_t name_token) {
  // "static" makes a function local only outside a type's body. Inside one it marks a static
  // member, which other files can call.
  const bool local = !java_ && implementation_ && !in_type && HasWord(found.entry, "static");
  if (name_token >= tokens_.size()) name_token = NameToken(found);
  std::string header = FoldBlanks(found.entry);
  if (name_token < tokens_.size()) header.append(Parameters(name_token));
  AddDefinition(std::string(LastPart(found.name)), std::move(header), found.name_line,
                DefinitionKind::kFunction, local);
}

// The first token of the function's name on its line (the word after "~"
// or the word "operator"), tokens_.size() when none is there.
size_t FactsFinder::NameToken(const FoundDefinition& found) const {
  // The lexed "~" is a token apart from the word after it, and an operator's symbols come after
  // the word "operator", so only the word itself is looked for.
  std::string_view name = LastPart(found.name);
  if (name.starts_with("~")) name.remove_prefix(1);
  if (name.starts_with("operator")) name = "operator";
  auto it = std::lower_bound(tokens_.begin(), tokens_.end(), found.name_line,
                             [](const brenok::Token& t, uint32_t line) { return t.line < line; });
  for (; it != tokens_.end() && it->line == found.name_line; ++it) {
    if (it->kind == TokenKind::kWord && TokenText(lines_, *it) == name) {
      return static_cast<size_t>(it - tokens_.begin());
    }
  }
  return tokens_.size();
}

// The parameter list after the name at `name_token`: "(long exitcode, int
// group_dead)", its tokens one blank apart where blanks, a comment or a
// line end part them in the source; empty when no list follows. The list
// is read only as far as a header can show it.
std::string FactsFinder::Parameters(size_t name_token) const {
  size_t i = name_token + 1;
  // The token met may be a qualifier of the name: "Foo::Foo", "A::~A".
  while (PunctAt(i, "::")) {
    i += PunctAt(i + 1, "~") ? 2 : 1;
    // For the tokens A :: ~ A ( numbered from 0, a start at 0 moves i from 1 to 3, makes 3 the
    // name token and leaves i at 4, the "(".
    name_token = i++;
  }
  if (name_token >= tokens_.size()) return {};
  if (Text(name_token) == "operator") {
    // The operator's own tokens, "()" of "operator()" among them.
    if (PunctAt(i, "(") && PunctAt(i + 1, ")")) i += 2;
    // Three steps are enough for "new[]", and the bound keeps the search near the name when no "("
    // follows.
    for (int k = 0; k < 3 && i < tokens_.size() && !PunctAt(i, "("); ++k) ++i;
  }
  if (PunctAt(i, "<")) {
    // Template arguments of a specialisation: "f<int>(".
    int angles = 0;
    // Stops at the ">" that closes the first "<", or after 64 tokens if there is none. If no "("
    // comes after that, the result is empty.
    for (int k = 0; i < tokens_.size() && k < 64; ++i, ++k) {
      if (PunctAt(i, "<")) ++angles;
      if (PunctAt(i, ">") && --angles == 0) break;
    }
    ++i;
  }
  if (!PunctAt(i, "(")) return {};
  std::string list = "(";
  int depth = 1;
  // Stops once the list is over the limit, as CutHeader shortens the finished header anyway. Such
  // a list has no closing ")".
  for (++i; i < tokens_.size() && list.size() <= kHeaderLimit; ++i) {
    const std::string_view text = Text(i);
    if (tokens_[i].kind == TokenKind::kPunct && (text == "(" || text == ")")) {
      depth += text == "(" ? 1 : -1;
    }
    if (depth == 0) {
      list.push_back(')');
      break;
    }
    // Blanks are kept only where they read well: "( int  a , int b )" becomes "(int a, int b)".
    if (tokens_[i].spaced && list.back() != '(' && text != ")" && text != ",") list.push_back(' ');
    list.append(text);
  }
  return list;
}

// The order is fixed: FollowFunctions sees the state before the token, Word may add a use,
// FollowType and FollowTypedef rely on that use, and Punct changes the brace depth last.
void FactsFinder::Token(size_t i) {
  FollowFunctions(i);
  const brenok::Token& t = tokens_[i];
  if (t.kind != TokenKind::kWord && t.kind != TokenKind::kPunct) {
    // Numbers and literals stand in a base clause's template arguments only.
    if (type_.active && type_.skip == 0 && !type_.bases) type_.active = false;
    return;
  }
  const std::string_view text = Text(i);
  const bool word = t.kind == TokenKind::kWord;
  const bool was_pending = type_.active;
  const size_t uses_before = facts_.uses.size();
  if (word) {
    Word(i, text);
  }
  // Java stops here, so type_body_ stays empty for it and the type and typedef states are not
  // used.
  if (java_) return;
  // A word is followed only if it added a use, which leaves out language words, and the token must
  // not be the keyword that began the type.
  if (was_pending && type_.active && (facts_.uses.size() > uses_before || !word)) {
    FollowType(i, text, word);
  }
  if (!typedefs_.empty() && typedefs_.back().depth == type_body_.size() && text != "typedef") {
    FollowTypedef(i, text);
  }
  if (!word) Punct(text);
}

CrossReferenceFacts FactsFinder::Run() {
  for (size_t f = 0; f < functions_.size(); ++f) by_line_.emplace_back(functions_[f].name_line, f);
  std::sort(by_line_.begin(), by_line_.end());
  in_type_.assign(functions_.size(), false);
  matched_.assign(functions_.size(), false);
  name_tokens_.assign(functions_.size(), std::string_view::npos);
  size_t next = 0;
  // The inner loop needs the tokens in line order and none on a line given to DirectiveLine: next
  // would stay at such a token, and the ones after it would not be reached.
  for (uint32_t n = 0; n < lines_.size(); ++n) {
    if (!java_ && info_[n].in_directive) {
      DirectiveLine(n, info_[n].directive);
      continue;
    }
    for (; next < tokens_.size() && tokens_[next].line == n; ++next) Token(next);
  }
  // Added after the walk because in_type_ and name_tokens_ are complete only then. The stable sort
  // puts these definitions in line order and keeps the order of addition within a line.
  for (size_t f = 0; f < functions_.size(); ++f) {
    AddFunction(functions_[f], in_type_[f], name_tokens_[f]);
  }
  std::stable_sort(facts_.definitions.begin(), facts_.definitions.end(),
                   [](const Definition& a, const Definition& b) { return a.line < b.line; });
  // Uses are erased only now, since until here other state refers to them by index. A name whose
  // uses were all dropped keeps its entry in the names.
  std::erase_if(facts_.uses, [](const Use& use) { return use.name == kDropped; });
  return std::move(facts_);
}

void FactsFinder::DirectiveStart(std::string_view text, size_t& at) {
  directive_.stage = DirectiveState::Stage::kSkip;
  directive_.comment = false;
  directive_.params.clear();
  // Blanks may stand between "#" and the word, as in "#  define". Without a "#" the sum wraps to 0
  // and reading starts at the beginning of the line.
  at = text.find('#') + 1;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  const size_t begin = at;
  while (at < text.size() && text[at] >= 'a' && text[at] <= 'z') ++at;
  const std::string_view word = text.substr(begin, at - begin);
  // Other directives, such as "#include" and "#endif", stay at kSkip and yield no uses.
  if (word == "define") {
    directive_.stage = DirectiveState::Stage::kDefineName;
  } else if (word == "if" || word == "ifdef" || word == "ifndef" || word == "elif" ||
             word == "elifdef" || word == "elifndef" || word == "undef") {
    directive_.stage = DirectiveState::Stage::kCode;
  }
}

void FactsFinder::DirectiveWord(uint32_t n, std::string_view text, size_t begin, size_t& at) {
  const std::string_view word = text.substr(begin, at - begin);
  using Stage = DirectiveState::Stage;
  switch (directive_.stage) {
    case Stage::kDefineName: {
      std::string_view list;
      directive_.stage = Stage::kCode;
      // Only a "(" directly after the name opens a parameter list: "#define F(x)" has one, while
      // in "#define F (x)" the parenthesis belongs to the body.
      if (at < text.size() && text[at] == '(') {
        const size_t close = text.find(')', at);
        // In "#define ADD(a, b) a + b" the "(" is at 11 and the ")" at 16, so 6 characters are
        // taken: "(a, b)". Without a ")" the rest of the line is taken.
        list = text.substr(at, close == std::string_view::npos ? close : close - at + 1);
        directive_.stage = Stage::kParams;
        ++at;
      }
      AddDefinition(std::string(word), MacroHeader(word, list), n, DefinitionKind::kMacro,
                    implementation_);
      return;
    }
    case Stage::kParams:
      directive_.params.push_back(word);
      return;
    case Stage::kCode:
      break;
    case Stage::kSkip:
      return;
  }
  if (word == "defined" || word == "__VA_ARGS__" || word == "__VA_OPT__" ||
      IsLanguageWord(word, false) ||
      std::find(directive_.params.begin(), directive_.params.end(), word) !=
          directive_.params.end()) {
    return;
  }
  // Looks back over blanks, so "p -> x" and "p->x" both make "x" a member, which takes precedence
  // over a call.
  size_t before = begin;
  while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\t')) --before;
  const bool member = (before > 0 && text[before - 1] == '.') ||
                      (before > 1 && text[before - 1] == '>' && text[before - 2] == '-');
  size_t after = at;
  while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) ++after;
  const bool call = after < text.size() && text[after] == '(';
  AddUse(word, n, static_cast<uint32_t>(begin),
         member ? UseRole::kMember
         : call ? UseRole::kCall
                : UseRole::kName);
}

// Only the first line of a directive resets the state. Continuation lines go on with the stage,
// parameters and open comment left by the line before.
void FactsFinder::DirectiveLine(uint32_t n, bool first) {
  const std::string_view text = lines_[n];
  size_t at = 0;
  if (first) DirectiveStart(text, at);
  while (at < text.size() && directive_.stage != DirectiveState::Stage::kSkip) {
    const char c = text[at];
    const char d = at + 1 < text.size() ? text[at + 1] : '\0';
    if (directive_.comment) {
      const size_t end = text.find("*/", at);
      // The comment goes on in the next line, so the flag stays set.
      if (end == std::string_view::npos) return;
      directive_.comment = false;
      at = end + 2;
    } else if (c == '/' && d == '*') {
      directive_.comment = true;
      at += 2;
    } else if (c == '/' && d == '/') {
      return;
    } else if (c == '"' || c == '\'') {
      for (++at; at < text.size() && text[at] != c; ++at) {
        // An escaped character is skipped, so \" does not end the literal. Without a closing quote
        // the index runs past the end, which ends the scan of this line.
        if (text[at] == '\\') ++at;
      }
      ++at;
    } else if (c >= '0' && c <= '9') {
      // Takes a number with its letters, dots and digit separators, so that the "xFFu" of "0xFFu"
      // is not recorded as a name.
      while (at < text.size() && (IsIdentChar(text[at]) || text[at] == '.' || text[at] == '\'')) {
        ++at;
      }
    } else if (IsIdentStart(c)) {
      const size_t begin = at;
      while (at < text.size() && IsIdentChar(text[at])) ++at;
      DirectiveWord(n, text, begin, at);
    } else {
      if (c == ')' && directive_.stage == DirectiveState::Stage::kParams) {
        directive_.stage = DirectiveState::Stage::kCode;
      }
      ++at;
    }
  }
}

}  // namespace

// Goes by the ending alone, in either case: "A.CPP" is one and "a.h" is not.
bool IsImplementationFile(std::string_view path) {
  const size_t dot = path.rfind('.');
  // A dot before the last "/" belongs to a directory, as in "src.d/main", which has no ending.
  if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) return false;
  std::string ending(path.substr(dot + 1));
  for (char& c : ending) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ending == "c" || ending == "cc" || ending == "cpp" || ending == "cxx" || ending == "c++";
}

CrossReferenceFacts FindCrossReferenceFacts(const LineStore& lines, bool java, bool implementation,
                                            const std::vector<FoundDefinition>& functions) {
  // The finder only refers to the lexed source, so it is kept here until the call below has
  // returned.
  LexedSource lexed;
  LexSource(lines, java, lexed.tokens, lexed.lines);
  return FindCrossReferenceFacts(lines, lexed, java, implementation, functions);
}

CrossReferenceFacts FindCrossReferenceFacts(const LineStore& lines, const LexedSource& lexed,
                                            bool java, bool implementation,
                                            const std::vector<FoundDefinition>& functions) {
  return FactsFinder(lines, lexed, java, implementation, functions).Run();
}

}  // namespace brenok
