#ifndef BRENOK_ANALYSIS_CROSS_REFERENCE_FACTS_H_
#define BRENOK_ANALYSIS_CROSS_REFERENCE_FACTS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/definition_finder.h"
#include "analysis/line_store.h"
#include "analysis/source_lexer.h"

namespace brenok {

// What a definition defines.
enum class DefinitionKind : uint8_t {
  kFunction,  // a function or method with a body
  kMacro,     // "#define NAME" or "#define NAME(...)"
  kType,      // a struct, union, enum or class tag with a body; a Java class,
              // interface, enum or record
  kTypedef,   // a C/C++ typedef name (or "using NAME = ...")
};

// How a use may name a definition.
enum class UseRole : uint8_t {
  kName,    // a plain name not called: a macro, typedef or type, else a function
            // (".open = foo_open"); in Java only a method reference after "::"
  kMember,  // after "." or "->" in C/C++: only a macro can be meant
  kType,    // after "struct", "union", "enum" or "class", or a Java name after
            // "." that is not called: a type (or a macro standing for one); a
            // Java name that is not called
  kCall,    // a plain name before "(": a function, macro or typedef, else a type
            // (a constructor's class)
};

// The most bytes of a definition's header; a longer one is cut, "…" at its
// end.
inline constexpr size_t kHeaderLimit = 200;

struct Definition {
  std::string name;  // as a use spells it: the last part of a qualified name
  // What a link's title and the lists show of it, blanks and line ends
  // folded to one blank: a function's index entry with its parameters
  // ("void acct_collect(long exitcode, int group_dead)"), "#define MAX(a,
  // b)", "struct rq", "typedef node_t".
  std::string header;
  uint32_t line = 0;  // 0-based line of the name
  DefinitionKind kind = DefinitionKind::kFunction;
  bool file_local = false;  // visible only in its own file
};

struct Use {
  uint32_t name = 0;    // index in CrossReferenceFacts::names
  uint32_t line = 0;    // 0-based
  uint32_t column = 0;  // byte offset of the name in its line
  UseRole role = UseRole::kName;
};

// One file's definitions and the names it uses. Uses are in source order;
// every distinct name is kept once.
struct CrossReferenceFacts {
  std::vector<Definition> definitions;
  std::vector<std::string> names;
  std::vector<Use> uses;
};

// True for a path whose definitions of macros, types and static functions
// stay in it: a C or C++ source file rather than a header.
bool IsImplementationFile(std::string_view path);

// The facts of one file of `lines`, lexed as Java when `java`, else as
// C/C++; `functions` are the precise analysis' function definitions of the
// same lines. In a file where `implementation`, macros, types and static
// functions are file-local. Every branch of a conditional counts. The work
// is linear in the size of the file.
CrossReferenceFacts FindCrossReferenceFacts(const LineStore& lines, bool java, bool implementation,
                                            const std::vector<FoundDefinition>& functions);

// The same facts from the tokens a pass over `lines` already lexed, as
// AnalyseStructure keeps them: the lines are not lexed again. REQUIRES:
// `lexed` is the lexing of `lines` in the same language.
CrossReferenceFacts FindCrossReferenceFacts(const LineStore& lines, const LexedSource& lexed,
                                            bool java, bool implementation,
                                            const std::vector<FoundDefinition>& functions);

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_CROSS_REFERENCE_FACTS_H_
