#ifndef BRENOK_REPORT_LINE_HOLD_SCRIPT_H_
#define BRENOK_REPORT_LINE_HOLD_SCRIPT_H_

#include <string_view>

#include "report/report_page.h"

namespace brenok {

// Writes `script`, the text of a script block that begins with a line end
// (a raw string's first line), line by line.
void WriteScriptLines(PageWriter& page, std::string_view script);

// Writes the script function holdLine(topOf) that both HTML forms use to
// show the line a "#L" address (or a link) names: it scrolls the line to
// where the browser puts an anchor (the top of the window, below the room
// the page's scroll padding keeps) and keeps it there while the page
// settles, since the runs of lines are laid out only as they come near the
// window and one laid out at another height than it stood for moves the
// lines after it. topOf() gives the line's top in the window, or null once
// the line is gone. The hold ends when the line has stayed put for about
// half a second, after three seconds at most, or at once when the reader
// scrolls, presses a key or a button, or another line is held.
void WriteLineHoldScript(PageWriter& page);

}  // namespace brenok

#endif  // BRENOK_REPORT_LINE_HOLD_SCRIPT_H_
