/*
 * Maps each field type letter (C, N, F, D, L, M) to a kind: a check for a new field's length and
 * decimals, a check for a length read from a file, a decoder from record bytes to a Usual, and an
 * encoder back. Each check returns an empty string to accept, or the reason for refusing. Every
 * encoder refuses a value of the wrong type with DataType. Text goes through the FieldIo's codec,
 * and memo fields go through its memo file, storing only a block number in the record.
 */
#include "host/table/field_kinds.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "host/table/byte_order.h"
#include "host/table/table_error.h"
#include "host/value/ascii.h"
#include "host/value/dates.h"
#include "host/value/number_format.h"
#include "host/value/numbers.h"
#include "host/value/settings.h"

namespace host::table {

namespace {

// Limits for new N fields; kMemoDigits is the width of a new M field's decimal block number.
constexpr uint32_t kMaxNumberLength = 20;
constexpr uint32_t kMaxDecimals = 15;
constexpr uint32_t kMemoDigits = 10;
constexpr uint32_t kBinaryMemoPointer = 4;

std::string fieldText(const FieldLayout& f) {
  std::string text = "field " + f.name + " (" + f.type + " " + std::to_string(f.length);
  if (f.decimals > 0) text += "." + std::to_string(f.decimals);
  return text + ")";
}

[[noreturn]] void refuseKind(const Usual& value, const FieldLayout& f, const FieldIo& io) {
  raiseTableError(GenCode::DataType, *io.file + ": " + fieldText(f) +
                                         " cannot hold a value of type " +
                                         std::string(ValTypeText(value)));
}

// Forces the fixed width of D, L and M and clears decimals, whatever was asked; it never refuses.
std::string fixedWidth(uint32_t& length, uint32_t& decimals, uint32_t width) {
  length = width;
  decimals = 0;
  return {};
}

std::string requireWidth(uint32_t length, uint32_t width) {
  return length == width
             ? std::string()
             : "must be " + std::to_string(width) + " bytes, not " + std::to_string(length);
}

// ---- C ----

std::string checkNewText(uint32_t& length, uint32_t& decimals, uint32_t maxCharLength) {
  // Decimals are cleared before the length check. maxCharLength comes from the driver.
  decimals = 0;
  if (length < 1 || length > maxCharLength) {
    return "length " + std::to_string(length) + " is not 1 to " + std::to_string(maxCharLength);
  }
  return {};
}

// Reading accepts any non-zero length, even one above the driver's limit for new fields.
std::string checkReadText(uint32_t length, uint32_t) {
  return length == 0 ? "has length 0" : std::string();
}

Usual decodeText(const uint8_t* bytes, const FieldLayout& f, const FieldIo& io) {
  return io.text.fromFile(bytes, f.length);
}

void encodeText(const Usual& value, uint8_t* bytes, const FieldLayout& f, const FieldIo& io) {
  if (!value.isString()) refuseKind(value, f, io);
  // Longer text is cut to the field's length. Shorter text is padded with spaces, so "ab" in a
  // 5-byte field becomes "ab   ".
  const std::string_view text = value.asString().substr(0, f.length);
  io.text.toFile(text, bytes);
  std::memset(bytes + text.size(), ' ', f.length - text.size());
}

// ---- N and F ----

std::string checkNewNumber(uint32_t& length, uint32_t& decimals, uint32_t) {
  if (length < 1 || length > kMaxNumberLength) {
    return "length " + std::to_string(length) + " is not 1 to " + std::to_string(kMaxNumberLength);
  }
  // Decimals need room for a point and a digit before it: length 5 allows 3 decimals ("0.123"),
  // but not 4.
  if (decimals > kMaxDecimals || (decimals > 0 && decimals + 2 > length)) {
    return std::to_string(decimals) + " decimals do not fit length " + std::to_string(length);
  }
  return {};
}

std::string checkReadNumber(uint32_t length, uint32_t) {
  return length == 0 ? "has length 0" : std::string();
}

// Every power up to 1e22 is an exact double, and parseNumber keeps the quick path only while at
// most 22 fraction digits are read.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Below this a digit string is an exact double, so one division by an exact
// power of ten rounds correctly.
constexpr uint64_t kExactMantissa = uint64_t{1} << 53;

// The number at the start of `text` as Val reads it.
double parseNumber(const char* p, const char* end, bool& whole) {
  while (p < end && *p == ' ') ++p;
  const char* start = p;
  const bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  uint64_t mantissa = 0;
  int fraction = 0;
  bool exact = true;
  for (; p < end && isAsciiDigit(*p); ++p) {
    mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
    // Once exact is false, mantissa may overflow uint64, but it is no longer used: the from_chars
    // path below takes over.
    exact = exact && mantissa < kExactMantissa;
  }
  if (p < end && *p == '.') {
    for (++p; p < end && isAsciiDigit(*p); ++p, ++fraction) {
      mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
      exact = exact && mantissa < kExactMantissa && fraction < 22;
    }
  }
  // "12." has no fraction digits, so it still counts as whole.
  whole = fraction == 0;
  if (!exact) {
    // Too many digits for the quick way: the correctly rounded value of the
    // same text, without its sign.
    const char* digits = start + (start < end && (*start == '-' || *start == '+'));
    double value = 0;
    std::from_chars(digits, p, value, std::chars_format::fixed);
    return negative ? -value : value;
  }
  const double value = static_cast<double>(mantissa) / kPowersOfTen[fraction];
  return negative ? -value : value;
}

Usual decodeNumber(const uint8_t* bytes, const FieldLayout& f, const FieldIo&) {
  const char* text = reinterpret_cast<const char*>(bytes);
  bool whole = false;
  const double value = parseNumber(text, text + f.length, whole);
  // An integer Usual only for a field without decimals holding digits with no fraction inside
  // int32 range. "   42" gives Int 42, while "4.0" or "3000000000" give a float with the field's
  // width.
  if (f.decimals == 0 && whole && value >= INT32_MIN && value <= INT32_MAX) {
    return Usual(static_cast<int32_t>(value));
  }
  return Usual::fromFloat(value, static_cast<int>(f.length), static_cast<int>(f.decimals));
}

void encodeNumber(const Usual& value, uint8_t* bytes, const FieldLayout& f, const FieldIo& io) {
  if (!value.isNumeric()) refuseKind(value, f, io);
  const double v = value.asDouble();
  const int len = static_cast<int>(f.length), dec = static_cast<int>(f.decimals);
  if (!fitsWidth(v, len, dec)) {
    raiseTableError(GenCode::DataWidth,
                    *io.file + ": " + StrText(value) + " does not fit " + fieldText(f));
  }
  // A file always has "." as its decimal point.
  const DecimalSepScope point('.');
  writeFixed(reinterpret_cast<char*>(bytes), len, v, dec);
}

// ---- D ----

Usual decodeDate(const uint8_t* bytes, const FieldLayout&, const FieldIo&) {
  int32_t digits[8];
  for (int i = 0; i < 8; ++i) {
    // Any non-digit among the 8 bytes, a blank date included, gives an empty Date{}.
    if (!isAsciiDigit(static_cast<char>(bytes[i]))) return Usual(Date{});
    digits[i] = bytes[i] - '0';
  }
  const int32_t year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
  const int32_t month = digits[4] * 10 + digits[5], day = digits[6] * 10 + digits[7];
  return Usual(Date{DayNumber(year, month, day)});
}

void encodeDate(const Usual& value, uint8_t* bytes, const FieldLayout& f, const FieldIo& io) {
  if (!value.isDate()) refuseKind(value, f, io);
  const CivilDate c = civilFromDayNumber(value.asDate().day);
  // A civil year of 0 is written as eight spaces, which decodeDate reads back as Date{}.
  if (c.year == 0) {
    std::memset(bytes, ' ', 8);
    return;
  }
  // Year, month and day are written as four two-digit parts in year-month-day order, and each part
  // gives two bytes.
  const int32_t parts[] = {c.year / 100, c.year % 100, c.month, c.day};
  for (int i = 0; i < 4; ++i) {
    bytes[2 * i] = static_cast<uint8_t>('0' + parts[i] / 10);
    bytes[2 * i + 1] = static_cast<uint8_t>('0' + parts[i] % 10);
  }
}

// ---- L ----

Usual decodeLogic(const uint8_t* bytes, const FieldLayout&, const FieldIo&) {
  const char c = static_cast<char>(bytes[0]);
  // Only T, t, Y and y are true; every other byte, a space included, reads as false.
  return Usual(c == 'T' || c == 't' || c == 'Y' || c == 'y');
}

void encodeLogic(const Usual& value, uint8_t* bytes, const FieldLayout& f, const FieldIo& io) {
  if (!value.isLogic()) refuseKind(value, f, io);
  bytes[0] = value.asLogic() ? 'T' : 'F';
}

// ---- M ----

std::string checkReadMemo(uint32_t length, uint32_t) {
  // Reading accepts 10-digit pointers and 4-byte binary ones; a new M field always gets the
  // 10-digit width.
  return length == kMemoDigits || length == kBinaryMemoPointer
             ? std::string()
             : "must be 10 or 4 bytes, not " + std::to_string(length);
}

// The block a memo field points to; 0 for none.
uint32_t memoBlock(const uint8_t* bytes, const FieldLayout& f, const FieldIo& io) {
  // A 4-byte pointer is a little-endian binary block number.
  if (f.length == kBinaryMemoPointer) return getLe32(bytes);
  const char* p = reinterpret_cast<const char*>(bytes);
  const char* end = p + f.length;
  while (p < end && *p == ' ') ++p;
  uint64_t block = 0;
  // Accumulation stops once the value passes UINT32_MAX, so uint64 cannot overflow. An all-blank
  // field yields 0, and "       123" yields 123.
  for (; p < end && isAsciiDigit(*p) && block <= UINT32_MAX; ++p) block = block * 10 + (*p - '0');
  while (p < end && *p == ' ') ++p;
  // Leftover bytes, such as a letter or a digit after the trailing spaces, or a value too large,
  // mean the field is damaged.
  if (p != end || block > UINT32_MAX) {
    raiseCorrupt(*io.file, "record " + std::to_string(io.record) + ", " + fieldText(f) +
                               " holds no memo block number");
  }
  return static_cast<uint32_t>(block);
}

Usual decodeMemo(const uint8_t* bytes, const FieldLayout& f, const FieldIo& io) {
  const uint32_t block = memoBlock(bytes, f, io);
  // Block 0 means no memo, and the memo file is not read.
  if (block == 0) return Usual("");
  const Memo memo = io.memo->read(block, {io.record, f.name});
  const auto* data = reinterpret_cast<const uint8_t*>(memo.bytes.data());
  // Text memos go through the codec; binary memos come back as raw bytes.
  return memo.text ? io.text.fromFile(data, memo.bytes.size())
                   : Usual(std::string_view(memo.bytes));
}

void encodeMemo(const Usual& value, uint8_t* bytes, const FieldLayout& f, const FieldIo& io) {
  if (!value.isString()) refuseKind(value, f, io);
  const std::string_view text = value.asString();
  uint32_t block = 0;
  // An empty string writes no memo and stores block 0.
  if (!text.empty()) {
    Memo memo{std::string(text.size(), '\0'), true};
    io.text.toFile(text, reinterpret_cast<uint8_t*>(memo.bytes.data()));
    block = io.memo->write(memo);
  }
  if (f.length == kBinaryMemoPointer) {
    putLe32(bytes, block);
    return;
  }
  std::memset(bytes, ' ', f.length);
  // Digits are right-aligned after spaces: block 37 in 10 bytes gives eight spaces and "37". Block
  // 0 leaves the field all spaces.
  for (uint32_t i = f.length; block > 0; block /= 10)
    bytes[--i] = static_cast<uint8_t>('0' + block % 10);
}

// Each entry holds a letter, a new-field check, a read check, a decoder and an encoder. F reuses
// N's read check and coding but has no new-field check.
constexpr FieldKind kKinds[] = {
    {'C', &checkNewText, &checkReadText, &decodeText, &encodeText},
    {'N', &checkNewNumber, &checkReadNumber, &decodeNumber, &encodeNumber},
    {'F', nullptr, &checkReadNumber, &decodeNumber, &encodeNumber},
    {'D', [](uint32_t& len, uint32_t& dec, uint32_t) { return fixedWidth(len, dec, 8); },
     [](uint32_t len, uint32_t) { return requireWidth(len, 8); }, &decodeDate, &encodeDate},
    {'L', [](uint32_t& len, uint32_t& dec, uint32_t) { return fixedWidth(len, dec, 1); },
     [](uint32_t len, uint32_t) { return requireWidth(len, 1); }, &decodeLogic, &encodeLogic},
    {'M', [](uint32_t& len, uint32_t& dec, uint32_t) { return fixedWidth(len, dec, kMemoDigits); },
     &checkReadMemo, &decodeMemo, &encodeMemo},
};

}  // namespace

// The letter must match exactly, so a lower-case letter finds nothing; an unknown letter gives
// null.
const FieldKind* fieldKind(char letter) noexcept {
  for (const FieldKind& k : kKinds) {
    if (k.letter == letter) return &k;
  }
  return nullptr;
}

}  // namespace host::table
