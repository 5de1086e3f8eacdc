#ifndef BRENOK_REPORT_NAME_SEARCH_H_
#define BRENOK_REPORT_NAME_SEARCH_H_

#include <span>
#include <string>
#include <string_view>

#include "report/report_page.h"

namespace brenok {

// The search of the project page: a text field where typing the beginning
// of a name (in any case) lists the definitions it begins, as one types.
// The names come in a script file of their own that the page loads, so the
// page works from the file system with no server.

// The names script's path, relative to the project page.
inline constexpr std::string_view kNameSearchScript = "xref/names.js";

// One name the search finds: its kind ("function", "macro", "type",
// "typedef"), the name, where it is ("kernel/acct.c:587") and the link,
// relative to the project page.
struct SearchName {
  std::string_view kind;
  std::string_view name;
  std::string_view place;
  std::string_view href;
};

// The names script: one assignment of an array of strings, four per name,
// escaped for a JavaScript string (no text can end the string or the
// script). The page sorts them as it loads.
void WriteNameSearchScript(std::span<const SearchName> names, PageWriter& page);
// The same a part at a time, so that the names need not all be held at
// once: the script's head, then each part's names in order, then its end.
void BeginNameSearchScript(PageWriter& page);
void WriteNameSearchNames(std::span<const SearchName> names, PageWriter& page);
void EndNameSearchScript(PageWriter& page);

// At most this many matches are listed; the rest are counted.
inline constexpr int kNameSearchShown = 50;

// The search block of the project page: "【検索】", the field, the list and
// the script that fills it, loading the names from `names_script` (as the
// page's "src", escaped here). The list shows kind, name and place of the
// first kNameSearchShown matches in name order, each a link, and "... N
// more" for the rest; Enter opens the first.
void WriteNameSearchBlock(std::string_view names_script, PageWriter& page);

}  // namespace brenok

#endif  // BRENOK_REPORT_NAME_SEARCH_H_
