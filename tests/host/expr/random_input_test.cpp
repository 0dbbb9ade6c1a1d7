// Seeded random texts: whatever the compiler is fed, it either compiles the
// text or raises a host error, and a compiled block either returns a value or
// raises a host error. Anything else (a crash, another exception, a hang)
// fails. The sanitize build runs this under AddressSanitizer and UBSan; the
// libFuzzer harness in tests/fuzz runs the same check for longer.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "expr_test_util.h"
#include "host/expr/field_context.h"
#include "host/expr/functions.h"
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

// Functions for well-formed texts. Left out: those that build texts or arrays
// as long as a number asks for (Replicate, Space, Pad*, ASize), which may
// legitimately ask for gigabytes.
const char* const kFunctions[] = {
    "UPPER", "LOWER", "SUBSTR", "STR",  "LEN",  "VAL",       "DESCEND", "EMPTY",    "VALTYPE",
    "ALEN",  "ATAIL", "ASCAN",  "ABS",  "INT",  "ROUND",     "MIN",     "MAX",      "MOD",
    "DTOS",  "STOD",  "YEAR",   "CTOD", "AT",   "TRANSFORM", "IIF",     "EVAL",     "FIELDGET",
    "RECNO", "LEFT",  "RIGHT",  "CHR",  "ASC",  "STRZERO",   "SQRT",    "ASSTRING", "DELETED",
    "SLEN",  "ASORT", "AADD",   "ADEL", "AINS", "USUALTYPE", "ALLTRIM", "STUFF",    "FIELDPOS",
};
const char* const kOperands[] = {
    "1",      "0",          "-3",         "2.5",    "'ab'",     "''",   ".T.",
    "NIL",    "2024.01.31", "#S",         "{}",     "{1, 'a'}", "NAME", "AGE",
    "s",      "n",          "t",          "a",      "s:NAME",   "a[1]", "{|x| x}",
    "{|| n}", "2147483647", "FIELD->AGE", "'12.5'",
};
const char* const kBinaryOps[] = {"+", "-",  "*", "/",  "%", "**",    "=",    "==", "!=",
                                  "<", "<=", ">", ">=", "$", ".AND.", ".OR.", "#",  ":="};

// A text that stores values (into parameters, arrays, fields or client lists)
// can make a value reach itself, e.g. {|a| AAdd(a, a)}: a cycle that reference
// counting never frees and the leak checker reports. Such texts are compiled
// but not evaluated.
bool mayStore(std::string_view text) {
  const std::string upper = upperAscii(text);
  for (const char* store : {":=", "PUT", "AADD", "REGISTER"}) {
    if (upper.find(store) != std::string::npos) return true;
  }
  return false;
}

class Generator {
 public:
  explicit Generator(uint64_t seed) : rng_(seed) {}

  std::string next() {
    switch (below(5)) {
      case 0:
        return randomBytes();
      case 1:
        return tokenSoup();
      case 2:
        return mutated();
      default:
        return std::string("{|s, n, t, a| ").append(expression(4)).append("}");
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
    for (size_t edits = 1 + below(2); edits > 0; --edits) {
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

  // A syntactically valid expression over the block's parameters s, n, t, a
  // (a server, a number, a text, an array) and the context's fields; the
  // values and argument counts are random, so evaluation meets every mix.
  std::string expression(int depth) {
    if (depth == 0) return kOperands[below(std::size(kOperands))];
    std::string e;
    switch (below(6)) {
      case 0:
        e = kOperands[below(std::size(kOperands))];
        break;
      case 1:
        e.append("(").append(expression(depth - 1)).append(" ");
        e.append(kBinaryOps[below(std::size(kBinaryOps))]).append(" ");
        e.append(expression(depth - 1)).append(")");
        break;
      case 2:
        e.append(below(2) ? "-" : "!").append(expression(depth - 1));
        break;
      case 3:
        e.append(expression(depth - 1)).append("[").append(expression(depth - 1)).append("]");
        break;
      default:
        e = call(depth);
    }
    return e;
  }

  // A call with, mostly, a number of arguments the function takes.
  std::string call(int depth) {
    const char* name = kFunctions[below(std::size(kFunctions))];
    size_t count = below(4);
    if (const expr::FunctionRef f = expr::FindFunction(name); f && below(8) != 0) {
      count = f->minArgs + below(std::min<size_t>(f->maxArgs - f->minArgs, 3) + 1);
    }
    std::string e = std::string(name).append("(");
    for (size_t i = 0; i < count; ++i) e.append(i ? ", " : "").append(expression(depth - 1));
    return e.append(")");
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
    try {
      const Usual block(Compile(text));
      ++compiled;
      if (mayStore(text)) continue;
      Eval(block, std::span<const Usual>(args));
      ++evaluated;
    } catch (const RaisedError&) {
      // A clear refusal.
    } catch (const std::exception& e) {
      FAIL() << text << ": " << e.what();
    }
    ASSERT_EQ(CurrentFieldContext(), server.get()) << text;
  }
  // The generator must reach the evaluator, or the test proves little.
  EXPECT_GT(compiled, 5000);
  EXPECT_GT(evaluated, 1000);
}

}  // namespace
