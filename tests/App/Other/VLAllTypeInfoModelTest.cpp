/*
 * Exercises the category tree: allTypeArray holds groups of second-level nodes, whose subArray
 * holds the third-level leaves. A subscription list from JSON marks leaves in that tree and files
 * the same nodes under matching copies in interestStructArray; ReturnInterestNoStruct then
 * flattens these into one list per group. Most tests build their own tree, because marks stay on
 * the nodes; the last one uses the shared instance.
 */
#include "Other/VLAllTypeInfoModel.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

QJsonArray focusList(const char* json) { return QJsonDocument::fromJson(json).array(); }

int countLeaves(const VLAllTypeInfoModel& tree) {
  int leaves = 0;
  for (const auto& group : tree.allTypeArray)
    for (const auto& two : group) leaves += two->subArray.size();
  return leaves;
}

}  // namespace

TEST(VLAllTypeInfoModel, FreshTreeHasTheBuiltInShape) {
  VLAllTypeInfoModel tree;
  QList<int> groupSizes, copySizes;
  for (const auto& group : tree.allTypeArray) groupSizes << group.size();
  for (const auto& group : tree.interestStructArray) {
    copySizes << group.size();
    for (const auto& copy : group) {
      EXPECT_TRUE(copy->subArray.isEmpty());
      EXPECT_TRUE(copy->typeTwoColorStr.isEmpty());
    }
  }
  // There are five groups but four interest copies: the last group has no counterpart there, and
  // the copies begin without leaves or colours.
  EXPECT_EQ(groupSizes, QList<int>({8, 5, 4, 7, 5}));
  EXPECT_EQ(copySizes, QList<int>({8, 5, 4, 7}));
  // The number agrees with the lookups further down, where ids 1 and 147 exist but 9 and 148 do
  // not: 147 less one gap is 146.
  EXPECT_EQ(countLeaves(tree), 146);
  EXPECT_FALSE(tree.interestNoStructArray.has_value());

  // The four channel groups' categories have the colours of their pages; the news group's have none.
  for (int g = 0; g < tree.allTypeArray.size(); ++g)
    for (const auto& two : tree.allTypeArray[g]) {
      SCOPED_TRACE(two->name.toStdString());
      // Six characters are an RGB value in hex without a leading #.
      EXPECT_EQ(two->typeTwoColorStr.size(), g < 4 ? 6 : 0);
      EXPECT_EQ(two->typeThreeColorStr.size(), g < 4 ? 6 : 0);
    }
  EXPECT_EQ(tree.allTypeArray[1][0]->typeTwoColorStr, u"f9dbd7");

  // Every leaf points at its parent and carries its group's ids.
  for (const auto& group : tree.allTypeArray)
    for (const auto& two : group)
      for (const auto& three : two->subArray) {
        // The link to the parent is weak, so it has to be locked, and it yields the node only
        // while the tree owns it.
        EXPECT_EQ(three->parentFind_2Delegate.lock(), two);
        EXPECT_EQ(three->TypeTowID, two->TypeTowID);
        EXPECT_EQ(three->TypeOneID, two->typeOneInteger);
      }
}

TEST(VLAllTypeInfoModel, LooksUpThirdLevelIds) {
  VLAllTypeInfoModel tree;
  struct Case {
    qint64 id;
    const char* name;
  } cases[] = {{1, "天朝要闻"}, {147, "每日爆笑"}, {19, "计算机"}, {121, "健身塑形"},
               {9, nullptr},    {148, nullptr},    {0, nullptr}};
  for (const auto& c : cases) {
    auto node = tree.getThreeSortModelByThirdTypeId(c.id);
    if (c.name) {
      ASSERT_TRUE(node) << c.id;
      EXPECT_EQ(node->name, QString::fromUtf8(c.name));
    } else {
      EXPECT_FALSE(node) << c.id;
    }
  }
}

TEST(VLAllTypeInfoModel, SubscriptionListMarksAndFilesTheTreesOwnNodes) {
  VLAllTypeInfoModel tree;
  // The position in the outer array selects the group, so this entry lies in group 0.
  tree.useFocuArrayReturnInterestStruct(focusList(R"([[{"thirdTypeId":19,"isToped":1}],[],[],[]])"));
  auto computer = tree.getThreeSortModelByThirdTypeId(19);
  EXPECT_TRUE(computer->isIntrest);
  EXPECT_TRUE(computer->whetherToTop);
  ASSERT_EQ(tree.interestStructArray[0][0]->subArray.size(), 1);
  // Compares pointers: the filed entry must be the tree's own node, so that a later change to its
  // marks is seen in both places.
  EXPECT_EQ(tree.interestStructArray[0][0]->subArray[0], computer);

  auto flat = tree.ReturnInterestNoStruct();
  ASSERT_EQ(flat.size(), 4);
  EXPECT_EQ(flat[0], VLThreeSortList({computer}));
  EXPECT_TRUE(flat[1].isEmpty() && flat[2].isEmpty() && flat[3].isEmpty());
  // The flattened result is also kept in the model, in a member that has no value until this call
  // has been made.
  EXPECT_EQ(tree.interestNoStructArray, flat);
}

TEST(VLAllTypeInfoModel, ListsThatNameNothingOfTheirGroupChangeNothing) {
  // Id 113 belongs to group 3, so listing it under group 0 has no effect. The others are an empty
  // list, an id that does not exist, and nulls in place of values and of a whole group.
  for (const char* json : {R"([[{"thirdTypeId":113,"isToped":0}],[],[],[]])", "[]", R"([[{"thirdTypeId":9}],[],[],[]])",
                           R"([[{"thirdTypeId":null,"isToped":null}],null,[],[]])"}) {
    VLAllTypeInfoModel tree;
    tree.useFocuArrayReturnInterestStruct(focusList(json));
    for (const auto& group : tree.allTypeArray)
      for (const auto& two : group)
        for (const auto& three : two->subArray) EXPECT_FALSE(three->isIntrest) << json;
    const auto flat = tree.ReturnInterestNoStruct();
    // Four lists come back even if nothing was subscribed, so callers can index them by group.
    ASSERT_EQ(flat.size(), 4);
    for (const auto& group : flat) EXPECT_TRUE(group.isEmpty()) << json;
  }
}

TEST(VLAllTypeInfoModel, InterestGroupEntriesKeepServerOrderAndUnpinnedMarks) {
  VLAllTypeInfoModel tree;
  tree.useFocuArrayReturnInterestStruct(
      focusList(R"([[],[],[],[{"thirdTypeId":121,"isToped":0},{"thirdTypeId":113,"isToped":"1"}]])"));
  const auto& sports = tree.interestStructArray[3][1];
  ASSERT_EQ(sports->subArray.size(), 2);
  EXPECT_EQ(sports->subArray[0]->TypeThreeID, 121);
  EXPECT_FALSE(sports->subArray[0]->whetherToTop);
  EXPECT_EQ(sports->subArray[1]->TypeThreeID, 113);
  EXPECT_TRUE(sports->subArray[1]->whetherToTop);
}

TEST(VLAllTypeInfoModel, ResetGivesAFreshUnmarkedTree) {
  auto first = VLAllTypeInfoModel::newinstance();
  // Repeated calls return the same shared instance despite the name, so a mark set through one
  // pointer is seen through the others until resetinstance() replaces it.
  EXPECT_EQ(VLAllTypeInfoModel::newinstance(), first);
  first->getThreeSortModelByThirdTypeId(19)->isIntrest = true;
  auto second = VLAllTypeInfoModel::resetinstance();
  EXPECT_NE(second, first);
  EXPECT_FALSE(second->getThreeSortModelByThirdTypeId(19)->isIntrest);
}
