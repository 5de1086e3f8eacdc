#ifndef BRENOK_FOLDVIEW_PAGE_SCRIPT_H_
#define BRENOK_FOLDVIEW_PAGE_SCRIPT_H_

#include "report/report_page.h"

namespace brenok {

// The two script blocks at the top of a collapsible page, written before its
// body. Both are the same for a single page and for the source page of a
// page set.

// Writes the first block: it sets the browser flags (isNN4 only where the
// browser really has layers, since every current browser calls itself
// "Netscape") and writes a style sheet with one rule per block level, ex1
// to ex(max_depth + 2): at first only level 1 shows, deeper levels are
// hidden until opened. In browsers without layers the sheet also styles the
// runs of lines, the open-all and close-all controls and the printed page,
// and a second sheet keeps the lines out of the layout until the page has
// loaded.
void WriteStyleScript(PageWriter& page, int max_depth);

// Writes the second block: the folding functions, hooked to the window's
// load event. A click on the line of a block element whose children are
// hidden shows its direct children; one on an element whose children are
// shown hides all its shown descendants; a press and release that selects
// text toggles nothing, Alt+click opens the whole subtree. Two controls and
// the keys "+" and "-" open every block and return to the state at load. A
// page opened at an anchor, or whose anchor changes, opens the blocks
// around its line and shows the line at the top of the window, where it
// stays while the page settles (holdLine). A Java page (`is_java`) opens the first block's direct
// children at load.
void WriteFoldingScript(PageWriter& page, bool is_java);

}  // namespace brenok

#endif  // BRENOK_FOLDVIEW_PAGE_SCRIPT_H_
