// The message table, qv_LangStr and qv_SPrintF.
#include <gtest/gtest.h>

#include <string>

#include "host/expr/compiler.h"
#include "host/value/eval.h"
#include "resources/message_table.h"
#include "server/core/messages.h"
#include "support/mem_table.h"
#include "support/raised.h"
#include "support/settings_fixture.h"

namespace {

using host::Usual;
using qv::qv_LangStr;
using qv::qv_SPrintF;

using MessagesTest = qvtest::HostTest;

// Walks the whole table. Ids must strictly increase, so a duplicate fails as well as an unsorted
// entry. Each id must map through qv_LangStr to its stored, non-empty text. An id not in the table
// gets the text "Cannot find string (id)" instead.
TEST_F(MessagesTest, EveryMessageIdHasItsTextAndOthersHaveNone) {
  const auto table = qv::messageTable();
  ASSERT_FALSE(table.empty());
  for (size_t i = 0; i < table.size(); ++i) {
    // qv::number turns the enum id into the plain number that qv_LangStr also accepts, so the
    // table and the numeric lookup are compared on the same key.
    const uint32_t id = qv::number(table[i].id);
    if (i > 0) {
      EXPECT_LT(qv::number(table[i - 1].id), id) << "the table is sorted";
    }
    EXPECT_FALSE(table[i].text.empty()) << id;
    EXPECT_EQ(qv_LangStr(id), table[i].text) << id;
  }
  // A few texts the reports rely on, exactly.
  EXPECT_EQ(qv_LangStr(qv::MessageId::InvalidParameter), "Invalid parameter");
  EXPECT_EQ(qv_LangStr(qv::MessageId::IntentToMoveRefused), "IntentToMove returned false.");
  EXPECT_EQ(qv_LangStr(qv::MessageId::FieldWrongType),
            "%V1s%V2s %s : invalid data type, should be %s");
  // 5208 and the largest uint32_t are not in the table. The fallback prints the whole number
  // unsigned, with no wrap or sign, so 4294967295 stays as it is.
  EXPECT_EQ(qv_LangStr(5208), "Cannot find string (5208)");
  EXPECT_EQ(qv_LangStr(4294967295u), "Cannot find string (4294967295)");
}

// Each case is a format (a message id, a double id, a text or a non-text value) with its
// arguments. "%s-%s|" with one argument fills the missing second %s with nothing, giving "a-|".
// NIL prints as empty, 12 as "12" and TRUE as ".T.". "%%" gives one percent sign, while %d and %V
// pass through unchanged. A message with no conversion ignores its argument. A NIL, empty or
// logical format gives "". The double 1.0 is looked up like the id 1.
TEST_F(MessagesTest, FormatsFillEachConversionInTurn) {
  struct Case {
    Usual format;
    std::initializer_list<Usual> args;
    std::string want;
  } cases[] = {
      {Usual(5257),
       {Usual("Field \"NAME\""), Usual("\"STRING\"")},
       "Field \"NAME\" : invalid data type, should be \"STRING\""},
      {Usual(5251),
       {Usual("Field \"PRICE\""), Usual("10 (Decimals 2)")},
       "Field \"PRICE\" : maximum length is 10 (Decimals 2)"},
      {Usual(20000), {Usual(": auStruct.")}, "Invalid parameter"},
      {Usual(20001), {Usual(": __OrderKeyUpd().")}, "Failure"},
      {Usual(5268), {Usual("C")}, "Bad error object, Valtype="},
      {Usual(1.0), {}, "Cannot find string (1)"},
      {Usual("%s-%s|"), {Usual("a")}, "a-|"},
      {Usual("%s/%s/%s"), {Usual(), Usual(12), Usual(true)}, "/12/.T."},
      {Usual("100%% %d %V"), {Usual("x")}, "100% %d %V"},
      {Usual(), {Usual("x")}, ""},
      {Usual(""), {Usual("x")}, ""},
      {Usual(true), {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(qv_SPrintF(c.format, c.args), c.want);
}

// Each %s adds 3000 characters. The result is cut to one less than qv::kSPrintFBuffer, keeping
// "<", all of a and as much of b as fits, so the closing ">" is lost. A long format with no
// conversions is cut to the same length.
TEST_F(MessagesTest, OutputStopsAtTheBufferAndKeepsWhatFits) {
  const std::string a(3000, 'a'), b(3000, 'b');
  const std::string out = qv_SPrintF(Usual("<%s%s>"), {Usual(a), Usual(b)});
  ASSERT_EQ(out.size(), qv::kSPrintFBuffer - 1);
  EXPECT_EQ(out, "<" + a + b.substr(0, qv::kSPrintFBuffer - 1 - 1 - a.size()));
  const std::string longFormat(10000, 'f');
  EXPECT_EQ(qv_SPrintF(Usual(longFormat)).size(), qv::kSPrintFBuffer - 1);
}

// The exported names can be called from compiled expressions in any letter case. qv_SPrintF() with
// no arguments gives "".
TEST_F(MessagesTest, ExpressionsCallTheExportedFunctions) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"qv_LangStr(20001)", "Failure"},
      {"QV_SPRINTF(5257, 'Field \"A\"', '\"DATE\"')",
       "Field \"A\" : invalid data type, should be \"DATE\""},
      {"qv_SPrintF()", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::Eval(Usual(host::Compile(c.text))).asString(), c.want) << c.text;
  }
  // A text where a message id is expected is not converted; evaluation raises, and the code raised
  // is 1.
  EXPECT_EQ(qvtest::raisedCode([] { host::Eval(Usual(host::Compile("qv_LangStr('x')"))); }), 1u);
}

}  // namespace
