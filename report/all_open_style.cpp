#include "report/all_open_style.h"

#include <string_view>

namespace brenok {
namespace {

// A run of lines is as high as its lines ("lh", the height of one line of
// the run) until the browser has drawn it, and as high as it was drawn
// after that ("auto"); a glyph that reaches past the run's edge (the tree
// bars do) is drawn whole. The loading sheet hides the preformatted block
// while the parser adds to it: laid out as it grows, it would be laid out
// again and again, each time whole. The sheets are in place before the
// runs are made, so that the browser takes the runs out of sight as out of
// the layout from their first frame on. Without scripts there are no runs,
// and so no sheets either.
constexpr std::string_view kAllOpenStyle = R"js(
<SCRIPT ID="lineRuns">
(function () {
  var runSize = 500;
  if (!document.addEventListener || !window.CSS || !CSS.supports ||
      !CSS.supports("content-visibility", "auto") ||
      !CSS.supports("contain-intrinsic-height", "auto 1lh")) {
    return;
  }
  var head = document.getElementsByTagName("HEAD")[0];
  function addSheet(rules) {
    var sheet = document.createElement("STYLE");
    sheet.appendChild(document.createTextNode(rules));
    head.appendChild(sheet);
    return sheet;
  }
  addSheet("PRE > SPAN.lines  {display:block;content-visibility:auto;" +
      "contain-intrinsic-height:auto " + runSize + "lh;overflow-clip-margin:1lh;}" +
      "@media print {PRE > SPAN.lines  {content-visibility:visible;}}");
  var loading = addSheet("PRE {display:none;}");

  // Moves the nodes of `pre` into runs of runSize line ends (a line end in
  // the text or a BR element), splitting a text node after the line end
  // that closes a run; returns the number of line ends of the last run.
  function groupLines(pre) {
    var run = null;
    var count = 0;
    var node = pre.firstChild;
    while (node) {
      var next = node.nextSibling;
      if (!run) {
        run = document.createElement("SPAN");
        run.className = "lines";
        pre.insertBefore(run, node);
        count = 0;
      }
      var end = -1;
      if (node.nodeType == 3) {
        while ((end = node.data.indexOf("\n", end + 1)) != -1 && ++count < runSize) {
        }
        if (end != -1 && end + 1 < node.data.length) {
          next = node.splitText(end + 1);
        }
      } else if (node.nodeName == "BR" && ++count == runSize) {
        end = 0;
      }
      run.appendChild(node);
      if (end != -1) {
        run = null;
      }
      node = next;
    }
    return count;
  }

  // Whatever happens while the lines are grouped, the page is shown.
  document.addEventListener("DOMContentLoaded", function () {
    try {
      var pre = document.getElementsByTagName("PRE")[0];
      if (pre && pre.firstChild) {
        var last = groupLines(pre);
        if (last < runSize) {
          pre.lastChild.style.containIntrinsicHeight = "auto " + Math.max(last, 1) + "lh";
        }
      }
    } finally {
      loading.parentNode.removeChild(loading);
    }
  });
})();
</SCRIPT>
)js";

}  // namespace

void WriteAllOpenStyle(PageWriter& page) {
  std::string_view block = kAllOpenStyle.substr(1);  // after the raw string's first line end
  while (!block.empty()) {
    const size_t end = block.find('\n');
    page.Line(block.substr(0, end));
    if (end == std::string_view::npos) break;
    block.remove_prefix(end + 1);
  }
}

}  // namespace brenok
