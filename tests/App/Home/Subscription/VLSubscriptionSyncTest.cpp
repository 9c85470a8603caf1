/*
 * Checks when changed subscription groups are announced and when they are reported to the server.
 * A leaving screen hands over group indexes, and listeners hear each one as its index plus one,
 * collected in posted_. Logged in, the announcement waits for an accepted report; a refused report
 * keeps the groups pending under that user until a later leaving. Logged out, they are announced
 * at once and nothing is sent. The counts given to waitForReports are running totals within one
 * test.
 */
#include "SubscriptionSyncFixture.h"

#include "AccountRoutes.h"
#include "DevServerReply.h"
#include "DevServerRequest.h"
#include "Home/VLSortDetailHeadModel.h"
#include "Home/VLSortDetailModel.h"
#include "Other/VLThreeSortModel.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

class SubscriptionSyncTest : public SubscriptionSyncFixture {
protected:
  void SetUp() override {
    SubscriptionSyncFixture::SetUp();
    driver_.show(std::make_shared<UIViewController>());
  }
  // Needs at least one recorded report, so wait for it before calling.
  QJsonValue lastReport() { return server().requests(reportPath()).last().json(); }
};

QJsonArray idsOf(std::initializer_list<qint64> ids) {
  QJsonArray array;
  for (qint64 id : ids) array.append(id);
  return array;
}

}  // namespace

TEST_F(SubscriptionSyncTest, LoggedInReportTellsOnlyTheChangedGroupsAfterTheReply) {
  logIn(kUser);
  VLSortDetailModel::threeTypeSubcription(QStringLiteral("求职简历"));
  VLSubscriptionSync::screenDidLeave(groups({2}));
  // The run loop has not turned since the leaving, so no reply can have been handled yet.
  EXPECT_TRUE(posted_.isEmpty()) << "nothing before the reply";
  waitForReports(1);
  // Group 2 is announced as 3.
  EXPECT_EQ(posted_, QList<int>{3});
  EXPECT_EQ(flagWhenPosted_, QList<bool>{true});
  EXPECT_FALSE(VLCommonSingleValueModel::newinstance()->isChangeInterest) << "the unchanged group after it clears it";
  const qint64 id = VLSortDetailHeadModel::getThreeSortModelByThirdTypeName(QStringLiteral("求职简历"))->TypeThreeID;
  // The four lists stand in group order, so the one new category sits at index 2, matching the
  // group that was passed in.
  EXPECT_EQ(lastReport().toObject().value("updateFocusStr").toArray(),
            (QJsonArray{QJsonArray(), QJsonArray(), idsOf({id}), QJsonArray()}));

  // Leaving without a change still reports, and tells nobody.
  posted_.clear();
  VLSubscriptionSync::screenDidLeave(groups({}));
  // Two is the total: the earlier report plus this one.
  waitForReports(2);
  EXPECT_TRUE(posted_.isEmpty());
  EXPECT_EQ(VLSubscriptionSync::pendingGroups(kUser), groups({}));
}

TEST_F(SubscriptionSyncTest, LoggedOutChangesAreToldAtOnceAndNothingIsSent) {
  VLSubscriptionSync::screenDidLeave(groups({0, 3}));
  // Indexes 0 and 3 become 1 and 4, checked before the run loop turns, which shows that no reply
  // is awaited.
  EXPECT_EQ(posted_, (QList<int>{1, 4}));
  // Gives a wrongly sent report time to reach the server before the count is taken.
  driver_.runFor(1.0);
  EXPECT_EQ(subscriptionChangesSent(), 0);
  EXPECT_EQ(VLSubscriptionSync::pendingGroups(-1), groups({}));
}

TEST_F(SubscriptionSyncTest, AFailedReportKeepsTheGroupsShowsTheToastAndGoesOutWithTheNextLeaving) {
  logIn(kUser);
  // One failure is an error status, the other a body that does not parse as JSON; both have to
  // count as not accepted.
  for (const auto& failure : {DevServerReply::error(500), DevServerReply::data("application/json", "{not json")}) {
    SCOPED_TRACE(failure.status);
    server().setOverride(reportPath(), failure);
    // The second round starts with one request already recorded, so the wait is relative to this
    // count.
    const int before = server().requestCount(reportPath());
    VLSubscriptionSync::screenDidLeave(groups({1}));
    waitForReports(before + 1);
    EXPECT_TRUE(posted_.isEmpty());
    EXPECT_EQ(VLSubscriptionSync::pendingGroups(kUser), groups({1}));
    EXPECT_TRUE(toasts().contains(VLSubscriptionSync::kFailureText)) << toasts().join(",").toStdString();
    driver_.runFor(2.0);
  }

  // The next screen changed nothing itself; the accepted report tells the group that waited.
  server().clearOverrides();
  VLSubscriptionSync::screenDidLeave(groups({3}));
  // Two refused reports came before this one.
  waitForReports(3);
  // 2 is group 1, left over from the failures, and 4 is group 3 from this leaving.
  EXPECT_EQ(posted_, (QList<int>{2, 4}));
  EXPECT_EQ(VLSubscriptionSync::pendingGroups(kUser), groups({}));
}

TEST_F(SubscriptionSyncTest, PendingGroupsBelongToTheirUser) {
  logIn(kUser);
  server().setOverride(reportPath(), DevServerReply::error(503));
  VLSubscriptionSync::screenDidLeave(groups({0}));
  waitForReports(1);
  server().clearOverrides();

  // Another user's report carries only that user's groups.
  logIn(AccountRoutes::kPlatformUserId);
  VLSubscriptionSync::screenDidLeave(groups({}));
  // Waits on the other user's path, and for outside work to end, so that the reply has arrived and
  // not just the request.
  RunLoop::main().runUntil([&] {
    return server().requestCount(reportPath(AccountRoutes::kPlatformUserId)) == 1 &&
           RunLoop::main().externalWork() == 0;
  });
  driver_.runFor(0.1);
  EXPECT_TRUE(posted_.isEmpty());
  // An accepted report for one user must not clear what waits for another.
  EXPECT_EQ(VLSubscriptionSync::pendingGroups(kUser), groups({0}));
}

TEST_F(SubscriptionSyncTest, AGroupChangedAgainWhileTheReportTravelsStaysPending) {
  logIn(kUser);
  // The first report is accepted late, the second refused at once.
  auto answered = std::make_shared<std::atomic<int>>(0);
  server().setOverrideHandler("POST", reportPath(), [answered](const DevServerRequest&) {
    // Only the first request sees the counter at 1; later ones get the error.
    if (++*answered == 1) return DevServerReply::json(QJsonObject{{"changeResult", 1}}).withDelay(0.5);
    return DevServerReply::error(500);
  });
  VLSubscriptionSync::screenDidLeave(groups({2}));
  // The second leaving has to happen while the first reply is still held back, so wait only for
  // the request to arrive.
  RunLoop::main().runUntil([&] { return server().requestCount(reportPath()) == 1; });
  VLSubscriptionSync::screenDidLeave(groups({2}));
  RunLoop::main().runUntil([&] { return !posted_.isEmpty(); });
  waitForReports(2);
  EXPECT_EQ(posted_, QList<int>{3});
  // The accepted report covers the first change only. Clearing group 2 by its index alone on that
  // reply would lose the second change, whose own report was refused.
  EXPECT_EQ(VLSubscriptionSync::pendingGroups(kUser), groups({2}));
}

TEST_F(SubscriptionSyncTest, ReportOfNoSubscriptionsIsFourEmptyLists) {
  const QJsonArray none{QJsonArray(), QJsonArray(), QJsonArray(), QJsonArray()};
  // A fresh record has no groups at all; the tree-made one has four empty ones.
  for (const auto& record : {std::make_shared<VLLoginSingle>(), VLLoginSingle::newinstance()}) {
    // Comparing the whole object also shows that no other key is sent.
    EXPECT_EQ(VLSubscriptionSync::reportParameters(*record), (QJsonObject{{"updateFocusStr", none}}));
  }
}

TEST_F(SubscriptionSyncTest, TheNextLoginCarriesWhatTheReportSent) {
  logIn(kUser);
  VLSortDetailModel::threeTypeSubcription(QStringLiteral("物理"));
  VLSortDetailModel::threeTypeSubcription(QStringLiteral("电影频道"));
  VLSubscriptionSync::screenDidLeave(groups({0, 3}));
  waitForReports(1);

  QJsonObject reply;
  VLHTTPTool::postRequestWithUrlStr(
      VLServerBase::longBase() + QStringLiteral("/user/login"),
      QJsonObject{{"telnumber", AccountRoutes::kSamplePhone}, {"password", AccountRoutes::kSamplePassword}},
      [&](const QJsonValue& value) { reply = value.toObject(); }, [](const NSError&) {});
  // The failure callback leaves the reply empty, so only a successful login meets this condition.
  RunLoop::main().runUntil([&] { return !reply.isEmpty(); });
  auto tree = std::make_shared<VLAllTypeInfoModel>();
  // The flat lists are read from the tree after the structuring call has filled it, so the two
  // calls must keep this order.
  const auto flat = [&] {
    tree->useFocuArrayReturnInterestStruct(reply.value("userFocusId").toArray());
    return tree->ReturnInterestNoStruct();
  }();
  // Stops the test here, because the lines below index up to group 3.
  ASSERT_EQ(flat.size(), 4);
  EXPECT_EQ(flat[0].size(), 1);
  EXPECT_EQ(flat[0].front()->name, QStringLiteral("物理"));
  EXPECT_EQ(flat[3].front()->name, QStringLiteral("电影频道"));
}
