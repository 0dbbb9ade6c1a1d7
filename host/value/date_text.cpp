// Text forms of dates: DToS/SToD digits and DToC/CToD under SetDateFormat().
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "host/value/ascii.h"
#include "host/value/dates.h"
#include "host/value/settings.h"

namespace host {

namespace {

// One part of a date format: which field, and where it stands in the format.
enum class Part : uint8_t { Day, Month, Year };

// The length of the run of `letter` (case-insensitive) at format[i].
size_t runOf(std::string_view format, size_t i, char letter) noexcept {
  size_t n = 0;
  while (i + n < format.size() && toAsciiUpper(format[i + n]) == letter) ++n;
  return n;
}

// Writes `value` as `width` digits (leading zeros), or blanks for no date.
void appendDigits(std::string& out, int32_t value, size_t width, bool blank) {
  std::string digits(width, ' ');
  for (size_t i = width; i-- > 0 && !blank; value /= 10)
    digits[i] = static_cast<char>('0' + value % 10);
  out += digits;
}

// The order in which a format names day, month and year; formats that lack
// a part (refused by SetDateFormat) read that part last.
std::array<Part, 3> partOrder(std::string_view format) noexcept {
  constexpr std::string_view kLetters[] = {"Dd", "Mm", "Yy"};  // by Part
  std::array<size_t, 3> where{};                               // npos: not named
  for (size_t p = 0; p < 3; ++p) where[p] = format.find_first_of(kLetters[p]);
  std::array<Part, 3> order{Part::Day, Part::Month, Part::Year};
  std::sort(order.begin(), order.end(), [&](Part a, Part b) {
    const auto x = static_cast<size_t>(a), y = static_cast<size_t>(b);
    return std::pair(where[x], x) < std::pair(where[y], y);
  });
  return order;
}

// A year written with one or two digits lies in the hundred years from the
// epoch on.
int32_t expandYear(int32_t twoDigits, int32_t epoch) noexcept {
  int32_t year = epoch / 100 * 100 + twoDigits;
  if (year < epoch) year += 100;
  return year;
}

}  // namespace

std::string dateDigits(Date d) {
  const CivilDate c = civilFromDayNumber(d.day);
  std::string out;
  out.reserve(8);
  const bool blank = c.year == 0;
  appendDigits(out, c.year, 4, blank);
  appendDigits(out, c.month, 2, blank);
  appendDigits(out, c.day, 2, blank);
  return out;
}

Date dateFromDigits(std::string_view text) {
  if (text.size() != 8) return Date{};
  int32_t v[3] = {0, 0, 0};
  constexpr size_t kStart[] = {0, 4, 6, 8};
  for (size_t part = 0; part < 3; ++part) {
    for (size_t i = kStart[part]; i < kStart[part + 1]; ++i) {
      if (!isAsciiDigit(text[i])) return Date{};
      v[part] = v[part] * 10 + (text[i] - '0');
    }
  }
  return Date{DayNumber(v[0], v[1], v[2])};
}

std::string dateText(Date d) {
  const std::string_view format = settings().dateFormat;
  const CivilDate c = civilFromDayNumber(d.day);
  const bool blank = c.year == 0;
  std::string out;
  out.reserve(format.size());
  for (size_t i = 0; i < format.size();) {
    const char letter = toAsciiUpper(format[i]);
    const size_t run = runOf(format, i, letter);
    if (letter == 'Y' && run >= 4) {
      appendDigits(out, c.year, 4, blank);
      i += 4;
    } else if (letter == 'Y' && run >= 2) {
      appendDigits(out, c.year % 100, 2, blank);
      i += 2;
    } else if ((letter == 'M' || letter == 'D') && run >= 2) {
      appendDigits(out, letter == 'M' ? c.month : c.day, 2, blank);
      i += 2;
    } else {
      out += format[i++];
    }
  }
  return out;
}

Date dateFromText(std::string_view text) {
  const Settings& s = settings();
  int32_t values[3] = {0, 0, 0};  // by Part
  size_t i = 0;
  for (const Part part : partOrder(s.dateFormat)) {
    while (i < text.size() && !isAsciiDigit(text[i])) ++i;
    // Day and month take up to two digits, the year up to four, so that
    // both "1/2/2024" and "01022024" read.
    const size_t maxDigits = part == Part::Year ? 4 : 2;
    size_t n = 0;
    int32_t v = 0;
    for (; n < maxDigits && i < text.size() && isAsciiDigit(text[i]); ++n, ++i)
      v = v * 10 + (text[i] - '0');
    if (n == 0) return Date{};
    if (part == Part::Year && n <= 2) v = expandYear(v, s.epoch);
    values[static_cast<size_t>(part)] = v;
  }
  return Date{DayNumber(values[static_cast<size_t>(Part::Year)],
                        values[static_cast<size_t>(Part::Month)],
                        values[static_cast<size_t>(Part::Day)])};
}

}  // namespace host
