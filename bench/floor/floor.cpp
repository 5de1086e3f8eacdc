// The floor of a numbered HTML report: reads a file line by line with
// std::getline and writes each line to standard output after its number,
// HTML-escaped. No report can do less; bench/floor/run measures
// brenok-report against it.
//
//   floor FILE > page

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: floor FILE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "floor: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ios::sync_with_stdio(false);
  std::string line;
  std::string out;
  long number = 0;
  while (std::getline(in, line)) {
    out.clear();
    out.append(std::to_string(++number));
    out.append(": ");
    for (const char c : line) {
      switch (c) {
        case '&':
          out.append("&amp;");
          break;
        case '<':
          out.append("&lt;");
          break;
        case '>':
          out.append("&gt;");
          break;
        case '"':
          out.append("&quot;");
          break;
        default:
          out.push_back(c);
      }
    }
    out.push_back('\n');
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}
