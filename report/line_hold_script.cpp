#include "report/line_hold_script.h"

namespace brenok {
namespace {

// Each frame puts the line back at `padding` from the top of the window;
// `still` counts the frames in a row that moved nothing (the line was in
// place, or the page scrolls no further). A run laid out above the line
// moves the line in the window, or, where the browser anchors the scroll,
// the page and not the line; a scroll that also moved the line in the
// window since the last frame is the reader's (a drag of the scroll bar,
// which no event tells), and the hold ends.
constexpr std::string_view kLineHold = R"js(
var stopLineHold = null;
function holdLine(topOf) {
  if (stopLineHold) {
    stopLineHold();
  }
  var padding = 0;
  if (window.getComputedStyle) {
    padding = parseFloat(getComputedStyle(document.documentElement).scrollPaddingTop) || 0;
  }
  var kinds = ["wheel", "keydown", "mousedown", "touchstart"];
  var done = false;
  var frames = 0;
  var still = 0;
  var lastY = null;
  var lastTop = null;
  var stop = function () {
    done = true;
    stopLineHold = null;
    for (var k = 0; k < kinds.length; k++) {
      window.removeEventListener(kinds[k], stop, true);
    }
  };
  var step = function () {
    if (done) {
      return;
    }
    var top = topOf();
    if (top === null) {
      stop();
      return;
    }
    var from = window.pageYOffset;
    if (lastY !== null && from != lastY && Math.abs(top - lastTop) >= 1) {
      stop();
      return;
    }
    if (Math.abs(top - padding) >= 1) {
      window.scrollBy(0, top - padding);
    }
    still = window.pageYOffset == from ? still + 1 : 0;
    lastY = window.pageYOffset;
    lastTop = topOf();
    frames++;
    if (frames < 180 && still < 30 && window.requestAnimationFrame) {
      requestAnimationFrame(step);
    } else {
      stop();
    }
  };
  if (window.addEventListener) {
    for (var k = 0; k < kinds.length; k++) {
      window.addEventListener(kinds[k], stop, true);
    }
    stopLineHold = stop;
  }
  step();
}
)js";

}  // namespace

void WriteScriptLines(PageWriter& page, std::string_view script) {
  if (!script.empty() && script.front() == '\n') script.remove_prefix(1);
  while (!script.empty()) {
    const size_t end = script.find('\n');
    page.Line(script.substr(0, end));
    if (end == std::string_view::npos) break;
    script.remove_prefix(end + 1);
  }
}

void WriteLineHoldScript(PageWriter& page) { WriteScriptLines(page, kLineHold); }

}  // namespace brenok
