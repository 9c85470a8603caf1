/*
 * Tests the activity hub, the screen that lists activity cards under a banner, against the sample
 * server. The hub asks for the current user's cards, shows them and keeps the reply in a property
 * list, which a later hub shows before its own answer comes. A change of user, announced through
 * the notification center, must drop both the file and the cards. The last tests follow taps from
 * the hub to the check-in, detail, login and my-activities screens. Session, settings and cache
 * file are shared state, so SetUp starts from a blank session and tests that need a cache write
 * the file before creating the hub.
 */
#include "ActivitySession.h"
#include "TestResets.h"
#include "Activity/VLVorlaAddActivityDetailViewController.h"
#include "Activity/VLVorlaAddActivityRouter.h"
#include "Activity/VLVorlaAddMyIntegralViewController.h"
#include "Activity/VLVorlaAddScrollerView.h"
#include "Activity/VLVorlaAddTableViewCell.h"
#include "Activity/VLVorla_MainViewController.h"

#include "Account/VL_RegisterAndLoginViewController.h"
#include "CheckInScreenReader.h"
#include "DevServerFixture.h"
#include "DevServerReply.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/PropertyList.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLRoutes.h"
#include "ScreenDriver.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableView.h"

#include <QDir>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// Ends with the user's id, or -1 when nobody is logged in.
const QString kHubPrefix = DevServer::shortBasePath() + "/activity/main/";

// Builds one card as the server sends it; joined is 0 or 1, and days is the number shown in a text
// such as 已坚持9天.
QJsonObject hubCard(qint64 id, const QString& title, int joined, qint64 days = 0) {
  return {{"activityID", id}, {"activityTitle", title}, {"joinNumber", 7}, {"hasJoined", joined}, {"insistDays", days}};
}

class ActivityHubTest : public DevServerFixture {
protected:
  void SetUp() override {
    Settings::setValue(QStringLiteral("serverRoot"), rootUrl());
    VLLoginSingle::newinstanceWith(std::make_shared<VLLoginSingle>());
  }

  // The file holds a dictionary whose key "Vorla +" leads to the whole reply, banner and
  // activities together.
  static QString cacheFile() { return QDir(Sandbox::cachesDirectory()).filePath(QStringLiteral("Vorla +.plist")); }

  static void logIn(qint64 userId) { logInActivityUser(userId); }

  // The hub in its navigation controller, with its first answer in.
  std::shared_ptr<VLVorla_MainViewController> showHub() {
    hub_ = std::make_shared<VLVorla_MainViewController>();
    navigation_ = std::make_shared<UINavigationController>(hub_);
    driver_.show(navigation_);
    // Any card ends this wait, including one from the cache, so a test that writes a cache file
    // creates its hub directly.
    RunLoop::main().runUntil([&] { return !hub_->vorlaAddAllData().activities.isEmpty(); }, 5);
    driver_.runFor(0.5);
    return hub_;
  }

  ScreenDriver driver_;
  std::shared_ptr<VLVorla_MainViewController> hub_;
  std::shared_ptr<UINavigationController> navigation_;
};

}  // namespace

TEST_F(ActivityHubTest, ALoggedOutUserIsAskedForAsMinusOneAndTheReplyIsShownAndCached) {
  auto hub = showHub();
  EXPECT_EQ(server().requestCount(kHubPrefix + "-1"), 1);
  ASSERT_EQ(hub->tableView()->numberOfRowsInSection(0), 3);
  // The banner view is the table's header, so it takes no row of its own and the three rows are
  // all cards.
  EXPECT_EQ(hub->tableView()->tableHeaderView().get(), static_cast<UIView*>(hub->scrollerView().get()));
  EXPECT_TRUE(driver_.findByText(QStringLiteral("活动推荐")));
  EXPECT_TRUE(driver_.findByText(QStringLiteral("未报名")));
  const auto file = PropertyList::dictionaryWithContentsOfFile(cacheFile());
  ASSERT_TRUE(file);
  const QJsonObject cached = QJsonObject::fromVariantMap(*file).value("Vorla +").toObject();
  EXPECT_EQ(cached.value("activities").toArray().size(), 3);
  EXPECT_EQ(cached.value("banner").toArray().size(), 2);
  driver_.saveScreenshot(QStringLiteral("activity-hub.png"));
}

TEST_F(ActivityHubTest, AReplyHoldingNullsIsShownAndStillCached) {
  QJsonObject card = hubCard(12, QStringLiteral("校园骑行"), 0);
  // A property list has no null value, so a reply with nulls cannot be written as it stands. One
  // null sits inside a card, another stands in place of a card.
  card.insert("activityTitleImage", QJsonValue::Null);
  server().setOverride(
      kHubPrefix + "-1",
      DevServerReply::json(QJsonObject{{"banner", QJsonArray{card}}, {"activities", QJsonArray{card, QJsonValue()}}}));
  auto hub = showHub();
  // Two entries give one row: the null entry is left out, while the card with a null image stays.
  ASSERT_EQ(hub->tableView()->numberOfRowsInSection(0), 1);
  const auto file = PropertyList::dictionaryWithContentsOfFile(cacheFile());
  ASSERT_TRUE(file) << "nulls must not keep the reply out of the cache";
  const QJsonObject cached = QJsonObject::fromVariantMap(*file).value("Vorla +").toObject();
  EXPECT_EQ(cached.value("activities").toArray().at(0).toObject().value("activityTitle").toString(), "校园骑行");
  // One banner entry: no dots, no turning, and a later longer list does not bring them back.
  EXPECT_FALSE(hub->scrollerView()->scrollerView()->showPageControl());
  EXPECT_FALSE(hub->scrollerView()->scrollerView()->autoScroll());
}

TEST_F(ActivityHubTest, TheCacheIsShownFirstAndDroppedWhenTheUserChanges) {
  const QJsonObject previous{{"banner", QJsonArray{}},
                             {"activities", QJsonArray{hubCard(11, QStringLiteral("上一位的活动"), 1, 9)}}};
  ASSERT_TRUE(PropertyList::writeToFile(QJsonValue(QJsonObject{{"Vorla +", previous}}), cacheFile()));
  // The server stays silent, so whatever the hub shows here can come from the file alone.
  server().setOverride(kHubPrefix + "-1", DevServerReply::silence());
  auto hub = std::make_shared<VLVorla_MainViewController>();
  driver_.show(std::make_shared<UINavigationController>(hub));
  // Checked without waiting: the cached card must be there as soon as the hub is on display.
  ASSERT_EQ(hub->vorlaAddAllData().activities.size(), 1);
  EXPECT_TRUE(driver_.findByText(QStringLiteral("已坚持9天")));
  EXPECT_FALSE(hub->tableView()->tableHeaderView()) << "no banner entries, no banner";

  server().setOverride(kHubPrefix + "%ld", DevServerReply::silence());
  logIn(6001);
  // The file and the cards are checked straight after posting, so the hub has to clear both while
  // the notification is being delivered.
  NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("USER_RELOGIN_SUCCEED"));
  EXPECT_FALSE(QFile::exists(cacheFile()));
  EXPECT_TRUE(hub->vorlaAddAllData().activities.isEmpty());
  EXPECT_FALSE(driver_.findByText(QStringLiteral("已坚持9天")));
  // Clearing is followed by a new request, now under the new user's id 6001.
  RunLoop::main().runUntil([] { return server().requestCount(kHubPrefix + "6001") == 1; }, 5);
  EXPECT_EQ(server().requestCount(kHubPrefix + "6001"), 1);
}

TEST_F(ActivityHubTest, ALogoutBeforeTheTabIsFirstShownDropsTheCacheToo) {
  const QJsonObject previous{{"activities", QJsonArray{hubCard(11, QStringLiteral("上一位的活动"), 1, 9)}}};
  ASSERT_TRUE(PropertyList::writeToFile(QJsonValue(QJsonObject{{"Vorla +", previous}}), cacheFile()));
  // This hub is created but not shown, so it must listen for the notification from its
  // construction on, not from the loading of its view.
  auto hub = std::make_shared<VLVorla_MainViewController>();
  NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("LOCAL_RELOGIN"));
  EXPECT_FALSE(QFile::exists(cacheFile()));
  EXPECT_TRUE(hub->vorlaAddAllData().activities.isEmpty());
}

TEST_F(ActivityHubTest, AJoinedCardRoutesAnyOtherCardAndEveryBannerOpenTheDetailPage) {
  // Three cases in one list: row 0 is joined and has a check-in screen, row 1 is not joined, and
  // row 2 is joined but has no check-in screen.
  server().setOverride(kHubPrefix + "-1", DevServerReply::json(QJsonObject{
                                              {"banner", QJsonArray{hubCard(12, QStringLiteral("校园骑行"), 1)}},
                                              {"activities", QJsonArray{hubCard(12, QStringLiteral("校园骑行"), 1),
                                                                        hubCard(11, QStringLiteral("Vorla公益跑"), 0),
                                                                        hubCard(20, QStringLiteral("线下活动"), 1)}}}));
  auto hub = showHub();
  auto& table = *hub->tableView();

  // Row 2 is tried first, while the stack holds the hub alone; a size of 1 then proves that
  // nothing was pushed.
  hub->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(2, 0));
  EXPECT_EQ(navigation_->viewControllers().size(), 1u) << "a joined card without a check-in screen does nothing";

  hub->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0));
  const auto routed = CheckInScreenReader::read(navigation_->topViewController());
  ASSERT_TRUE(routed);
  EXPECT_EQ(routed->routedId, 12);
  EXPECT_EQ(routed->activityName, QStringLiteral("校园骑行"));
  // Back to the hub without animation, so that the next top controller read is the one pushed by
  // the next tap.
  navigation_->popToRootViewControllerAnimated(false);

  hub->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 0));
  auto detail = std::dynamic_pointer_cast<VLVorlaAddActivityDetailViewController>(navigation_->topViewController());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->activityID(), 11);
  EXPECT_FALSE(detail->offLineActivity());
  navigation_->popToRootViewControllerAnimated(false);

  // Banner entry 0 is the same joined activity 12 that row 0 sent to its check-in screen; from the
  // banner it opens the detail page, marked as offline.
  hub->cycleScrollView(*hub->scrollerView()->scrollerView(), 0);
  detail = std::dynamic_pointer_cast<VLVorlaAddActivityDetailViewController>(navigation_->topViewController());
  ASSERT_TRUE(detail) << "a banner opens the detail page even for a joined activity";
  EXPECT_TRUE(detail->offLineActivity());
}

TEST_F(ActivityHubTest, MyActivitiesNeedALogin) {
  auto hub = showHub();
  hub->vorlaMyActivity();
  driver_.runFor(1.0);
  auto login = std::dynamic_pointer_cast<VL_RegisterAndLoginViewController>(navigation_->presentedViewController());
  ASSERT_TRUE(login);
  EXPECT_EQ(login->loginStyle(), 1);
  // The login screen is taken down by hand, since the login below sets up the session without
  // using it.
  navigation_->dismissViewControllerAnimated(false);
  driver_.runFor(1.0);

  logIn(6002);
  // The same call as before the login now pushes the my-activities page in place of presenting the
  // login screen.
  hub->vorlaMyActivity();
  driver_.runFor(1.0);
  EXPECT_TRUE(std::dynamic_pointer_cast<VLVorlaAddMyIntegralViewController>(navigation_->topViewController()));
}
