// The reference model on the worked examples of the order rules: if the
// model got one of these wrong, the differential test would hold the server
// to a wrong yardstick.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "host/value/settings.h"
#include "reference_table.h"
#include "support/settings_fixture.h"
#include "test_table.h"

namespace qvmodel {
namespace {

using Keys = std::vector<std::pair<int32_t, double>>;  // {record, key} in key order

class ReferenceTableTest : public qvtest::HostTest {
 protected:
  // A table whose NUM fields hold `nums` (records 1, 2, ...), FLAG TRUE.
  static ReferenceTable numbers(const std::vector<double>& nums) {
    std::vector<Row> rows;
    for (double v : nums) {
      Row r = blankRow();
      r[kNum - 1] = Usual::fromFloat(v, 4, 1);
      r[kFlag - 1] = Usual(true);
      rows.push_back(r);
    }
    return ReferenceTable(rows, blankRow());
  }
  // A table whose NAME fields hold `names`.
  static ReferenceTable names(const std::vector<const char*>& names) {
    std::vector<Row> rows;
    for (const char* n : names) {
      Row r = blankRow();
      r[kName - 1] = Usual(n);
      rows.push_back(r);
    }
    return ReferenceTable(rows, blankRow());
  }
  static OrderDefinition order(const char* keyText, bool unique = false, bool descend = false) {
    for (const KeyExpr& k : keyExprs()) {
      if (k.text != keyText) continue;
      OrderDefinition def;
      def.keyText = k.text;
      def.key = k.fn;
      def.unique = unique;
      def.descend = descend;
      return def;
    }
    ADD_FAILURE() << "no key " << keyText;
    return {};
  }
  static Keys keys(const ModelOrder& o) {
    Keys out;
    for (const KeyElement& e : o.aKeys) out.push_back({e.nKeyRecNo, e.uKeyValue.asDouble()});
    return out;
  }
  static void expectAt(const ReferenceTable& t, int32_t rec, bool bof, bool eof) {
    EXPECT_EQ(t.nRecNo, rec);
    EXPECT_EQ(t.lBof, bof);
    EXPECT_EQ(t.lEof, eof);
  }
};

TEST_F(ReferenceTableTest, BuildSortsByKeyThenRecordAndFoldsUniqueKeys) {
  ReferenceTable t = numbers({3, 1, 2, 1});
  ASSERT_TRUE(t.CreateOrder(order("NUM")));
  ASSERT_TRUE(t.CreateOrder(order("NUM", false, true)));
  ASSERT_TRUE(t.CreateOrder(order("NUM", true)));
  ASSERT_TRUE(t.CreateOrder(order("NUM", true, true)));
  EXPECT_EQ(keys(t.aOrders[0]), (Keys{{2, 1}, {4, 1}, {3, 2}, {1, 3}}));
  EXPECT_EQ(keys(t.aOrders[1]), (Keys{{1, 3}, {3, 2}, {4, 1}, {2, 1}}));
  EXPECT_EQ(keys(t.aOrders[2]), (Keys{{2, 1}, {3, 2}, {1, 3}}));
  EXPECT_EQ(t.aOrders[2].aKeys[0].aDuplicates, (std::vector<int32_t>{4}));
  EXPECT_EQ(keys(t.aOrders[3]), (Keys{{1, 3}, {3, 2}, {4, 1}}));
  EXPECT_EQ(t.aOrders[3].aKeys[2].aDuplicates, (std::vector<int32_t>{2}));
  EXPECT_EQ(t.nOrder, 1u);  // the first order becomes current
}

TEST_F(ReferenceTableTest, KeyUpkeepInsertsByScanAndPromotesDuplicates) {
  // Records 2 and 3 pass the for condition; 1, 4 and 5 join it later.
  ReferenceTable t = numbers({1, 1, 2, 1, 1});
  for (int32_t rec : {1, 4, 5}) t.aData[rec - 1][kFlag - 1] = Usual(false);
  OrderDefinition byNum = order("NUM");
  byNum.forCond = rowConditions()[0].fn;  // FLAG
  OrderDefinition unique = byNum;
  unique.unique = true;
  ASSERT_TRUE(t.CreateOrder(byNum));
  ASSERT_TRUE(t.CreateOrder(unique));
  EXPECT_EQ(keys(t.aOrders[0]), (Keys{{2, 1}, {3, 2}}));

  for (int32_t rec : {5, 1, 4}) {
    t.GoTo(rec);
    t.FieldPut(kFlag, Usual(true));
  }
  EXPECT_EQ(keys(t.aOrders[0]), (Keys{{1, 1}, {2, 1}, {4, 1}, {5, 1}, {3, 2}}));
  // The standing record keeps its place; newcomers join its list in order.
  EXPECT_EQ(keys(t.aOrders[1]), (Keys{{2, 1}, {3, 2}}));
  EXPECT_EQ(t.aOrders[1].aKeys[0].aDuplicates, (std::vector<int32_t>{1, 4, 5}));

  // A changed key takes record 2 out: the first duplicate stands instead.
  t.GoTo(2);
  t.FieldPut(kNum, Usual::fromFloat(3, 4, 1));
  EXPECT_EQ(keys(t.aOrders[1]), (Keys{{1, 1}, {3, 2}, {2, 3}}));
  EXPECT_EQ(t.aOrders[1].aKeys[0].aDuplicates, (std::vector<int32_t>{4, 5}));

  // An unchanged key keeps its place although the for condition now fails;
  // a changed one is offered again and left out.
  t.GoTo(3);
  t.FieldPut(kFlag, Usual(false));
  EXPECT_EQ(t.OrderKeyNo(1), 4u);
  t.FieldPut(kNum, Usual::fromFloat(0, 4, 1));
  EXPECT_EQ(t.OrderKeyNo(1), 0u);
}

TEST_F(ReferenceTableTest, CustomOrdersTakeKeysFromFieldChangesOnly) {
  ReferenceTable t = numbers({2, 1});
  OrderDefinition custom = order("NUM");
  custom.lCustom = true;
  ASSERT_TRUE(t.CreateOrder(custom));
  EXPECT_TRUE(t.aOrders[0].aKeys.empty());
  t.Append();
  EXPECT_TRUE(t.aOrders[0].aKeys.empty());
  t.GoTo(2);
  t.FieldPut(kNum, Usual::fromFloat(3, 4, 1));
  EXPECT_EQ(keys(t.aOrders[0]), (Keys{{2, 3}}));
}

TEST_F(ReferenceTableTest, SkipsInNaturalOrder) {
  ReferenceTable t = numbers({1, 2, 3, 4, 5});
  t.GoTo(4);
  t.Skip(3);
  expectAt(t, 6, false, true);
  t.GoTo(2);
  t.Skip(-3);
  expectAt(t, 1, true, false);
  t.aDeleted[0] = true;
  host::SetDeleted(true);
  t.GoTo(2);
  t.Skip(-1);
  expectAt(t, 2, false, false);
  // Every record hidden: back from the end position stays there.
  for (int32_t r = 1; r <= 5; ++r) t.aDeleted[r - 1] = true;
  t.GoTo(6);
  t.Skip(-1);
  expectAt(t, 6, false, true);
}

TEST_F(ReferenceTableTest, SkipsInAnOrder) {
  ReferenceTable t = numbers({2, 3, 1});  // key order: records 3, 1, 2
  OrderDefinition byNum = order("NUM");
  byNum.forCond = rowConditions()[2].fn;  // NUM >= 1
  t.aData[1][kNum - 1] = Usual::fromFloat(0, 4, 1);
  ASSERT_TRUE(t.CreateOrder(byNum));  // record 2 is not in the order
  t.GoTo(3);
  t.Skip(1);
  expectAt(t, 1, true, false);  // BOF follows record number 1, not the top
  t.GoTo(4);
  t.Skip(-1);
  expectAt(t, 1, true, false);  // from the end position: the last key
  t.GoTo(2);
  t.Skip(1);
  expectAt(t, 4, false, true);  // from a record without a key: as from the end
  t.GoTo(2);
  t.Skip(-1);
  expectAt(t, 1, true, false);

  // An order without keys.
  t.aData[0][kNum - 1] = Usual::fromFloat(0, 4, 1);
  t.aData[2][kNum - 1] = Usual::fromFloat(0, 4, 1);
  ASSERT_TRUE(t.CreateOrder(byNum));
  ASSERT_TRUE(t.SetOrder(2));
  t.GoTop();
  expectAt(t, 1, false, false);
  t.Skip(1);
  expectAt(t, 4, true, true);
}

TEST_F(ReferenceTableTest, SeeksHardSoftAndLast) {
  ReferenceTable t = names({"AB ", "AC ", "BA "});
  ASSERT_TRUE(t.CreateOrder(order("NAME")));
  struct Case {
    const char* value;
    bool soft;
    bool found;
    int32_t rec;
  };
  for (const Case& c :
       {Case{"AC", false, true, 2}, Case{"AD", false, false, 4}, Case{"AD", true, true, 3},
        Case{"C", true, false, 4}, Case{"A", false, true, 1}}) {
    EXPECT_EQ(t.Seek(Usual(c.value), Usual(c.soft), Usual(false)), c.found) << c.value;
    expectAt(t, c.rec, false, false);
    EXPECT_EQ(t.lFound, c.found);
  }

  ReferenceTable dup = names({"AB ", "AB ", "AC "});
  ASSERT_TRUE(dup.CreateOrder(order("NAME")));
  EXPECT_TRUE(dup.Seek(Usual("AB"), Usual(false), Usual(false)));
  EXPECT_EQ(dup.nRecNo, 1);
  // lLast lands on the last record of the key found, not on the last key.
  EXPECT_TRUE(dup.Seek(Usual("AB"), Usual(false), Usual(true)));
  EXPECT_EQ(dup.nRecNo, 2);
  // The key found by a shorter value is every key it leads (SetExact()
  // FALSE); a soft seek that went on to a greater key keeps to that key.
  EXPECT_TRUE(dup.Seek(Usual("A"), Usual(false), Usual(true)));
  EXPECT_EQ(dup.nRecNo, 3);
  EXPECT_TRUE(dup.Seek(Usual("AA"), Usual(true), Usual(true)));
  EXPECT_EQ(dup.nRecNo, 2);
  // A hidden first match: the walk goes on over the same key only.
  dup.aDeleted[0] = true;
  host::SetDeleted(true);
  EXPECT_TRUE(dup.Seek(Usual("AB"), Usual(false), Usual(false)));
  EXPECT_EQ(dup.nRecNo, 2);
  dup.aDeleted[1] = true;
  EXPECT_FALSE(dup.Seek(Usual("AB"), Usual(false), Usual(false)));
  // A filter that rejects the first match does not end the walk.
  dup.aDeleted[0] = dup.aDeleted[1] = false;
  dup.aData[0][kTag - 1] = Usual("XX");
  dup.filter = [](const Row& r) { return r[kTag - 1].asString() != "XX"; };
  EXPECT_TRUE(dup.Seek(Usual("AB"), Usual(false), Usual(false)));
  EXPECT_EQ(dup.nRecNo, 2);
}

TEST_F(ReferenceTableTest, SeeksInDescendingAndLogicOrders) {
  ReferenceTable t = numbers({3, 2, 1});
  ASSERT_TRUE(t.CreateOrder(order("NUM", false, true)));
  EXPECT_TRUE(t.Seek(Usual(2), Usual(false), Usual(false)));
  EXPECT_EQ(t.nRecNo, 2);
  EXPECT_TRUE(t.Seek(Usual(1.5), Usual(true), Usual(false)));
  EXPECT_EQ(t.nRecNo, 2);  // the smallest key at or above 1.5

  t.aData[0][kFlag - 1] = Usual(false);
  ASSERT_TRUE(t.CreateOrder(order("FLAG")));
  ASSERT_TRUE(t.SetOrder(2));
  EXPECT_TRUE(t.Seek(Usual(false), Usual(true), Usual(false)));
  EXPECT_EQ(t.nRecNo, 1);
}

TEST_F(ReferenceTableTest, CountsKeysWithinScopes) {
  for (bool descend : {false, true}) {
    ReferenceTable t = numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ASSERT_TRUE(t.CreateOrder(order("NUM", false, descend)));
    EXPECT_EQ(t.OrderKeyCount(1), 10u);
    t.AssignScope(0, Usual(3));
    t.AssignScope(1, Usual(7));
    EXPECT_EQ(t.OrderKeyCount(1), 5u) << descend;
    t.AssignScope(0, Usual());
    EXPECT_EQ(t.OrderKeyCount(1), 7u) << descend;
    t.AssignScope(0, Usual(3));
    t.AssignScope(1, Usual());
    EXPECT_EQ(t.OrderKeyCount(1), 8u) << descend;
    t.AssignScope(0, Usual(11));
    EXPECT_EQ(t.OrderKeyCount(1), 0u) << descend;
  }
}

TEST_F(ReferenceTableTest, NavigatesWithinScopes) {
  ReferenceTable t = numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  ASSERT_TRUE(t.CreateOrder(order("NUM")));
  EXPECT_TRUE(t.OrderScope(0, Usual(3)).isNumeric());
  EXPECT_TRUE(t.OrderScope(1, Usual(7)).isNumeric());
  EXPECT_EQ(t.nRecNo, 3);
  for (int32_t rec : {4, 5, 6, 7, 11}) {
    t.Skip(1);
    EXPECT_EQ(t.nRecNo, rec);
  }
  t.GoBottom();
  EXPECT_EQ(t.nRecNo, 7);
  // A bottom scope that equals no key: the last key below it.
  t.AssignScope(1, Usual(7.5));
  EXPECT_TRUE(t.GoBottom());
  EXPECT_EQ(t.nRecNo, 7);
  // Only a bottom scope: the top is the first key.
  t.AssignScope(0, Usual());
  t.GoTop();
  EXPECT_EQ(t.nRecNo, 1);
  // A scope of another type is refused and changes nothing.
  EXPECT_TRUE(t.OrderScope(0, Usual("B")).isNil());
  EXPECT_TRUE(t.errorReported);
  EXPECT_EQ(t.OrderKeyCount(1), 7u);

  ReferenceTable desc = numbers({10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
  ASSERT_TRUE(desc.CreateOrder(order("NUM", false, true)));
  // A descending order walks its scope in its own sequence: 7 down to 3.
  desc.OrderScope(0, Usual(3));
  desc.OrderScope(1, Usual(7));
  EXPECT_EQ(desc.nRecNo, 4);  // key 7
  for (int32_t rec : {5, 6, 7, 8, 11}) {
    desc.Skip(1);
    EXPECT_EQ(desc.nRecNo, rec);
  }
  desc.GoBottom();
  EXPECT_EQ(desc.nRecNo, 8);  // key 3
  // Only a bottom scope: the top is the highest key within it.
  desc.AssignScope(0, Usual());
  desc.GoTop();
  EXPECT_EQ(desc.nRecNo, 4);
  EXPECT_EQ(desc.OrderKeyCount(1), 7u);
}

}  // namespace
}  // namespace qvmodel
