/*
 * Checks subscribing and unsubscribing by category name, and the lookups and orderings built on
 * the result. The static methods under test take no record, so the fixture installs its own as the
 * current session and the tests inspect the same object afterwards. Category nodes are shared
 * between the tree and the subscription lists, which is why a flag changed through one is seen
 * through the other. The later tests cover sibling windows, pinning, numbering, archiving and the
 * column head view.
 */
#include "Home/VLSortDetailHeadModel.h"
#include "Home/VLSortDetailModel.h"
#include "Home/VLUserWhetherSubscriptionModel.h"

#include "Foundation/JSON.h"
#include "Foundation/KeyedArchiver.h"
#include "Foundation/KeyedUnarchiver.h"
#include "Home/VLColumnHeadView.h"
#include "Home/VLJudgeTwoSortIdModel.h"
#include "Other/VLTwoSortModel.h"
#include "UIKit/UILabel.h"
#include "Other/VLLoginSingle.h"

#include <gtest/gtest.h>

namespace {

// A session record over a fresh tree with nothing subscribed, as a first launch makes it.
class SubscriptionQueries : public ::testing::Test {
protected:
  // The structured lists are made first because the flat ones are then read from the same tree. An
  // empty focus list still yields the groups, only with nothing in them. The record is installed
  // last, once it is complete.
  void SetUp() override {
    tree = std::make_shared<VLAllTypeInfoModel>();
    record = std::make_shared<VLLoginSingle>();
    record->userInterestStructArray = tree->useFocuArrayReturnInterestStruct({});
    record->userInterestNoStructArray = tree->ReturnInterestNoStruct();
    record->userAllTypeArray = tree->allTypeArray;
    VLLoginSingle::newinstanceWith(record);
  }
  // Puts a blank record in place, so that the next test in this process does not inherit these
  // subscriptions.
  void TearDown() override { VLLoginSingle::newinstanceWith(std::make_shared<VLLoginSingle>()); }

  // Returns the shared node itself, not a copy, so tests can set its flags and have the queries
  // see them. The lookup goes through the installed record.
  std::shared_ptr<VLThreeSortModel> node(const char* name) {
    return VLSortDetailHeadModel::getThreeSortModelByThirdTypeName(QString::fromUtf8(name));
  }
  // Only the name is filled in; the pinning and numbering tests need nothing more to find the
  // category.
  std::shared_ptr<VLJudgeTwoSortIdModel> group(const char* name) {
    auto g = std::make_shared<VLJudgeTwoSortIdModel>();
    g->thirdTypeName = QString::fromUtf8(name);
    return g;
  }
  // Counts by pointer how often the node occurs under the second-level copies of its group.
  // TypeOneID counts from 1 and the lists from 0, so an id of 1 reads list 0. The record must hold
  // that group, or the index runs past the end.
  qint64 structuredCount(const std::shared_ptr<VLThreeSortModel>& three) {
    qint64 count = 0;
    for (const auto& copy : record->userInterestStructArray[three->TypeOneID - 1]) count += copy->subArray.count(three);
    return count;
  }

  std::shared_ptr<VLAllTypeInfoModel> tree;
  // The same object that is installed as the session, so changes made here take effect for the
  // static methods.
  std::shared_ptr<VLLoginSingle> record;
};

}  // namespace

TEST_F(SubscriptionQueries, SubscribeTwiceThenUnsubscribeOnceRemovesEveryEntry) {
  const auto physics = node("物理");
  ASSERT_TRUE(physics);
  // Pinned beforehand to show that subscribing clears the pin.
  physics->whetherToTop = true;
  // The result is the index of the group the category belongs to, and 0 is a valid one.
  EXPECT_EQ(VLSortDetailModel::threeTypeSubcription(QStringLiteral("物理")), 0);
  EXPECT_EQ(VLSortDetailModel::threeTypeSubcription(QStringLiteral("物理")), 0);
  EXPECT_TRUE(physics->isIntrest);
  EXPECT_FALSE(physics->whetherToTop);
  // A second subscription adds a second entry instead of being ignored, in the flat list and in
  // the structured one alike.
  EXPECT_EQ(record->userInterestNoStructArray[0].count(physics), 2);
  EXPECT_EQ(structuredCount(physics), 2);
  // Given a third-level name, this returns the second-level category above it.
  EXPECT_EQ(VLSortDetailHeadModel::getThreeSortModel(QStringLiteral("物理"))->name, QStringLiteral("理学"));
  EXPECT_TRUE(VLSortDetailModel::whetherThreeTypeSubscription(QStringLiteral("物理")));
  // Item numbers run two ahead of the group indexes: 2 asks about group 0, which has an entry, and
  // 3 about group 1, which has none.
  EXPECT_TRUE(VLUserWhetherSubscriptionModel::loginUserWhetherSubscription(2));
  EXPECT_FALSE(VLUserWhetherSubscriptionModel::loginUserWhetherSubscription(3));

  // One cancel has to take out both entries; a leftover would keep the channel counted as
  // subscribed.
  EXPECT_EQ(VLSortDetailModel::threeTypeCancelSubcription(QStringLiteral("物理")), 0);
  EXPECT_FALSE(physics->isIntrest);
  EXPECT_TRUE(record->userInterestNoStructArray[0].isEmpty());
  EXPECT_EQ(structuredCount(physics), 0);
  EXPECT_FALSE(VLSortDetailModel::whetherThreeTypeSubscription(QStringLiteral("物理")));
  EXPECT_FALSE(VLUserWhetherSubscriptionModel::noLoginUserWhetherSubscription(2));
}

TEST_F(SubscriptionQueries, NamesOutsideTheChannelGroupsChangeNothing) {
  // Index 4 is the fifth top-level group, just past the four channel groups, so this name exists
  // in the tree but cannot be subscribed.
  const auto newsNode = record->userAllTypeArray->at(4).first()->subArray.first();
  for (const QString& name : {newsNode->name, QStringLiteral("不存在的类别")}) {
    // Not found is told apart from the subject group's index 0.
    EXPECT_EQ(VLSortDetailModel::threeTypeSubcription(name), std::nullopt);
    EXPECT_EQ(VLSortDetailModel::threeTypeCancelSubcription(name), std::nullopt);
  }
  EXPECT_FALSE(newsNode->isIntrest);
  for (qint64 item = 2; item <= 5; ++item)
    EXPECT_FALSE(VLUserWhetherSubscriptionModel::noLoginUserWhetherSubscription(item));
}

TEST_F(SubscriptionQueries, SubscribingIntoGroupsTheRecordLacksIndexesNothingPastThem) {
  // Only the lists are emptied. The tree stays, so the name is still found and its group index
  // still returned.
  record->userInterestStructArray.clear();
  record->userInterestNoStructArray.clear();
  EXPECT_EQ(VLSortDetailModel::threeTypeSubcription(QStringLiteral("物理")), 0);
  EXPECT_TRUE(VLSortDetailModel::whetherThreeTypeSubscription(QStringLiteral("物理")));
  // The query by name follows the flag on the node, while this one looks in the lists, so the two
  // answers differ when the lists are missing.
  EXPECT_FALSE(VLUserWhetherSubscriptionModel::loginUserWhetherSubscription(2));
  EXPECT_EQ(VLSortDetailModel::threeTypeCancelSubcription(QStringLiteral("物理")), 0);
  // A flat list that is in the record but whose node is off does not count as subscribed.
  record->userInterestNoStructArray = {{node("物理")}};
  EXPECT_FALSE(VLSortDetailModel::whetherThreeTypeSubscription(QStringLiteral("物理")));
  // 1 and 6 lie just outside the item numbers 2 to 5 and must be turned down rather than used as
  // indexes.
  for (qint64 item : {1, 6}) EXPECT_FALSE(VLUserWhetherSubscriptionModel::noLoginUserWhetherSubscription(item));
}

TEST_F(SubscriptionQueries, SiblingWindowWrapsAroundTheEnds) {
  auto make = [](const char* name) {
    auto n = std::make_shared<VLThreeSortModel>();
    n->name = QString::fromUtf8(name);
    return n;
  };
  const VLThreeSortList one{make("A")}, two{make("A"), make("B")}, three{make("A"), make("B"), make("C")};
  const VLThreeSortList four{three[0], three[1], three[2], make("D")};
  auto names = [](const VLThreeSortList& list) {
    QString s;
    for (const auto& n : list) s += n->name;
    return s;
  };
  // Lists of one or two entries come back whole and in their own order, with no wrapping.
  EXPECT_EQ(VLSortDetailHeadModel::referenceThirdTypeArray(QStringLiteral("A"), one), one);
  EXPECT_EQ(VLSortDetailHeadModel::referenceThirdTypeArray(QStringLiteral("B"), two), two);
  // The window is the entry with its two neighbours, and the ends join up. For A in ABC the one
  // before is C, giving CAB; for D in ABCD the one after is A, giving CDA. A name that is not in
  // the list gets the window of the last entry, so Z gives BCA just as C does.
  const struct {
    const char* name;
    const VLThreeSortList& list;
    const char* window;
  } cases[] = {
      {"A", three, "CAB"}, {"B", three, "ABC"}, {"C", three, "BCA"}, {"Z", three, "BCA"},
      {"A", four, "DAB"},  {"C", four, "BCD"},  {"D", four, "CDA"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(names(VLSortDetailHeadModel::referenceThirdTypeArray(QString::fromUtf8(c.name), c.list)),
              QString::fromUtf8(c.window))
        << c.name;
}

TEST_F(SubscriptionQueries, LookupsByIdAndName) {
  const auto physics = node("物理");
  EXPECT_EQ(VLSortDetailHeadModel::getThreeSortModelByThirdTypeId(physics->TypeThreeID), physics);
  // The id may come as a JSON number or as text, and both forms must lead to the same parent.
  EXPECT_EQ(VLSortDetailHeadModel::getTwoSortModel(QJsonValue(double(physics->TypeTowID))),
            physics->parentFind_2Delegate.lock());
  EXPECT_EQ(VLSortDetailHeadModel::getTwoSortModel(QJsonValue(QString::number(physics->TypeTowID))),
            physics->parentFind_2Delegate.lock());
  EXPECT_EQ(VLSortDetailHeadModel::referenceThreeTypeArray(physics->TypeTowID),
            physics->parentFind_2Delegate.lock()->subArray);
  // An unknown id gives no list at all, which differs from a category with an empty one.
  EXPECT_FALSE(VLSortDetailHeadModel::referenceThreeTypeArray(999));
  EXPECT_FALSE(VLSortDetailHeadModel::getThreeSortModel(QStringLiteral("无")));
  const VLThreeSortList list{node("化学"), physics};
  // The result is a position in the list. It is 0 for the first entry and also for a node that is
  // not there, so a caller that needs the difference must check membership itself.
  EXPECT_EQ(VLSortDetailHeadModel::getThreeSortModelInInterestNoStructArray(list, *physics), 1);
  EXPECT_EQ(VLSortDetailHeadModel::getThreeSortModelInInterestNoStructArray(list, *node("化学")), 0);
  EXPECT_EQ(VLSortDetailHeadModel::getThreeSortModelInInterestNoStructArray(list, *node("数学")), 0);
}

TEST_F(SubscriptionQueries, PinnedCategoriesAreMadeToLeadTheList) {
  const char* names[] = {"物理", "化学", "数学"};
  // Everything ahead of the last pinned entry becomes pinned too, and what follows it stays as it
  // was. With only the second pinned, the first joins it; with the first and third pinned, the gap
  // between them closes.
  const struct {
    bool before[3];
    bool after[3];
  } cases[] = {
      {{false, true, false}, {true, true, false}},
      {{true, false, true}, {true, true, true}},
      {{true, true, false}, {true, true, false}},
      {{false, false, false}, {false, false, false}},
  };
  for (const auto& c : cases) {
    VLJudgeGroupList groups;
    for (int i = 0; i < 3; ++i) {
      // The nodes are shared between rounds, so all three flags are written each time, including
      // the false ones.
      node(names[i])->whetherToTop = c.before[i];
      groups << group(names[i]);
    }
    VLSortDetailHeadModel::setFrontTopedToTop(groups);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(node(names[i])->whetherToTop, c.after[i]) << i;
  }
  VLSortDetailHeadModel::setFrontTopedToTop({});
  // The last round left everything unpinned, so the known name adds nothing, and neither does the
  // unknown one.
  EXPECT_EQ(VLSortDetailHeadModel::getThreeSortModelToTopCount({group("物理"), group("无此类别")}), 0);
}

TEST_F(SubscriptionQueries, NumbersTheSubscribedNodesOfEachGroupsCategory) {
  // Numbers follow the order of subscribing: chemistry comes first and gets 0, physics gets 1.
  VLSortDetailModel::threeTypeSubcription(QStringLiteral("化学"));
  VLSortDetailModel::threeTypeSubcription(QStringLiteral("物理"));
  // The same category twice, to show that numbering it again does not carry on from the first
  // pass.
  const VLJudgeGroupList groups{group("物理"), group("物理")};
  VLSortDetailHeadModel::getThirdTypeIdInTwoTypeArray(groups, 2);
  VLSortDetailHeadModel::getNewThirdTypeIdInTwoTypeArray(groups, 2);
  VLSortDetailHeadModel::getThirdTypeId(groups);
  EXPECT_EQ(node("化学")->partSortId, 0);
  EXPECT_EQ(node("物理")->partSortId, 1);
  EXPECT_EQ(node("物理")->newPartSortID, 1);
  // The second of the two equal groups is the one checked, so a repeated category is filled in as
  // well.
  EXPECT_EQ(groups[1]->thirdTypeId, 1);
}

TEST(VLJudgeTwoSortIdModelArchive, AGroupReadsBackWithItsArticlesAndMissingKeysLeaveBlanks) {
  auto original = std::make_shared<VLJudgeTwoSortIdModel>();
  original->ID = 13;
  original->thirdTypeName = QStringLiteral("物理");
  original->whetherToTop = true;
  original->thirdTypeId = 4;
  original->imageDic = {{QStringLiteral("cover"), QStringLiteral("a.png")}};
  original->sameThirdNameArray = {QStringLiteral("物理"), QStringLiteral("数学")};
  // The two articles carry different keys and give pageId once as a number and once as text, so
  // both forms pass through the archive.
  for (const QJsonObject& article :
       {QJsonObject{{"pageId", 112}, {"pageTitle", "校园跑步"}, {"readNumber", "12"}, {"infoImgType", 1}},
        QJsonObject{{"pageId", "113"}, {"thirdTypeName", "物理"}, {"secondType", 13}, {"pageDate", "2016-03-01"}}})
    original->subArticleArray.append(VLColumnModel::arcticleModelWithDictionary(article));

  // The cast fails if the archive gives back an object of another type, which the assertion below
  // catches.
  const auto decoded = std::dynamic_pointer_cast<VLJudgeTwoSortIdModel>(
      KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(original)));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->ID, 13);
  EXPECT_EQ(decoded->thirdTypeName, QStringLiteral("物理"));
  EXPECT_TRUE(decoded->whetherToTop);
  EXPECT_EQ(decoded->thirdTypeId, 4);
  EXPECT_EQ(decoded->imageDic, original->imageDic);
  EXPECT_EQ(decoded->sameThirdNameArray, original->sameThirdNameArray);
  ASSERT_EQ(decoded->subArticleArray.size(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto& a = *original->subArticleArray[i];
    const auto& b = *decoded->subArticleArray[i];
    // Compared as text, since the value may be held as a number or as a string.
    EXPECT_EQ(jsonString(b.pageId), jsonString(a.pageId));
    EXPECT_EQ(b.pageTitle, a.pageTitle);
    EXPECT_EQ(jsonInteger(b.readNumber), jsonInteger(a.readNumber));
    EXPECT_EQ(jsonInteger(b.secondType), jsonInteger(a.secondType));
    EXPECT_EQ(b.thirdTypeName, a.thirdTypeName);
    EXPECT_EQ(b.pageDate, a.pageDate);
    EXPECT_EQ(b.infoImgType, a.infoImgType);
  }

  // A group with nothing set must also survive the round trip and come back with its defaults.
  const auto blank = std::dynamic_pointer_cast<VLJudgeTwoSortIdModel>(KeyedUnarchiver::unarchiveObjectWithData(
      KeyedArchiver::archivedDataWithRootObject(std::make_shared<VLJudgeTwoSortIdModel>())));
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank->ID, 0);
  EXPECT_TRUE(blank->subArticleArray.isEmpty());
  EXPECT_TRUE(blank->thirdTypeName.isEmpty());
  EXPECT_FALSE(blank->whetherToTop);
}

TEST_F(SubscriptionQueries, AColumnHeadViewNamesTheGroupsSecondLevelCategoryOfTheChannelGroupsOnly) {
  const auto& groups = tree->allTypeArray;
  ASSERT_GE(groups.size(), 5);
  const struct {
    const char* name;
    qint64 id;
    QString text;
  } cases[] = {{"first channel group", groups[0][0]->TypeTowID, groups[0][0]->name},
               {"fourth channel group", groups[3].last()->TypeTowID, groups[3].last()->name},
               {"unknown id", 999999, QString()}};
  // The channel groups end at index 3, so the cases take the first and the last category a head
  // view can name, then an id that matches none.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VLJudgeTwoSortIdModel group;
    group.ID = c.id;
    VLColumnHeadView head(CGRect(0, 0, 375, 30), group);
    // Qt treats a null string and an empty one as equal, so the unknown id passes with either.
    EXPECT_EQ(head.sectionHeadLabel()->text(), c.text);
    EXPECT_EQ(head.sectionHeadLabel()->textAlignment(), NSTextAlignment::Center);
    EXPECT_EQ(head.sectionHeadLabel()->textColor(), QColor(128, 128, 128));
    EXPECT_EQ(head.backgroundColor(), QColor(230, 230, 230));
    EXPECT_EQ(head.sectionHeadView()->backgroundColor(), QColor(246, 246, 246));
    EXPECT_EQ(head.subviews().size(), 2u);
  }
}
