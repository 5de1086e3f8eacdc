#ifndef BRENOK_REPORT_INDEX_TABLE_H_
#define BRENOK_REPORT_INDEX_TABLE_H_

#include <cstddef>
#include <string>
#include <vector>

namespace brenok {

// One row of the function index: a FunctionList entry's name and number.
// The aligned text is made when it is written, not held: one long head
// pads every row to its width.
struct IndexRow {
  int number = 0;     // position in FunctionList, from 1; travels with the name
  size_t blanks = 0;  // the blanks after the head, up to the table's column
  std::string head;   // the text before the entry's last blank, trimmed
  std::string name;   // the text from the last blank on, trimmed

  // The head padded with blanks to exactly the table's width + 2
  // characters, then the name.
  std::string aligned() const;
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
