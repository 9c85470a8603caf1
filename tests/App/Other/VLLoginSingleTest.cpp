/*
 * Tests how a login reply becomes the session record, and how that record survives archiving.
 * newinstance returns the current record and newinstanceWith replaces it; a null argument makes
 * the next newinstance start afresh. loginSingleModelWithDictionary fills the current record in
 * place and builds its category tree, whose nodes are shared between the full tree and the
 * interest lists. Unarchiving a record makes the decoded one current, in place of the old record
 * and its tree.
 */
#include "Other/VLAllTypeInfoModel.h"
#include "Other/VLLoginModel.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLThreeSortModel.h"
#include "Other/VLTwoSortModel.h"

#include "Foundation/KeyedArchiver.h"
#include "Foundation/KeyedUnarchiver.h"
#include "Foundation/Sandbox.h"
#include "UIKit/UIImage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Text that is not a JSON object gives an empty object, so a mistyped literal would act like a
// reply without keys.
QJsonObject reply(const char* json) { return QJsonDocument::fromJson(json).object(); }

class VLLoginSingleTest : public ::testing::Test {
protected:
  // The record outlives a single test, so each one starts by dropping whatever the previous test
  // left current.
  void SetUp() override { VLLoginSingle::newinstanceWith(nullptr); }
};

}  // namespace

TEST_F(VLLoginSingleTest, FirstRecordIsTheLocalUserWithFourEmptyGroups) {
  auto record = VLLoginSingle::newinstance();
  EXPECT_EQ(VLLoginSingle::newinstance(), record);
  EXPECT_FALSE(record->isLogined);
  // -1 marks the user who has not logged in; a login reply without a userId gives 0 instead.
  EXPECT_EQ(record->userID, -1);
  EXPECT_TRUE(record->userCollect.isEmpty());
  EXPECT_TRUE(record->userFocusId.isEmpty());
  EXPECT_FALSE(record->userAllTypeArray.has_value());
  // Screens index a group before any login filled them.
  ASSERT_EQ(record->userInterestStructArray.size(), 4);
  ASSERT_EQ(record->userInterestNoStructArray.size(), 4);
  EXPECT_TRUE(record->userInterestNoStructArray[3].isEmpty());
}

TEST_F(VLLoginSingleTest, LoginReplyFillsTheCurrentRecordInPlace) {
  auto record = VLLoginSingle::newinstance();
  VLLoginModel::loginSingleModelWithDictionary(reply(R"({"userId":42,"userName":"小明","token":"t",
      "userFocusId":[[{"thirdTypeId":19,"isToped":1}],[],[],[]],"userCollect":"3,5","schoolYear":0,"height":170})"));
  // The same object is kept, so a holder of the pointer sees the login without asking again.
  EXPECT_EQ(VLLoginSingle::newinstance(), record);
  EXPECT_TRUE(record->isLogined);
  EXPECT_EQ(record->userID, 42);
  EXPECT_EQ(record->userName, "小明");
  // Each stored entry ends in a comma, so the received "3,5" gains one.
  EXPECT_EQ(record->userCollect, "3,5,");
  // A schoolYear of 0 is replaced by 2012, while the height is taken as sent and the missing
  // weight reads 0.
  EXPECT_EQ(record->userYearComeINSchool, 2012);
  EXPECT_EQ(record->userHeight, 170);
  EXPECT_EQ(record->userWeight, 0);
  ASSERT_TRUE(record->userAllTypeArray.has_value());
  // The subscribed node is one object in the tree and in both interest lists.
  const auto& computer = record->userInterestNoStructArray[0].at(0);
  EXPECT_EQ(computer->name, "计算机");
  EXPECT_EQ(record->userInterestStructArray[0][0]->subArray.at(0), computer);
  // Pointer equality matters: a change to the subscribed node, such as its pin, must be seen
  // through the tree and both lists. Id 19 sits at index 4 of the first parent in group 0.
  EXPECT_EQ((*record->userAllTypeArray)[0][0]->subArray.at(4), computer);
}

TEST_F(VLLoginSingleTest, CollectedListAppendsAndDefaults) {
  struct Case {
    const char* before;
    const char* reply;
    const char* after;
  } cases[] = {
      {"", R"({"userCollect":"3,5"})", "3,5,"},
      {"", R"({})", ""},
      {"7,", R"({"userCollect":"3"})", "7,3,"},
  };
  for (const auto& c : cases) {
    VLLoginSingle::newinstanceWith(nullptr);
    // Set after the reset and before the login, because the reply adds to the text already there:
    // "7," and a received "3" give "7,3,".
    VLLoginSingle::newinstance()->userCollect = c.before;
    VLLoginModel::loginSingleModelWithDictionary(reply(c.reply));
    EXPECT_EQ(VLLoginSingle::newinstance()->userCollect, c.after) << c.reply;
  }
  VLLoginModel::loginSingleModelWithDictionary(reply(R"({"userName":null,"userFocusId":null})"));
  auto record = VLLoginSingle::newinstance();
  EXPECT_TRUE(record->userName.isEmpty());
  EXPECT_EQ(record->userID, 0);
  for (const auto& group : record->userInterestNoStructArray) EXPECT_TRUE(group.isEmpty());
}

TEST_F(VLLoginSingleTest, ArchiveRoundTripKeepsSharedNodesAndBecomesCurrent) {
  auto record = VLLoginSingle::newinstance();
  VLLoginModel::loginSingleModelWithDictionary(
      reply(R"({"userId":7,"userFocusId":[[{"thirdTypeId":19,"isToped":1}],[],[],[{"thirdTypeId":121}]]})"));
  QImage pixels(4, 3, QImage::Format_ARGB32);
  pixels.fill(Qt::red);
  record->userPhoto = UIImage::imageWithQImage(pixels);
  const QString path = Sandbox::documentsDirectory() + "/loginedLoginSingle.data";
  ASSERT_TRUE(KeyedArchiver::archiveRootObject(record, path));

  VLLoginSingle::newinstanceWith(nullptr);
  auto decoded = std::dynamic_pointer_cast<VLLoginSingle>(KeyedUnarchiver::unarchiveObjectWithFile(path));
  ASSERT_TRUE(decoded);
  // Decoding alone made this record current; no call in the test installed it.
  EXPECT_EQ(VLLoginSingle::newinstance(), decoded);
  EXPECT_NE(decoded, record);
  EXPECT_EQ(decoded->userID, 7);
  EXPECT_TRUE(decoded->isLogined);
  ASSERT_TRUE(decoded->userPhoto);
  EXPECT_EQ(decoded->userPhoto->size().toSize(), QSize(4, 3));

  const auto& computer = decoded->userInterestNoStructArray[0].at(0);
  EXPECT_TRUE(computer->isIntrest && computer->whetherToTop);
  // Sharing has to survive the archive: the interest lists and the tree must again hold one node,
  // not equal copies.
  EXPECT_EQ(decoded->userInterestStructArray[0][0]->subArray.at(0), computer);
  EXPECT_EQ((*decoded->userAllTypeArray)[0][0]->subArray.at(4), computer);
  EXPECT_EQ(computer->parentFind_2Delegate.lock(), (*decoded->userAllTypeArray)[0][0]);
  EXPECT_EQ(decoded->userInterestNoStructArray[3].at(0)->name, "健身塑形");
  EXPECT_EQ(decoded->userFocusId.size(), 4);
}

TEST_F(VLLoginSingleTest, TreesOfEarlierLoginsAndRestoresAreFreed) {
  const char* const login = R"({"userId":7,"userFocusId":[[{"thirdTypeId":19}],[],[],[]]})";
  // The subscribed node and its parent of the tree a record holds, watched without holding them.
  const auto watch = [] {
    // node is a strong reference local to the lambda and ends with it, so the returned weak
    // pointers do not keep the tree alive.
    const auto node = VLLoginSingle::newinstance()->userInterestNoStructArray[0].at(0);
    return std::pair<std::weak_ptr<VLThreeSortModel>, std::weak_ptr<VLTwoSortModel>>(node, node->parentFind_2Delegate);
  };
  VLLoginModel::loginSingleModelWithDictionary(reply(login));
  const auto [firstNode, firstParent] = watch();
  // Shows that the pointer was live first; without it, expired() further down would prove nothing.
  ASSERT_FALSE(firstParent.expired());
  const QString path = Sandbox::documentsDirectory() + "/loginedLoginSingle.data";
  ASSERT_TRUE(KeyedArchiver::archiveRootObject(VLLoginSingle::newinstance(), path));

  VLLoginModel::loginSingleModelWithDictionary(reply(login));  // the next login builds a new tree
  EXPECT_TRUE(firstNode.expired());
  EXPECT_TRUE(firstParent.expired());

  ASSERT_TRUE(KeyedUnarchiver::unarchiveObjectWithFile(path));  // a restore replaces the record and its tree
  const auto [decodedNode, decodedParent] = watch();
  ASSERT_FALSE(decodedParent.expired());
  // The returned pointer of the restore ended with its own statement, which leaves the singleton
  // holding the record, so the reset below can free the tree.
  EXPECT_EQ(decodedParent.lock()->subArray.at(4), decodedNode.lock());
  VLLoginSingle::newinstanceWith(nullptr);
  EXPECT_TRUE(decodedNode.expired());
  EXPECT_TRUE(decodedParent.expired());
}

TEST_F(VLLoginSingleTest, CorruptOrForeignArchivesGiveNoRecordAndKeepTheCurrentOne) {
  auto current = VLLoginSingle::newinstance();
  for (const QByteArray& bytes : {QByteArray("bplist00garbage"), QByteArray(), QByteArray("<plist></plist>")}) {
    EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectWithData(bytes));
  }
  EXPECT_EQ(VLLoginSingle::newinstance(), current);
}

// A hostile login answer: each group names one category 100,000 times (and the subject group one more, pinned at its
// first mention only). Each category is subscribed once, 我的订阅 lists it once, the session keeps the list as taken
// and its archive reads back: kept as received it held 400,000 values, past what an archive may hold.
TEST_F(VLLoginSingleTest, ALoginNamingACategoryThousandsOfTimesSubscribesItOnce) {
  VLAllTypeInfoModel tree;
  // Ids and names come from a separate tree, so the expectations follow the category table and
  // need no fixed numbers.
  const auto firstLeaf = [&tree](int group, int node) { return tree.allTypeArray[group][node]->subArray.at(0); };
  QJsonArray groups;
  for (int group = 0; group < VLAllTypeInfoModel::kChannelGroupCount; ++group) {
    QJsonArray entries;
    const QJsonObject entry{{"thirdTypeId", firstLeaf(group, 0)->TypeThreeID}, {"isToped", 0}};
    for (int i = 0; i < 100000; ++i) entries.append(entry);
    groups.append(entries);
  }
  QJsonArray subject = groups.at(0).toArray();
  const qint64 pinned = firstLeaf(0, 1)->TypeThreeID;
  // Order for the subject group: the repeated leaf, the pinned leaf, 99,999 more repeats, the
  // pinned leaf unpinned, then a leaf of group 3. Expected result: the first two in that order,
  // the pin kept, the foreign leaf left out.
  subject.insert(1, QJsonObject{{"thirdTypeId", pinned}, {"isToped", 1}});
  subject.append(QJsonObject{{"thirdTypeId", pinned}, {"isToped", 0}});
  subject.append(QJsonObject{{"thirdTypeId", firstLeaf(3, 0)->TypeThreeID}, {"isToped", 1}});  // another group's
  groups.replace(0, subject);
  VLLoginModel::loginSingleModelWithDictionary(QJsonObject{{"userId", 7}, {"userFocusId", groups}});

  const auto record = VLLoginSingle::newinstance();
  ASSERT_EQ(record->userInterestNoStructArray.size(), VLAllTypeInfoModel::kChannelGroupCount);
  QStringList subjectNames;
  for (const auto& node : record->userInterestNoStructArray[0]) subjectNames << node->name;
  EXPECT_EQ(subjectNames, (QStringList{firstLeaf(0, 0)->name, firstLeaf(0, 1)->name}));
  EXPECT_TRUE(record->userInterestNoStructArray[0].at(1)->whetherToTop) << "the first mention's pin";
  for (int group = 1; group < VLAllTypeInfoModel::kChannelGroupCount; ++group) {
    ASSERT_EQ(record->userInterestNoStructArray[group].size(), 1) << group;
    EXPECT_EQ(record->userInterestNoStructArray[group].at(0)->name, firstLeaf(group, 0)->name);
  }
  ASSERT_EQ(record->userFocusId.size(), VLAllTypeInfoModel::kChannelGroupCount);
  // The list kept for the archive is reduced as well: 100,003 entries become 2 here, and 100,000
  // become 1 in group 3.
  EXPECT_EQ(record->userFocusId.at(0).toArray().size(), 2);
  EXPECT_EQ(record->userFocusId.at(3).toArray().size(), 1);

  const QString path = Sandbox::documentsDirectory() + "/loginedLoginSingle.data";
  ASSERT_TRUE(KeyedArchiver::archiveRootObject(record, path));
  VLLoginSingle::newinstanceWith(nullptr);
  auto decoded = std::dynamic_pointer_cast<VLLoginSingle>(KeyedUnarchiver::unarchiveObjectWithFile(path));
  ASSERT_TRUE(decoded) << "the session does not read back";
  // Replays the decoded list on a fresh tree: the kept form alone must be enough to rebuild the
  // two subscriptions and the pin.
  auto again = VLAllTypeInfoModel::resetinstance();
  again->useFocuArrayReturnInterestStruct(decoded->userFocusId);
  const auto derived = again->ReturnInterestNoStruct();
  EXPECT_EQ(derived[0].size(), 2);
  EXPECT_TRUE(derived[0].at(1)->whetherToTop);
}
