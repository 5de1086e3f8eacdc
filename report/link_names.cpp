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

bool EncodedInFullPath(unsigned char c) {
  return c <= ' ' || c >= 0x7F || c == '%' || c == '#' || c == '?';
}

bool AsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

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

std::string FullPathLink(std::string_view path, char separator) {
  const bool windows = separator == '\\';
  std::string_view rest = path;
  std::string link;
  if (windows) {
    if (rest.starts_with("\\\\?\\UNC\\")) {
      rest.remove_prefix(8);
      link = "file://";
    } else if (rest.starts_with("\\\\?\\") || rest.starts_with("\\\\.\\")) {
      rest.remove_prefix(4);
    }
  }
  if (link.empty()) {
    const bool drive = windows && rest.size() >= 2 && rest[1] == ':' && AsciiLetter(rest[0]);
    const bool unc = windows && rest.starts_with("\\\\");
    if (drive) {
      link = "file:///";
    } else if (unc) {
      link = "file:";
    } else if (!rest.empty() && (rest.front() == separator || rest.front() == '/')) {
      link = "file://";
    }
  }
  link.reserve(link.size() + rest.size());
  for (const char c : rest) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (windows && c == '\\') {
      link.push_back('/');
    } else if (EncodedInFullPath(byte) || (!windows && c == '\\')) {
      AppendEncoded(byte, link);
    } else {
      link.push_back(c);
    }
  }
  return link;
}

}  // namespace brenok
