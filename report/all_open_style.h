#ifndef BRENOK_REPORT_ALL_OPEN_STYLE_H_
#define BRENOK_REPORT_ALL_OPEN_STYLE_H_

#include "report/report_page.h"

namespace brenok {

// The style block of a page with every level shown (the single page and the
// source page of a page set), written before its body. It keeps the lines
// that are out of sight out of the browser's layout: once the page is
// parsed, a small script moves the nodes of the preformatted block into
// runs of 500 lines (SPAN elements of class "lines") that the browser lays
// out and paints only near the window, each as high as its lines while out
// of sight; until then the block is not laid out at all. The text, the
// anchors and the line ends stay as they are, so what the page shows,
// prints and copies is the same; printing draws every run. A browser
// without the style properties this needs, or without scripts, shows the
// page as written.
void WriteAllOpenStyle(PageWriter& page);

}  // namespace brenok

#endif  // BRENOK_REPORT_ALL_OPEN_STYLE_H_
