#include "report/name_search.h"

#include <string>

#include "analysis/html_escape.h"

namespace brenok {
namespace {

// Appends `s` as a JavaScript string in double quotes: the backslash, the
// quote and control characters escaped, and "<", U+2028 and U+2029 as
// escapes too, so that no text ends the string, the line or a script.
void AppendScriptString(std::string_view s, std::string& out) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out.push_back('"');
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\\' || c == '"') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20 || c == '<') {
      out.append("\\u00").push_back(kDigits[c >> 4]);
      out.push_back(kDigits[c & 0xF]);
    } else if (c == 0xE2 && i + 2 < s.size() && s[i + 1] == '\x80' &&
               (s[i + 2] == '\xA8' || s[i + 2] == '\xA9')) {
      out.append(s[i + 2] == '\xA8' ? "\\u2028" : "\\u2029");
      i += 2;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  out.push_back('"');
}

// The search's script: sorts the names by their lower case once, then
// finds the matches of a prefix by binary search, so that a key costs the
// rows it shows, not the names there are.
constexpr std::string_view kSearchScript[] = {
    "<script>",
    "(function () {",
    "  var field = document.getElementById('brenok-search');",
    "  var list = document.getElementById('brenok-found');",
    "  var names = window.brenokNames || [];",
    "  var count = names.length >> 2, keys = new Array(count), order = new Array(count);",
    "  for (var i = 0; i < count; ++i) { keys[i] = names[4 * i + 1].toLowerCase(); order[i] = i; }",
    "  order.sort(function (a, b) { return keys[a] < keys[b] ? -1 : keys[a] > keys[b] ? 1 : a - b; "
    "});",
    "  var sorted = order.map(function (i) { return keys[i]; });",
    "  function lowest(key) {",
    "    var low = 0, high = count;",
    "    while (low < high) { var mid = (low + high) >> 1; if (sorted[mid] < key) low = mid + 1; "
    "else high = mid; }",
    "    return low;",
    "  }",
    "  function escape(s) {",
    "    return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')",
    "        .replace(/\"/g, '&quot;').replace(/'/g, '&#39;');",
    "  }",
    "  var first = null;",
    "  function show() {",
    "    var key = field.value.toLowerCase();",
    "    first = null;",
    "    if (key === '') { list.innerHTML = ''; return; }",
    "    var from = lowest(key), to = lowest(key + '\\uffff'), rows = [];",
    "    for (var k = from; k < to && k < from + 50; ++k) {",
    "      var at = 4 * order[k];",
    "      if (first === null) first = names[at + 3];",
    "      rows.push('<a href=\"' + escape(names[at + 3]) + '\">' + escape((names[at] + '        ')"
    ".slice(0, 9)) +",
    "                escape(names[at + 1]) + '  ' + escape(names[at + 2]) + '</a>');",
    "    }",
    "    if (to - from > 50) rows.push('... ' + (to - from - 50) + ' more');",
    "    list.innerHTML = rows.join('\\n');",
    "  }",
    "  field.oninput = show;",
    "  field.onkeydown = function (e) {",
    "    if (e.key === 'Enter' && first !== null) location.href = first;",
    "  };",
    "  show();",
    "})();",
    "</script>",
};

}  // namespace

void WriteNameSearchScript(std::span<const SearchName> names, PageWriter& page) {
  BeginNameSearchScript(page);
  WriteNameSearchNames(names, page);
  EndNameSearchScript(page);
}

void BeginNameSearchScript(PageWriter& page) { page.Line("var brenokNames = ["); }

void EndNameSearchScript(PageWriter& page) { page.Line("];"); }

void WriteNameSearchNames(std::span<const SearchName> names, PageWriter& page) {
  std::string line;
  for (const SearchName& name : names) {
    line.clear();
    for (const std::string_view part : {name.kind, name.name, name.place, name.href}) {
      AppendScriptString(part, line);
      line.push_back(',');
    }
    page.Line(line);
  }
}

void WriteNameSearchBlock(std::string_view names_script, PageWriter& page) {
  std::string script = "<script src=\"";
  AppendHtmlAttribute(names_script, script);
  script.append("\"></script>");
  page.Line("【検索】");
  page.Line(script + "<input id=\"brenok-search\" size=\"40\" autocomplete=\"off\"><br>");
  page.Line("<span id=\"brenok-found\"></span><br>");
  for (const std::string_view line : kSearchScript) page.Line(line);
}

}  // namespace brenok
