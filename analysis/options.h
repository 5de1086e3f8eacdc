#ifndef BRENOK_ANALYSIS_OPTIONS_H_
#define BRENOK_ANALYSIS_OPTIONS_H_

#include <string>
#include <vector>

namespace brenok {

// Where a report goes. Stored in the settings file under the same keywords.
enum class OutputTarget {
  TEXT,  // a text file, opened in the viewer for text files
  WWW,   // an HTML page with every level shown
  WWWX,  // an HTML page whose levels open and close when clicked
  CLIP,  // the clipboard
};

// What the analysis takes as text, as a block and as a function.
enum class AnalysisKind {
  // Lines scanned one at a time: double quotes alone make literals, a block
  // is a line with more "{" than "}", and a function is a block opened at
  // level 1 (C/C++) or 2 (Java) under the nearest line with a parenthesis.
  kClassic,
  // The source lexed as the languages define it (character literals, escapes,
  // raw strings, digit separators, text blocks, line splices, directives
  // apart), every brace counted, and a function is a block opened after a
  // declarator with a parameter list wherever a definition can stand.
  kPrecise,
};

// The conditional-compilation symbol taken as defined when none is set.
inline constexpr char kDefaultIfdef[] = "WIN32";

// What the menu shows for the browser when none is set. A stored browser
// path equal to it also means the desktop's handler for pages.
inline constexpr char kDefaultBrowserCaption[] = "(通常使うブラウザ)";

// The current settings, one record for the whole run. The fields are named
// after their keys in the settings file; the defaults are those a missing
// file gives. Loading and saving the record belong to the settings unit.
struct Options {
  // File endings accepted and analysed as C/C++ and as Java: upper-case
  // entries compared with the end of the upper-cased path. An empty entry
  // matches every path.
  std::vector<std::string> C{"C", "CPP"};
  std::vector<std::string> JAVA{"JAVA"};
  // Browser that opens a page set; empty: the desktop's handler for pages.
  std::string IEPath;
  // Folder for temporary report files; empty: the system's temporary folder.
  std::string OutputPath;
  // The one conditional-compilation symbol taken as defined. Empty:
  // kDefaultIfdef.
  std::string Ifdef = kDefaultIfdef;
  OutputTarget Out = OutputTarget::TEXT;
  // Blanks that replace each tab of the source (literally, no tab stops).
  int Tab = 2;
  // Whether the tab-size item of Tab carries the mark: the stored text was
  // "1", "2", "4" or empty, or a tab-size command set it. A hand-edited
  // text such as "04" or "3" gives no mark, and the key is then saved empty.
  bool TabMarked = true;
  // Line-end mode, stored and shown only: 0 "CRLF/CR", 1 "LF", 2 automatic.
  int CRLF = 0;
  bool Comment = false;  // colour comments in HTML reports
  bool Frame = false;    // HTML reports as a frameset with the index on the left
  bool LSort = false;    // sort the function index by name
  // The drop window's top-left corner, in twips.
  float Left = 0;
  float Top = 0;
  // Code page of sources, reports and the settings file ("CP932", "UTF-8",
  // ...); empty: the system's.
  std::string CodePage;
  // The analysis; settings key "Analysis", "Precise" or (absent) "Classic".
  AnalysisKind Analysis = AnalysisKind::kClassic;
};

// The widest tab the analysis expands: a wider "Tab" setting is taken as
// this wide, so that a hand-edited value cannot turn a line of tabs into
// gigabytes.
inline constexpr int kMaxTabWidth = 99;

// True for the plain-text targets (TEXT, CLIP), false for the HTML ones.
inline bool PlainFor(OutputTarget out) {
  return out == OutputTarget::TEXT || out == OutputTarget::CLIP;
}

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_OPTIONS_H_
