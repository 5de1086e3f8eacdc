// Defines an operator that orders by v and a function that returns an empty vector.
bool operator<(const A& a, const A& b)
{
  return a.v < b.v;
}
std::vector<int> values()
{
  return {};
}
