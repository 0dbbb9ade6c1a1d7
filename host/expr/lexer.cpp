/*
 * Scans the source from left to right, producing one token per next() call. Blanks are skipped,
 * and then the first byte picks a scanner: names, hexadecimal or decimal numbers and dates, quoted
 * strings, dot words, or punctuation. Each scanner moves at_ past what it consumed and builds its
 * token through make. Literal values come from the literals helpers. A byte sequence that forms no
 * token becomes a zero-length Invalid token that says what was expected.
 */
#include "host/expr/lexer.h"

#include "host/expr/literals.h"
#include "host/value/ascii.h"

namespace host::expr {

namespace {

bool isHexDigit(char c) noexcept {
  return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isNameStart(char c) noexcept {
  return isAsciiLetter(c) || c == '_';
}
bool isNameChar(char c) noexcept {
  return isNameStart(c) || isAsciiDigit(c);
}
bool isBlank(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Upper-cases s byte by byte and compares it with a word that is already upper case, so .and.
// matches AND.
bool equalsUpper(std::string_view s, std::string_view upperWord) noexcept {
  if (s.size() != upperWord.size()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (toAsciiUpper(s[i]) != upperWord[i]) return false;
  }
  return true;
}

// The words written between dots: .T. .AND. and so on.
struct DotWord {
  std::string_view word;
  Tok kind;
  int logic;  // Tok::Literal: 1 TRUE, 0 FALSE
};
// Only letters and underscores are read between the dots, so a word matches only as a whole:
// .ANDX. matches nothing.
constexpr DotWord kDotWords[] = {
    {"T", Tok::Literal, 1}, {"Y", Tok::Literal, 1}, {"F", Tok::Literal, 0}, {"N", Tok::Literal, 0},
    {"AND", Tok::And, 0},   {"OR", Tok::Or, 0},     {"NOT", Tok::Not, 0},
};

// Operators and punctuation, longest spelling first so that "**" wins over "*".
struct Punct {
  std::string_view text;
  Tok kind;
};
// The first entry that prefixes the rest of the text wins, so two-byte spellings precede their
// one-byte prefixes: "<>" is found before "<", and "!=" before "!".
constexpr Punct kPunctuation[] = {
    {"**", Tok::Power},    {":=", Tok::Assign},   {"->", Tok::Arrow},   {"==", Tok::ExactEq},
    {"!=", Tok::NotEqual}, {"<>", Tok::NotEqual}, {"<=", Tok::LessEq},  {">=", Tok::GreaterEq},
    {"(", Tok::LParen},    {")", Tok::RParen},    {"[", Tok::LBracket}, {"]", Tok::RBracket},
    {"{", Tok::LBrace},    {"}", Tok::RBrace},    {"|", Tok::Pipe},     {",", Tok::Comma},
    {":", Tok::Colon},     {"+", Tok::Plus},      {"-", Tok::Minus},    {"*", Tok::Star},
    {"/", Tok::Slash},     {"%", Tok::Percent},   {"^", Tok::Power},    {"=", Tok::Equal},
    {"#", Tok::Hash},      {"<", Tok::Less},      {">", Tok::Greater},  {"$", Tok::Dollar},
    {"!", Tok::Not},
};

constexpr std::string_view kNumberInRange = "a number within the range of a double";

}  // namespace

bool isName(std::string_view text) noexcept {
  if (text.empty() || !isNameStart(text[0])) return false;
  for (char c : text) {
    if (!isNameChar(c)) return false;
  }
  return true;
}

Token Lexer::make(Tok kind, size_t start, size_t end) const {
  Token t;
  t.kind = kind;
  // The position is start + 1 because positions are 1-based; an unclosed string in a 5-byte text
  // is reported at 6.
  t.pos = static_cast<uint32_t>(start + 1);
  t.text = src_.substr(start, end - start);
  return t;
}

Token Lexer::invalid(size_t start, std::string_view expected) const {
  Token t = make(Tok::Invalid, start, start);
  t.expected = expected;
  return t;
}

Token Lexer::next() {
  while (at_ < src_.size() && isBlank(src_[at_])) ++at_;
  const size_t start = at_;
  if (at_ >= src_.size()) return make(Tok::End, start, start);

  const char c = src_[at_];
  if (isNameStart(c)) {
    while (at_ < src_.size() && isNameChar(src_[at_])) ++at_;
    return make(Tok::Name, start, at_);
  }
  // Only a leading 0 followed by x or X goes to hexNumber; a 0x with no hex digit after it becomes
  // Invalid.
  if (c == '0' && at_ + 1 < src_.size() && toAsciiUpper(src_[at_ + 1]) == 'X') {
    return hexNumber(start);
  }
  if (isAsciiDigit(c)) return number(start);
  if (c == '.') {
    // A dot before a digit starts a number, so .5 goes to number with an empty whole part; any
    // other dot must open a dot word.
    if (at_ + 1 < src_.size() && isAsciiDigit(src_[at_ + 1])) return number(start);
    return dotWord(start);
  }
  if (c == '"' || c == '\'') return string(start);
  return punctuation(start);
}

// number -> digits ['.' digits ['.' digits]] | '.' digits
// Three groups of digits make a date literal, year.month.day.
Token Lexer::number(size_t start) {
  auto digits = [&] {
    const size_t from = at_;
    while (at_ < src_.size() && isAsciiDigit(src_[at_])) ++at_;
    return src_.substr(from, at_ - from);
  };
  auto dotThenDigit = [&] {
    return at_ + 1 < src_.size() && src_[at_] == '.' && isAsciiDigit(src_[at_ + 1]);
  };

  const std::string_view whole = digits();
  // One group makes an integer. A dot that is not followed by a digit is left for the next token,
  // so 1.AND. lexes as 1 and then .AND.
  if (!dotThenDigit()) {
    Token t = make(Tok::Literal, start, at_);
    if (!integerLiteral(whole, t.value)) return invalid(start, kNumberInRange);
    return t;
  }
  ++at_;
  const std::string_view fraction = digits();
  if (!dotThenDigit()) {
    Token t = make(Tok::Literal, start, at_);
    if (!decimalLiteral(whole, fraction, t.value)) return invalid(start, kNumberInRange);
    return t;
  }
  ++at_;
  const std::string_view day = digits();
  Token t = make(Tok::Literal, start, at_);
  // Three groups, such as 2024.01.31, go to dateLiteral; a further .digits group would start a new
  // number token.
  if (!dateLiteral(whole, fraction, day, t.value)) return invalid(start, "a valid date yyyy.mm.dd");
  return t;
}

// hexNumber -> '0' ('x' | 'X') hexdigit+
Token Lexer::hexNumber(size_t start) {
  at_ += 2;
  const size_t from = at_;
  while (at_ < src_.size() && isHexDigit(src_[at_])) ++at_;
  // The error points just past the 0x, where a digit was expected.
  if (at_ == from) return invalid(at_, "hexadecimal digits");
  Token t = make(Tok::Literal, start, at_);
  if (!hexLiteral(src_.substr(from, at_ - from), t.value)) return invalid(start, kNumberInRange);
  return t;
}

// string -> '"' byte* '"' | "'" byte* "'"   (no escapes; the other quote may appear inside)
Token Lexer::string(size_t start) {
  const char quote = src_[at_++];
  // There are no escapes: the string ends at the first later byte equal to its opening quote, so
  // 'a"b' holds a double quote.
  const size_t close = src_.find(quote, at_);
  if (close == std::string_view::npos) {
    // An unclosed string consumes the rest of the text, and the error is placed just past its end.
    at_ = src_.size();
    return invalid(src_.size(), quote == '"' ? "closing '\"'" : "closing \"'\"");
  }
  at_ = close + 1;
  Token t = make(Tok::Literal, start, at_);
  t.value = Usual(src_.substr(start + 1, close - start - 1));
  return t;
}

// dotWord -> '.' letters '.'   (.T. .F. .Y. .N. .AND. .OR. .NOT.)
Token Lexer::dotWord(size_t start) {
  size_t end = start + 1;
  while (end < src_.size() && isNameStart(src_[end])) ++end;
  if (end < src_.size() && src_[end] == '.') {
    const std::string_view word = src_.substr(start + 1, end - start - 1);
    for (const DotWord& w : kDotWords) {
      if (!equalsUpper(word, w.word)) continue;
      at_ = end + 1;
      Token t = make(w.kind, start, at_);
      if (w.kind == Tok::Literal) t.value = Usual(w.logic != 0);
      return t;
    }
  }
  // Reached for a dot with no known word after it, such as a lone dot or .X.; at_ stays at the
  // dot.
  return invalid(start, "an operand or operator");
}

Token Lexer::punctuation(size_t start) {
  const std::string_view rest = src_.substr(start);
  for (const Punct& p : kPunctuation) {
    if (rest.starts_with(p.text)) {
      at_ = start + p.text.size();
      return make(p.kind, start, at_);
    }
  }
  return invalid(start, "an operand or operator");
}

}  // namespace host::expr
