// Comparing the host values a table gives back, and writing them in the
// form the python oracle prints them (table_test_support.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/value/dates.h"
#include "host/value/usual.h"

namespace qvtest {

// Same kind and value, and for a FLOAT the same display form.
inline testing::AssertionResult sameValue(const host::Usual& got, const host::Usual& want) {
  auto describe = [](const host::Usual& u) {
    std::string text = std::string(host::ValTypeText(u)) + ":";
    if (u.isString()) return text + "\"" + std::string(u.asString()) + "\"";
    if (u.isNumeric()) {
      text += std::to_string(u.asDouble()) + (u.isLong() ? " LONG" : " FLOAT");
      if (u.hasFloatForm()) {
        text += "(" + std::to_string(u.floatLen()) + "," + std::to_string(u.floatDec()) + ")";
      }
      return text;
    }
    if (u.isDate()) return text + std::to_string(u.asDate().day);
    if (u.isLogic()) return text + (u.asLogic() ? "T" : "F");
    return text;
  };
  bool same = got.type() == want.type();
  if (same && got.isString()) same = got.asString() == want.asString();
  if (same && got.isNumeric()) {
    same = got.asDouble() == want.asDouble() && got.floatLen() == want.floatLen() &&
           got.floatDec() == want.floatDec();
  }
  if (same && got.isDate()) same = got.asDate() == want.asDate();
  if (same && got.isLogic()) same = got.asLogic() == want.asLogic();
  if (same) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "got " << describe(got) << ", want " << describe(want);
}

inline std::string hexOf(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// A value as oracle_rows prints what it read from a field of type `type`:
// text as the hex of its code page 1252 bytes (character fields without
// their trailing blanks), numbers in %.15g, dates in ISO form, U for what
// the reader takes as empty.
inline std::string oracleForm(const host::Usual& value, char type) {
  if (value.isString()) {
    std::string_view text = value.asString();
    if (type == 'C') text = text.substr(0, text.find_last_not_of(' ') + 1);
    if (type == 'M' && text.empty()) return "U";
    std::string form = "C";
    return form.append(hexOf(text));
  }
  if (value.isNumeric()) {
    char text[64];
    std::snprintf(text, sizeof text, "N%.15g", value.asDouble());
    return text;
  }
  if (value.isDate()) {
    if (value.asDate().empty()) return "U";
    const host::CivilDate c = host::civilFromDayNumber(value.asDate().day);
    char text[16];
    std::snprintf(text, sizeof text, "D%04d-%02d-%02d", c.year, c.month, c.day);
    return text;
  }
  if (value.isLogic()) return value.asLogic() ? "LT" : "LF";
  return "?";
}

// Prints a line per record read by dbfread: "<flag>|<value>|...", live
// records first (flag " "), then deleted ones ("*"). dbfread reads a
// dBASE IV memo's length as the length after its 8-byte framing, so it
// sees 8 bytes of the block's zero padding too; those are cut here.
inline constexpr const char* kDbfreadRows = R"(
import sys
from dbfread import DBF
table = DBF(sys.argv[1], load=False, char_decode_errors='strict')
def form(v):
    if isinstance(v, str): return 'C' + v.rstrip('\0').encode('cp1252').hex()
    if v is None: return 'U'
    if isinstance(v, bool): return 'LT' if v else 'LF'
    if isinstance(v, (int, float)): return 'N%.15g' % v
    if isinstance(v, bytes): return 'B' + v.hex()
    return 'D' + v.isoformat()
for flag, records in ((' ', table), ('*', table.deleted)):
    for r in records:
        print(flag + '|' + '|'.join(form(v) for v in r.values()))
)";

}  // namespace qvtest
