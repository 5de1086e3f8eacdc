// The code-page layer over the C library's iconv.

#include <errno.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/ascii_text.h"
#include "platform/code_page.h"
#include "platform/utf8.h"

namespace brenok {
namespace {

// Windows names code pages by number; iconv knows them as "CP" + number.
std::string IconvName(std::string_view name) {
  bool digits = !name.empty();
  for (char c : name) digits = digits && std::isdigit(static_cast<unsigned char>(c));
  if (digits) return "CP" + std::string(name);
  return std::string(name);
}

// Runs `cd` over `in`, appending to `out`. On a sequence that does not
// convert, `on_error(offset)` appends a stand-in for the sequence at
// `in[offset]` and says how many bytes it takes.
template <typename OnError>
void Convert(iconv_t cd, std::string_view in, std::string& out, OnError on_error) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  while (src_left > 0) {
    // Converts straight into `out`, growing it as needed.
    const size_t start = out.size();
    out.resize(start + src_left * 2 + 16);
    char* dst = out.data() + start;
    size_t dst_left = out.size() - start;
    size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    int error = rc == static_cast<size_t>(-1) ? errno : 0;
    out.resize(static_cast<size_t>(dst - out.data()));
    if (error == 0 || error == E2BIG) continue;
    // EILSEQ: an invalid sequence; EINVAL: a sequence cut by the end.
    size_t skip = on_error(static_cast<size_t>(src - in.data()));
    if (skip > src_left) skip = src_left;
    src += skip;
    src_left -= skip;
  }
  // Flush a stateful encoding back to its initial shift state.
  char buffer[64];
  char* dst = buffer;
  size_t dst_left = sizeof buffer;
  if (iconv(cd, nullptr, nullptr, &dst, &dst_left) != static_cast<size_t>(-1)) {
    out.append(buffer, static_cast<size_t>(dst - buffer));
  }
}

// The character set a locale's name gives, "ja_JP.SJIS@modifier" ->
// "SJIS"; empty when the name gives none.
std::string_view CharsetOfName(std::string_view name) {
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {};
  std::string_view charset = name.substr(dot + 1);
  return charset.substr(0, charset.find('@'));
}

// True when `charset` names UTF-8 as the C library reads a locale's name:
// letter case and everything but letters and digits aside ("utf8",
// "UTF-8").
bool NamesUtf8(std::string_view charset) {
  std::string letters;
  for (char c : charset) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      letters.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
  }
  return letters == "utf8";
}

// The character set of the locale named by the environment, without
// changing the process's own locale.
std::string LocaleCharset() {
  const char* value = nullptr;
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(var);
    if (v != nullptr && *v != '\0') {
      value = v;
      break;
    }
  }
  if (value == nullptr || std::strcmp(value, "C") == 0 || std::strcmp(value, "POSIX") == 0) {
    return "UTF-8";
  }
  const std::string_view named = CharsetOfName(value);
  // A UTF-8 locale's name says so: its data (a large table for a language
  // such as Japanese, mapped into every run) is not loaded to learn it.
  if (NamesUtf8(named)) return "UTF-8";
  if (locale_t loc = newlocale(LC_CTYPE_MASK, value, static_cast<locale_t>(0))) {
    std::string charset = nl_langinfo_l(CODESET, loc);
    freelocale(loc);
    if (!charset.empty() && charset != "ANSI_X3.4-1968") return charset;
    return "UTF-8";
  }
  // The locale is not installed: take the character set from its name.
  return named.empty() ? "UTF-8" : std::string(named);
}

}  // namespace

struct CodePage::Impl {
  iconv_t decoder = reinterpret_cast<iconv_t>(-1);
  iconv_t encoder = reinterpret_cast<iconv_t>(-1);
  // The code page is UTF-8 itself: conversion is validation.
  bool utf8 = false;
  // The converter writes YEN SIGN and OVERLINE as the ASCII bytes 0x5C and
  // 0x7E (the C library's Shift_JIS and CP932 do), which read back as "\"
  // and "~": those two are written as "?" instead, as on Windows, so that
  // a character outside ASCII never becomes an ASCII byte (a "\" in a path).
  bool ascii_look_alikes = false;

  size_t Decode(std::string_view bytes, std::string& out) {
    if (utf8) return AppendValidUtf8(bytes, kReplacementCharacter, out);
    // A line of ASCII needs no conversion. (Only whole lines: a byte below
    // 0x80 may be the second byte of a double-byte character, as "{" of
    // 0x96 0x7B, "本", in Shift_JIS.)
    if (IsAscii(bytes)) {
      out.append(bytes);
      return 0;
    }
    size_t undecodable = 0;
    Convert(decoder, bytes, out, [&](size_t) {
      out.append(kReplacementCharacter);
      ++undecodable;
      return size_t{1};
    });
    return undecodable;
  }

  bool DecodesWhole(std::string_view bytes) {
    if (utf8) return IsValidUtf8(bytes);
    // Converted a piece at a time into a small buffer, up to the first
    // byte that does not decode.
    iconv(decoder, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(bytes.data());
    size_t src_left = bytes.size();
    char buffer[1 << 14];
    while (src_left > 0) {
      char* dst = buffer;
      size_t dst_left = sizeof buffer;
      if (iconv(decoder, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1) &&
          errno != E2BIG) {
        return false;
      }
    }
    return true;
  }

  // Every code page that opens writes ASCII as itself, so only the runs of
  // other characters are converted; broken UTF-8 in them is one "?" for
  // each broken character.
  void Encode(std::string_view text, std::string& out) {
    if (utf8) {
      AppendValidUtf8(text, "?", out);
      return;
    }
    size_t pos = 0;
    while (pos < text.size()) {
      const size_t ascii_end = SkipAscii(text, pos);
      out.append(text, pos, ascii_end - pos);
      pos = ascii_end;
      size_t run_end = pos;
      while (run_end < text.size() && static_cast<unsigned char>(text[run_end]) >= 0x80) {
        const Utf8Character c = ReadUtf8(text, run_end);
        if (!c.valid || (ascii_look_alikes && IsAsciiLookAlike(c.code_point))) break;
        run_end += c.length;
      }
      EncodeWellFormed(text.substr(pos, run_end - pos), out);
      pos = run_end;
      if (pos < text.size() && static_cast<unsigned char>(text[pos]) >= 0x80) {
        out.push_back('?');  // a broken character, or one written as ASCII
        pos += ReadUtf8(text, pos).length;
      }
    }
  }

  // Encodes well-formed UTF-8; each character without a form becomes "?".
  void EncodeWellFormed(std::string_view text, std::string& out) {
    if (text.empty()) return;
    Convert(encoder, text, out, [&](size_t offset) {
      out.push_back('?');
      return ReadUtf8(text, offset).length;
    });
  }

  static bool IsAsciiLookAlike(char32_t c) { return c == 0xA5 || c == 0x203E; }

  // True when the converter writes a look-alike as one ASCII byte.
  bool WritesAsciiLookAlikes() {
    std::string encoded;
    for (std::string_view c : {"\xC2\xA5", "\xE2\x80\xBE"}) {
      encoded.clear();
      EncodeWellFormed(c, encoded);
      if (encoded.size() == 1 && static_cast<unsigned char>(encoded[0]) < 0x80 && encoded != "?") {
        return true;
      }
    }
    return false;
  }

  // True when the ASCII characters are single bytes of the same value
  // both ways, on their own and in a row (not so in UTF-16, UTF-32, UTF-7,
  // EBCDIC or the shift states of ISO-2022).
  bool AsciiIsItself() {
    std::string ascii;
    for (int c = 0; c < 0x80; ++c) ascii.push_back(static_cast<char>(c));
    const auto stand_in = [](size_t) { return size_t{1}; };
    std::string decoded, encoded;
    Convert(decoder, ascii, decoded, stand_in);
    Convert(encoder, ascii, encoded, stand_in);
    if (decoded != ascii || encoded != ascii) return false;
    for (char c : ascii) {
      decoded.clear();
      Convert(decoder, std::string_view(&c, 1), decoded, stand_in);
      if (decoded != std::string_view(&c, 1)) return false;
    }
    return true;
  }

  ~Impl() {
    if (decoder != reinterpret_cast<iconv_t>(-1)) iconv_close(decoder);
    if (encoder != reinterpret_cast<iconv_t>(-1)) iconv_close(encoder);
  }
};

CodePage::CodePage(std::string name, std::unique_ptr<Impl> impl)
    : name_(std::move(name)), impl_(std::move(impl)) {}

CodePage::~CodePage() = default;

std::unique_ptr<CodePage> CodePage::OpenNamed(std::string_view name, OpenFailure* failure) {
  std::string resolved = name.empty() ? SystemCodePageName() : IconvName(name);
  auto impl = std::make_unique<Impl>();
  impl->decoder = iconv_open("UTF-8", resolved.c_str());
  impl->encoder = iconv_open(resolved.c_str(), "UTF-8");
  if (impl->decoder == reinterpret_cast<iconv_t>(-1) ||
      impl->encoder == reinterpret_cast<iconv_t>(-1)) {
    if (failure != nullptr) *failure = OpenFailure::kUnknown;
    return nullptr;
  }
  const std::string upper = AsciiUpperCase(resolved);
  impl->utf8 = upper == "UTF-8" || upper == "UTF8";
  if (!impl->AsciiIsItself()) {
    if (failure != nullptr) *failure = OpenFailure::kNotAsciiCompatible;
    return nullptr;
  }
  impl->ascii_look_alikes = !impl->utf8 && impl->WritesAsciiLookAlikes();
  return std::unique_ptr<CodePage>(new CodePage(resolved, std::move(impl)));
}

size_t CodePage::Decode(std::string_view bytes, std::string& out) {
  return impl_->Decode(bytes, out);
}

void CodePage::Encode(std::string_view text, std::string& out) { impl_->Encode(text, out); }

bool CodePage::EncodesAsItself(std::string_view text) { return impl_->utf8 && IsValidUtf8(text); }

bool CodePage::DecodesWhole(std::string_view bytes) { return impl_->DecodesWhole(bytes); }

bool CodePage::DecodesAsItself(std::string_view bytes) {
  return impl_->utf8 ? IsValidUtf8(bytes) : IsAscii(bytes);
}

std::string SystemCodePageName() { return LocaleCharset(); }

}  // namespace brenok
