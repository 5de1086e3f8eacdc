/*
 * Writes the two script elements that a collapsible page carries: one builds a style sheet with a
 * rule for each nesting level, the other opens and closes the blocks. The C++ code joins fixed
 * script text with two values, the greatest depth and whether the source is Java; the rest happens
 * in the browser. There, init runs once the page has loaded, indexes the DIV elements by their
 * level classes, groups them into runs and attaches the handlers. From then on, arrays indexed by
 * element hold the state. The style script must come first, because the folding script tests its
 * global isNN4.
 */
#include "foldview/page_script.h"

#include <string>
#include <string_view>

#include "report/line_hold_script.h"

namespace brenok {
namespace {

// The HTML comment opened here keeps browsers that do not know script elements from showing the
// code as text; script engines skip that opening line as a one-line comment. Everything written
// before the matching CloseScript becomes script, so it has to be valid JavaScript and must not
// contain the end tag of a script element: the HTML parser would stop there, even in the middle of
// a string.
void OpenScript(PageWriter& page) {
  WriteScriptLines(page, R"js(
<SCRIPT LANGUAGE="JavaScript1.2">
<!--
)js");
}

// The two slashes turn the line that ends the HTML comment into an ordinary script comment, so no
// engine has to know the closing dashes. Each OpenScript needs one call of this; without it the
// browser would take the page that follows, source lines included, for script.
void CloseScript(PageWriter& page) {
  WriteScriptLines(page, R"js(
//-->
</SCRIPT>
)js");
}

// Appends one style rule per level from ex2 to ex(max_depth + 2).
void WriteDeeperRules(PageWriter& page, int max_depth, std::string_view rule) {
  // One buffer serves all the rules, since assign starts it afresh for each level. For level 2 and
  // the rule "display:none;" the finished line is a script statement that appends "DIV.ex2
  // {display:none;}" to styleStr, the string that kStyleHead begins and kStyleTail writes out.
  std::string line;
  // Level 1 is left out because it has a rule of its own in each branch. The levels go past the
  // depth because the lines inside a block at depth d stand at level d + 1: a max_depth of 3 gives
  // ex2 to ex5, and a max_depth of 0 still gives ex2. A level without a rule would show at load,
  // since a DIV is a block by default, while isShown counts an unstyled element deeper than level
  // 1 as hidden, so the run heights and markers would disagree with the page.
  for (int k = 2; k <= max_depth + 2; ++k) {
    line.assign("  styleStr += \"DIV.ex");
    line.append(std::to_string(k));
    line.append("  {");
    // The rule lands inside a double-quoted JavaScript string, so it must hold no double quote,
    // line break or lone backslash. It also needs its own closing semicolons, because only the
    // brace is added after it.
    line.append(rule);
    line.append("}\";");
    page.Line(line);
  }
}

// The browser flags and the start of the style sheet, up to the level rules
// of layer browsers.
constexpr std::string_view kStyleHead = R"js(
var ver4 = (parseInt(navigator.appVersion) >= 4);
var isNN4 = (navigator.appName == "Netscape" && document.layers) ? true : false;
var isIE4 = (navigator.appName.substring(0, 9) == "Microsoft");
var semi = ";";
var styleStr = "<STYLE TYPE='text/css'>";
styleStr += "A {text-decoration:none" + semi + "}";
if (isNN4) {
  styleStr += "DIV.forpos   {position:relative;}";
  styleStr += "DIV.ex1  {font-weight:bold;position:absolute;visibility:hidden;}";
)js";

// Ends the layer branch that kStyleHead leaves open and starts the else branch, which kStyleTail
// closes; the three texts are valid script only in that order. Level 1 is displayed here while the
// deeper levels are not, which gives the page its closed state at load. The test in isShown for an
// empty display and level 1 repeats this rule in script, so the two have to change together.
constexpr std::string_view kStyleOtherBrowsers = R"js(
} else {
  styleStr += "DIV.ex1  {position:relative;display:block;}";
)js";

// After the level rules of other browsers: the runs that the folding script
// groups the lines into, each line of them as high as a line of the
// preformatted block in its own font (a line with glyphs from another font,
// such as Japanese text, would be taller, with gaps in its tree bars, and
// the runs' heights, counted in lines, would be wrong); where the browser
// searches closed blocks (the class untilFound of the body), every line is
// laid out and a closed one is kept out of sight by its attribute
// hidden="until-found" instead; the markers after block lines (a closed
// block says how many lines it hides, an open one that it closes), drawn by
// the style so that they are never selected or copied; the bar of the
// open-all and close-all controls, a strip of its own at the top of the
// window that links and line addresses scroll below; and the printed page
// (no controls or markers, every run drawn). While the page loads, a second
// sheet keeps the lines out of the layout; the folding script removes it
// once the runs stand.
constexpr std::string_view kStyleTail = R"js(
  styleStr += "BODY.allOpen DIV  {display:block;}";
  styleStr += "BODY.untilFound DIV  {display:block;}";
  styleStr += "SPAN.lines  {display:block;line-height:1lh;content-visibility:auto;}";
  styleStr += "HTML  {scroll-padding-top:28px;}";
  styleStr += "DIV[data-hides], DIV[data-open]  {cursor:pointer;}";
  styleStr += "DIV[data-hides]::after  {content:'+ ' attr(data-hides) '\\884C';margin-left:1.5em;padding:0 4px;color:#555;background:#eef2f8;border:1px solid #aab;border-radius:3px;font-weight:normal;font-size:85%;line-height:1;}";
  styleStr += "DIV[data-open]::after  {content:'\\2212';margin-left:1.5em;padding:0 4px;color:#999;border:1px solid #ddd;border-radius:3px;font-weight:normal;font-size:85%;line-height:1;}";
  styleStr += "#foldControls  {display:block;position:sticky;top:0;left:0;z-index:1;text-align:right;padding:2px 4px;background:#f6f6f6;border-bottom:1px solid #ccc;font-size:12px;white-space:normal;user-select:none;-webkit-user-select:none;}";
  styleStr += "#foldControls BUTTON  {font:inherit;margin-left:4px;padding:1px 6px;color:#000;background:#fff;border:1px solid #999;border-radius:2px;cursor:pointer;}";
  styleStr += "#foldControls BUTTON:hover  {background:#eee;}";
  styleStr += "#foldNote  {color:#666;margin-right:8px;}";
  styleStr += "@media print {#foldControls {display:none;} SPAN.lines {content-visibility:visible;} DIV[data-hides]::after, DIV[data-open]::after {content:none;}}";
}
styleStr += "</" + "STYLE>";
if (!isNN4) {
  styleStr += "<STYLE ID='foldLoading'>DIV {display:none !important;}</" + "STYLE>";
}
document.write(styleStr);
)js";

// The folding block up to the line that says whether the source is Java.
constexpr std::string_view kFoldingHead = R"js(
if (isNN4) {
  var menuTop = document.layers["dummy"].pageY;
}
var expander = new Array();
)js";

// The rest of the folding block. In browsers without layers a block element
// shows by its own display style ("" until the script first sets it, then
// "block" or "none"; while it is empty the class rule decides) or, while
// every block is open, by the class allOpen of the body, which shows the
// elements whose own style is empty. `styled` mirrors the own styles and
// `levels` holds each element's level, both by the element's index, so that
// a pass over a block reads nothing back from the page. The descendants of
// a block element are the elements that follow it up to the first one that
// is not deeper: every pass stops there, so a toggle costs what its block
// holds.
//
// The lines stand in runs of up to runSize lines (SPAN elements of class
// "lines") that the browser lays out and paints only near the window; a run
// out of sight is as high as its shown lines.
constexpr std::string_view kFoldingBody = R"js(
var levels = new Array();
var styled = new Array();
var allOpen = false;
var runSize = 500;
var runs = new Array();
var runOf = new Array();
var runLines = new Array();
var runAtLoad = new Array();
var runShown = new Array();
var runChanged = new Array();
var runSkipped = new Array();
var runDrawn = new Array();
var changedRuns = new Array();
var lineHeight = 0;
var pressX = -1;
var pressY = -1;
var allLines = new Array();
var ends = new Array();
var openers = new Array();
var marked = new Array();
var untilFound = false;
var targetLine = null;
var targetBody = -1;

function reloadme() {
  location.reload();
}

function init() {
  var n = 0;
  var i;
  var whichEl;
  if (isNN4) {
    for (i = 0; i < document.layers.length; i++) {
      whichEl = document.layers[i];
      if (whichEl.id.indexOf("mn") != -1) {
        whichEl.captureEvents(Event.MOUSEDOWN);
        whichEl.onmousedown = selectIt;
        whichEl.index = n;
        expander[n] = whichEl;
        n++;
        if (whichEl.id.length <= 4) {
          whichEl.visibility = "show";
        }
      }
    }
    setTimeout("window.onresize = reloadme", 1000);
    expandIt();
  } else {
    var divs = document.getElementsByTagName ? document.getElementsByTagName("DIV") : document.all.tags("DIV");
    var lines = new Array();
    for (i = 0; i < divs.length; i++) {
      whichEl = divs[i];
      lines[i] = whichEl;
      whichEl.lineIndex = i;
      if (whichEl.className.indexOf("ex") != -1) {
        whichEl.index = n;
        expander[n] = whichEl;
        levels[n] = parseInt(whichEl.className.substring(2), 10);
        styled[n] = "";
        n++;
      }
    }
    allLines = lines;
    measureBlocks();
    untilFound = document.body && "onbeforematch" in document.body;
    groupLines(lines);
    document.onmousedown = notePress;
    document.onclick = expandIE;
    document.ondblclick = openWhole;
    document.onkeypress = pressKey;
    window.onhashchange = showTarget;
    if (document.addEventListener) {
      document.addEventListener("beforematch", revealMatch);
      document.addEventListener("copy", copySource);
    }
    addControls();
  }
  if (isJava) {
    initJava();
  }
  if (!isNN4) {
    showTarget();
  }
}

function expandIt() {
  var totalTop = menuTop;
  for (var i = 0; i < expander.length; i++) {
    var whichEl = expander[i];
    if (whichEl.hidden == false) {
      whichEl.top = totalTop;
      totalTop += whichEl.clip.height;
    }
  }
}

function selectIt(e) {
  if (e.target.constructor == window.Url) {
    return true;
  }
  var myName = this.id;
  var len = myName.length;
  var ind = this.index;
  for (var i = ind + 1; i < expander.length; i++) {
    var whichEl = expander[i];
    if (whichEl.id.indexOf(myName) != -1) {
      if (whichEl.hidden == false) {
        whichEl.visibility = "hidden";
      } else if (whichEl.id.indexOf("_", len) == whichEl.id.lastIndexOf("_")) {
        whichEl.visibility = "show";
      }
    }
  }
  expandIt();
  return false;
}

// Moves the lines into runs, then lets the page show them. Until the
// browser says that it draws a run, the run counts as out of sight where
// the browser can tell.
function groupLines(lines) {
  var run = null;
  var count = 0;
  var told = document.body && "oncontentvisibilityautostatechange" in document.body;
  for (var i = 0; i < lines.length; i++) {
    var line = lines[i];
    if (!run || count == runSize || line.previousSibling != run) {
      run = document.createElement("SPAN");
      run.className = "lines";
      line.parentNode.insertBefore(run, line);
      run.runIndex = runs.length;
      if (run.addEventListener) {
        run.addEventListener("contentvisibilityautostatechange", noteSkipped);
      }
      runs[runs.length] = run;
      runLines[runs.length - 1] = 0;
      runShown[runs.length - 1] = 0;
      runChanged[runs.length - 1] = false;
      runSkipped[runs.length - 1] = told;
      runDrawn[runs.length - 1] = false;
      count = 0;
    }
    run.appendChild(line);
    count++;
    var r = runs.length - 1;
    if (line.index !== undefined) {
      runOf[line.index] = r;
    }
    // An empty line (the last one) takes no height.
    if (line.firstChild) {
      runLines[r]++;
      if (line.index === undefined || isShown(line.index)) {
        runShown[r]++;
      }
    }
  }
  if (runs.length > 0) {
    var probe = document.createElement("SPAN");
    probe.style.display = "block";
    probe.appendChild(document.createTextNode("0"));
    runs[0].parentNode.insertBefore(probe, runs[0]);
    lineHeight = probe.offsetHeight;
    probe.parentNode.removeChild(probe);
  }
  for (i = 0; i < runs.length; i++) {
    runAtLoad[i] = runShown[i];
    runs[i].style.containIntrinsicHeight = (runShown[i] * lineHeight) + "px";
  }
  renderAll();
  var loading = document.getElementById("foldLoading");
  if (loading) {
    loading.parentNode.removeChild(loading);
  }
}

// The display that element i stands in: "", "block" or "none".
function displayOf(i) {
  return styled[i] == "" && allOpen ? "block" : styled[i];
}

function isShown(i) {
  var display = displayOf(i);
  return display == "block" || (display == "" && levels[i] == 1);
}

// Sets the own display style of element i and keeps its run's count of
// shown lines and the marker of its block (the element before a first
// child is its parent). Where closed blocks are searched, the attribute
// hidden stands in for the display style.
function setDisplay(i, display) {
  if (displayOf(i) == display) {
    return;
  }
  var wasShown = isShown(i);
  styled[i] = display;
  if (!untilFound) {
    expander[i].style.display = display;
  }
  var shown = isShown(i);
  if (shown != wasShown) {
    if (untilFound) {
      showElement(i, shown);
    }
    runShown[runOf[i]] += wasShown ? -1 : 1;
    markRun(runOf[i]);
    if (i > 0 && levels[i - 1] < levels[i]) {
      markBlock(i - 1);
    }
  }
}

function showElement(i, shown) {
  if (shown) {
    expander[i].removeAttribute("hidden");
  } else {
    expander[i].setAttribute("hidden", "until-found");
  }
}

// The end of each element's descendants (the first later element that is
// not deeper) and the list of elements that have any.
function measureBlocks() {
  var open = new Array();
  for (var i = 0; i < expander.length; i++) {
    while (open.length > 0 && levels[open[open.length - 1]] >= levels[i]) {
      ends[open.pop()] = i;
    }
    open[open.length] = i;
    marked[i] = 0;
  }
  while (open.length > 0) {
    ends[open.pop()] = expander.length;
  }
  for (i = 0; i < expander.length; i++) {
    if (ends[i] > i + 1) {
      openers[openers.length] = i;
    }
  }
}

// The marker of block element p: the number of lines it hides while its
// children are hidden, else that it can be closed.
function markBlock(p) {
  if (ends[p] <= p + 1) {
    return;
  }
  var state = isShown(p + 1) ? 2 : 1;
  if (marked[p] == state) {
    return;
  }
  marked[p] = state;
  if (state == 1) {
    expander[p].removeAttribute("data-open");
    expander[p].setAttribute("data-hides", String(ends[p] - p - 1));
  } else {
    expander[p].removeAttribute("data-hides");
    expander[p].setAttribute("data-open", "");
  }
}

// Brings every element's attribute hidden (where closed blocks are
// searched) and every block's marker in line with the state.
function renderAll() {
  setBodyClass();
  if (untilFound) {
    for (var i = 0; i < expander.length; i++) {
      var shown = isShown(i);
      if (shown == expander[i].hasAttribute("hidden")) {
        showElement(i, shown);
      }
    }
  }
  for (var k = 0; k < openers.length; k++) {
    markBlock(openers[k]);
  }
}

function setBodyClass() {
  var names = allOpen ? "allOpen" : "";
  if (untilFound) {
    names += allOpen ? " untilFound" : "untilFound";
  }
  document.body.className = names;
}

function markRun(r) {
  if (!runChanged[r]) {
    runChanged[r] = true;
    changedRuns[changedRuns.length] = r;
  }
}

// Whether the browser skips drawing a run (it is out of sight).
function noteSkipped(e) {
  runSkipped[this.runIndex] = e.skipped;
  if (!e.skipped) {
    runDrawn[this.runIndex] = true;
  }
}

// Gives each run whose shown lines changed the height of those lines, which
// the browser uses while the run is out of sight (a run in sight is as high
// as what it draws). A run out of sight that was drawn before is also set
// aside (hidden) for two frames, which makes the browser forget the height
// it kept from that drawing. Out of sight is where the run stands now, or
// what the browser last told where it cannot be asked: its word that a run
// left or entered the view can come a frame after the view moved.
function updateRuns() {
  var list = new Array();
  var away = new Array();
  var view = window.innerHeight || document.documentElement.clientHeight;
  // Where the runs stand is read before any is changed: one layout.
  for (var k = 0; k < changedRuns.length; k++) {
    var r = changedRuns[k];
    away[k] = runSkipped[r];
    if (runDrawn[r] && runs[r].getBoundingClientRect) {
      var box = runs[r].getBoundingClientRect();
      away[k] = box.bottom <= 0 || box.top >= view;
    }
  }
  for (var k = 0; k < changedRuns.length; k++) {
    var r = changedRuns[k];
    runChanged[r] = false;
    runs[r].style.containIntrinsicHeight = (runShown[r] * lineHeight) + "px";
    if (away[k] && runDrawn[r] && runs[r].style.contentVisibility != "hidden") {
      runs[r].style.contentVisibility = "hidden";
      list[list.length] = r;
    }
  }
  changedRuns = new Array();
  if (list.length > 0) {
    var restore = function () {
      for (var k = 0; k < list.length; k++) {
        runs[list[k]].style.contentVisibility = "";
      }
    };
    if (window.requestAnimationFrame) {
      requestAnimationFrame(function () {
        requestAnimationFrame(restore);
      });
    } else {
      setTimeout(restore, 100);
    }
  }
}

// The body that initJava and expandIE share, from the element el on: when
// el is a block element, each of its descendants (whose id contains el's
// id) is hidden when it is shown, and shown when it is a direct child and
// not shown. With `subtree`, every descendant is shown.
function expandFrom(el, subtree) {
  if (!el || !el.className) {
    return false;
  }
  var myName = el.id;
  var myClass = el.className;
  if (myClass.indexOf("ex") != -1) {
    var classLevel = levels[el.index];
    for (var i = el.index + 1; i < expander.length && levels[i] > classLevel; i++) {
      if (expander[i].id.indexOf(myName) != -1) {
        if (subtree) {
          setDisplay(i, "block");
        } else if (displayOf(i) != "block") {
          if (levels[i] == classLevel + 1) {
            setDisplay(i, "block");
          }
        } else {
          setDisplay(i, "none");
        }
      }
    }
    updateRuns();
  }
  return false;
}

function initJava() {
  return expandFrom(expander[0], false);
}

// Where the mouse button went down, so that a click can tell a drag.
function notePress(e) {
  var ev = e ? e : window.event;
  pressX = ev.clientX;
  pressY = ev.clientY;
  return true;
}

function hasSelection() {
  if (window.getSelection) {
    return !window.getSelection().isCollapsed;
  }
  return document.selection && document.selection.type == "Text";
}

// The handler of every click in the page. A click that selected nothing,
// released where the button went down, anywhere on the line of a block
// element toggles it; with Alt it opens the block's whole subtree. A click
// on a line number also makes the line's address the page's address. The
// second click of a double click (which selects a word) does nothing.
function expandIE(e) {
  var ev = e ? e : window.event;
  var el = ev.target ? ev.target : ev.srcElement;
  var number = numberOf(el);
  while (el && el.tagName != "DIV") {
    if (el.tagName == "A" && el.href) {
      if (el.hash) {
        setTimeout(showTarget, 0);
      }
      return true;
    }
    el = el.parentNode;
  }
  if (ev.detail > 1 || Math.abs(ev.clientX - pressX) > 3 || Math.abs(ev.clientY - pressY) > 3 || hasSelection()) {
    return true;
  }
  if (number > 0) {
    setAddress("L" + number, el);
  }
  expandFrom(el, ev.altKey);
  forgetHiddenTarget();
  return true;
}

// A double click on a line number opens the whole block (as Alt+click),
// for desktops that keep Alt+click for moving windows.
function openWhole(e) {
  var ev = e ? e : window.event;
  var el = ev.target ? ev.target : ev.srcElement;
  if (numberOf(el) > 0) {
    if (window.getSelection) {
      window.getSelection().removeAllRanges();
    }
    expandFrom(el.parentNode, true);
  }
  return true;
}

// The line number when el is the number field of a line (the first FONT
// of its DIV, " 01236:"), else 0.
function numberOf(el) {
  if (!el || el.tagName != "FONT" || !el.parentNode || el.parentNode.tagName != "DIV" || el.parentNode.firstChild != el) {
    return 0;
  }
  var text = el.textContent !== undefined ? el.textContent : el.innerText;
  var match = /^ *([0-9]+):$/.exec(text);
  return match ? parseInt(match[1], 10) : 0;
}

// Makes "#" + name the page's address, naming the line el, without moving
// the page.
function setAddress(name, el) {
  try {
    if (window.history && history.replaceState) {
      history.replaceState(null, "", "#" + name);
      targetLine = el;
      targetBody = -1;
    }
  } catch (err) {
  }
}

// After a block closed: when the line that the address names, or the body
// that was opened for it, is hidden again, the address loses its "#" part,
// so that following the same link again (from the index frame, say) is a
// change of address that shows the line once more.
function forgetHiddenTarget() {
  if (!targetLine || !location.hash) {
    return;
  }
  var hidden = targetLine.index !== undefined && !isShown(targetLine.index);
  if (targetBody >= 0 && !isShown(targetBody + 1)) {
    hidden = true;
  }
  if (!hidden) {
    return;
  }
  targetLine = null;
  targetBody = -1;
  try {
    history.replaceState(null, "", location.pathname + location.search);
  } catch (err) {
  }
}

// The browser's find (or a link to a text) matched a closed line: the
// blocks around it open as clicks would open them.
function revealMatch(e) {
  var el = e.target;
  while (el && el.tagName != "DIV") {
    el = el.parentNode;
  }
  if (el && el.index !== undefined) {
    revealBlock(el.index);
  }
}

// Shows every line: the body's class shows the elements whose own display
// style is empty, so only the elements hidden by a click are written.
function openAll() {
  for (var i = 0; i < expander.length; i++) {
    if (styled[i] == "none") {
      expander[i].style.display = "";
      styled[i] = "";
    }
  }
  allOpen = true;
  renderAll();
  for (var r = 0; r < runs.length; r++) {
    runShown[r] = runLines[r];
    markRun(r);
  }
  updateRuns();
}

// Returns every element to its state at load.
function closeAll() {
  allOpen = false;
  for (var i = 0; i < expander.length; i++) {
    if (styled[i] != "") {
      expander[i].style.display = "";
      styled[i] = "";
    }
  }
  renderAll();
  for (var r = 0; r < runs.length; r++) {
    runShown[r] = runAtLoad[r];
    markRun(r);
  }
  if (isJava) {
    initJava();
  }
  updateRuns();
  forgetHiddenTarget();
}

// "+" opens every block, "-" closes them all.
function pressKey(e) {
  var ev = e ? e : window.event;
  if (ev.ctrlKey || ev.metaKey || ev.altKey) {
    return true;
  }
  var key = ev.key ? ev.key : String.fromCharCode(ev.charCode ? ev.charCode : ev.keyCode);
  if (key == "+") {
    openAll();
  } else if (key == "-") {
    closeAll();
  }
  return true;
}

// Opens the blocks around element i, so that it shows: each enclosing
// block whose next element on the way down is hidden shows its direct
// children.
function revealBlock(i) {
  var path = new Array();
  var level = levels[i];
  for (var j = i - 1; j >= 0 && level > 1; j--) {
    if (levels[j] < level) {
      path[path.length] = j;
      level = levels[j];
    }
  }
  for (var k = path.length - 1; k >= 0; k--) {
    var child = k > 0 ? path[k - 1] : i;
    if (!isShown(child)) {
      var parent = path[k];
      for (var m = parent + 1; m < expander.length && levels[m] > levels[parent]; m++) {
        if (levels[m] == levels[parent] + 1 && expander[m].id.indexOf(expander[parent].id) != -1) {
          setDisplay(m, "block");
        }
      }
    }
  }
  updateRuns();
}

// Shows the line that the page's address names, opening the blocks around
// it, and scrolls it to the top of the window, where it stays while the
// page settles: "#L" + a line number, or the anchor of a function, whose
// body opens too.
function showTarget() {
  var name = location.hash.substring(1);
  if (!name) {
    return;
  }
  var el = null;
  var target = null;
  if (/^L[0-9]+$/.test(name)) {
    el = allLines[parseInt(name.substring(1), 10) - 1];
    target = el;
  } else {
    target = document.getElementsByName(name)[0];
    if (!target) {
      try {
        target = document.getElementsByName(decodeURIComponent(name))[0];
      } catch (err) {
        target = null;
      }
    }
    el = target;
    while (el && el.tagName != "DIV") {
      el = el.parentNode;
    }
  }
  if (!target) {
    return;
  }
  if (el && el.index !== undefined) {
    revealBlock(el.index);
  }
  targetLine = el;
  targetBody = el && target != el ? openBody(el) : -1;
  // The line's run is drawn now, even when it was just set aside.
  if (el && el.parentNode && el.parentNode.className == "lines") {
    el.parentNode.style.contentVisibility = "";
  }
  var line = el ? el : target;
  line.scrollIntoView();
  if (line.getBoundingClientRect) {
    holdLine(function () {
      return line.getClientRects().length > 0 ? line.getBoundingClientRect().top : null;
    });
  }
}

// Opens the body of the function whose name stands on the line el: the
// block that the line itself opens, or else the first block element among
// the next few lines when it opens a block. Returns that element's index,
// or -1.
function openBody(el) {
  var at = -1;
  for (var k = 0; el && k < 8; k++) {
    if (el.index !== undefined) {
      at = el.index;
      break;
    }
    el = allLines[el.lineIndex + 1];
  }
  if (at < 0 || ends[at] <= at + 1) {
    return -1;
  }
  if (!isShown(at)) {
    revealBlock(at);
  }
  if (!isShown(at + 1)) {
    expandFrom(expander[at], false);
  }
  return at;
}

// The source text of the shown lines that a copy takes, without their
// number, depth and tree drawing, the indentation that the drawing turned
// into dashes given back as blanks. A selection within the prefixes alone
// copies as the browser would.
function copySource(e) {
  if (!e.clipboardData || !window.getSelection) {
    return true;
  }
  var selection = window.getSelection();
  if (selection.rangeCount == 0 || selection.isCollapsed) {
    return true;
  }
  var range = selection.getRangeAt(0);
  var first = lineOf(range.startContainer);
  var last = lineOf(range.endContainer);
  if (first < 0) {
    first = 0;
  }
  if (last < 0) {
    last = allLines.length - 1;
  }
  var text = "";
  var any = false;
  for (var i = first; i <= last; i++) {
    var line = allLines[i];
    // Hidden lines, and the empty entry after the last line, are left out.
    if (!line.firstChild || (line.index !== undefined && !isShown(line.index))) {
      continue;
    }
    var part = sourcePart(line, range);
    if (part !== null) {
      text += part;
      any = true;
    }
  }
  if (!any) {
    return true;
  }
  e.clipboardData.setData("text/plain", text);
  e.preventDefault();
  return false;
}

// The position in allLines of the line that holds node, or -1.
function lineOf(node) {
  while (node && node.tagName != "DIV") {
    node = node.parentNode;
  }
  return node && node.lineIndex !== undefined ? node.lineIndex : -1;
}

// The selected part of the source text of line, followed by a line end when
// the selection reaches the end of the line; null when the selection holds
// none of its source text.
function sourcePart(line, range) {
  var start = sourceStart(line);
  var from = document.createRange();
  from.setStart(start.node, start.offset);
  from.setEnd(line, line.childNodes.length);
  if (range.compareBoundaryPoints(Range.START_TO_END, from) <= 0 ||
      range.compareBoundaryPoints(Range.END_TO_START, from) >= 0) {
    return null;
  }
  var indent = start.indent;
  if (range.compareBoundaryPoints(Range.START_TO_START, from) > 0) {
    from.setStart(range.startContainer, range.startOffset);
    indent = "";
  }
  var whole = range.compareBoundaryPoints(Range.END_TO_END, from) >= 0;
  if (!whole) {
    from.setEnd(range.endContainer, range.endOffset);
  }
  return indent + from.toString() + (whole ? "\n" : "");
}

// Where the source text of a line begins: after the number, the depth and
// the tree drawing (bars, a corner, and the dashes that stand for the
// line's indentation, which `indent` gives back as blanks, or the blanks
// that fill the drawing up to its width). A directive line is source text
// from its start.
function sourceStart(line) {
  var nodes = line.childNodes;
  var at = { node: line, offset: 0, indent: "" };
  if (numberOf(line.firstChild) == 0 || nodes.length < 2) {
    return at;
  }
  var i = 2;
  var bars = 0;
  while (i < nodes.length && nodes[i].tagName == "FONT" && nodes[i].textContent == "\u2502") {
    bars++;
    i++;
  }
  var node = nodes[i];
  if (node && node.tagName == "FONT" && /^[\u250c\u2514\u251c]/.test(node.textContent)) {
    i++;
    node = nodes[i];
    if (node && node.tagName == "FONT" && /^-+$/.test(node.textContent) && node.getAttribute("color") != "GREEN") {
      at.indent = node.textContent.replace(/-/g, " ");
      i++;
    }
    at.offset = i;
    return at;
  }
  at.offset = i;
  if (node && node.nodeType == 3) {
    var blanks = /^ */.exec(node.data)[0].length;
    at.node = node;
    // The blanks of a plain line's drawing: W - d, at most 44.
    at.offset = Math.max(0, Math.min(blanks, 44, treeWidth - bars));
  }
  return at;
}

// The bar at the top of the window with the two controls, open all and
// close all, and, where the browser's find cannot open closed blocks, a
// note that it does not search them; labelled in escapes so that they read
// the same whatever the page's code page.
function addControls() {
  if (!document.createElement || !document.body) {
    return;
  }
  var box = document.createElement("SPAN");
  box.id = "foldControls";
  if (!untilFound) {
    var note = document.createElement("SPAN");
    note.id = "foldNote";
    note.appendChild(document.createTextNode("\u9589\u3058\u305f\u30d6\u30ed\u30c3\u30af\u306e\u4e2d\u306f\u30da\u30fc\u30b8\u5185\u691c\u7d22\u3067\u898b\u3064\u304b\u308a\u307e\u305b\u3093"));
    box.appendChild(note);
  }
  addButton(box, "\u3059\u3079\u3066\u958b\u304f", "+", openAll);
  addButton(box, "\u3059\u3079\u3066\u9589\u3058\u308b", "-", closeAll);
  document.body.insertBefore(box, document.body.firstChild);
}

function addButton(box, label, key, action) {
  var button = document.createElement("BUTTON");
  button.type = "button";
  button.title = label + " (" + key + ")";
  button.appendChild(document.createTextNode(label));
  button.onclick = function () {
    action();
    return false;
  };
  box.appendChild(button);
}

if (isNN4) {
  var totalHeight = menuTop;
  for (var i = 0; i < document.layers.length; i++) {
    if (document.layers[i].id.indexOf("mn") != -1) {
      totalHeight += document.layers[i].clip.height;
    }
  }
  document.write("<LAYER top=" + (totalHeight + 20) + "></LAYER>");
}
window.onload = init;
)js";

}  // namespace

// Writes the script that assembles the style sheet as a string and puts it into the page with
// document.write. That call has to run while the page is still being parsed: after loading it
// would replace the document. The element therefore belongs ahead of the source lines, which also
// lets the rules apply before the first line could be laid out. The level rules are written twice
// with different bodies, once for each branch of the browser test, and the browser runs one of
// them.
void WriteStyleScript(PageWriter& page, int max_depth) {
  // The first variable in the element, treeWidth, is read much later by sourceStart, which strips
  // the tree drawing from copied lines. With a greatest depth of 3 it is 5: a plain line with 2
  // bars and 9 blanks after them loses min(9, 44, 5 - 2) = 3 blanks as drawing and keeps 6 as its
  // indentation. A width that differs from the drawing in the report lines would shift copied
  // text.
  OpenScript(page);
  // The width of the tree drawing, which a copy leaves out of the lines.
  page.Line("var treeWidth = " + std::to_string(max_depth + 2) + ";");
  // The flags set here are globals of the page, so the separate folding script sees them too. The
  // text stops inside the open branch for layer browsers, which is why the level rules that come
  // next apply to those alone.
  WriteScriptLines(page, kStyleHead);
  // Absolutely placed layers take up no room in the text flow, so the rules only stack them hidden
  // at the left edge and expandIt gives each visible one its top. It adds up the heights from
  // menuTop: with a menuTop of 100, visible layers of 14 and 20 pixels stand at 100 and 114, and
  // the next one at 134. Folding changes the visibility and then places all layers again.
  WriteDeeperRules(page, max_depth, "position:absolute;visibility:hidden;left:0pt;");
  // From here on the script text belongs to the else branch. The second set of level rules must
  // follow this text, or display:none would go to the layer browsers, whose code switches
  // visibility and never touches display.
  WriteScriptLines(page, kStyleOtherBrowsers);
  // These rules keep everything below level 1 out of the layout until it is opened. They are
  // weaker than the rules for allOpen and untilFound in kStyleTail, whose selectors name one
  // element more, so a class on the body can show all lines at once. An element's own display
  // style beats both, which lets a click close one block while everything else is open; it is also
  // why openAll has to clear each own "none" before the class can take effect.
  WriteDeeperRules(page, max_depth, "position:relative;display:none;margin-left:0px;");
  // Has to follow the level rules, since it closes the else branch and writes the finished string.
  // The loading sheet it adds uses !important, so no other rule shows a DIV before groupLines
  // removes that sheet. The probe that measures the line height and the fold controls are SPAN
  // elements for this reason among others: the sheet does not hide them. Backslashes pass through
  // two readers: the raw string hands the doubled one to JavaScript unchanged, JavaScript makes it
  // one, and the style sheet then reads a character escape.
  WriteScriptLines(page, kStyleTail);
  // The element ends here, so the browser runs document.write before it parses what comes next.
  // The style sheet is then in place when the source blocks arrive, and the globals are set for
  // the folding script.
  CloseScript(page);
}

// The script relies on how the source blocks are written. Every DIV of the page must be a source
// line, in order, because init numbers them all and showTarget turns "#L12" into allLines[11];
// another DIV ahead of them would shift each address. The blocks must also touch: groupLines
// starts a new run when a line does not directly follow the current one, so 1200 adjacent lines
// make runs of 500, 500 and 200, while a line break between blocks would give each line a run of
// its own.
void WriteFoldingScript(PageWriter& page, bool is_java) {
  // A second script element shares its globals with the first. Written ahead of the style script,
  // this one would stop at its first test, because isNN4 would not be declared yet, and none of
  // its later statements would run.
  OpenScript(page);
  // Creates the expander array that init fills and, in layer browsers, reads the position from
  // which expandIt starts to stack. That reading happens as soon as the script runs, not at load,
  // so the layer named "dummy" has to exist by then.
  WriteScriptLines(page, kFoldingHead);
  // With isJava set, init opens the first block element once after loading, so that the members of
  // an outer class show without a click, and closeAll does the same after its reset. The counts in
  // runAtLoad are taken before that opening, which is why closeAll restores them first and lets
  // initJava add its lines again. In a page without block elements expandFrom gets no element and
  // returns.
  page.Line(is_java ? "var isJava = true;" : "var isJava = false;");
  // A click is a toggle over the descendants. Take levels 1, 2, 3, 2, 1 with all closed: clicking
  // element 0 visits elements 1 to 3, shows the level 2 ones and leaves element 2 hidden. A second
  // click hides whatever is open, nested lines too, so a block opens again with its inner blocks
  // closed. For these levels measureBlocks gives ends[0] = 4 and ends[1] = 3, so the markers say 3
  // and 1 hidden lines. Display changes after load should go through setDisplay, which keeps the
  // run counts and markers right; openAll and closeAll instead reset them in bulk.
  WriteScriptLines(page, kFoldingBody);
  // Goes into the same element because showTarget calls holdLine after scrolling to the addressed
  // line. It passes a function that returns the line's current top, or null once the line has no
  // box, for instance because its block was closed. Standing after the folding functions is early
  // enough, as showTarget first runs from init, when the page has loaded.
  WriteLineHoldScript(page);
  // The folding text sets window.onload, so init starts only when all lines are there, and its
  // order matters. measureBlocks comes before groupLines, whose renderAll needs the block ends for
  // the markers; untilFound is set before both the rendering and the controls, which test it. The
  // Java opening needs the runs, since setDisplay updates their counts. showTarget comes last: the
  // toggle in initJava would otherwise hide the lines that the address had just opened.
  CloseScript(page);
}

}  // namespace brenok
