#include "report/exchange_sort.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace brenok {
namespace {

// Counts of marked positions below a given position (a Fenwick tree).
class PositionCounts {
 public:
  explicit PositionCounts(size_t n) : tree_(n + 1, 0) {}
  void Mark(size_t position) {
    for (size_t i = position + 1; i < tree_.size(); i += i & (~i + 1)) ++tree_[i];
  }
  // Marked positions in [0, end).
  size_t Below(size_t end) const {
    size_t count = 0;
    for (size_t i = end; i > 0; i -= i & (~i + 1)) count += tree_[i];
    return count;
  }

 private:
  std::vector<size_t> tree_;
};

// A sequence of positions that can be appended to and rotated in
// O(log n) each: an implicit treap held in one array.
class RotatingQueue {
 public:
  explicit RotatingQueue(size_t capacity) { nodes_.reserve(capacity); }

  void Clear() {
    nodes_.clear();
    root_ = kNone;
  }
  void Append(size_t value) {
    nodes_.push_back({value, NextPriority(), kNone, kNone, 1});
    root_ = Merge(root_, static_cast<uint32_t>(nodes_.size() - 1));
  }
  // Moves the first `count` entries, in order, behind the last.
  void RotateLeft(size_t count) {
    const size_t size = Size(root_);
    if (size == 0 || count % size == 0) return;
    uint32_t front;
    uint32_t back;
    Split(root_, count % size, front, back);
    root_ = Merge(back, front);
  }
  void AppendInOrder(std::vector<size_t>& out) const {
    std::vector<uint32_t> stack;
    uint32_t node = root_;
    while (node != kNone || !stack.empty()) {
      while (node != kNone) {
        stack.push_back(node);
        node = nodes_[node].left;
      }
      node = stack.back();
      stack.pop_back();
      out.push_back(nodes_[node].value);
      node = nodes_[node].right;
    }
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  struct Node {
    size_t value;
    uint64_t priority;
    uint32_t left;
    uint32_t right;
    uint32_t size;
  };

  uint64_t NextPriority() {  // splitmix64: any well-mixed sequence will do
    uint64_t z = (seed_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint32_t Size(uint32_t node) const { return node == kNone ? 0 : nodes_[node].size; }
  void Update(uint32_t node) {
    nodes_[node].size = 1 + Size(nodes_[node].left) + Size(nodes_[node].right);
  }
  uint32_t Merge(uint32_t a, uint32_t b) {
    if (a == kNone) return b;
    if (b == kNone) return a;
    if (nodes_[a].priority > nodes_[b].priority) {
      nodes_[a].right = Merge(nodes_[a].right, b);
      Update(a);
      return a;
    }
    nodes_[b].left = Merge(a, nodes_[b].left);
    Update(b);
    return b;
  }
  // The first `count` entries of `node` into `front`, the rest into `back`.
  void Split(uint32_t node, size_t count, uint32_t& front, uint32_t& back) {
    if (node == kNone) {
      front = back = kNone;
      return;
    }
    const size_t left = Size(nodes_[node].left);
    if (count <= left) {
      Split(nodes_[node].left, count, front, nodes_[node].left);
      back = node;
    } else {
      Split(nodes_[node].right, count - left - 1, nodes_[node].right, back);
      front = node;
    }
    Update(node);
  }

  std::vector<Node> nodes_;
  uint32_t root_ = kNone;
  uint64_t seed_ = 0;
};

}  // namespace

std::vector<size_t> ExchangeSortOrder(const std::vector<std::u16string>& keys) {
  const size_t n = keys.size();
  std::vector<size_t> by_key(n);
  std::iota(by_key.begin(), by_key.end(), size_t{0});
  std::stable_sort(by_key.begin(), by_key.end(),
                   [&](size_t a, size_t b) { return keys[a] < keys[b]; });

  std::vector<size_t> order;
  order.reserve(n);
  PositionCounts smaller(n);  // rows whose key is smaller than the current group's
  RotatingQueue queue(n);
  for (size_t first = 0; first < n;) {
    size_t end = first + 1;
    while (end < n && keys[by_key[end]] == keys[by_key[first]]) ++end;
    if (end - first == 1) {
      order.push_back(by_key[first]);
    } else {
      // The rows of this key in original order, with the rows of smaller
      // keys met between them (and after the last) turning the queue.
      queue.Clear();
      size_t walked = 0;
      for (size_t k = first; k < end; ++k) {
        const size_t position = by_key[k];
        queue.RotateLeft(smaller.Below(position) - smaller.Below(walked));
        queue.Append(position);
        walked = position + 1;
      }
      queue.RotateLeft(smaller.Below(n) - smaller.Below(walked));
      queue.AppendInOrder(order);
    }
    for (size_t k = first; k < end; ++k) smaller.Mark(by_key[k]);
    first = end;
  }
  return order;
}

}  // namespace brenok
