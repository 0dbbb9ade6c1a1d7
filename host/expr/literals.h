// Values of the literals the lexer reads (digits only, already split).
//
//   123         integerLiteral: LONG when it fits 32 bits, else a FLOAT
//   0x1F        hexLiteral: the same rule
//   12.50       decimalLiteral: FLOAT carrying 2 decimals, as Val("12.50")
//   2024.01.31  dateLiteral: DATE; false for a day that does not exist;
//               0000.00.00 is the empty date
//
// Literals never depend on the global settings: "12.50" means 12.5 whatever
// SetDecimalSep() says.
#pragma once

#include <string_view>

#include "host/value/usual.h"

namespace host::expr {

// Each returns false, leaving `out` alone, for a number beyond a double.
bool integerLiteral(std::string_view digits, Usual& out);
bool hexLiteral(std::string_view hexDigits, Usual& out);
bool decimalLiteral(std::string_view whole, std::string_view fraction, Usual& out);
bool dateLiteral(std::string_view year, std::string_view month, std::string_view day, Usual& out);

}  // namespace host::expr
