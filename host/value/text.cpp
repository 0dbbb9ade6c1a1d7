// Text functions that read or cut a string: case, trimming, substrings,
// lengths and searches.
#include "host/value/text.h"

#include <algorithm>

#include "host/value/arg_check.h"
#include "host/value/ascii.h"
#include "host/value/raise.h"

namespace host {

namespace {

// `s` itself when the slice is the whole string, else a copy of the slice.
Usual slice(const Usual& s, size_t pos, size_t len) {
  const std::string_view text = s.asString();
  // A slice covering the whole text returns s itself, sharing its payload: Trim of "ab" allocates
  // nothing.
  if (pos == 0 && len == text.size()) return s;
  // Any other slice is copied into a new string by the string_view constructor.
  return Usual(text.substr(pos, len));
}

// Upper and Lower: the bytes up to the first one that changes are copied
// as they are; a text with nothing to change is returned itself.
template <bool (*Changes)(char)>
Usual changeCase(std::string_view fn, const Usual& s) {
  const std::string_view text = detail::stringArg(fn, 1, s);
  // The first byte that changes: a lower-case letter for Upper, an upper-case one for Lower.
  const auto first = std::find_if(text.begin(), text.end(), Changes);
  if (first == text.end()) return s;
  StringData* out = StringData::makeUninitialized(text.size());
  char* bytes = out->mutableData();
  const size_t unchanged = static_cast<size_t>(first - text.begin());
  std::copy(text.begin(), first, bytes);
  for (size_t i = unchanged; i < text.size(); ++i) {
    const char c = text[i];
    // XOR with 0x20 flips the ASCII case bit, so 'a' (0x61) becomes 'A' (0x41); only bytes the
    // predicate accepts are flipped.
    bytes[i] = Changes(c) ? static_cast<char>(c ^ 0x20) : c;
  }
  return Usual(out);
}

enum Sides { kLeft = 1, kRight = 2 };

// The bounds [begin, end) of `text` without blanks on the given sides.
std::pair<size_t, size_t> unblanked(std::string_view text, int sides) noexcept {
  size_t begin = 0, end = text.size();
  // The right-side loop below stops at begin, so an all-blank text yields begin == end. For "   "
  // with both sides, begin reaches 3 and end stays 3, giving an empty slice.
  if (sides & kLeft) {
    while (begin < end && text[begin] == ' ') ++begin;
  }
  if (sides & kRight) {
    while (end > begin && text[end - 1] == ' ') --end;
  }
  return {begin, end};
}

Usual trim(std::string_view fn, const Usual& s, int sides) {
  const auto [begin, end] = unblanked(detail::stringArg(fn, 1, s), sides);
  // When nothing is trimmed the bounds are 0 and the full length, so slice() returns s itself.
  return slice(s, begin, end - begin);
}

// The first `n` (or last, from the right) bytes; n is clipped to 0 .. length.
Usual edge(std::string_view fn, const Usual& s, const Usual& n, bool fromRight) {
  const std::string_view text = detail::stringArg(fn, 1, s);
  // Clamping makes n = -2 take 0 bytes, and n = 10 on "abc" take 3, which returns s itself.
  const int64_t count =
      std::clamp<int64_t>(detail::integerArg(fn, 2, n), 0, static_cast<int64_t>(text.size()));
  const size_t len = static_cast<size_t>(count);
  // From the right the slice starts at size - len: Right("hello", 2) starts at 3 and gives "lo".
  return slice(s, fromRight ? text.size() - len : 0, len);
}

Usual position(std::string_view fn, const Usual& search, const Usual& s, bool last) {
  const std::string_view needle = detail::stringArg(fn, 1, search);
  const std::string_view text = detail::stringArg(fn, 2, s);
  // Checked before searching, since find() of an empty needle would report offset 0, i.e. position
  // 1.
  if (needle.empty()) return Usual(0);
  const size_t at = last ? text.rfind(needle) : text.find(needle);
  // The 0-based offset becomes a 1-based position; npos becomes 0.
  return Usual::fromInteger(at == std::string_view::npos ? 0 : static_cast<int64_t>(at) + 1);
}

}  // namespace

Usual Upper(const Usual& s) {
  return changeCase<isAsciiLower>("UPPER", s);
}
Usual Lower(const Usual& s) {
  return changeCase<isAsciiUpper>("LOWER", s);
}
std::string_view TrimBlanks(std::string_view s) noexcept {
  const auto [begin, end] = unblanked(s, kLeft | kRight);
  // Returns a view into s, so the caller must keep s alive while using the result.
  return s.substr(begin, end - begin);
}

std::string_view TrimTrailingBlanks(std::string_view s) noexcept {
  // Only the end bound is used; the start stays 0.
  return s.substr(0, unblanked(s, kRight).second);
}

Usual AllTrim(const Usual& s) {
  return trim("ALLTRIM", s, kLeft | kRight);
}
Usual Trim(const Usual& s) {
  return trim("TRIM", s, kRight);
}
Usual RTrim(const Usual& s) {
  return trim("RTRIM", s, kRight);
}
Usual LTrim(const Usual& s) {
  return trim("LTRIM", s, kLeft);
}

Usual SubStr(const Usual& s, const Usual& start, const Usual& count) {
  const std::string_view text = detail::stringArg("SUBSTR", 1, s);
  const int64_t len = static_cast<int64_t>(text.size());
  int64_t from = detail::integerArg("SUBSTR", 2, start);
  // A negative start counts from the end: with len 5, -1 gives 5 and -9 gives max(-3, 1) = 1.
  if (from < 0) from = std::max<int64_t>(len + from + 1, 1);
  if (from == 0) from = 1;
  if (from > len) return Usual("");
  const int64_t available = len - from + 1;
  // available is the default for a NIL count. With "hello", start 2 and count 10, available is 4
  // and take is 4, giving "ello".
  const int64_t take = std::min(detail::integerArg("SUBSTR", 3, count, available), available);
  if (take <= 0) return Usual("");
  // from is 1-based, hence from - 1 as the offset.
  return slice(s, static_cast<size_t>(from - 1), static_cast<size_t>(take));
}

Usual Left(const Usual& s, const Usual& n) {
  return edge("LEFT", s, n, false);
}
Usual Right(const Usual& s, const Usual& n) {
  return edge("RIGHT", s, n, true);
}

Usual Len(const Usual& v) {
  if (v.isString()) return Usual::fromInteger(v.asString().size());
  if (v.isArray()) return Usual::fromInteger(v.asArray().size());
  // Any kind other than STRING or ARRAY is an argument error naming LEN.
  raiseArgError("LEN", 1, v);
}

Usual SLen(const Usual& s) {
  // Unlike Len, only strings are accepted.
  return Usual::fromInteger(static_cast<int64_t>(detail::stringArg("SLEN", 1, s).size()));
}

Usual At(const Usual& search, const Usual& s) {
  return position("AT", search, s, false);
}
Usual RAt(const Usual& search, const Usual& s) {
  return position("RAT", search, s, true);
}

}  // namespace host
