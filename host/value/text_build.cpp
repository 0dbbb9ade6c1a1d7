// Text functions that build new strings: padding, repetition, single bytes,
// replacement and insertion.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/value/arg_check.h"
#include "host/value/convert.h"
#include "host/value/dates.h"
#include "host/value/raise.h"
#include "host/value/text.h"

namespace host {

namespace {

enum class PadSide { Left, Right, Both };

// The text a Pad function pads: strings as they are (not copied), numbers as
// NToC and dates as DToC (written into `converted`).
std::string_view padSource(std::string_view fn, const Usual& v, std::string& converted) {
  // A string is returned as a view into v's own payload, without a copy.
  if (v.isString()) return v.asString();
  if (v.isNumeric()) {
    converted = toText(v);
  } else if (v.isDate()) {
    converted = dateText(v.asDate());
  } else {
    raiseArgError(fn, 1, v);
  }
  // converted belongs to the caller, so the returned view stays valid for the rest of pad().
  return converted;
}

Usual pad(std::string_view fn, const Usual& v, const Usual& n, const Usual& fill, PadSide side) {
  std::string converted;
  const std::string_view text = padSource(fn, v, converted);
  const int64_t width = detail::integerArg(fn, 2, n);
  char filler = ' ';
  // Both NIL and "" keep the blank filler; only the first byte of a longer fill is used.
  if (!fill.isNil()) {
    const std::string_view f = detail::stringArg(fn, 3, fill);
    if (!f.empty()) filler = f[0];
  }
  // Tested after all three arguments are checked, so a fill of a wrong kind still raises when
  // width is 0 or less.
  if (width <= 0) return Usual("");
  if (static_cast<uint64_t>(width) <= text.size()) {
    // Only a string source of exactly width bytes is returned itself. A converted number of that
    // width is still copied, because text views the local converted.
    if (v.isString() && static_cast<uint64_t>(width) == text.size()) return v;
    // Text at least as long as width is cut to its first width bytes whatever the side.
    return Usual(text.substr(0, static_cast<size_t>(width)));
  }
  StringData* out = detail::newString(fn, static_cast<uint64_t>(width));
  const size_t room = static_cast<size_t>(width) - text.size();
  // Left puts all the room before the text, Right none, and Both half rounded down, so the odd
  // byte goes right. PadC("ab", 5) has room 3 and before 1, giving " ab  ".
  const size_t before = side == PadSide::Left ? room : (side == PadSide::Both ? room / 2 : 0);
  char* bytes = out->mutableData();
  // The whole result is filled first, then the text is copied over its place.
  std::memset(bytes, filler, static_cast<size_t>(width));
  if (!text.empty()) std::memcpy(bytes + before, text.data(), text.size());
  return Usual(out);
}

// A string of `n` copies of `unit`; n <= 0 gives "".
Usual repeat(std::string_view fn, std::string_view unit, int64_t n) {
  // An empty unit gives "" for any n.
  if (n <= 0 || unit.empty()) return Usual("");
  // The limit is checked by division before multiplying, so n * unit.size() cannot overflow. With
  // a 3-byte unit, any n above 2^30 / 3 raises.
  if (static_cast<uint64_t>(n) > kMaxStringLength / unit.size()) {
    detail::raiseNamed(GenCode::StringOverflow, fn, Usual(static_cast<double>(n)));
  }
  StringData* out = detail::newString(fn, static_cast<uint64_t>(n) * unit.size());
  char* bytes = out->mutableData();
  if (unit.size() == 1) {
    std::memset(bytes, unit[0], static_cast<size_t>(n));
  } else {
    // Units longer than one byte are copied n times back to back.
    for (int64_t i = 0; i < n; ++i, bytes += unit.size())
      std::memcpy(bytes, unit.data(), unit.size());
  }
  return Usual(out);
}

}  // namespace

Usual PadL(const Usual& v, const Usual& n, const Usual& fill) {
  return pad("PADL", v, n, fill, PadSide::Left);
}
Usual PadR(const Usual& v, const Usual& n, const Usual& fill) {
  return pad("PADR", v, n, fill, PadSide::Right);
}
Usual PadC(const Usual& v, const Usual& n, const Usual& fill) {
  return pad("PADC", v, n, fill, PadSide::Both);
}

Usual Replicate(const Usual& s, const Usual& n) {
  const std::string_view unit = detail::stringArg("REPLICATE", 1, s);
  return repeat("REPLICATE", unit, detail::integerArg("REPLICATE", 2, n));
}

Usual Space(const Usual& n) {
  return repeat("SPACE", " ", detail::integerArg("SPACE", 1, n));
}

Usual Chr(const Usual& n) {
  const int64_t code = detail::integerArg("CHR", 1, n);
  // Codes outside 0 .. 255 are an argument error.
  if (code < 0 || code > 255) raiseArgError("CHR", 1, n);
  const char byte = static_cast<char>(code);
  // The string_view constructor copies the one local byte into a new string.
  return Usual(std::string_view(&byte, 1));
}

Usual Asc(const Usual& s) {
  const std::string_view text = detail::stringArg("ASC", 1, s);
  // Casting through unsigned char makes bytes above 127 give 128 .. 255, not negative codes.
  return Usual(text.empty() ? 0 : static_cast<int32_t>(static_cast<unsigned char>(text[0])));
}

Usual StrTran(const Usual& s, const Usual& search, const Usual& replace, const Usual& start,
              const Usual& count) {
  constexpr std::string_view fn = "STRTRAN";
  const std::string_view text = detail::stringArg(fn, 1, s);
  const std::string_view needle = detail::stringArg(fn, 2, search);
  // A NIL replace is an empty view, so matches are deleted.
  const std::string_view with =
      replace.isNil() ? std::string_view() : detail::stringArg(fn, 3, replace);
  // A NIL start defaults to 1, and starts below 1 are raised to 1.
  const int64_t first = std::max<int64_t>(detail::integerArg(fn, 4, start, 1), 1);
  const int64_t limit = detail::integerArg(fn, 5, count, INT64_MAX);
  // Nothing to replace returns s itself, with no allocation.
  if (needle.empty() || limit <= 0) return s;

  std::string out;
  int64_t seen = 0, replaced = 0;
  size_t from = 0;
  // Each search resumes after the previous match, so matches never overlap: "aa" in "aaa" is found
  // only at offset 0.
  for (size_t at = text.find(needle); at != std::string_view::npos && replaced < limit;
       at = text.find(needle, at + needle.size())) {
    // Skipped matches stay in place, because from is not moved past them. StrTran("a-b-c", "-",
    // "+", 2) skips the first "-" and gives "a-b+c".
    if (++seen < first) continue;
    // The length is checked before appending, so out never grows beyond kMaxStringLength.
    if (out.size() + (at - from) + with.size() > kMaxStringLength) {
      detail::raiseNamed(GenCode::StringOverflow, fn, s);
    }
    // Appends the bytes since the last replaced match, then the replacement.
    out.append(text, from, at - from).append(with);
    from = at + needle.size();
    ++replaced;
  }
  // A start beyond the number of matches replaces nothing and returns s itself.
  if (replaced == 0) return s;
  if (out.size() + (text.size() - from) > kMaxStringLength)
    detail::raiseNamed(GenCode::StringOverflow, fn, s);
  out.append(text, from);
  return Usual(out);
}

Usual Stuff(const Usual& s, const Usual& start, const Usual& del, const Usual& ins) {
  constexpr std::string_view fn = "STUFF";
  const std::string_view text = detail::stringArg(fn, 1, s);
  const int64_t len = static_cast<int64_t>(text.size());
  // start is clamped to 1 .. len + 1 and made 0-based, so a start past the end appends: "abc" with
  // start 9 gives at = 3.
  const int64_t at = std::clamp<int64_t>(detail::integerArg(fn, 2, start), 1, len + 1) - 1;
  // del is clamped to the bytes remaining after at, so it never reaches past the end.
  const int64_t removed = std::clamp<int64_t>(detail::integerArg(fn, 3, del), 0, len - at);
  const std::string_view inserted =
      ins.isNil() ? std::string_view() : detail::stringArg(fn, 4, ins);
  // Head, insert and tail: Stuff("abcde", 2, 2, "X") joins "a", "X" and "de".
  return detail::joinText(fn, {text.substr(0, static_cast<size_t>(at)), inserted,
                               text.substr(static_cast<size_t>(at + removed))});
}

}  // namespace host
