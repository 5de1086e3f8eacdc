// The code-page layer over MultiByteToWideChar and WideCharToMultiByte.
//
// Windows converts between a code page and UTF-16; the program's text is
// UTF-8, read with platform/utf8.h (the system's own UTF-8 conversion
// replaces broken characters differently). The results match the iconv side
// byte for byte for the code pages both know: one U+FFFD for each byte that
// does not decode, one "?" for each character that does not encode.

#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/ascii_text.h"
#include "platform/code_page.h"
#include "platform/utf8.h"

namespace brenok {
namespace {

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
      {"KOI8R", 20866},    {"KOI8U", 21866},        {"UTF7", CP_UTF7}, {"UTF16", 1200},
      {"UTF16LE", 1200},   {"UTF16BE", 1201},       {"UCS2", 1200},    {"UTF32", 12000},
      {"UTF32LE", 12000},  {"UTF32BE", 12001},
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

// Seven characters have two forms in the Unicode tables of Shift_JIS: the
// one of JIS X 0208 (U+2014 EM DASH, U+301C WAVE DASH ...) and the one of
// code page 932 (U+2015, U+FF5E ...). Windows writes only the latter; the C
// library's CP932 writes both, as one expects of the same character. Each
// former is written as its code page 932 form here, so that both systems
// write the same bytes. (Bytes decode to the code page 932 forms on both.)
wchar_t Cp932Form(UINT code_page, wchar_t c) {
  if (code_page != 932) return c;
  struct Pair {
    wchar_t jis;
    wchar_t cp932;
  };
  static constexpr Pair kPairs[] = {
      {0x00A2, 0xFFE0},  // CENT SIGN, 0x8191
      {0x00A3, 0xFFE1},  // POUND SIGN, 0x8192
      {0x00AC, 0xFFE2},  // NOT SIGN, 0x81CA
      {0x2014, 0x2015},  // EM DASH, 0x815C
      {0x2016, 0x2225},  // DOUBLE VERTICAL LINE, 0x8161
      {0x2212, 0xFF0D},  // MINUS SIGN, 0x817C
      {0x301C, 0xFF5E},  // WAVE DASH, 0x8160
  };
  for (const Pair& pair : kPairs) {
    if (c == pair.jis) return pair.cp932;
  }
  return c;
}

// Code pages that Windows knows but that write ASCII otherwise than as
// itself, and so never open: UTF-16 and UTF-32 in both byte orders, UTF-7.
bool IsWideOrSevenBitUnicode(UINT code_page) {
  return code_page == 1200 || code_page == 1201 || code_page == 12000 || code_page == 12001 ||
         code_page == CP_UTF7;
}

std::string CodePageName(UINT code_page) {
  return code_page == CP_UTF8 ? "UTF-8" : "CP" + std::to_string(code_page);
}

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
void AppendFromUtf16(const wchar_t* w, size_t n, std::string& out) {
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

// Appends `c` in UTF-16, a character of two forms in code page 932 in the
// form that `code_page` writes.
void AppendUtf16Unit(UINT code_page, char32_t c, std::wstring& w) {
  if (c >= 0x10000) {
    w.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
    w.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
  } else {
    w.push_back(Cp932Form(code_page, static_cast<wchar_t>(c)));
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

// ASCII runs at least this long are copied between the text converted by
// the system; shorter ones (the blanks between the tree drawing's corners)
// are converted along with it, which takes fewer calls.
constexpr size_t kCopiedAsciiRun = 32;

}  // namespace

struct CodePage::Impl {
  UINT code_page = 0;
  UINT max_char_size = 1;
  std::wstring wide;   // reused between calls
  std::string narrow;  // reused between calls

  size_t Decode(std::string_view bytes, std::string& out);
  size_t DecodeByCharacter(std::string_view bytes, std::string& out);
  bool DecodesWhole(std::string_view bytes);
  void Encode(std::string_view text, std::string& out);
  void EncodeSegment(std::string_view text, std::string& out);
  void EncodeByCharacter(std::string_view text, std::string& out);
  // Appends the code-page form of UTF-16 text that holds no unencodable
  // character, or returns false and leaves `out` as it was.
  bool EncodeStrict(const std::wstring& w, std::string& out);
  bool AsciiIsItself();
};

size_t CodePage::Impl::Decode(std::string_view bytes, std::string& out) {
  if (code_page == CP_UTF8) return AppendValidUtf8(bytes, kReplacementCharacter, out);
  // A line of ASCII needs no conversion (only whole lines: a byte below
  // 0x80 may be the second byte of a double-byte character).
  if (IsAscii(bytes)) {
    out.append(bytes);
    return 0;
  }
  if (StrictToUtf16(code_page, bytes, wide) && !HasRoundTripStandIn(code_page, wide)) {
    AppendFromUtf16(wide.data(), wide.size(), out);
    return 0;
  }
  return DecodeByCharacter(bytes, out);
}

bool CodePage::Impl::DecodesWhole(std::string_view bytes) {
  if (code_page == CP_UTF8) return IsValidUtf8(bytes);
  // A line at a time, about 64 KB of them, so that the UTF-16 buffer stays
  // small (no character of a code page that opens spans a line end).
  constexpr size_t kPiece = size_t{1} << 16;
  while (!bytes.empty()) {
    size_t end = bytes.find('\n', std::min(kPiece, bytes.size() - 1));
    end = end == std::string_view::npos ? bytes.size() : end + 1;
    if (!StrictToUtf16(code_page, bytes.substr(0, end), wide) ||
        HasRoundTripStandIn(code_page, wide)) {
      return false;
    }
    bytes.remove_prefix(end);
  }
  return true;
}

// The slow path for bytes that hold something undecodable: one character
// at a time, so that each bad byte gives one U+FFFD and the rest decodes.
size_t CodePage::Impl::DecodeByCharacter(std::string_view bytes, std::string& out) {
  if (max_char_size > 2) {
    // Code pages of longer sequences (GB18030): the system's own
    // replacement, each U+FFFD it gives counted as one byte.
    int n =
        MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    wide.assign(static_cast<size_t>(std::max(n, 0)), L'\0');
    if (n > 0) {
      MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                          n);
    }
    AppendFromUtf16(wide.data(), wide.size(), out);
    return static_cast<size_t>(std::count(wide.begin(), wide.end(), L'\xFFFD'));
  }
  size_t undecodable = 0;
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
      ++undecodable;
      ++pos;
      continue;
    }
    AppendFromUtf16(unit, static_cast<size_t>(n), out);
    pos += static_cast<size_t>(length);
  }
  return undecodable;
}

bool CodePage::Impl::EncodeStrict(const std::wstring& w, std::string& out) {
  if (w.empty()) return true;
  // One call into room for the longest form (kept between calls, so that
  // it is not cleared each time); a character that has none sets
  // `used_default`.
  const size_t room = w.size() * max_char_size;
  if (narrow.size() < room) narrow.resize(room);
  BOOL used_default = FALSE;
  int n = WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, w.data(), static_cast<int>(w.size()),
                              narrow.data(), static_cast<int>(room), nullptr, &used_default);
  if (n <= 0 || used_default) return false;
  out.append(narrow.data(), static_cast<size_t>(n));
  return true;
}

// Copies the ASCII runs of `text` that are long enough to be worth it and
// hands the rest to the system in as few calls as it can.
void CodePage::Impl::Encode(std::string_view text, std::string& out) {
  if (code_page == CP_UTF8) {
    AppendValidUtf8(text, "?", out);
    return;
  }
  const auto ascii = [&](size_t i) { return static_cast<unsigned char>(text[i]) < 0x80; };
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t ascii_end = SkipAscii(text, pos);
    out.append(text, pos, ascii_end - pos);
    pos = ascii_end;
    if (pos == text.size()) break;
    size_t end = pos;
    while (true) {
      while (end < text.size() && !ascii(end)) ++end;
      const size_t next = SkipAscii(text, end);
      if (next == text.size() || next - end >= kCopiedAsciiRun) break;
      end = next;
    }
    EncodeSegment(text.substr(pos, end - pos), out);
    pos = end;
  }
}

// Encodes `text` in one call when it is well-formed and every character in
// it has a form, else one character at a time.
void CodePage::Impl::EncodeSegment(std::string_view text, std::string& out) {
  wide.clear();
  bool whole = true;
  for (size_t pos = 0; pos < text.size() && whole;) {
    const Utf8Character c = ReadUtf8(text, pos);
    whole = c.valid && (c.code_point >= 0x10000 ||
                        !IsRoundTripStandIn(code_page, static_cast<wchar_t>(c.code_point)));
    AppendUtf16Unit(code_page, c.code_point, wide);
    pos += c.length;
  }
  if (whole && EncodeStrict(wide, out)) return;
  EncodeByCharacter(text, out);
}

void CodePage::Impl::EncodeByCharacter(std::string_view text, std::string& out) {
  std::wstring one;
  for (size_t pos = 0; pos < text.size();) {
    const Utf8Character c = ReadUtf8(text, pos);
    pos += c.length;
    if (c.code_point < 0x80) {
      out.push_back(static_cast<char>(c.code_point));
      continue;
    }
    one.clear();
    AppendUtf16Unit(code_page, c.code_point, one);
    if (!c.valid || HasRoundTripStandIn(code_page, one) || !EncodeStrict(one, out)) {
      out.push_back('?');
    }
  }
}

// True when the ASCII characters are single bytes of the same value both
// ways, on their own and in a row (not so in the EBCDIC code pages).
bool CodePage::Impl::AsciiIsItself() {
  char ascii[0x80];
  wchar_t wide_ascii[0x80];
  for (int c = 0; c < 0x80; ++c) {
    ascii[c] = static_cast<char>(c);
    wide_ascii[c] = static_cast<wchar_t>(c);
  }
  wchar_t decoded[0x100];
  char encoded[0x200];
  if (MultiByteToWideChar(code_page, 0, ascii, 0x80, decoded, 0x100) != 0x80 ||
      !std::equal(decoded, decoded + 0x80, wide_ascii) ||
      WideCharToMultiByte(code_page, 0, wide_ascii, 0x80, encoded, 0x200, nullptr, nullptr) !=
          0x80 ||
      !std::equal(encoded, encoded + 0x80, ascii)) {
    return false;
  }
  for (int c = 0; c < 0x80; ++c) {
    wchar_t one;
    if (MultiByteToWideChar(code_page, 0, ascii + c, 1, &one, 1) != 1 || one != wide_ascii[c]) {
      return false;
    }
  }
  return true;
}

CodePage::CodePage(std::string name, std::unique_ptr<Impl> impl)
    : name_(std::move(name)), impl_(std::move(impl)) {}

CodePage::~CodePage() = default;

std::unique_ptr<CodePage> CodePage::OpenNamed(std::string_view name, OpenFailure* failure) {
  const auto fail = [failure](OpenFailure why) {
    if (failure != nullptr) *failure = why;
    return nullptr;
  };
  UINT number = name.empty() ? GetACP() : CodePageNumber(name);
  if (IsWideOrSevenBitUnicode(number)) return fail(OpenFailure::kNotAsciiCompatible);
  if (number == 0 || !IsValidCodePage(number)) return fail(OpenFailure::kUnknown);
  auto impl = std::make_unique<Impl>();
  impl->code_page = number;
  CPINFO info;
  if (number != CP_UTF8 && GetCPInfo(number, &info)) impl->max_char_size = info.MaxCharSize;
  if (!impl->AsciiIsItself()) return fail(OpenFailure::kNotAsciiCompatible);
  std::string resolved;
  if (name.empty()) {
    resolved = CodePageName(number);
  } else if (DecimalNumber(name) != 0) {
    resolved = "CP" + std::string(name);
  } else {
    resolved = std::string(name);
  }
  return std::unique_ptr<CodePage>(new CodePage(std::move(resolved), std::move(impl)));
}

size_t CodePage::Decode(std::string_view bytes, std::string& out) {
  return impl_->Decode(bytes, out);
}

void CodePage::Encode(std::string_view text, std::string& out) { impl_->Encode(text, out); }

bool CodePage::EncodesAsItself(std::string_view text) {
  return impl_->code_page == CP_UTF8 && IsValidUtf8(text);
}

bool CodePage::DecodesWhole(std::string_view bytes) { return impl_->DecodesWhole(bytes); }

bool CodePage::DecodesAsItself(std::string_view bytes) {
  return impl_->code_page == CP_UTF8 ? IsValidUtf8(bytes) : IsAscii(bytes);
}

std::string SystemCodePageName() { return CodePageName(GetACP()); }

}  // namespace brenok
