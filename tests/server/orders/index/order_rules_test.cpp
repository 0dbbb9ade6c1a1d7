// The rules of an order on small worked examples: key order, descending
// orders, unique orders and their duplicate lists, built at once or kept
// up to date one row at a time.
#include <gtest/gtest.h>

#include "index_test_support.h"
#include "support/settings_fixture.h"

namespace qvtest {
namespace {

using host::Usual;

struct Step {
  enum Kind { Insert, Remove } kind;
  RowId row;
  int key = 0;
};

struct RuleCase {
  const char* name;
  OrderOptions options;
  std::vector<int> keys;  // keys of rows 1, 2, ...; 0: the row is not in the order
  std::vector<Step> steps;
  const char* expected;  // describe() after the steps, built at once
  // The same rows inserted one by one, when that differs: the standing row
  // is the first one inserted, not the first in the direction.
  const char* expectedInserted = nullptr;
};

const RuleCase kRuleCases[] = {
    {"ascending", {}, {3, 1, 2, 1}, {}, "r2 r4 r3 r1"},
    {"descending", {.descending = true}, {3, 1, 2, 1}, {}, "r1 r3 r4 r2"},
    {"unique ascending", {.unique = true}, {3, 1, 2, 1}, {}, "r2{4} r3 r1"},
    {"unique descending",
     {.unique = true, .descending = true},
     {3, 1, 2, 1},
     {},
     "r1 r3 r4{2}",
     "r1 r3 r2{4}"},
    {"unique: a lower newcomer joins the list, the element stays",
     {.unique = true},
     {0, 1, 0, 1},
     {{Step::Insert, 3, 1}},
     "r2{3,4}"},
    {"unique: the first duplicate takes a removed element's place",
     {.unique = true},
     {0, 1, 0, 1},
     {{Step::Insert, 3, 1}, {Step::Remove, 2}},
     "r3{4}"},
    {"unique descending: the list runs downwards",
     {.unique = true, .descending = true},
     {1, 0, 1},
     {{Step::Insert, 2, 1}, {Step::Insert, 4, 1}, {Step::Remove, 3}},
     "r4{2,1}",
     "r1{4,2}"},
    {"unique: a listed row leaves its list",
     {.unique = true},
     {1, 1, 1},
     {{Step::Remove, 2}},
     "r1{3}"},
    {"removing a row that is not held changes nothing",
     {},
     {2, 0, 1},
     {{Step::Remove, 2}},
     "r3 r1"},
    {"ascending: equal keys go by record number",
     {},
     {0, 1, 2},
     {{Step::Insert, 5, 1}, {Step::Insert, 1, 1}},
     "r1 r2 r5 r3"},
    {"descending: equal keys go by falling record number",
     {.descending = true},
     {3, 1},
     {{Step::Insert, 4, 1}},
     "r1 r4 r2"},
};

class OrderRulesTest : public HostTest, public ::testing::WithParamInterface<RuleCase> {};

void apply(OrderIndex& index, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    if (step.kind == Step::Insert) {
      index.insert(step.row, Usual(step.key));
    } else {
      index.remove(step.row);
    }
    index.checkIntegrity();
  }
}

TEST_P(OrderRulesTest, BuiltAtOnceAndKeptRowByRowAgree) {
  const RuleCase& c = GetParam();
  OrderIndexBuilder builder(c.options);
  OrderIndex inserted(c.options);
  for (size_t i = 0; i < c.keys.size(); ++i) {
    if (c.keys[i] == 0) continue;
    builder.add(static_cast<RowId>(i + 1), Usual(c.keys[i]));
    inserted.insert(static_cast<RowId>(i + 1), Usual(c.keys[i]));
  }
  OrderIndex built = builder.build();
  built.checkIntegrity();
  apply(built, c.steps);
  apply(inserted, c.steps);
  EXPECT_EQ(describe(built), c.expected);
  EXPECT_EQ(describe(inserted), c.expectedInserted ? c.expectedInserted : c.expected);
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, OrderRulesTest, ::testing::ValuesIn(kRuleCases),
                         [](const auto& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p) {
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

TEST_F(HostTest, PositionsCountElementsOnlyInTheOrdersDirection) {
  const OrderIndex index =
      buildFromKeys({.unique = true, .descending = true}, {Usual(3), Usual(1), Usual(2), Usual(1)});
  // Elements: r1 (3), r3 (2), r4 (1) with duplicate r2.
  EXPECT_EQ(index.size(), 3u);
  EXPECT_EQ(index.heldRows(), 4u);
  EXPECT_EQ(index.positionOf(1), 1u);
  EXPECT_EQ(index.positionOf(3), 2u);
  EXPECT_EQ(index.positionOf(4), 3u);
  EXPECT_EQ(index.positionOf(2), 0u);
  EXPECT_EQ(index.positionOf(9), 0u);
  EXPECT_EQ(index.stateOf(2), RowState::Duplicate);
  EXPECT_EQ(index.stateOf(4), RowState::Element);
  EXPECT_EQ(index.stateOf(9), RowState::Absent);
  EXPECT_TRUE(index.duplicatesOf(2).empty());
}

}  // namespace
}  // namespace qvtest
