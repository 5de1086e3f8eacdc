#include "foldview/page_script.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace brenok {
namespace {

using Lines = std::initializer_list<std::string_view>;

template <typename LineList>
void WriteLines(PageWriter& page, const LineList& lines) {
  for (std::string_view line : lines) page.Line(line);
}

void WriteLines(PageWriter& page, Lines lines) { WriteLines<Lines>(page, lines); }

void OpenScript(PageWriter& page) {
  WriteLines(page, {"<SCRIPT LANGUAGE=\"JavaScript1.2\">", "<!--"});
}

void CloseScript(PageWriter& page) { WriteLines(page, {"//-->", "</SCRIPT>"}); }

// Appends one style rule per level from ex2 to ex(max_depth + 2).
void WriteDeeperRules(PageWriter& page, int max_depth, std::string_view rule) {
  std::string line;
  for (int k = 2; k <= max_depth + 2; ++k) {
    line.assign("  styleStr += \"DIV.ex");
    line.append(std::to_string(k));
    line.append("  {");
    line.append(rule);
    line.append("}\";");
    page.Line(line);
  }
}

// The body that initJava and expandIE share, from the element `el` on: when
// el is a block element, each later element whose id contains el's id (a
// descendant) is hidden when it is shown, and shown when it is a direct
// child and not shown.
constexpr std::string_view kExpandBody[] = {
    "  if (!el || !el.className) {",
    "    return false;",
    "  }",
    "  var myName = el.id;",
    "  var myClass = el.className;",
    "  if (myClass.indexOf(\"ex\") != -1) {",
    "    var classLevel = parseInt(myClass.substring(2), 10);",
    "    for (var i = el.index + 1; i < expander.length; i++) {",
    "      var whichEl = expander[i];",
    "      if (whichEl.id.indexOf(myName) != -1) {",
    "        if (whichEl.style.display != \"block\") {",
    "          if (whichEl.className == \"ex\" + (classLevel + 1)) {",
    "            whichEl.style.display = \"block\";",
    "          }",
    "        } else {",
    "          whichEl.style.display = \"none\";",
    "        }",
    "      }",
    "    }",
    "  }",
    "  return false;",
    "}",
};

}  // namespace

void WriteStyleScript(PageWriter& page, int max_depth) {
  OpenScript(page);
  WriteLines(
      page,
      {
          "var ver4 = (parseInt(navigator.appVersion) >= 4);",
          "var isNN4 = (navigator.appName == \"Netscape\" && document.layers) ? true : false;",
          "var isIE4 = (navigator.appName.substring(0, 9) == \"Microsoft\");",
          "var semi = \";\";",
          "var styleStr = \"<STYLE TYPE='text/css'>\";",
          "styleStr += \"A {text-decoration:none\" + semi + \"}\";",
          "if (isNN4) {",
          "  styleStr += \"DIV.forpos   {position:relative;}\";",
          "  styleStr += \"DIV.ex1  {font-weight:bold;position:absolute;visibility:hidden;}\";",
      });
  WriteDeeperRules(page, max_depth, "position:absolute;visibility:hidden;left:0pt;");
  WriteLines(page, {
                       "} else {",
                       "  styleStr += \"DIV.ex1  {position:relative;display:block;}\";",
                   });
  WriteDeeperRules(page, max_depth, "position:relative;display:none;margin-left:0px;");
  WriteLines(page, {
                       "}",
                       "styleStr += \"</\" + \"STYLE>\";",
                       "document.write(styleStr);",
                   });
  CloseScript(page);
}

void WriteFoldingScript(PageWriter& page, bool is_java) {
  OpenScript(page);
  WriteLines(
      page,
      {
          "if (isNN4) {",
          "  var menuTop = document.layers[\"dummy\"].pageY;",
          "}",
          "var expander = new Array();",
          "",
          "function reloadme() {",
          "  location.reload();",
          "}",
          "",
          "function init() {",
          "  var n = 0;",
          "  var i;",
          "  var whichEl;",
          "  if (isNN4) {",
          "    for (i = 0; i < document.layers.length; i++) {",
          "      whichEl = document.layers[i];",
          "      if (whichEl.id.indexOf(\"mn\") != -1) {",
          "        whichEl.captureEvents(Event.MOUSEDOWN);",
          "        whichEl.onmousedown = selectIt;",
          "        whichEl.index = n;",
          "        expander[n] = whichEl;",
          "        n++;",
          "        if (whichEl.id.length <= 4) {",
          "          whichEl.visibility = \"show\";",
          "        }",
          "      }",
          "    }",
          "    setTimeout(\"window.onresize = reloadme\", 1000);",
          "    expandIt();",
          "  } else {",
          "    var divs = document.getElementsByTagName ? document.getElementsByTagName(\"DIV\") : "
          "document.all.tags(\"DIV\");",
          "    for (i = 0; i < divs.length; i++) {",
          "      whichEl = divs[i];",
          "      if (whichEl.className.indexOf(\"ex\") != -1) {",
          "        whichEl.index = n;",
          "        expander[n] = whichEl;",
          "        n++;",
          "      }",
          "    }",
          "    document.onmousedown = expandIE;",
          "  }",
      });
  if (is_java) page.Line("  initJava();");
  WriteLines(
      page,
      {
          "}",
          "",
          "function expandIt() {",
          "  var totalTop = menuTop;",
          "  for (var i = 0; i < expander.length; i++) {",
          "    var whichEl = expander[i];",
          "    if (whichEl.hidden == false) {",
          "      whichEl.top = totalTop;",
          "      totalTop += whichEl.clip.height;",
          "    }",
          "  }",
          "}",
          "",
          "function selectIt(e) {",
          "  if (e.target.constructor == window.Url) {",
          "    return true;",
          "  }",
          "  var myName = this.id;",
          "  var len = myName.length;",
          "  var ind = this.index;",
          "  for (var i = ind + 1; i < expander.length; i++) {",
          "    var whichEl = expander[i];",
          "    if (whichEl.id.indexOf(myName) != -1) {",
          "      if (whichEl.hidden == false) {",
          "        whichEl.visibility = \"hidden\";",
          "      } else if (whichEl.id.indexOf(\"_\", len) == whichEl.id.lastIndexOf(\"_\")) {",
          "        whichEl.visibility = \"show\";",
          "      }",
          "    }",
          "  }",
          "  expandIt();",
          "  return false;",
          "}",
          "",
          "function initJava() {",
          "  var el = expander[0];",
      });
  WriteLines(page, kExpandBody);
  WriteLines(page, {
                       "",
                       "function expandIE(e) {",
                       "  var ev = e ? e : window.event;",
                       "  var el = ev.target ? ev.target : ev.srcElement;",
                   });
  WriteLines(page, kExpandBody);
  WriteLines(page, {
                       "",
                       "if (isNN4) {",
                       "  var totalHeight = menuTop;",
                       "  for (var i = 0; i < document.layers.length; i++) {",
                       "    if (document.layers[i].id.indexOf(\"mn\") != -1) {",
                       "      totalHeight += document.layers[i].clip.height;",
                       "    }",
                       "  }",
                       "  document.write(\"<LAYER top=\" + (totalHeight + 20) + \"></LAYER>\");",
                       "}",
                       "window.onload = init;",
                   });
  CloseScript(page);
}

}  // namespace brenok
