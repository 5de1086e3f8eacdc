#include "analysis/definition_finder.h"

#include <algorithm>
#include <array>

namespace brenok {
namespace {

template <size_t N>
bool OneOf(std::string_view word, const std::array<std::string_view, N>& words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Words that a "(" after them never makes a function's name.
constexpr std::array<std::string_view, 37> kNotNames = {
    "if",     "for",      "while",         "switch",         "catch",      "return",
    "sizeof", "alignof",  "decltype",      "typeof",         "__typeof__", "__typeof",
    "do",     "else",     "try",           "synchronized",   "new",        "delete",
    "throw",  "case",     "static_assert", "_Static_assert", "asm",        "__asm__",
    "__asm",  "volatile", "defined",       "void",           "char",       "int",
    "long",   "short",    "unsigned",      "signed",         "double",     "float",
    "bool"};

// Words that may stand between a parameter list and the body.
constexpr std::array<std::string_view, 10> kTails = {"const", "volatile", "noexcept", "override",
                                                     "final", "throws",   "throw",    "mutable",
                                                     "try",   "requires"};

// Words followed by a parenthesised group that decorates a declaration.
constexpr std::array<std::string_view, 6> kAttributes = {
    "__attribute__", "__attribute", "__declspec", "alignas", "_Alignas", "__asm__"};

constexpr std::array<std::string_view, 4> kTypeWords = {"class", "struct", "union", "interface"};

// "__printf", "BPF_CALL_2": the names that macros go by.
bool IsMacroName(std::string_view name) {
  if (name.starts_with("__")) return true;
  bool upper = false;
  for (char c : name) {
    if (c >= 'a' && c <= 'z') return false;
    upper = upper || (c >= 'A' && c <= 'Z');
  }
  return upper;
}

}  // namespace

void DefinitionFinder::Feed(const Token& token, std::vector<FoundDefinition>& found) {
  Scope& scope = scopes_.back();
  if (token.kind == TokenKind::kPunct && token.size == 1) {
    switch (TokenText(lines_, token)[0]) {
      case '{':
        OpenBrace(token, found);
        return;
      case '}':
        CloseBrace(token, found);
        return;
      case ';':
        Semicolon(token);
        return;
      case ',':
        if (scope.parens == 0 && DropListedValues(scope)) return;
        break;
      case '(':
      case '[':
        ++scope.parens;
        break;
      case ')':
      case ']':
        scope.parens = std::max(0, scope.parens - 1);
        break;
      case ':':
        if (!java_ && scope.parens == 0 && statement_.size() > scope.statement_begin) {
          const std::string_view last = Text(statement_.size() - 1);
          // "public:" and the like end what stands before them.
          if (scope.kind == ScopeKind::kType &&
              (last == "public" || last == "private" || last == "protected" || last == "signals" ||
               last == "slots")) {
            ClearStatement(scope);
            return;
          }
          // A parameter list and ":" begin a member-initialiser list.
          if (last == ")") scope.initialiser_list = true;
        }
        break;
      default:
        break;
    }
  }
  statement_.push_back(token);
}

void DefinitionFinder::Semicolon(const Token& token) {
  Scope& scope = scopes_.back();
  if (scope.parens > 0) {
    statement_.push_back(token);
    return;
  }
  scope.enum_constants = false;
  const size_t b = scope.statement_begin;
  const size_t e = statement_.size();
  // The parameter declarations of an old-style C definition go on to its body.
  if (!java_ && scope.kind == ScopeKind::kFile && e > b) {
    bool list = false;
    for (size_t i = b; i < e; ++i) {
      if (Is(i, "=")) break;
      if (Is(i, ";")) {
        list = true;
        break;
      }
      if (Is(i, "(") && i > b && IsWord(i - 1)) {
        const size_t close = SkipGroup(i, e);
        bool names = close > i + 2;
        for (size_t k = i + 1; names && k + 1 < close; ++k) {
          names = (k - i) % 2 == 1 ? IsWord(k) && !Is(k, "void") : Is(k, ",");
        }
        list = names && close < e && IsWord(close);
        break;
      }
    }
    if (list) {
      statement_.push_back(token);
      return;
    }
  }
  ClearStatement(scope);
}

bool DefinitionFinder::DropListedValues(Scope& scope) {
  if (scope.kind != ScopeKind::kCode && scope.kind != ScopeKind::kInitialiser) return false;
  const size_t b = scope.statement_begin;
  const size_t e = statement_.size();
  if (e <= b + 1) return false;
  const auto value = [&](size_t i) {
    const TokenKind kind = statement_[i].kind;
    return kind == TokenKind::kNumber || kind == TokenKind::kLiteral;
  };
  if (!value(b)) return false;
  for (size_t i = b + 1; i < e; ++i) {
    if (!value(i) && !Is(i, ",")) return false;
  }
  // Where no definition can stand, a "{" is judged by the statement's first
  // word (here none: a value stands first) and by a "new Type(...)" at its
  // end, which no value or "," is part of. So the values listed so far and
  // this "," tell nothing more than the first value does alone; a table of
  // millions of values is held as one.
  statement_.resize(b + 1);
  return true;
}

void DefinitionFinder::ClearStatement(Scope& scope) {
  statement_.resize(scope.statement_begin);
  scope.parens = 0;
  scope.initialiser_list = false;
}

void DefinitionFinder::OpenBrace(const Token& token, std::vector<FoundDefinition>& found) {
  Scope& scope = scopes_.back();
  const size_t b = scope.statement_begin;
  const size_t e = statement_.size();
  Opening opening;
  bool within = true;
  const bool definitions = scope.kind == ScopeKind::kFile || scope.kind == ScopeKind::kType ||
                           (scope.kind == ScopeKind::kEnum && !scope.enum_constants);
  if (java_ && EndsInNewExpression(b, e)) {
    opening.kind = ScopeKind::kType;  // an anonymous class body
  } else if (scope.kind == ScopeKind::kEnum && scope.enum_constants) {
    opening.kind = ScopeKind::kType;  // the body of an enum constant
  } else if (scope.parens > 0) {
    opening.kind = ScopeKind::kCode;
  } else if (definitions && scope.initialiser_list && e > b && (IsWord(e - 1) || Is(e - 1, ">"))) {
    opening.kind = ScopeKind::kInitialiser;  // a member's braced initialiser
  } else {
    opening = definitions ? ClassifyDefinitionLevel(b, e) : ClassifyCodeLevel(b, e);
    within = false;
  }
  if (opening.function) found.push_back(MakeDefinition(opening, token.line));
  if (within) {
    statement_.push_back(token);
  } else {
    ClearStatement(scope);
  }
  const uint32_t begin = static_cast<uint32_t>(statement_.size());
  scopes_.push_back({opening.kind, begin, 0, within, opening.kind == ScopeKind::kEnum,
                     opening.function, token.line});
}

void DefinitionFinder::CloseBrace(const Token& token, std::vector<FoundDefinition>& found) {
  if (scopes_.size() == 1) {
    ClearStatement(scopes_.back());  // a "}" too many
    return;
  }
  const Scope closed = scopes_.back();
  scopes_.pop_back();
  if (closed.function && !found.empty() && found.back().open_line == closed.open_line &&
      found.back().name_line == token.line) {
    found.pop_back();
  }
  statement_.resize(closed.statement_begin);
  if (closed.within_statement) {
    statement_.push_back(token);
  } else {
    ClearStatement(scopes_.back());
  }
}

size_t DefinitionFinder::SkipGroup(size_t i, size_t e) const {
  const std::string_view open = Text(i);
  const std::string_view close = open == "(" ? ")" : open == "[" ? "]" : open == "{" ? "}" : ">";
  int depth = 0;
  for (size_t k = i; k < e; ++k) {
    const std::string_view t = Text(k);
    if (t == open) {
      ++depth;
    } else if (t == close && --depth == 0) {
      return k + 1;
    } else if (open == "<" && (t == ";" || t == "{")) {
      break;
    }
  }
  return e;
}

size_t DefinitionFinder::SkipDecorations(size_t i, size_t e) const {
  while (i < e) {
    if (Is(i, "template") && i + 1 < e && Is(i + 1, "<")) {
      i = SkipGroup(i + 1, e);
    } else if (Is(i, "[") && i + 1 < e && Is(i + 1, "[")) {
      i = SkipGroup(i, e);
    } else if (Is(i, "@") && i + 1 < e && IsWord(i + 1) && !Is(i + 1, "interface")) {
      i += 2;
      while (i + 1 < e && Is(i, ".") && IsWord(i + 1)) i += 2;
      if (i < e && Is(i, "(")) i = SkipGroup(i, e);
    } else if (IsWord(i) && OneOf(Text(i), kAttributes) && i + 1 < e && Is(i + 1, "(")) {
      i = SkipGroup(i + 1, e);
    } else {
      break;
    }
  }
  return i;
}

bool DefinitionFinder::IsName(std::string_view word) const {
  // Java's methods may be called "delete"; its "new" makes anonymous classes.
  if (java_ && word == "delete") return true;
  return !OneOf(word, kNotNames);
}

bool DefinitionFinder::IsParameterList(size_t open, size_t close, size_t e) const {
  // A literal among the parameters makes a call ("MATCHER(IsEven, \"\")"),
  // unless it is a default argument.
  int depth = 0;
  for (size_t k = open; k < close; ++k) {
    if (Is(k, "(") || Is(k, "[") || Is(k, "{") || Is(k, "<")) ++depth;
    if (Is(k, ")") || Is(k, "]") || Is(k, "}") || Is(k, ">")) --depth;
    if (Is(k, "=")) break;  // default arguments follow
    if (depth == 1 && k > open && statement_[k].kind != TokenKind::kWord &&
        statement_[k].kind != TokenKind::kPunct) {
      return false;
    }
  }
  if (close >= e) return true;
  for (size_t k = close; k < e; ++k) {
    if (Is(k, ";")) return true;  // old-style parameter declarations follow
  }
  if (!IsWord(close) || OneOf(Text(close), kTails)) return true;
  // A macro before the declarator ("__printf(1, 2) int f(...)") has a type
  // and a name after it where a list has qualifiers; a second call after
  // the list is an annotation ("__releases(x)") unless the first is a
  // macro's and the second no annotation's.
  if (close + 1 < e && !Is(close + 1, "(")) return false;
  if (close + 1 >= e || Text(close).starts_with("__")) return true;
  return !IsMacroName(Text(open - 1));
}

bool DefinitionFinder::OpensNamespace(size_t start, size_t e) const {
  if (e >= start + 2 && Is(e - 2, "extern") && statement_[e - 1].kind == TokenKind::kLiteral) {
    return true;
  }
  // "namespace a::b", "inline namespace v1", after a macro call whose ";"
  // is missing too.
  for (size_t i = start; i < e;) {
    if (Is(i, "(") || Is(i, "[")) {
      i = SkipGroup(i, e);
      continue;
    }
    if (Is(i, "namespace")) return true;
    ++i;
  }
  return false;
}

bool DefinitionFinder::HasInitialiser(size_t start, size_t e) const {
  for (size_t i = start; i < e;) {
    if (Is(i, "(") || Is(i, "[") || Is(i, "{")) {
      i = SkipGroup(i, e);
      continue;
    }
    if (Is(i, "=") && !(i > start && Is(i - 1, "operator"))) return true;
    ++i;
  }
  return false;
}

DefinitionFinder::Opening DefinitionFinder::ClassifyDefinitionLevel(size_t b, size_t e) const {
  Opening opening;
  const size_t start = SkipDecorations(b, e);
  if (start == e) return opening;  // a block of code: "{", "static {"
  if (OpensNamespace(start, e)) {
    opening.kind = ScopeKind::kFile;
    return opening;
  }
  if (HasInitialiser(start, e)) return opening;
  bool type = false;
  bool enumeration = false;
  size_t type_begin = start;
  for (size_t i = start; i < e;) {
    const std::string_view t = Text(i);
    if (statement_[i].kind == TokenKind::kWord) {
      if (OneOf(t, kAttributes) && i + 1 < e && Is(i + 1, "(")) {
        i = SkipGroup(i + 1, e);
        continue;
      }
      if (java_ && t == "record" && i + 1 < e && IsWord(i + 1)) {
        opening.kind = ScopeKind::kType;
        return opening;
      }
      if (!type && (OneOf(t, kTypeWords) || t == "enum")) {
        type = true;
        enumeration = t == "enum";
      }
      if (t == "operator") {
        const size_t k = OperatorEnd(i, e);
        if (k < e) {
          opening.function = true;
          opening.op = true;
          opening.name_begin = i;
          opening.name_end = k;
          opening.type_begin = type_begin;
          return opening;
        }
      }
      ++i;
      continue;
    }
    if (t == "@" && i + 1 < e && IsWord(i + 1) && !Is(i + 1, "interface")) {
      i = SkipDecorations(i, e);
      continue;
    }
    // "class A<R(B)> : public C<D(E)>", "std::function<void(int)> f()":
    // neither type arguments nor a base clause hold parameters.
    if (type && t == ":") break;
    if (t == "<" && i > start && IsWord(i - 1)) {
      i = SkipGroup(i, e);
      continue;
    }
    if (t == "(" || t == "[" || t == "{") {
      const size_t close = SkipGroup(i, e);
      const size_t name = t == "(" ? NameBefore(start, i) : e;
      if (name < e && IsParameterList(i, close, e)) {
        opening.function = true;
        opening.name_begin = name;
        opening.name_end = i;
        opening.type_begin = type_begin;
        return opening;
      }
      // The type starts after a macro call that opens the statement (one
      // whose ";" is missing, or an annotation before the declaration).
      if (t == "(" && i == type_begin + 1 && IsWord(i - 1) && close < e) type_begin = close;
      i = close;
      continue;
    }
    ++i;
  }
  if (type)
    opening.kind =
        enumeration ? (java_ ? ScopeKind::kEnum : ScopeKind::kInitialiser) : ScopeKind::kType;
  return opening;
}

size_t DefinitionFinder::OperatorEnd(size_t i, size_t e) const {
  // "operator()", "operator<<", "operator new[]", "operator Type<A(B)>".
  size_t k = i + 1;
  if (k + 1 < e && Is(k, "(") && Is(k + 1, ")")) return k + 2;
  // An operator's symbols ("<<", "[]"), else a type ("::a::B<C>") whose
  // type arguments may hold parentheses.
  while (k < e && statement_[k].kind == TokenKind::kPunct && !Is(k, "(")) ++k;
  if (k < e && Is(k, "(")) return k;
  while (k < e && !Is(k, "(")) k = Is(k, "<") ? SkipGroup(k, e) : k + 1;
  return k;
}

size_t DefinitionFinder::NameBefore(size_t start, size_t open) const {
  if (open <= start) return statement_.size();
  size_t k = open - 1;
  if (Is(k, ">")) {
    // A specialisation: "f<int>(...)".
    int depth = 0;
    while (k > start) {
      if (Is(k, ">")) ++depth;
      if (Is(k, "<") && --depth == 0) break;
      --k;
    }
    if (k == start) return statement_.size();
    --k;
  }
  if (!IsWord(k) || !IsName(Text(k))) return statement_.size();
  return k;
}

DefinitionFinder::Opening DefinitionFinder::ClassifyCodeLevel(size_t b, size_t e) const {
  Opening opening;
  constexpr std::array<std::string_view, 8> kModifiers = {
      "final", "abstract", "static", "public", "private", "protected", "strictfp", "typedef"};
  size_t i = SkipDecorations(b, e);
  while (i < e && IsWord(i) && OneOf(Text(i), kModifiers)) ++i;
  if (i >= e || !IsWord(i)) return opening;
  const std::string_view t = Text(i);
  const bool record = java_ && t == "record" && i + 1 < e && IsWord(i + 1);
  if (!record && !OneOf(t, kTypeWords) && t != "enum") return opening;
  for (size_t k = i; k < e; ++k) {
    if (Is(k, "=") || (!record && Is(k, "("))) return opening;
  }
  opening.kind =
      t == "enum" ? (java_ ? ScopeKind::kEnum : ScopeKind::kInitialiser) : ScopeKind::kType;
  return opening;
}

bool DefinitionFinder::EndsInNewExpression(size_t b, size_t e) const {
  if (e <= b + 2 || !Is(e - 1, ")")) return false;
  // Back to the "(" that matches the last ")".
  int depth = 0;
  size_t k = e;
  while (k > b) {
    --k;
    if (Is(k, ")")) ++depth;
    if (Is(k, "(") && --depth == 0) break;
  }
  if (depth != 0) return false;
  // Then over the type: words, dots and type arguments.
  int angles = 0;
  while (k > b) {
    --k;
    const std::string_view t = Text(k);
    if (t == ">") {
      ++angles;
    } else if (t == "<") {
      --angles;
    } else if (angles == 0 && t == "new") {
      return true;
    } else if (angles == 0 && !IsWord(k) && t != ".") {
      return false;
    }
  }
  return false;
}

FoundDefinition DefinitionFinder::MakeDefinition(const Opening& opening, uint32_t open_line) const {
  // The name: the word before the list, with "~" and the qualification
  // before it (type arguments left out).
  size_t begin = opening.name_begin;
  while (begin > opening.type_begin) {
    if (Is(begin - 1, "~")) {
      --begin;
    } else if (Is(begin - 1, "::") && begin - 1 > opening.type_begin) {
      size_t k = begin - 2;
      if (Is(k, ">")) {
        int depth = 0;
        while (k > opening.type_begin) {
          if (Is(k, ">")) ++depth;
          if (Is(k, "<") && --depth == 0) break;
          --k;
        }
        if (k == opening.type_begin) break;
        --k;
      }
      if (!IsWord(k)) break;
      begin = k;
    } else {
      break;
    }
  }
  FoundDefinition found;
  found.open_line = open_line;
  found.first_line = statement_[opening.type_begin].line;
  found.name_line = statement_[begin].line;
  int angles = 0;
  for (size_t i = begin; i < opening.name_end; ++i) {
    const std::string_view t = Text(i);
    if (!opening.op || i < opening.name_begin) {
      if (t == "<") ++angles;
      if (angles > 0) {
        if (t == ">") --angles;
        continue;
      }
    }
    found.name.append(t);
  }
  for (size_t i = opening.type_begin; i < begin; ++i) {
    if (i > opening.type_begin && statement_[i].spaced) found.entry.push_back(' ');
    found.entry.append(Text(i));
  }
  found.entry.append(" ").append(found.name);
  return found;
}

}  // namespace brenok
