#ifndef BRENOK_REPORT_ALL_OPEN_STYLE_H_
#define BRENOK_REPORT_ALL_OPEN_STYLE_H_

#include "report/report_page.h"

namespace brenok {

// The style block of a page with every level shown (the single page and the
// source page of a page set), written before its body: one script (id
// "lineRuns") that keeps the lines out of sight out of the browser's
// layout. It adds the style sheets of the runs, keeps the preformatted
// block out of the layout while the page is parsed, and then moves the
// nodes of the block into runs of 500 lines (SPAN elements of class
// "lines") that the browser lays out and paints only near the window, each
// as high as its lines while out of sight. The text, the anchors and the
// line ends stay as they are, so what the page shows, prints and copies is
// the same; printing draws every run. A browser without the style
// properties this needs, or without scripts, shows the page as written.
// The same script shows the line that a "#L" + number address names, at
// load, when the address changes and when a link names the line the
// address already names: the line goes to the top of the window and stays
// there while the page settles (holdLine).
void WriteAllOpenStyle(PageWriter& page);

}  // namespace brenok

#endif  // BRENOK_REPORT_ALL_OPEN_STYLE_H_
