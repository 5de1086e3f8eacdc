#include "report/index_table.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "analysis/text_rules.h"
#include "platform/ascii_text.h"
#include "report/exchange_sort.h"
#include "report/utf16_text.h"

namespace brenok {

std::string IndexRow::aligned() const {
  std::string text;
  text.reserve(head.size() + blanks + name.size());
  text.append(head);
  text.append(blanks, ' ');
  text.append(name);
  return text;
}

IndexTable BuildIndexTable(const std::vector<std::string>& function_list, bool sort) {
  IndexTable table;
  table.rows.reserve(function_list.size());
  std::vector<std::u16string> keys;
  if (sort) keys.reserve(function_list.size());

  int number = 0;
  for (const std::string& entry : function_list) {
    // An entry always holds a blank before its name; one without is all name.
    const auto [before, after] = SplitTypeAndName(entry);
    table.head_width = std::max(table.head_width, static_cast<int>(Utf16Length(before)));

    IndexRow row;
    row.number = ++number;
    row.head = std::string(TrimBlanks(before));
    row.name = std::string(TrimBlanks(after));
    table.rows.push_back(std::move(row));
    if (sort) keys.push_back(ToUtf16(after));
  }

  // Every head is padded with blanks to the same width, two more than the
  // longest text before a name, so that the names form one column.
  const size_t column = static_cast<size_t>(table.head_width) + 2;
  for (IndexRow& row : table.rows) row.blanks = column - Utf16Length(row.head);

  if (sort) {
    std::vector<IndexRow> sorted;
    sorted.reserve(table.rows.size());
    for (size_t position : ExchangeSortOrder(keys))
      sorted.push_back(std::move(table.rows[position]));
    table.rows = std::move(sorted);
  }
  return table;
}

}  // namespace brenok
