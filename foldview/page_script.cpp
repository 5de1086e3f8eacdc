/*
 * Writes the two script blocks of a report page from fixed raw strings, generating only the style
 * rules per level and the Java flag between them. In the browser the first block writes the style
 * sheets while the page is being parsed, and the second hooks init to the load event. From then on
 * clicks, keys and anchors change the display of the block elements, and updateRuns fits the
 * heights of the runs to them. The first block must come first on the page, since the second reads
 * its isNN4.
 */
#include "foldview/page_script.h"

#include <string>
#include <string_view>

namespace brenok {
namespace {

// Writes `script`, a raw string that begins with a line end, line by line.
void WriteScriptLines(PageWriter& page, std::string_view script) {
  // Only one line end is dropped, the one between the opening delimiter and the text. For
  // "\na\nb\n" the page gets the lines "a" and "b": after the last line end nothing is left, so no
  // empty line follows.
  if (!script.empty() && script.front() == '\n') script.remove_prefix(1);
  while (!script.empty()) {
    const size_t end = script.find('\n');
    // The lines have to stay separate on the page: the scripts hold // comments, and one joined to
    // the next line would turn that line into comment too.
    page.Line(script.substr(0, end));
    // Needed for a text without a closing line end: npos + 1 wraps round to 0, so the step below
    // would remove nothing and the last line would be written for ever.
    if (end == std::string_view::npos) break;
    script.remove_prefix(end + 1);
  }
}

// Opens the script element and an HTML comment inside it; script engines read the comment opener
// as a one-line comment. Each call needs a matching CloseScript, or the browser takes what follows
// on the page for script.
void OpenScript(PageWriter& page) {
  // The delimiter js matters in the long texts: the folding script holds a closing parenthesis
  // followed by a double quote, which would end a raw string without a delimiter.
  WriteScriptLines(page, R"js(
<SCRIPT LANGUAGE="JavaScript1.2">
<!--
)js");
}

// The HTML comment closer stands behind //, so that script engines skip it. No text written
// between OpenScript and this call may spell the script element's end tag, not even in a quoted
// string or a comment, because the HTML parser would end the block there.
void CloseScript(PageWriter& page) {
  WriteScriptLines(page, R"js(
//-->
</SCRIPT>
)js");
}

// Appends one style rule per level from ex2 to ex(max_depth + 2).
void WriteDeeperRules(PageWriter& page, int max_depth, std::string_view rule) {
  std::string line;
  // Level 1 has its rule in the fixed texts, so the count starts at 2: max_depth 3 gives ex2 to
  // ex5, and 0 gives ex2 alone. The range has to reach the deepest level on the page. In browsers
  // without layers a deeper element would have no display rule and stand open at load, while
  // isShown, which takes an empty own style as shown at level 1 only, would count it as hidden.
  for (int k = 2; k <= max_depth + 2; ++k) {
    line.assign("  styleStr += \"DIV.ex");
    line.append(std::to_string(k));
    line.append("  {");
    // The rule lands inside a double-quoted script string, so it must hold no double quote and no
    // line end.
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

// Closes the isNN4 branch that kStyleHead leaves open and starts the other one, which stays open
// until kStyleTail. As display is set here by class rules, an element's own style overrides it and
// clearing that style brings it back, which closeAll relies on. The function isShown repeats the
// same rule in script and has to change together with this sheet.
constexpr std::string_view kStyleOtherBrowsers = R"js(
} else {
  styleStr += "DIV.ex1  {position:relative;display:block;}";
)js";

// After the level rules of other browsers: the runs that the folding script
// groups the lines into, the open-all and close-all controls, and the
// printed page (the controls left out, every run drawn). While the page
// loads, a second sheet keeps the lines out of the layout; the folding
// script removes it once the runs stand.
constexpr std::string_view kStyleTail = R"js(
  styleStr += "BODY.allOpen DIV  {display:block;}";
  styleStr += "SPAN.lines  {display:block;content-visibility:auto;}";
  styleStr += "#foldControls  {position:fixed;top:4px;right:4px;z-index:1;font-size:12px;user-select:none;-webkit-user-select:none;}";
  styleStr += "#foldControls BUTTON  {font:inherit;margin-left:4px;padding:1px 6px;color:#000;background:#fff;border:1px solid #999;border-radius:2px;cursor:pointer;}";
  styleStr += "#foldControls BUTTON:hover  {background:#eee;}";
  styleStr += "@media print {#foldControls {display:none;} SPAN.lines {content-visibility:visible;}}";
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
      if (whichEl.className.indexOf("ex") != -1) {
        whichEl.index = n;
        expander[n] = whichEl;
        levels[n] = parseInt(whichEl.className.substring(2), 10);
        styled[n] = "";
        n++;
      }
    }
    groupLines(lines);
    document.onmousedown = notePress;
    document.onclick = expandIE;
    document.onkeypress = pressKey;
    window.onhashchange = showTarget;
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
// shown lines.
function setDisplay(i, display) {
  if (displayOf(i) == display) {
    return;
  }
  var wasShown = isShown(i);
  expander[i].style.display = display;
  styled[i] = display;
  if (isShown(i) != wasShown) {
    runShown[runOf[i]] += wasShown ? -1 : 1;
    markRun(runOf[i]);
  }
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
// element toggles it; with Alt it opens the block's whole subtree. The
// second click of a double click (which selects a word) does nothing.
function expandIE(e) {
  var ev = e ? e : window.event;
  var el = ev.target ? ev.target : ev.srcElement;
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
  expandFrom(el, ev.altKey);
  return true;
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
  document.body.className = "allOpen";
  for (var r = 0; r < runs.length; r++) {
    runShown[r] = runLines[r];
    markRun(r);
  }
  updateRuns();
}

// Returns every element to its state at load.
function closeAll() {
  allOpen = false;
  document.body.className = "";
  for (var i = 0; i < expander.length; i++) {
    if (styled[i] != "") {
      expander[i].style.display = "";
      styled[i] = "";
    }
  }
  for (var r = 0; r < runs.length; r++) {
    runShown[r] = runAtLoad[r];
    markRun(r);
  }
  if (isJava) {
    initJava();
  }
  updateRuns();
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

// Shows the line of the anchor that the page's address names, opening the
// blocks around it, and scrolls it into view.
function showTarget() {
  var name = location.hash.substring(1);
  if (!name) {
    return;
  }
  var target = document.getElementsByName(name)[0];
  if (!target) {
    try {
      target = document.getElementsByName(decodeURIComponent(name))[0];
    } catch (err) {
      target = null;
    }
  }
  if (!target) {
    return;
  }
  var el = target;
  while (el && el.tagName != "DIV") {
    el = el.parentNode;
  }
  if (el && el.index !== undefined) {
    revealBlock(el.index);
  }
  // The line's run is drawn now, even when it was just set aside.
  if (el && el.parentNode && el.parentNode.className == "lines") {
    el.parentNode.style.contentVisibility = "";
  }
  (el ? el : target).scrollIntoView();
}

// The two controls in the window's top right corner, open all and close
// all, labelled in escapes so that they read the same whatever the page's
// code page.
function addControls() {
  if (!document.createElement || !document.body) {
    return;
  }
  var box = document.createElement("SPAN");
  box.id = "foldControls";
  addButton(box, "\u3059\u3079\u3066\u958b\u304f", "+", openAll);
  addButton(box, "\u3059\u3079\u3066\u9589\u3058\u308b", "-", closeAll);
  document.body.appendChild(box);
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

// Puts one if/else together from five pieces, so their order is fixed: each set of level rules
// lands in the branch that is open at that point. The block has to run while the page is being
// parsed, because document.write after the load would replace the document. It also writes the
// sheet that hides every DIV until groupLines removes it, so a page with this block needs the
// folding block as well.
void WriteStyleScript(PageWriter& page, int max_depth) {
  OpenScript(page);
  WriteScriptLines(page, kStyleHead);
  // Absolute layers do not push each other down when they appear. Here folding changes visibility,
  // and expandIt then gives each visible layer its top by adding up the heights from menuTop.
  WriteDeeperRules(page, max_depth, "position:absolute;visibility:hidden;left:0pt;");
  WriteScriptLines(page, kStyleOtherBrowsers);
  // Here display does the folding, so hidden lines take no room. These rules must stay weaker than
  // the BODY.allOpen DIV rule in the tail, which wins by naming one class and two elements against
  // one class and one element. With an id or !important added here, openAll would no longer show
  // the deeper levels.
  WriteDeeperRules(page, max_depth, "position:relative;display:none;margin-left:0px;");
  WriteScriptLines(page, kStyleTail);
  CloseScript(page);
}

// The script relies on the DIVs standing in tree order, each block followed directly by its
// descendants, whose ids contain its id. Take the levels 1, 2, 3, 2, 1 at load: a click on element
// 0 walks elements 1 to 3 and stops at 4, which is not deeper. Elements 1 and 3 get "block", while
// 2 is no direct child and stays hidden. The next click finds 1 and 3 shown and sets them to
// "none".
void WriteFoldingScript(PageWriter& page, bool is_java) {
  OpenScript(page);
  WriteScriptLines(page, kFoldingHead);
  // Both init and closeAll call initJava while the own styles are empty, so its toggle opens the
  // first block's children and does not hide them. With no block on the page expander[0] is
  // undefined, and expandFrom returns at once.
  page.Line(is_java ? "var isJava = true;" : "var isJava = false;");
  WriteScriptLines(page, kFoldingBody);
  // The script's last line assigns window.onload, so a later assignment on the page would replace
  // init, and the loading sheet would keep the lines hidden.
  CloseScript(page);
}

}  // namespace brenok
