#ifndef BRENOK_REPORT_INDEX_TABLE_H_
#define BRENOK_REPORT_INDEX_TABLE_H_

#include <string>
#include <vector>

namespace brenok {

// One row of the function index: a FunctionList entry and its number.
struct IndexRow {
  std::string entry;    // type, one blank, name: unchanged from FunctionList
  int number = 0;       // position in FunctionList, from 1; travels with the entry
  std::string name;     // the text from the last blank on, trimmed
  std::string aligned;  // head padded with blanks to exactly width + 2 characters, then name
};

// The function index of one report.
struct IndexTable {
  std::vector<IndexRow> rows;  // in table order
  int head_width = 0;          // the longest text before an entry's last blank, in characters
};

// Builds the index from `function_list` (entry k at index k - 1), sorting
// the rows by the text after the last blank when `sort` is on, by exchange
// and comparing UTF-16 code units.
IndexTable BuildIndexTable(const std::vector<std::string>& function_list, bool sort);

}  // namespace brenok

#endif  // BRENOK_REPORT_INDEX_TABLE_H_
