// The code-page layer over MultiByteToWideChar and WideCharToMultiByte.
//
// Windows converts between a code page and UTF-16; the program's text is
// UTF-8, so UTF-8 <-> UTF-16 is done here by hand (it must be exact, and the
// system's own UTF-8 conversion replaces bad bytes differently from the
// contract of code_page.h). The results match the iconv side byte for byte
// for the code pages both know: one U+FFFD for each byte that does not
// decode, one "?" for each character that does not encode.

#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/ascii_text.h"
#include "platform/code_page.h"

namespace brenok {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD
constexpr char32_t kReplacementCodePoint = 0xFFFD;

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The upper-case form of `name` without "-" and "_", so that "Shift_JIS",
// "SHIFT-JIS" and "shiftjis" look the same.
std::string NameKey(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (c == '-' || c == '_') continue;
    key.push_back(c);
  }
  return AsciiUpperCase(key);
}

// The number in `text` when it is nothing but decimal digits, else 0.
UINT DecimalNumber(std::string_view text) {
  if (text.empty() || text.size() > 5) return 0;
  UINT n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<UINT>(c - '0');
  }
  return n;
}

// The Windows code page for a code-page name as iconv and the settings
// file spell it: "932", "CP932", "WINDOWS-1252", "SHIFT_JIS", "UTF-8" ...;
// 0 when the name means none.
UINT CodePageNumber(std::string_view name) {
  const std::string key = NameKey(name);
  if (UINT n = DecimalNumber(key)) return n;
  for (std::string_view prefix : {"CP", "WINDOWS", "IBM", "MS"}) {
    if (key.rfind(prefix, 0) == 0) {
      if (UINT n = DecimalNumber(std::string_view(key).substr(prefix.size()))) return n;
    }
  }
  if (key.rfind("ISO8859", 0) == 0) {
    UINT part = DecimalNumber(std::string_view(key).substr(7));
    if (part >= 1 && part <= 16) return 28590 + part;
    return 0;
  }
  struct Alias {
    std::string_view key;
    UINT code_page;
  };
  static constexpr Alias kAliases[] = {
      {"UTF8", CP_UTF8},   {"SHIFTJIS", 932},       {"SJIS", 932},     {"MSKANJI", 932},
      {"CSSHIFTJIS", 932}, {"WINDOWS31J", 932},     {"EUCJP", 20932},  {"ASCII", 20127},
      {"USASCII", 20127},  {"ANSIX3.41968", 20127}, {"LATIN1", 28591}, {"GBK", 936},
      {"GB2312", 936},     {"BIG5", 950},           {"EUCKR", 949},    {"UHC", 949},
      {"KOI8R", 20866},    {"KOI8U", 21866},
  };
  for (const Alias& alias : kAliases) {
    if (key == alias.key) return alias.code_page;
  }
  return 0;
}

// Code page 932 on Windows gives the bytes 0x80, 0xA0 and 0xFD to 0xFF,
// which are no Shift_JIS characters, stand-ins (U+0080, U+F8F0 to U+F8F3)
// so that they survive a round trip. They count as undecodable here, and
// the stand-ins as unencodable, as in every other Shift_JIS converter.
bool IsRoundTripStandIn(UINT code_page, wchar_t c) {
  return code_page == 932 && (c == 0x80 || (c >= 0xF8F0 && c <= 0xF8F3));
}

bool HasRoundTripStandIn(UINT code_page, const std::wstring& w) {
  return code_page == 932 && std::any_of(w.begin(), w.end(), [code_page](wchar_t c) {
           return IsRoundTripStandIn(code_page, c);
         });
}

std::string CodePageName(UINT code_page) {
  return code_page == CP_UTF8 ? "UTF-8" : "CP" + std::to_string(code_page);
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Reads one well-formed UTF-8 character at `pos`; on success stores it in
// `c` and returns its length, else returns 0 (a bad lead byte, a missing or
// bad continuation byte, an overlong form, a surrogate, beyond U+10FFFF).
size_t ReadUtf8(std::string_view s, size_t pos, char32_t& c) {
  const unsigned char lead = static_cast<unsigned char>(s[pos]);
  if (lead < 0x80) {
    c = lead;
    return 1;
  }
  size_t length;
  char32_t min;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, min = 0x80, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, min = 0x800, c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, min = 0x10000, c = lead & 0x07;
  } else {
    return 0;
  }
  if (pos + length > s.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(s[pos + i]);
    if ((next & 0xC0) != 0x80) return 0;
    c = (c << 6) | (next & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

// The length of the invalid UTF-8 sequence at `pos`: the lead byte and the
// continuation bytes that follow it, as far as the lead byte asks for.
size_t InvalidUtf8Length(std::string_view s, size_t pos) {
  const unsigned char lead = static_cast<unsigned char>(s[pos]);
  size_t want = 1;
  if (lead >= 0xF0 && lead <= 0xF4) {
    want = 4;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    want = 3;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    want = 2;
  }
  size_t length = 1;
  while (length < want && pos + length < s.size() &&
         (static_cast<unsigned char>(s[pos + length]) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
void AppendUtf16(const wchar_t* w, size_t n, std::string& out) {
  for (size_t i = 0; i < n; ++i) {
    char32_t c = static_cast<char16_t>(w[i]);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(w[i + 1]) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacementCodePoint;
    }
    AppendUtf8(c, out);
  }
}

void AppendUtf16Unit(char32_t c, std::wstring& w) {
  if (c >= 0x10000) {
    w.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
    w.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
  } else {
    w.push_back(static_cast<wchar_t>(c));
  }
}

// Converts `bytes` strictly; false when some byte does not decode.
bool StrictToUtf16(UINT code_page, std::string_view bytes, std::wstring& w) {
  w.clear();
  if (bytes.empty()) return true;
  const int in = static_cast<int>(bytes.size());
  w.resize(bytes.size());
  int n = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), in, w.data(),
                              static_cast<int>(w.size()));
  if (n <= 0) return false;
  w.resize(static_cast<size_t>(n));
  return true;
}

}  // namespace

struct CodePage::Impl {
  UINT code_page = 0;
  UINT max_char_size = 1;
  bool ascii_transparent = false;
  std::wstring wide;  // reused between calls

  void Decode(std::string_view bytes, std::string& out);
  void Encode(std::string_view text, std::string& out);
  void DecodeByCharacter(std::string_view bytes, std::string& out);
  // Appends the code-page form of UTF-16 text that holds no unencodable
  // character, or returns false.
  bool EncodeStrict(const std::wstring& w, std::string& out);
};

void CodePage::Impl::Decode(std::string_view bytes, std::string& out) {
  if (code_page == CP_UTF8) {
    for (size_t pos = 0; pos < bytes.size();) {
      char32_t c;
      size_t length = ReadUtf8(bytes, pos, c);
      if (length == 0) {
        out.append(kReplacementCharacter);
        ++pos;
      } else {
        out.append(bytes.substr(pos, length));
        pos += length;
      }
    }
    return;
  }
  if (StrictToUtf16(code_page, bytes, wide) && !HasRoundTripStandIn(code_page, wide)) {
    AppendUtf16(wide.data(), wide.size(), out);
    return;
  }
  DecodeByCharacter(bytes, out);
}

// The slow path for bytes that hold something undecodable: one character
// at a time, so that each bad byte gives one U+FFFD and the rest decodes.
void CodePage::Impl::DecodeByCharacter(std::string_view bytes, std::string& out) {
  if (max_char_size > 2) {
    // Code pages of longer sequences (GB18030, ISO-2022): the system's own
    // replacement.
    int n =
        MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    wide.assign(static_cast<size_t>(std::max(n, 0)), L'\0');
    if (n > 0) {
      MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                          n);
    }
    AppendUtf16(wide.data(), wide.size(), out);
    return;
  }
  wchar_t unit[2];
  for (size_t pos = 0; pos < bytes.size();) {
    const BYTE lead = static_cast<BYTE>(bytes[pos]);
    int length = max_char_size == 2 && IsDBCSLeadByteEx(code_page, lead) ? 2 : 1;
    int n = 0;
    if (pos + static_cast<size_t>(length) <= bytes.size()) {
      n = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data() + pos, length, unit, 2);
    }
    if (n <= 0 || (n == 1 && IsRoundTripStandIn(code_page, unit[0]))) {
      out.append(kReplacementCharacter);
      ++pos;
      continue;
    }
    AppendUtf16(unit, static_cast<size_t>(n), out);
    pos += static_cast<size_t>(length);
  }
}

bool CodePage::Impl::EncodeStrict(const std::wstring& w, std::string& out) {
  if (w.empty()) return true;
  if (HasRoundTripStandIn(code_page, w)) return false;
  const int in = static_cast<int>(w.size());
  BOOL used_default = FALSE;
  int n = WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, w.data(), in, nullptr, 0, nullptr,
                              &used_default);
  if (n <= 0 || used_default) return false;
  const size_t start = out.size();
  out.resize(start + static_cast<size_t>(n));
  n = WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, w.data(), in, out.data() + start, n,
                          nullptr, &used_default);
  if (n <= 0 || used_default) {
    out.resize(start);
    return false;
  }
  out.resize(start + static_cast<size_t>(n));
  return true;
}

void CodePage::Impl::Encode(std::string_view text, std::string& out) {
  if (code_page == CP_UTF8) {
    for (size_t pos = 0; pos < text.size();) {
      char32_t c;
      if (size_t length = ReadUtf8(text, pos, c)) {
        out.append(text.substr(pos, length));
        pos += length;
      } else {
        out.push_back('?');
        pos += InvalidUtf8Length(text, pos);
      }
    }
    return;
  }
  // Whole text first; only text that holds something unencodable is taken
  // one character at a time.
  wide.clear();
  bool valid = true;
  for (size_t pos = 0; pos < text.size() && valid;) {
    char32_t c;
    size_t length = ReadUtf8(text, pos, c);
    valid = length != 0;
    if (valid) AppendUtf16Unit(c, wide);
    pos += length;
  }
  if (valid && EncodeStrict(wide, out)) return;
  std::wstring one;
  for (size_t pos = 0; pos < text.size();) {
    char32_t c;
    size_t length = ReadUtf8(text, pos, c);
    if (length == 0) {
      out.push_back('?');
      pos += InvalidUtf8Length(text, pos);
      continue;
    }
    one.clear();
    AppendUtf16Unit(c, one);
    if (!EncodeStrict(one, out)) out.push_back('?');
    pos += length;
  }
}

CodePage::CodePage(std::string name, std::unique_ptr<Impl> impl)
    : name_(std::move(name)), impl_(std::move(impl)) {}

CodePage::~CodePage() = default;

std::unique_ptr<CodePage> CodePage::Open(std::string_view name) {
  UINT number = name.empty() ? GetACP() : CodePageNumber(name);
  if (number == 0 || number == CP_UTF7 || !IsValidCodePage(number)) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->code_page = number;
  CPINFO info;
  if (number != CP_UTF8 && GetCPInfo(number, &info)) impl->max_char_size = info.MaxCharSize;
  std::string resolved;
  if (name.empty()) {
    resolved = CodePageName(number);
  } else if (DecimalNumber(name) != 0) {
    resolved = "CP" + std::string(name);
  } else {
    resolved = std::string(name);
  }
  std::unique_ptr<CodePage> page(new CodePage(std::move(resolved), std::move(impl)));
  bool transparent = true;
  for (int c = 1; c < 0x80 && transparent; ++c) {
    const std::string one(1, static_cast<char>(c));
    std::string decoded;
    page->impl_->Decode(one, decoded);
    transparent = decoded == one;
  }
  page->impl_->ascii_transparent = transparent;
  return page;
}

void CodePage::Decode(std::string_view bytes, std::string& out) {
  if (impl_->ascii_transparent && IsAscii(bytes)) {
    out.append(bytes);
    return;
  }
  impl_->Decode(bytes, out);
}

void CodePage::Encode(std::string_view text, std::string& out) {
  if (impl_->ascii_transparent && IsAscii(text)) {
    out.append(text);
    return;
  }
  impl_->Encode(text, out);
}

std::string SystemCodePageName() { return CodePageName(GetACP()); }

}  // namespace brenok
