#include "report/all_open_style.h"

#include <string_view>

#include "report/line_hold_script.h"

namespace brenok {
namespace {

// A run of lines is as high as its lines ("lh", the height of one line of
// the run) until the browser has drawn it, and as high as it was drawn
// after that ("auto"); a glyph that reaches past the run's edge (the tree
// bars do) is drawn whole. Every line of a run is as high as a line of the
// preformatted block in its own font ("1lh" of the block): a line whose
// text takes glyphs from another font (Japanese in a monospace font
// without it) would otherwise be taller than the others, with gaps in its
// tree bars. The loading sheet hides the preformatted block
// while the parser adds to it: laid out as it grows, it would be laid out
// again and again, each time whole. The sheets are in place before the
// runs are made, so that the browser takes the runs out of sight as out of
// the layout from their first frame on. Without scripts there are no runs,
// and so no sheets either; a browser without the style properties shows
// the lines as written, and still finds the line of an address.
constexpr std::string_view kAllOpenHead = R"js(
<SCRIPT ID="lineRuns">
(function () {
  var runSize = 500;
  if (!document.addEventListener) {
    return;
  }
  var runs = window.CSS && CSS.supports && CSS.supports("content-visibility", "auto") &&
      CSS.supports("contain-intrinsic-height", "auto 1lh");
  var head = document.getElementsByTagName("HEAD")[0];
  function addSheet(rules) {
    var sheet = document.createElement("STYLE");
    sheet.appendChild(document.createTextNode(rules));
    head.appendChild(sheet);
    return sheet;
  }
  var loading = null;
  if (runs) {
    addSheet("PRE > SPAN.lines  {display:block;line-height:1lh;content-visibility:auto;" +
        "contain-intrinsic-height:auto " + runSize + "lh;overflow-clip-margin:1lh;}" +
        "@media print {PRE > SPAN.lines  {content-visibility:visible;}}");
    loading = addSheet("PRE {display:none;}");
  }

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

  // The number fields of the lines (FONT elements of colour BLUE,
  // " 00857:"), in the order of their numbers; found when first needed.
  var fields = null;

  // What stands at the start of the line that the page's address names
  // ("#L" + its number): the line's number field, or, for a line without
  // one (a conditional directive), a range over its first character; null
  // when the page has no such line.
  function addressedLine() {
    var match = /^#L([0-9]+)$/.exec(location.hash);
    var pre = document.getElementsByTagName("PRE")[0];
    if (!match || !pre || !document.createTreeWalker) {
      return null;
    }
    var n = parseInt(match[1], 10);
    if (!fields) {
      fields = pre.querySelectorAll("FONT[color=BLUE]");
    }
    // The last field whose number is at most n.
    var low = 0;
    var high = fields.length;
    while (low < high) {
      var middle = (low + high) >> 1;
      if (parseInt(fields[middle].textContent, 10) <= n) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    if (low == 0) {
      return null;
    }
    var field = fields[low - 1];
    var left = n - parseInt(field.textContent, 10);
    return left == 0 ? field : lineAfter(pre, field, left);
  }

  // A range over the first character of the line `left` lines after the
  // one that `field` begins, or null.
  function lineAfter(pre, field, left) {
    var walker = document.createTreeWalker(pre, NodeFilter.SHOW_TEXT, null, false);
    walker.currentNode = field;
    var node = null;
    var at = -1;
    while (left > 0 && (node = walker.nextNode())) {
      at = -1;
      while (left > 0 && (at = node.data.indexOf("\n", at + 1)) != -1) {
        left--;
      }
    }
    while (node && at + 1 >= node.data.length) {
      node = walker.nextNode();
      at = -1;
    }
    if (!node) {
      return null;
    }
    var range = document.createRange();
    range.setStart(node, at + 1);
    range.setEnd(node, at + 2);
    return range;
  }

  function showLine() {
    var line = addressedLine();
    if (line) {
      holdLine(function () {
        return line.getClientRects().length > 0 ? line.getBoundingClientRect().top : null;
      });
    }
  }
)js";

// After the shared hold: the page shows its lines once they are grouped
// (whatever happens while they are), then the line of its address; a new
// address shows its line, and so does a link to the line the address
// already names, which changes no address.
constexpr std::string_view kAllOpenTail = R"js(
  document.addEventListener("DOMContentLoaded", function () {
    try {
      var pre = document.getElementsByTagName("PRE")[0];
      if (runs && pre && pre.firstChild) {
        var last = groupLines(pre);
        if (last < runSize) {
          pre.lastChild.style.containIntrinsicHeight = "auto " + Math.max(last, 1) + "lh";
        }
      }
    } finally {
      if (loading) {
        loading.parentNode.removeChild(loading);
      }
    }
    showLine();
  });
  window.addEventListener("hashchange", showLine);
  document.addEventListener("click", function (e) {
    var a = e.target;
    while (a && a.tagName != "A") {
      a = a.parentNode;
    }
    if (a && a.href && a.hash == location.hash && a.pathname == location.pathname &&
        /^#L[0-9]+$/.test(a.hash)) {
      setTimeout(showLine, 0);
    }
  });
})();
</SCRIPT>
)js";

}  // namespace

void WriteAllOpenStyle(PageWriter& page) {
  WriteScriptLines(page, kAllOpenHead);
  WriteLineHoldScript(page);
  WriteScriptLines(page, kAllOpenTail);
}

}  // namespace brenok
