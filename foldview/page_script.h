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
// hidden until opened.
void WriteStyleScript(PageWriter& page, int max_depth);

// Writes the second block: the folding functions, hooked to the window's
// load event. A mouse-down on a block element whose children are hidden
// shows its direct children; one on an element whose children are shown
// hides all its shown descendants. A Java page (`is_java`) opens the first
// block's direct children at load.
void WriteFoldingScript(PageWriter& page, bool is_java);

}  // namespace brenok

#endif  // BRENOK_FOLDVIEW_PAGE_SCRIPT_H_
