// Seeded random texts: whatever the compiler is fed, it either compiles the
// text or raises a host error, and a compiled block either returns a value or
// raises a host error. Anything else (a crash, another exception, a hang)
// fails. The sanitize build runs this under AddressSanitizer and UBSan; the
// libFuzzer harness in tests/fuzz runs the same check for longer.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "expr_test_util.h"
#include "host/expr/field_context.h"
#include "row_server.h"
#include "support/settings_fixture.h"

namespace {

using namespace host;
using qvtest::RowServer;
using RandomInputTest = qvtest::HostTest;

// Texts that cover the grammar; mutations of them reach the corners.
const char* const kSeeds[] = {
    "{|a, b| a + b * 2 - (a / 3) ** 2 % 5}",
    "{|s| UPPER(s:NAME) + Str(s:AGE, 12, 2)}",
    "UPPER(NAME) + STR(AGE, 12, 2)",
    "AGE > 30 .AND. !Deleted() .OR. .NOT. EOF()",
    "IIF(AGE >= 18, 'adult', IF(AGE < 0, NIL, 'minor'))",
    "{|x| x := {1, {2, 3}, 'a'}, x[2, 1] + Len(x)}",
    "{|b, n| IIF(n <= 0, 0, 1 + Eval(b, b, n - 1))}",
    "Eval({|x| {|y| x := x + y}}, 10)",
    "FIELD->NAME $ 'smith jones' == _FIELD->NAME <> #SYM",
    "2024.01.31 + 0x1F - 12.50 >= 2023.12.01",
    "SubStr(AllTrim(' ab '), 2, 1) = 'b' # 'c' != 'd'",
    "Descend(DToS(Date())) + Transform(1234.5, '9999.99')",
    "AScan({3, 4, 5}, {|e| e > 3}) + ALen(AClone({{}}))",
    "{|s| s:FIELDPUT(1, 'x'), s:NAME := s:NAME + 'y', FieldGet(1)}",
    "Val('12.5') * -Abs(Round(-2.5, 0)) ^ Min(2, Max(1, 3))",
    "{||}",
    "{|| .T., .F., .Y., .N., TRUE, FALSE}",
};

// Bytes the language uses, so random texts get past the lexer often.
const std::string kAlphabet = "abcxyzAGENAMEFIELD_0123456789 .,:;()[]{}|+-*/%^=!<>#$'\"-> \t\nTF";

const char* const kTokens[] = {
    "(",   ")",    "[",          "]",   "{",   "}",    "|",     ",",     ":",    ":=",    "->",
    "+",   "-",    "*",          "/",   "%",   "**",   "^",     "=",     "==",   "!=",    "<>",
    "#",   "<",    "<=",         ">",   ">=",  "$",    "!",     ".AND.", ".OR.", ".NOT.", ".T.",
    "1",   "0",    "2.5",        "'s'", "NIL", "NAME", "AGE",   "FIELD", "x",    "Eval",  "UPPER",
    "IIF", "{|x|", "2024.01.31", "#S",  "Len", "Str",  "AScan", " ",
};

class Generator {
 public:
  explicit Generator(uint64_t seed) : rng_(seed) {}

  std::string next() {
    switch (below(4)) {
      case 0:
        return randomBytes();
      case 1:
        return tokenSoup();
      default:
        return mutated();
    }
  }

 private:
  size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  std::string randomBytes() {
    std::string s(below(40), '\0');
    const bool anyByte = below(4) == 0;
    for (char& c : s) {
      c = anyByte ? static_cast<char>(below(256)) : kAlphabet[below(kAlphabet.size())];
    }
    return s;
  }

  std::string tokenSoup() {
    std::string s;
    for (size_t n = below(30); n > 0; --n) s += kTokens[below(std::size(kTokens))];
    return s;
  }

  std::string mutated() {
    std::string s = kSeeds[below(std::size(kSeeds))];
    for (size_t edits = 1 + below(4); edits > 0; --edits) {
      const size_t at = s.empty() ? 0 : below(s.size() + 1);
      switch (below(5)) {
        case 0:
          s.insert(at, 1, kAlphabet[below(kAlphabet.size())]);
          break;
        case 1:
          if (!s.empty()) s.erase(std::min(at, s.size() - 1), 1 + below(4));
          break;
        case 2:
          if (!s.empty()) s[std::min(at, s.size() - 1)] = static_cast<char>(below(256));
          break;
        case 3:
          s.insert(at, kTokens[below(std::size(kTokens))]);
          break;
        default: {
          // Splice the tail of another seed.
          const std::string other = kSeeds[below(std::size(kSeeds))];
          s = s.substr(0, at) + other.substr(below(other.size() + 1));
        }
      }
    }
    return s;
  }

  std::mt19937_64 rng_;
};

TEST_F(RandomInputTest, NoTextCrashesTheCompilerOrTheEvaluator) {
  Ref<RowServer> server = RowServer::make(
      {"NAME", "AGE"}, ArrayData::of({Usual(ArrayData::of({Usual("smith"), Usual(42)}))}));
  FieldContextScope scope(server.get());
  const Usual args[] = {Usual(server), Usual(3), Usual("text"), Usual(ArrayData::of({Usual(1)}))};

  Generator gen(20240131);
  int compiled = 0, evaluated = 0;
  for (int i = 0; i < 30000; ++i) {
    const std::string text = gen.next();
    CodeBlockRef block;
    try {
      block = Compile(text);
    } catch (const RaisedError&) {
      continue;
    }
    ++compiled;
    try {
      Eval(Usual(block), std::span<const Usual>(args));
      ++evaluated;
    } catch (const RaisedError&) {
    }
    ASSERT_EQ(CurrentFieldContext(), server.get()) << text;
  }
  // The generator must reach the evaluator, or the test proves little.
  EXPECT_GT(compiled, 3000);
  EXPECT_GT(evaluated, 1000);
}

}  // namespace
