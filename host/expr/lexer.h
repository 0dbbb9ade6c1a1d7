// The lexer of the expression language: turns a text into tokens.
//
// Positions are 1-based byte offsets into the text, as error messages show
// them. Keywords and names are case-insensitive; the lexer keeps the original
// spelling and the parser compares upper-cased. The lexer never fails: a byte
// sequence that forms no token becomes a Tok::Invalid token carrying what was
// expected, and the parser reports it at that position.
//
// Literal values (numbers, strings, dates, .T./.F.) are built here, once per
// compilation, so evaluation never looks at text again.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/value/usual.h"

namespace host::expr {

enum class Tok : uint8_t {
  End,
  Invalid,  // `expected` says what would have been valid here
  Literal,  // number, string, date or logic literal; `value` holds it
  Name,     // identifier, also TRUE, FALSE, NIL, FIELD
  LParen,
  RParen,
  LBracket,
  RBracket,
  LBrace,
  RBrace,
  Pipe,
  Comma,
  Colon,
  Arrow,   // ->
  Assign,  // :=
  Plus,
  Minus,
  Star,
  Slash,
  Percent,
  Power,     // ** and ^
  Equal,     // =
  ExactEq,   // ==
  NotEqual,  // != and <>
  Hash,      // # : not-equal between operands, #NAME symbol before a name
  Less,
  LessEq,
  Greater,
  GreaterEq,
  Dollar,
  Not,  // ! and .NOT.
  And,  // .AND.
  Or,   // .OR.
};

struct Token {
  Tok kind = Tok::End;
  uint32_t pos = 0;           // 1-based offset of the first byte
  std::string_view text;      // the token's bytes in the source
  Usual value;                // Tok::Literal only
  std::string_view expected;  // Tok::Invalid only
};

// Whether `text` is one whole name token: a letter or "_", then letters,
// digits and "_".
bool isName(std::string_view text) noexcept;

class Lexer {
 public:
  explicit Lexer(std::string_view source) noexcept : src_(source) {}

  // The next token; Tok::End (repeatedly) at the end of the text.
  Token next();

 private:
  Token make(Tok kind, size_t start, size_t end) const;
  Token invalid(size_t start, std::string_view expected) const;
  Token number(size_t start);
  Token hexNumber(size_t start);
  Token string(size_t start);
  Token dotWord(size_t start);
  Token punctuation(size_t start);

  std::string_view src_;
  size_t at_ = 0;
};

}  // namespace host::expr
