/*
 * Percent-encodes page names byte by byte for use in links: RelativeLink encodes all but a short
 * list of kept bytes, FullPathLink only four characters.
 */
#include "report/link_names.h"

namespace brenok {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendEncoded(unsigned char byte, std::string& out) {
  out.push_back('%');
  out.push_back(kHexDigits[byte >> 4]);
  out.push_back(kHexDigits[byte & 0x0F]);
}

bool KeptInRelativeLink(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

// "a b#1.htm" becomes "a%20b%231.htm". A character beyond ASCII yields one "%XX" for each of its
// UTF-8 bytes.
std::string RelativeLink(std::string_view relative) {
  std::string link;
  link.reserve(relative.size());
  for (const char c : relative) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (KeptInRelativeLink(byte)) {
      link.push_back(c);
    } else {
      AppendEncoded(byte, link);
    }
  }
  return link;
}

std::string FullPathLink(std::string_view path) {
  std::string link;
  link.reserve(path.size());
  for (const char c : path) {
    // "%" is included so that a name holding "%41" is not read as "A".
    if (c == '%' || c == '#' || c == '?' || c == ' ') {
      AppendEncoded(static_cast<unsigned char>(c), link);
    } else {
      link.push_back(c);
    }
  }
  return link;
}

}  // namespace brenok
