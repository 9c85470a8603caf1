// The administrator notices as the route table makes them, against the sample notices: the first page and the
// next, the stored notices shown when the service fails, the unread count cleared on every first-page answer, row
// heights from the layouts, taps on a notice's link, and the screen as a picture.
#include "CommunityPeopleFixture.h"

#include "Community/Users/TaviRemoteNoticeViewController.h"
#include "Community/Users/TaviSysNotificationCell.h"

#include "CommunityMessageSample.h"
#include "Kits/CommunityNotification.h"
#include "Other/TaviCommunityRoutes.h"
#include "Other/VLRoutes.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationItem.h"

#include <gtest/gtest.h>

namespace {

// Opens the notices screen through the route table and checks it against the sample notices on the
// fixture's server. A test passes a readiness condition, and the fixture's open is given it
// together with the screen, because rows, layouts and the unread count arrive asynchronously. The
// unread record belongs to the shared session, so tests set it up before opening and read the same
// record afterwards. Hand-made notices serve where a layout has to be measured for a chosen text.
class TaviRemoteNoticeViewControllerTest : public CommunityPeopleFixture {
protected:
  std::shared_ptr<TaviRemoteNoticeViewController> openNotices(const std::function<bool(TaviRemoteNoticeViewController&)>& ready) {
    auto notices = std::dynamic_pointer_cast<TaviRemoteNoticeViewController>(VLRoutes::make(TaviRemoteNoticeRoute{}));
    // A gtest ASSERT needs a function returning void, so the failure is recorded with EXPECT and
    // null is returned; callers that go on to use the screen assert on it.
    EXPECT_TRUE(notices) << "the route table makes the notices";
    if (!notices) return nullptr;
    return open(notices, [&] { return ready(*notices); });
  }
  // Returns a reference to the session's own record, so an assignment through it changes what the
  // screen sees.
  static CommunityUnreadRecord& unread() { return CommunitySession::sharedSession().unreadRecord(); }
  static QList<CommunityNotificationRef> notices(const TaviRemoteNoticeViewController& screen) {
    return communityRecordsOf<CommunityNotificationRef>(screen.dataArray());
  }
  static CommunityList madeNotices(const QStringList& texts) {
    CommunityList list;
    for (const QString& text : texts) {
      auto notice = std::make_shared<CommunityNotification>();
      // The id is the first four characters of the text, for example "社区公约" from "社区公约已更新。", so
      // texts passed together should differ in their beginnings.
      notice->notificationId = text.left(4);
      notice->text = text;
      list.append(notice);
    }
    return list;
  }
};

}  // namespace

TEST_F(TaviRemoteNoticeViewControllerTest, TheFirstPageListsTwentyNoticesWithLayoutsAndClearsTheCount) {
  // All four counts start above zero, so clearing more than the administrator count could show up
  // in the others.
  unread() = {3, 1, 1, 1};
  auto screen = openNotices([](auto& s) { return s.dataArray().size() == 20; });
  ASSERT_TRUE(screen);
  EXPECT_EQ(notices(*screen).first()->notificationId, CommunityMessageSample::kNewestNoticeId);
  // One layout per notice, at the same index; the row height test relies on this pairing.
  EXPECT_EQ(screen->styleViewList().size(), 20);
  EXPECT_EQ(unread().notices, 0);
  EXPECT_EQ(unread().mentions, 1) << "only the administrator count";
  auto* title = dynamic_cast<UILabel*>(screen->navigationItem()->titleView().get());
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "管理员通知");

  bool loaded = false;
  // Asks for the next page directly instead of scrolling. The wait needs both the callback and
  // more than 20 rows, since the callback alone does not prove that rows were added.
  screen->tableView()->loadMoreData(*screen->tableView()->refreshController(), [&](const NSError&) { loaded = true; });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return loaded && screen->dataArray().size() > 20; }));
  EXPECT_EQ(screen->dataArray().size(), CommunityMessageSample::kNotices);
  EXPECT_EQ(screen->styleViewList().size(), CommunityMessageSample::kNotices) << "the next page's layouts appended";
  EXPECT_EQ(screen->numberOfRowsInSection(*screen->tableView(), 0), CommunityMessageSample::kNotices);
}

TEST_F(TaviRemoteNoticeViewControllerTest, WithTheServiceFailingStoredNoticesShowAndTheCountIsStillCleared) {
  // This first visit is there to fill the store, so its screen is dropped. The failure is forced
  // only afterwards; otherwise there would be no stored notices to show.
  openNotices([](auto& s) { return s.dataArray().size() == 20; });
  server().community()->setForcedCode("/me/notices", 50001);
  // Set again because the first visit has already cleared it.
  unread().notices = 2;
  // Waits for the rows and the cleared count together: stored rows may appear before the failed
  // answer does, and the count is cleared on that answer.
  auto again = openNotices([](auto& s) { return s.dataArray().size() == 20 && unread().notices == 0; });
  ASSERT_TRUE(again);
  EXPECT_EQ(notices(*again).first()->notificationId, CommunityMessageSample::kNewestNoticeId) << "stored first";
  EXPECT_EQ(again->styleViewList().size(), 20);
  EXPECT_EQ(unread().notices, 0) << "cleared after the failed first page";
}

TEST_F(TaviRemoteNoticeViewControllerTest, EveryRowIsItsLayoutsHeightPlusFiftyTwoAndAHalf) {
  auto screen = openNotices([](auto& s) { return s.dataArray().size() == 20; });
  ASSERT_TRUE(screen);
  // The long text is six newlines, each replaced by the same phrase. No newline is left in it, so
  // any line break comes from the available width.
  struct Case {
    const char* name;
    QString text;
  } const cases[] = {
      {"one line", QStringLiteral("社区公约已更新。")},
      {"several lines", QString(6, u'\n').replace(u'\n', QStringLiteral("请勿在帖子中发布个人联系方式和广告，"))},
  };
  double heights[2] = {};
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto layouts = screen->styleViewListWithNotifications(madeNotices({c.text}));
    ASSERT_EQ(layouts.size(), 1);
    heights[index++] = layouts.first()->totalHeight();
  }
  EXPECT_GT(heights[1], 2 * heights[0]) << "the long notice breaks into lines";
  auto& table = *screen->tableView();
  for (qint64 row = 0; row < 20; ++row) {
    SCOPED_TRACE(row);
    const double text = screen->styleViewList().at(row)->totalHeight();
    // The text begins 37.5 below the top of the cell, which leaves 15 beneath it: 37.5 + 15 =
    // 52.5. A text 20 high therefore needs a row of 72.5.
    EXPECT_DOUBLE_EQ(*screen->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(row, 0)), text + 52.5);
    auto cell = std::dynamic_pointer_cast<TaviSysNotificationCell>(
        screen->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(row, 0)));
    ASSERT_TRUE(cell);
    // The text is inset by 50 on the left and 10 on the right, hence the table's width less 60.
    // Its height must equal the layout's, or the row height above would not fit it.
    EXPECT_EQ(cell->contentTextView()->frame(), CGRect(50, 37.5, table.frame().width() - 60, text));
    EXPECT_EQ(cell->userNameLabel()->text(), "社团管理员");
  }
}

TEST_F(TaviRemoteNoticeViewControllerTest, TappingALinkOrAMentionInANoticeDoesNothing) {
  auto screen = openNotices([](auto& s) { return s.dataArray().size() == 20; });
  ASSERT_TRUE(screen);
  screen_.saveScreenshot("TaviRemoteNoticeViewController.png");
  // Taken before the taps, as the measure for whether one of them pushed a screen.
  const std::size_t depth = navigation_->viewControllers().size();
  // The sample's third and fourth notices hold a mention and a link.
  const auto shown = screen_.findAll<TaviMutiStyleTextView>(
      [](const TaviMutiStyleTextView& view) { return view.accessibilityText().contains("@") || view.accessibilityText().contains("http"); });
  // With no matching view the loop would tap nothing and the test would pass without checking
  // anything.
  ASSERT_FALSE(shown.empty());
  for (auto* text : shown) screen_.tap(text);
  // Gives a push or a presentation time to happen before the stack is compared.
  screen_.runFor(1);
  EXPECT_EQ(navigation_->viewControllers().size(), depth);
  EXPECT_FALSE(navigation_->presentedViewController());
}
