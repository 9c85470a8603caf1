/*
 * Drives the complete subscription screen on a navigation stack: group tabs, the two segments with
 * four pages each, edit mode, the first-run guide, search and the report on leaving. A case opens
 * the screen with open(), acts through taps, notifications or direct calls, and calls leave()
 * where the report matters; the base fixture then shows which channel pages were notified and what
 * the server received. The screen takes its starting group and the guide flag from the shared
 * VLCommonSingleValueModel, so both are set before it is created.
 */
#include "SubscriptionSyncFixture.h"

#include "DevServerReply.h"
#include "Home/VLDetailSubsctiptionTableViewController.h"
#include "Home/VLGuideFirstView.h"
#include "Home/VLGuideSecondView.h"
#include "Home/VLGuideThirdView.h"
#include "Home/VLMySubcriptionViewController.h"
#include "Home/VLNavigationView.h"
#include "Home/VLSearchViewController.h"
#include "Home/VLSortDetailModel.h"
#include "Home/VLSubcriptionMainViewController.h"
#include "Home/VLSubscriptionDrawTriangle.h"
#include "Home/VLSubscriptionTypeOneView.h"
#include "Home/VLThreeSortSubscriptionViewCell.h"
#include "Kits/AnalyticsKit.h"
#include "Other/VLColumnSortButton.h"
#include "Other/VLWhetherReachableModel.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UISegmentedControl.h"
#include "UIKit/UITableView.h"

#include <gtest/gtest.h>

namespace {

class SubscriptionScreenTest : public SubscriptionSyncFixture {
protected:
  void SetUp() override {
    SubscriptionSyncFixture::SetUp();
    // A fixed answer keeps the cases independent of the network state of the machine.
    VLWhetherReachableModel::setReachabilityQuestion([] { return true; });
    state()->FindContentOffSet = 0;
    // Off by default, so that the guide overlays do not catch the taps of cases about something
    // else.
    state()->isFirstUsing = false;
    root_ = std::make_shared<UIViewController>();
    navigation_ = std::make_shared<UINavigationController>(root_);
    driver_.show(navigation_);
  }

  static std::shared_ptr<VLCommonSingleValueModel> state() { return VLCommonSingleValueModel::newinstance(); }
  static CGFloat W() { return UIScreen::mainScreen().bounds().width(); }

  // Segment 0 opens on the channels and 1 on my subscriptions. The channel page is stored before
  // the screen is made, because the starting group follows from it.
  std::shared_ptr<VLSubcriptionMainViewController> open(int segment, int channelPage = 0) {
    state()->FindContentOffSet = channelPage;
    auto screen =
        std::dynamic_pointer_cast<VLSubcriptionMainViewController>(VLRoutes::make(VLSubscriptionRoute{segment}));
    navigation_->pushViewController(screen, false);
    driver_.runFor(1.0);
    return screen;
  }
  // Popping to the root makes the screen count as left, and keeps the navigation controller ready
  // for another open() in the same case.
  void leave() {
    navigation_->popToRootViewControllerAnimated(false);
    driver_.runFor(0.1);
  }
  // Follows the first category of the group in view on its chooser page.
  void followFirstCategory(const VLSubcriptionMainViewController& screen) {
    // The group in view selects the chooser page, so a case picks the group to change by the
    // channel page it opens with: page 3 changes group 2.
    auto table = screen.tableVCArray()[size_t(screen.groupInView())]->rightTableView();
    // A failed ASSERT ends only this helper; the calling case goes on.
    ASSERT_TRUE(table);
    auto cell = std::dynamic_pointer_cast<VLThreeSortSubscriptionViewCell>(table->visibleCells().front());
    ASSERT_TRUE(cell);
    driver_.tap(cell->button().get());
  }
  static bool inPagingView(const VLSubcriptionMainViewController& screen, UIViewController& page) {
    // A page that was never shown has no view. Asking isViewLoaded() first avoids a null pointer
    // and does not load the view just by looking.
    return page.isViewLoaded() && page.viewIfLoaded()->superview() == screen.findScroll().get();
  }
  // Takes the record count noted earlier and reads only what was logged after it, so records from
  // the opening or from other cases stay out.
  static QStringList eventsSince(qsizetype before) {
    QStringList events;
    for (const auto& record : AnalyticsKit::loggedRecords().mid(before))
      if (record.value("kind").toString() == "event") events << record.value("id").toString();
    return events;
  }
  void tapSegment(const VLSubcriptionMainViewController& screen, int index) {
    auto control = screen.segmentedControl();
    const CGRect rect = control->rectForSegmentAtIndex(index);
    // Converting to a null view gives window coordinates, as in UIKit, and the driver taps at
    // those.
    driver_.tap(control->convertPointToView(rect.center(), nullptr));
    driver_.runFor(0.6);
  }

  std::shared_ptr<UIViewController> root_;
  std::shared_ptr<UINavigationController> navigation_;
};

}  // namespace

TEST_F(SubscriptionScreenTest, OpensOnTheGroupOfTheChannelPageLastShown) {
  // Channel page index (0 recommend .. 4 interest) to group.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {3, 2}, {4, 3}, {3, 2}};
  // The group is the page minus one, so 3 gives 2 and 4 gives 3, while page 0 falls back to group
  // 0. The pair {3, 2} comes again after {4, 3} to show that an earlier screen does not influence
  // the next.
  for (const auto& [page, group] : cases) {
    SCOPED_TRACE(page);
    auto screen = open(0, page);
    // Each group takes one screen width of the paging view, so group 2 starts at 2 * W.
    EXPECT_EQ(screen->findScroll()->contentOffset().x(), group * W());
    EXPECT_EQ(screen->typeOneImageView(), screen->allImageButton()[size_t(group)]);
    EXPECT_EQ(screen->triangleView()->superview(), screen->allImageButton()[size_t(group)].get());
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(screen->allImageButton()[size_t(i)]->topImageView()->alpha(), i == group ? 1.0 : 0.0) << i;
    EXPECT_EQ(state()->FindContentOffSet, page) << "the stored page stays";
    leave();
  }
}

TEST_F(SubscriptionScreenTest, SegmentSwitchKeepsTheGroupAndSwapsThePages) {
  auto screen = open(0, 3);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(inPagingView(*screen, *screen->tableVCArray()[size_t(i)]));
  int refreshes = 0;
  const Subscription refresh = NotificationCenter::defaultCenter().addObserverForName(
      "FEFRASH_NOT", nullptr, [&](const Notification&) { ++refreshes; });
  const qsizetype before = AnalyticsKit::loggedRecords().size();
  // Tags count from 1 and groups from 0: tag 2 leads to group 1, at offset W.
  screen->changeOffset(2);
  driver_.runFor(1.0);
  EXPECT_EQ(screen->triangleView()->superview(), screen->allImageButton()[1].get()) << "the marker follows";

  tapSegment(*screen, 1);
  EXPECT_FALSE(screen->isNewFindView());
  EXPECT_EQ(screen->findScroll()->contentOffset().x(), W());
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(inPagingView(*screen, *screen->interestCollectArray()[size_t(i)]));
    EXPECT_FALSE(inPagingView(*screen, *screen->tableVCArray()[size_t(i)]));
  }
  // The paging position is shared by both segments, so the grid of group 1 is current because the
  // channels were on group 1 before.
  EXPECT_EQ(screen->currentViewController(), screen->interestCollectArray()[1]);
  screen->changeOffset(4);
  driver_.runFor(1.0);

  tapSegment(*screen, 0);
  EXPECT_TRUE(screen->isNewFindView());
  // Both switches are done by now, yet one refresh is expected: going back to the channels posts
  // it, going to the grids does not.
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(screen->currentViewController(), screen->tableVCArray()[3]);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(inPagingView(*screen, *screen->tableVCArray()[size_t(i)]));
  // In order: the tab change on the channels, the switch to the grids, and the tab change on the
  // grids, whose event has another prefix. The switch back logs no event.
  EXPECT_EQ(eventsSince(before), (QStringList{"mySubscribe_ability", "mySubscribe", "subscribe_interest"}));
}

TEST_F(SubscriptionScreenTest, OpenedOnMySubscriptionsShowsTheGridsAndNoGuideUntilTheChannels) {
  state()->isFirstUsing = true;
  const qsizetype before = AnalyticsKit::loggedRecords().size();
  auto screen = open(1, 2);
  EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
  EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 1);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(inPagingView(*screen, *screen->interestCollectArray()[size_t(i)]));
  EXPECT_EQ(eventsSince(before), QStringList{"mySubscribe"});
  // On the grids the guide waits and its flag stays set. Only showing the channels brings up the
  // guide and uses up the flag.
  EXPECT_FALSE(screen->guideFirstView());
  EXPECT_TRUE(state()->isFirstUsing);
  // Only the grid in view scrolls to the top on a status-bar tap.
  screen->findScroll()->setContentOffset(CGPoint(2.4 * W(), 0));
  // The offset of 2.4 widths lies between two pages and counts as group 2.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(screen->interestCollectArray()[size_t(i)]->collectionView()->scrollsToTop(), i == 2) << i;

  tapSegment(*screen, 0);
  EXPECT_TRUE(screen->guideFirstView());
  EXPECT_FALSE(state()->isFirstUsing);
}

TEST_F(SubscriptionScreenTest, EditModeFreezesPagingAndTabsUntilItEnds) {
  auto screen = open(1, 1);
  int completions = 0;
  const Subscription complete = NotificationCenter::defaultCenter().addObserverForName(
      "editComplete", nullptr, [&](const Notification&) { ++completions; });
  struct Ending {
    const char* what;
    std::function<void()> end;
  };
  // Three ways to end edit mode: the done button, the notification from a page, and a switch to
  // the channels. The switch comes last because it leaves the grids.
  const Ending endings[] = {
      {"完成", [&] { driver_.tap(screen->rightButtonItem().get()); }},
      {"the page", [] { NotificationCenter::defaultCenter().postNotificationName("IntersetedEditNotComplete"); }},
      {"the channels segment", [&] { tapSegment(*screen, 0); }},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.what);
    // Edit mode is requested by notification, so posting it here replaces the long press on a grid
    // cell.
    NotificationCenter::defaultCenter().postNotificationName("addRightButton");
    driver_.runFor(0.3);
    ASSERT_TRUE(screen->isEditing());
    auto item = screen->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->customView(), screen->rightButtonItem());
    EXPECT_EQ(screen->rightButtonItem()->titleForState(UIControlState::Normal), QStringLiteral("完成"));
    EXPECT_FALSE(screen->findScroll()->isScrollEnabled());
    // Both ways to change the group are tried, a tab tap and a sideways drag; the offset has to
    // stay 0 after them.
    driver_.tap(screen->allImageButton()[3].get());
    driver_.drag(CGPoint(300, 400), CGPoint(40, 400));
    driver_.runFor(1.0);
    EXPECT_EQ(screen->findScroll()->contentOffset().x(), 0);

    const int before = completions;
    ending.end();
    driver_.runFor(0.3);
    EXPECT_FALSE(screen->isEditing());
    EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem());
    EXPECT_TRUE(screen->findScroll()->isScrollEnabled());
    // A lower bound, since an ending may post editComplete more than once.
    EXPECT_GE(completions, before + 1);
    driver_.tap(screen->allImageButton()[2].get());
    driver_.runFor(1.0);
    EXPECT_EQ(screen->findScroll()->contentOffset().x(), 2 * W()) << "tabs work again";
    // Back to group 0, because the next round expects offset 0 after its blocked attempts.
    screen->findScroll()->setContentOffset(CGPoint(0, 0));
  }
}

TEST_F(SubscriptionScreenTest, LoggedInLeavingTellsOnlyTheChangedGroupAfterTheReply) {
  logIn(kUser);
  auto screen = open(0, 3);
  followFirstCategory(*screen);
  ASSERT_TRUE(screen->tableVCArray()[2]->isChanged());
  leave();
  EXPECT_TRUE(posted_.isEmpty()) << "not before the reply";
  waitForReports(1);
  // Notification numbers count from 1, so group 2 is announced as 3. The other groups did not
  // change and must not appear.
  EXPECT_EQ(posted_, QList<int>{3});
  const QJsonArray sent = server().requests(reportPath()).last().json().toObject().value("updateFocusStr").toArray();
  // The session starts without subscriptions, so one tap leaves a single id in the group.
  EXPECT_EQ(sent.at(2).toArray().size(), 1);
}

TEST_F(SubscriptionScreenTest, LoggedOutLeavingTellsAtOnceAndSendsNothing) {
  auto screen = open(0, 4);
  followFirstCategory(*screen);
  leave();
  // Logged out there is no reply to wait for, so the notification must be there right after
  // leaving. The second that follows gives an unwanted request time to appear.
  EXPECT_EQ(posted_, QList<int>{4});
  driver_.runFor(1.0);
  EXPECT_EQ(subscriptionChangesSent(), 0);
}

TEST_F(SubscriptionScreenTest, AFailedReportIsSentAgainByTheNextScreensLeaving) {
  logIn(kUser);
  server().setOverride(reportPath(), DevServerReply::error(500));
  auto screen = open(0, 1);
  followFirstCategory(*screen);
  // Noted now, to be found again in the report of the second screen.
  const qint64 followed = VLLoginSingle::newinstance()->userInterestNoStructArray[0].front()->TypeThreeID;
  leave();
  waitForReports(1);
  EXPECT_TRUE(posted_.isEmpty());
  EXPECT_TRUE(toasts().contains(VLSubscriptionSync::kFailureText));
  EXPECT_EQ(VLLoginSingle::newinstance()->userInterestNoStructArray[0].size(), 1) << "the change stays";

  server().clearOverrides();
  // This screen opens on group 1 and changes nothing itself. Its report must still carry the id
  // from the first screen, and the notification names page 1, which was changed, not page 2, which
  // was open.
  open(1, 2);
  leave();
  // The count includes the failed request, so the repeated report is the second.
  waitForReports(2);
  EXPECT_EQ(posted_, QList<int>{1});
  const QJsonArray sent = server().requests(reportPath()).last().json().toObject().value("updateFocusStr").toArray();
  EXPECT_EQ(sent.at(0).toArray(), QJsonArray{followed});
}

TEST_F(SubscriptionScreenTest, TheSearchScreenOpensInsteadOfEditingTakesTheKeysAndCountsAsLeaving) {
  logIn(kUser);
  auto screen = open(0);
  EXPECT_FALSE(screen->allType3StringArray().isEmpty());
  // The two arrays run in parallel, one string for each entry, so their sizes must agree.
  EXPECT_EQ(screen->allType3StringArray().size(), screen->allType3Array().size());
  driver_.tap(screen->searchBar().get());
  driver_.runFor(1.0);
  EXPECT_FALSE(screen->searchBar()->isEditing());
  auto search = std::dynamic_pointer_cast<VLSearchViewController>(navigation_->topViewController());
  ASSERT_TRUE(search);
  ASSERT_TRUE(driver_.type(QStringLiteral("PPT"))) << "no field takes the keys";
  EXPECT_EQ(search->searchBar()->text(), QStringLiteral("PPT")) << "the keys went elsewhere";
  // Being covered by the search screen already counts as leaving, so a report is due before
  // anything is popped. Popping the screen itself is the second leaving.
  waitForReports(1);
  navigation_->popViewControllerAnimated(false);
  leave();
  waitForReports(2);
}

TEST_F(SubscriptionScreenTest, TheGuideStepsShowOnceOnTheFirstRun) {
  state()->isFirstUsing = true;
  auto screen = open(0);
  ASSERT_TRUE(screen->guideFirstView());
  // The overlays leave a gap for the tabs: the third view covers y 64 to 104, and the first starts
  // at 160.
  EXPECT_EQ(screen->guideFirstView()->frame(), CGRect(0, 160, W(), UIScreen::mainScreen().bounds().height() - 160));
  EXPECT_EQ(screen->guideThirdView()->frame(), CGRect(0, 64, W(), 40));
  auto shade = screen->navigationControllerView();
  ASSERT_TRUE(shade);
  // The shade hangs on the window and not in the screen's view, so it does not disappear with that
  // view and its removal is checked separately below.
  EXPECT_EQ(shade->superview(), driver_.window().get());
  EXPECT_FALSE(state()->isFirstUsing);

  // The band of the group tabs stays open: a tab still works.
  driver_.tap(screen->allImageButton()[1].get());
  driver_.runFor(1.0);
  EXPECT_EQ(screen->findScroll()->contentOffset().x(), W());

  // One tap ends the first step: the first and third views go together, and the second takes over
  // the full screen.
  driver_.tap(shade.get());
  EXPECT_FALSE(screen->guideFirstView());
  EXPECT_FALSE(screen->guideThirdView());
  auto second = screen->guideSecondView();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->frame(), UIScreen::mainScreen().bounds());
  driver_.tap(CGPoint(100, 500));
  // After 0.25 s the fade must still be running with the view attached; another 0.5 s is enough
  // for it to end and remove the view.
  driver_.runFor(0.25);
  EXPECT_EQ(second->superview(), screen->view().get()) << "fading";
  driver_.runFor(0.5);
  EXPECT_EQ(second->superview(), nullptr);
  EXPECT_EQ(shade->superview(), nullptr);
  leave();

  // Showing the guide cleared the shared flag, so a new screen starts without it.
  auto again = open(0);
  EXPECT_FALSE(again->guideFirstView());
}

TEST_F(SubscriptionScreenTest, ALongPressOnAGridStartsEditModeAndDoneEndsItInThePageToo) {
  // Subscribes to a category before the screen opens, so that the first grid has a cell to press.
  VLSortDetailModel::threeTypeSubcription(QStringLiteral("物理"));
  auto screen = open(1, 1);
  const auto& grid = screen->interestCollectArray()[0];
  ASSERT_FALSE(grid->collectionView()->visibleCells().empty());
  driver_.longPress(grid->collectionView()->visibleCells().front().get());
  driver_.runFor(0.3);
  ASSERT_TRUE(screen->isEditing());
  // The screen and the grid each hold their own edit state. The done button has to end both, or
  // the grid would go on editing while paging works again.
  EXPECT_TRUE(grid->isEditing());
  driver_.tap(screen->rightButtonItem().get());
  driver_.runFor(0.3);
  EXPECT_FALSE(screen->isEditing());
  EXPECT_FALSE(grid->isEditing());
  EXPECT_TRUE(screen->findScroll()->isScrollEnabled());
}
