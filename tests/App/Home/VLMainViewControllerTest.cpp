#include "Home/VLMainViewController.h"
#include "Home/VLAbilityTableViewController.h"
#include "Home/VLInterestCollectionViewController.h"
#include "Home/VLSubjectTableViewController.h"
#include "Home/navViews.h"
#include "Other/VLPalette.h"

#include "../Account/ScreenLogin.h"
#include "../Other/BnrCycleScrollViewTestAPI.h"
#include "../Shell/ShellTestFixture.h"
#include "AccountRoutes.h"
#include "AccountStore.h"
#include "CategoryTree.h"
#include "Account/VLPersonalDataViewController.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "Home/VLChannelPage.h"
#include "Home/VLColumnModel.h"
#include "Home/VLDetailSubsctiptionTableViewController.h"
#include "Home/VLJudgeTwoSortIdModel.h"
#include "Home/VLMySubcriptionViewController.h"
#include "Home/VLNoSubscriptionImageView.h"
#include "Home/VLSortDetailModel.h"
#include "Home/VLSubcriptionMainViewController.h"
#include "Home/VLThreeSortSubscriptionViewCell.h"
#include "Kits/AnalyticsKit.h"
#include "Mine/VLZMyViewController.h"
#include "Network/NetworkState.h"
#include "Other/BnrCycleScrollView.h"
#include "Other/VLAllTypeInfoModel.h"
#include "Other/VLColumnSortButton.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "Shell/rootViewController.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UISegmentedControl.h"
#include "UIKit/UITabBarController.h"
#include "UIKit/UITableView.h"
#include "UIKit/UIWindow.h"
#include "UIKit/UserInput.h"

#include <gtest/gtest.h>
#include <QSet>
#include <algorithm>
#include <array>

namespace {

class ChannelContainerTest : public ShellTestFixture {
protected:
  void SetUp() override {
    ShellTestFixture::SetUp();
    UserDefaults::standardUserDefaults().setBool(true, "firstLaunch");
    NetworkState::force({});
    for (int page = 0; page < VLMainViewController::kPageCount; ++page) {
      focusSubscriptions_.push_back(NotificationCenter::defaultCenter().addObserver(
          this, QStringLiteral("FOCUS_UPDATE_%1").arg(page), nullptr,
          [this, page](const Notification&) { focused_.push_back(page); }));
    }
    launch();
    RunLoop::main().runFor(1);
    auto root = std::dynamic_pointer_cast<rootViewController>(UIWindow::keyWindow()->rootViewController());
    ASSERT_TRUE(root);
    container_ = root->mainViewController();
    ASSERT_TRUE(container_ && container_->scrol());
  }
  void TearDown() override {
    focusSubscriptions_.clear();
    container_.reset();
    ShellTestFixture::TearDown();
  }
  // Moves the pager to `pages` screen widths, as a finger does on its way.
  void moveTo(double pages) {
    container_->scrol()->setContentOffset(CGPoint(pages * UIScreen::mainScreen().bounds().width(), 0));
  }
  std::vector<int> takeFocused() { return std::exchange(focused_, {}); }
  void waitForAnswers() {
    RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, 10);
    RunLoop::main().runFor(0.5);
  }
  std::shared_ptr<UITabBarController> tabs() {
    return std::dynamic_pointer_cast<rootViewController>(UIWindow::keyWindow()->rootViewController())
        ->rootTabBarController();
  }
  std::shared_ptr<UIViewController> topOfTab(int tab) {
    tabs()->setSelectedIndex(tab);
    RunLoop::main().runFor(0.5);
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(tabs()->selectedViewController());
    return navigation ? navigation->topViewController() : nullptr;
  }

  // "退出登录" on the personal data screen, reached from the "我" tab, and its alert's "确定".
  void logOutOnTheMineTab() {
    auto mine = std::dynamic_pointer_cast<VLZMyViewController>(topOfTab(3));
    ASSERT_TRUE(mine);
    mine->didSelectRowAtIndexPath(*mine->tableView(), NSIndexPath(0, 0));
    RunLoop::main().runFor(1);
    auto personal =
        std::dynamic_pointer_cast<VLPersonalDataViewController>(mine->navigationController()->topViewController());
    ASSERT_TRUE(personal);
    personal->askLogout();
    ASSERT_FALSE(UIAlertView::pendingAlerts().empty());
    UIAlertView::pendingAlerts().front()->buttonTapped(1);
    RunLoop::main().runFor(1);
  }

  std::shared_ptr<VLMainViewController> container_;
  std::vector<int> focused_;
  std::vector<Subscription> focusSubscriptions_;
};

}  // namespace

TEST_F(ChannelContainerTest, PagesBecomingCurrentAnnounceTheirReloadOnceAfterEachStateChange) {
  moveTo(0.2);
  moveTo(0);
  EXPECT_TRUE(takeFocused().empty()) << "page 0 never hears of a reload";

  // A swipe from page 1 to page 3 passes page 2 half way.
  for (double at : {0.6, 1.0, 1.4, 1.6, 2.2, 2.6, 3.0}) moveTo(at);
  EXPECT_EQ(takeFocused(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(VLCommonSingleValueModel::newinstance()->FindContentOffSet, 3);
  EXPECT_EQ(container_->oldButton(), container_->navView()->buttonArray().at(3));
  EXPECT_EQ(container_->oldButton()->titleColorForState(UIControlState::Normal), VLPalette::kAccentText);
  moveTo(1);
  EXPECT_TRUE(takeFocused().empty()) << "each page once";

  // A login reloads the page in view at once; the others as they come.
  VLLoginSingle::newinstance()->isLogined = true;
  NotificationCenter::defaultCenter().postNotificationName("USER_RELOGIN_SUCCEED");
  EXPECT_EQ(takeFocused(), std::vector<int>{1});
  moveTo(1.05);
  moveTo(2);
  EXPECT_EQ(takeFocused(), std::vector<int>{2});

  // A logout reloads the page in view at once; the others as they come.
  VLLoginSingle::newinstance()->isLogined = false;
  NotificationCenter::defaultCenter().postNotificationName("LOCAL_RELOGIN");
  EXPECT_EQ(takeFocused(), std::vector<int>{2});
  moveTo(2.05);
  moveTo(1);
  EXPECT_EQ(takeFocused(), std::vector<int>{1});

  // Without the network the lost-network list decides, set at start and by "NotReachable".
  NetworkState::force({.reachable = false});
  RunLoop::main().runFor(0.5);
  moveTo(4);
  EXPECT_EQ(takeFocused(), std::vector<int>{4});
  NotificationCenter::defaultCenter().postNotificationName("NotReachable");
  moveTo(3.9);
  moveTo(0);
  EXPECT_EQ(takeFocused(), std::vector<int>{4}) << "page 0 is cleared without a post";
}

TEST_F(ChannelContainerTest, ChannelButtonsScrollThePagerOnTouchDownAndLogTheirEvent) {
  const qsizetype before = AnalyticsKit::loggedRecords().size();
  auto buttons = container_->navView()->buttonArray();
  buttons.at(3)->sendActionsForControlEvents(UIControlEvents::TouchDown);
  RunLoop::main().runFor(1);
  EXPECT_EQ(container_->scrol()->contentOffset().x(), 3 * UIScreen::mainScreen().bounds().width());
  const std::vector<int> focused = takeFocused();
  ASSERT_FALSE(focused.empty());
  EXPECT_EQ(focused.back(), 3);
  buttons.at(0)->sendActionsForControlEvents(UIControlEvents::TouchDown);
  RunLoop::main().runFor(1);
  EXPECT_EQ(container_->scrol()->contentOffset().x(), 0);
  QStringList events;
  for (const auto& record : AnalyticsKit::loggedRecords().mid(before)) {
    if (record.value("kind").toString() == "event") events << record.value("id").toString();
  }
  EXPECT_EQ(events, QStringList{"main_plan"}) << "the recommend button logs nothing";
}

TEST_F(ChannelContainerTest, AChannelPageIsMadeWhenThePagerFirstShowsAnyOfIt) {
  const auto& pages = container_->tableVCArray();
  ASSERT_TRUE(pages[0]);
  for (int page = 1; page < VLMainViewController::kPageCount; ++page) EXPECT_FALSE(pages[size_t(page)]) << page;

  // A drag that shows a strip of page 1 makes it; its first showing as the current page reloads it.
  moveTo(0.2);
  EXPECT_TRUE(pages[1] && std::dynamic_pointer_cast<VLSubjectTableViewController>(pages[1]));
  EXPECT_FALSE(pages[2]);
  moveTo(1);
  EXPECT_EQ(takeFocused(), std::vector<int>{1});

  // A swipe on to the last page makes the pages it passes, each the right kind in its own slot.
  for (double at : {1.5, 2.0, 2.5, 3.0, 3.5, 4.0}) moveTo(at);
  EXPECT_TRUE(std::dynamic_pointer_cast<VLAbilityTableViewController>(pages[2]));
  EXPECT_TRUE(std::dynamic_pointer_cast<VLSubjectTableViewController>(pages[3]));
  EXPECT_TRUE(std::dynamic_pointer_cast<VLInterestCollectionViewController>(pages[4]));
  EXPECT_EQ(takeFocused(), (std::vector<int>{2, 3, 4}));
  const auto planning = pages[3];
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  const auto& children = container_->childViewControllers();
  EXPECT_NE(std::find(children.begin(), children.end(), planning), children.end());
  auto planningList = std::dynamic_pointer_cast<VLChannelTableViewController>(planning)->tableView();
  EXPECT_EQ(planningList->frame().left(), 3 * W) << "each page in its own slot of the pager";
  EXPECT_EQ(planningList->superview(), container_->scrol().get());

  // Made once: going back and forth keeps the same controllers.
  moveTo(3);
  EXPECT_EQ(pages[3], planning);
}

// The categories of the articles and banners a category page shows.
QStringList shownCategories(const VLChannelTableViewController& page) {
  QStringList names;
  for (const auto& group : page.columnTypeArray()) names << group->thirdTypeName;
  for (const auto& banner : page.columnScrollerImageArray()) names << banner->thirdTypeName;
  return names;
}

// The user's road: logged in, 学科 shows the account's articles; then 我 → 个人设置 → 注销登录 → 确定 and back to
// 精选, where 学科 is still the page in view. It shows nothing of the account from that moment, and then what the
// phone's logged-out user reads (物理 only), without a swipe to another channel first.
TEST_F(ChannelContainerTest, AfterALogoutTheChannelInViewShowsTheLoggedOutContentAndNothingOfTheAccount) {
  ASSERT_TRUE(VLSortDetailModel::threeTypeSubcription(QStringLiteral("物理")));
  // A member no other case subscribes for: the sample server serves every category of a channel to an account that
  // never sent its subscriptions.
  const QString member = AccountStore::sampleMembers().last().phone;
  ASSERT_TRUE(ScreenLogin::logIn(*container_, member, AccountRoutes::kSamplePassword));
  if (container_->presentedViewController()) container_->dismissViewControllerAnimated(false);
  ASSERT_TRUE(VLSortDetailModel::threeTypeSubcription(QStringLiteral("计算机")));
  container_->navView()->buttonArray().at(1)->sendActionsForControlEvents(UIControlEvents::TouchDown);
  RunLoop::main().runFor(1);
  waitForAnswers();
  auto subject = std::dynamic_pointer_cast<VLChannelTableViewController>(container_->tableVCArray()[1]);
  ASSERT_TRUE(subject);
  const QStringList ofTheAccount = shownCategories(*subject);
  const auto onlyPhysics = [](const QStringList& names) { return names.count(QStringLiteral("物理")) == names.size(); };
  ASSERT_FALSE(ofTheAccount.isEmpty());
  ASSERT_FALSE(onlyPhysics(ofTheAccount)) << "the account reads what the logged-out user reads";

  logOutOnTheMineTab();
  ASSERT_FALSE(VLLoginSingle::newinstance()->isLogined);

  EXPECT_EQ(topOfTab(0), container_);
  EXPECT_TRUE(onlyPhysics(shownCategories(*subject))) << "the account's rows stayed";
  waitForAnswers();
  const QStringList shown = shownCategories(*subject);
  EXPECT_FALSE(shown.isEmpty()) << "the logged-out content did not come";
  EXPECT_TRUE(onlyPhysics(shown)) << shown.join(u' ').toStdString();
}

// Logged out while 能力 shows, then in again: the channel in view shows the account's articles without a swipe.
TEST_F(ChannelContainerTest, LoggingInAgainShowsTheAccountsChannelInViewAtOnce) {
  const QString phone = QStringLiteral("13900139086");
  const QString password = QStringLiteral("vorla086");
  const auto account = server().accounts()->add(phone, password, QStringLiteral("复旦大学"));
  ASSERT_TRUE(account);
  // The account follows PPT, an ability category, as the server keeps it.
  qint64 ppt = 0;
  for (const auto& two : VLAllTypeInfoModel::newinstance()->allTypeArray[1])
    for (const auto& three : two->subArray)
      if (three->name == QStringLiteral("PPT")) ppt = three->TypeThreeID;
  ASSERT_NE(ppt, 0);
  server().accounts()->setFocus(*account, {{}, {ppt}, {}, {}});
  ASSERT_TRUE(ScreenLogin::logIn(*container_, phone, password));
  if (container_->presentedViewController()) container_->dismissViewControllerAnimated(false);
  container_->navView()->buttonArray().at(2)->sendActionsForControlEvents(UIControlEvents::TouchDown);
  RunLoop::main().runFor(1);
  waitForAnswers();
  auto ability = std::dynamic_pointer_cast<VLChannelTableViewController>(container_->tableVCArray()[2]);
  ASSERT_TRUE(ability);
  ASSERT_FALSE(ability->columnTypeArray().isEmpty());

  logOutOnTheMineTab();
  ASSERT_EQ(topOfTab(0), container_);
  waitForAnswers();
  ASSERT_TRUE(ability->columnTypeArray().isEmpty());
  ASSERT_TRUE(ability->noSubscriptionImageview()->superview()) << "the logged-out user follows nothing in 能力";

  const CGPoint offset = container_->scrol()->contentOffset();
  ASSERT_TRUE(ScreenLogin::logIn(*container_, phone, password));
  if (container_->presentedViewController()) container_->dismissViewControllerAnimated(false);
  RunLoop::main().runFor(1);
  waitForAnswers();
  EXPECT_EQ(container_->scrol()->contentOffset(), offset);
  EXPECT_FALSE(ability->columnTypeArray().isEmpty()) << "the empty state stayed until a swipe";
  EXPECT_FALSE(ability->noSubscriptionImageview()->superview());
}

namespace {

// The categories of what a channel page shows: its articles and banners.
QStringList shownOnChannel(UIViewController& page) {
  QStringList names;
  if (auto table = dynamic_cast<VLChannelTableViewController*>(&page)) {
    for (const auto& group : table->columnTypeArray())
      for (const auto& article : group->subArticleArray) names << article->thirdTypeName;
    for (const auto& banner : table->columnScrollerImageArray()) names << banner->thirdTypeName;
  }
  if (auto cascade = dynamic_cast<VLInterestCollectionViewController*>(&page)) {
    for (const auto& article : cascade->resultArray()) names << article->thirdTypeName;
    for (const auto& banner : cascade->columnScrollerImageArray()) names << banner->thirdTypeName;
  }
  return names;
}

std::shared_ptr<UIScrollView> listOf(UIViewController& page) {
  if (auto table = dynamic_cast<VLChannelTableViewController*>(&page)) return table->tableView();
  if (auto cascade = dynamic_cast<VLInterestCollectionViewController*>(&page)) return cascade->collectionView();
  return nullptr;
}

// Taps ⊕ beside the category on the chooser of the group in view, scrolled to as a finger would.
bool tapFollow(const VLSubcriptionMainViewController& screen, const QString& name) {
  auto table = screen.tableVCArray()[size_t(screen.groupInView())]->rightTableView();
  if (!table) return false;
  for (qint64 section = 0; section < table->numberOfSections(); ++section) {
    for (qint64 row = 0; row < table->numberOfRowsInSection(section); ++row) {
      const NSIndexPath path(section, row);
      table->scrollToRowAtIndexPath(path, UITableViewScrollPosition::Middle, false);
      RunLoop::main().runFor(0.1);
      auto cell = std::dynamic_pointer_cast<VLThreeSortSubscriptionViewCell>(table->cellForRowAtIndexPath(path));
      if (!cell || cell->type3Name()->text() != name) continue;
      cell->button()->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
      RunLoop::main().runFor(0.2);
      return true;
    }
  }
  return false;
}

}  // namespace

// A newly registered student's road on each subscription channel: with nothing subscribed in its group the
// channel shows its empty state; 精选's subscribe icon → ⊕ on a category the channel's samples do not hold → back
// shows that category's articles; ⊕ again → back, and the channel has nothing to show: its empty state, never a
// plain white page.
TEST_F(ChannelContainerTest, EachChannelShowsWhatTheNewStudentFollowsAndItsEmptyStateWithoutIt) {
  const QString phone = QStringLiteral("13900139085");
  const QString password = QStringLiteral("vorla085");
  ASSERT_TRUE(server().accounts()->add(phone, password, QStringLiteral("复旦大学")));
  ASSERT_TRUE(ScreenLogin::logIn(*container_, phone, password));
  if (container_->presentedViewController()) container_->dismissViewControllerAnimated(false);
  RunLoop::main().runFor(1);
  waitForAnswers();

  const std::pair<int, QString> channels[] = {{1, QStringLiteral("化学")},
                                              {2, QStringLiteral("Excel")},
                                              {3, QStringLiteral("留学百科")},
                                              {4, QStringLiteral("炫彩动漫")}};
  for (const auto& [index, category] : channels) {
    SCOPED_TRACE(category.toStdString());
    container_->navView()->buttonArray().at(size_t(index))->sendActionsForControlEvents(UIControlEvents::TouchDown);
    RunLoop::main().runFor(1);
    waitForAnswers();
    auto page = container_->tableVCArray()[size_t(index)];
    auto channel = std::dynamic_pointer_cast<VLChannelPage>(page);
    ASSERT_TRUE(page && channel);
    const auto showsItsEmptyState = [&] {
      const auto list = listOf(*page);
      const auto empty = channel->noSubscriptionImageview();
      return empty->superview() == list.get() && list->bounds().contains(empty->frame()) &&
             shownOnChannel(*page).isEmpty();
    };
    EXPECT_TRUE(showsItsEmptyState()) << "nothing subscribed";

    for (const bool follow : {true, false}) {
      container_->navigationItem()->rightBarButtonItem()->performAction();
      RunLoop::main().runFor(1);
      auto screen = std::dynamic_pointer_cast<VLSubcriptionMainViewController>(
          container_->navigationController()->topViewController());
      ASSERT_TRUE(screen);
      EXPECT_EQ(screen->groupInView(), index - 1) << "the subscription screen opens on the channel's group";
      ASSERT_TRUE(tapFollow(*screen, category));
      auto back = std::dynamic_pointer_cast<UIButton>(screen->navigationItem()->leftBarButtonItem()->customView());
      ASSERT_TRUE(back);
      back->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
      RunLoop::main().runFor(1);
      waitForAnswers();
      ASSERT_EQ(container_->navigationController()->topViewController(), container_);
      if (follow) {
        const QStringList shown = shownOnChannel(*page);
        EXPECT_FALSE(shown.isEmpty()) << "a plain white page";
        EXPECT_EQ(shown.count(category), shown.size()) << shown.join(u' ').toStdString();
        EXPECT_FALSE(channel->noSubscriptionImageview()->superview());
        // Read down to the end: the empty state that follows the unfollow still shows where the list stands.
        const auto list = listOf(*page);
        for (int swipe = 0; swipe < 20 && list->contentOffset().y() < list->maximumContentOffset().y() - 1; ++swipe) {
          const CGPoint middle = list->convertPointToView(list->bounds().center(), nullptr);
          UserInput().drag(middle + CGPoint(0, 200), middle - CGPoint(0, 200));
          RunLoop::main().runFor(2);
        }
        EXPECT_GT(list->maximumContentOffset().y(), 0);
        EXPECT_NEAR(list->contentOffset().y(), list->maximumContentOffset().y(), 1) << "the list reads down";
      } else {
        EXPECT_TRUE(showsItsEmptyState()) << "the last category unfollowed";
      }
    }
  }
}

// A sample account logged in through the login screen: each channel lists the categories its login subscribed, and
// 我的订阅 shows those same categories, four a group.
TEST_F(ChannelContainerTest, ASampleAccountsChannelsAndItsSubscriptionsNameTheSameCategories) {
  ASSERT_TRUE(ScreenLogin::logIn(*container_, QStringLiteral("13800138024"), AccountRoutes::kSamplePassword));
  if (container_->presentedViewController()) container_->dismissViewControllerAnimated(false);
  RunLoop::main().runFor(1);
  waitForAnswers();
  std::array<QSet<QString>, CategoryTree::kGroupCount> samples;
  for (int group = 0; group < CategoryTree::kGroupCount; ++group) {
    for (qint64 id : CategoryTree::sampleIds(group)) samples[size_t(group)] << CategoryTree::find(id)->name;
  }
  for (int group = 0; group < CategoryTree::kGroupCount; ++group) {
    SCOPED_TRACE(group);
    container_->navView()->buttonArray().at(size_t(group + 1))->sendActionsForControlEvents(UIControlEvents::TouchDown);
    RunLoop::main().runFor(1);
    waitForAnswers();
    const QStringList shown = shownOnChannel(*container_->tableVCArray()[size_t(group + 1)]);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(samples[size_t(group)].contains(QSet<QString>(shown.begin(), shown.end())))
        << shown.join(u' ').toStdString();
  }

  container_->navigationItem()->rightBarButtonItem()->performAction();
  RunLoop::main().runFor(1);
  auto screen = std::dynamic_pointer_cast<VLSubcriptionMainViewController>(
      container_->navigationController()->topViewController());
  ASSERT_TRUE(screen);
  screen->segmentedControl()->setSelectedSegmentIndex(1);
  screen->segmentChanged();
  RunLoop::main().runFor(1);
  ASSERT_EQ(screen->interestCollectArray().size(), size_t(CategoryTree::kGroupCount));
  for (int group = 0; group < CategoryTree::kGroupCount; ++group) {
    SCOPED_TRACE(group);
    QSet<QString> listed;
    for (const auto& section : screen->interestCollectArray()[size_t(group)]->typeOneInterestStructArray())
      for (const auto& node : section->subArray) listed << node->name;
    EXPECT_EQ(listed, samples[size_t(group)]);
  }
}

// A carousel fills its frame with each banner's picture, so a picture of another shape shows squashed: every banner
// the server sends has its carousel's shape, on the recommend page, each channel and the activities hub.
TEST_F(ChannelContainerTest, EveryBannerPictureHasTheShapeOfItsCarousel) {
  ASSERT_TRUE(ScreenLogin::logIn(*container_, QStringLiteral("13800138024"), AccountRoutes::kSamplePassword));
  if (container_->presentedViewController()) container_->dismissViewControllerAnimated(false);
  QSet<const BnrCycleScrollView*> checked;
  const auto checkTheCarousels = [&] {
    waitForAnswers();
    for (BnrCycleScrollView* carousel : UserInput::findAll<BnrCycleScrollView>()) {
      const BnrCycleScrollViewTestAPI api(*carousel);
      const auto& pictures = api.imagesGroup();
      if (pictures.empty()) continue;
      const auto loaded = [&] {
        return std::all_of(pictures.begin(), pictures.end(), [](const auto& p) { return p->size().height() > 0; });
      };
      ASSERT_TRUE(RunLoop::main().runUntil(loaded, 10));
      const CGSize frame = carousel->bounds().size();
      for (const auto& picture : pictures) {
        const double squash = (picture->size().width() / picture->size().height()) / (frame.width() / frame.height());
        EXPECT_NEAR(squash, 1, 0.01) << "a picture of " << picture->size().width() << " x " << picture->size().height()
                                     << " in a frame of " << frame.width() << " x " << frame.height();
      }
      checked << carousel;
    }
  };
  for (int page = 0; page < VLMainViewController::kPageCount; ++page) {
    SCOPED_TRACE(page);
    container_->navView()->buttonArray().at(size_t(page))->sendActionsForControlEvents(UIControlEvents::TouchDown);
    RunLoop::main().runFor(1);
    checkTheCarousels();
  }
  EXPECT_EQ(checked.size(), VLMainViewController::kPageCount) << "the recommend page's and each channel's";
  topOfTab(2);
  checkTheCarousels();
  EXPECT_EQ(checked.size(), VLMainViewController::kPageCount + 1) << "and the activities hub's";
}
