/*
 * Defines functions out of name order, with two overloads of zeta and an operator among them.
 */
#include <vector>

std::vector<int> values(int n) {
  return std::vector<int>(n);
}

void zeta() {
}

int Alpha(int a) {
  return a;
}

bool operator<(const Pair& a, const Pair& b) {
  return a.x < b.x;
}

void zeta(int overload) {
}

static const char* _name() {
  return "a & b <c>";
}
