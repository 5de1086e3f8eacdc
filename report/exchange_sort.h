#ifndef BRENOK_REPORT_EXCHANGE_SORT_H_
#define BRENOK_REPORT_EXCHANGE_SORT_H_

#include <cstddef>
#include <string>
#include <vector>

namespace brenok {

// The order in which the exchange sort of the function index leaves its
// rows: for i = 1 .. n-1 and j = i+1 .. n, rows i and j are swapped when
// key(i) > key(j), keys compared by UTF-16 code units. The result is the
// list of original positions (from 0) in final order.
//
// The procedure is not stable, and the index must show equal names in the
// order it gives (keys b, b, a come out as a, the second b, the first b).
// That order is computed here in O(n log n) without running the n^2/2
// comparisons: rows come out sorted by key, and the rows that share a key
// come out in the order of a queue built by walking the original rows from
// the top, appending each row of that key as it is met and moving the
// queue's front to its back at every row of a smaller key. (Why: a row can
// only overtake an equal row while it is the first of its key and every row
// before it has a larger key, and it then moves just past the equal rows
// that precede the next smaller one; the rows of larger keys never change
// the relative order of the smaller ones.)
std::vector<size_t> ExchangeSortOrder(const std::vector<std::u16string>& keys);

}  // namespace brenok

#endif  // BRENOK_REPORT_EXCHANGE_SORT_H_
