// The discover menu opened through the program's route, logged in as the sample user (and logged out where a case
// says so): its entries and the screens they push, the "通知" button on the bar and the login gate of "个人中心".

#include "Community/Feeds/TaviFeedTableViewController.h"
#include "Community/Feeds/TaviLoadStatusView.h"
#include "Community/Feeds/TaviNearbyFeedViewController.h"
#include "Community/Users/TaviFindTableViewCell.h"
#include "Community/Users/TaviFindViewController.h"
#include "Community/Users/TaviLoginViewController.h"
#include "Community/Users/TaviSettingViewController.h"
#include "Community/Users/TaviTopicsTableViewController.h"
#include "Community/Users/TaviUserCenterCollectionView.h"
#include "Community/Users/TaviUserCenterViewController.h"
#include "Community/Users/TaviUserTableViewCell.h"
#include "Community/Users/TaviUsersTableView.h"
#include "Community/Users/TaviUsersTableViewController.h"

#include "CommunityPeopleFixture.h"
#include "DesktopDriver.h"

#include "Kits/CommunityActions.h"
#include "Other/TaviCommunityRoutes.h"
#include "Other/VLRoutes.h"
#include "UIKit/Renderer.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"

#include <gtest/gtest.h>

namespace {

class TaviFindViewControllerTest : public CommunityPeopleFixture {
protected:
  std::shared_ptr<TaviFindViewController> openMenu() {
    VLRoutes::push(*navigation_->viewControllers().front(), TaviFindRoute{}, false);
    screen_.runFor(0.5);
    return std::dynamic_pointer_cast<TaviFindViewController>(navigation_->topViewController());
  }

  // Chooses the entry showing `text` as a user does (its row scrolled into view) and answers the screen it pushed.
  std::shared_ptr<UIViewController> choose(const QString& text) {
    const auto before = navigation_->topViewController();
    if (auto menu = std::dynamic_pointer_cast<TaviFindViewController>(before)) {
      menu->tableView()->scrollToRowAtIndexPath(entryPath(text), UITableViewScrollPosition::Middle, false);
      screen_.runFor(0.1);
    }
    auto* entry = screen_.findByText(text);
    if (!entry) return nullptr;
    screen_.tap(entry);
    screen_.runFor(0.5);
    auto top = navigation_->topViewController();
    return top == before ? nullptr : top;
  }

  static NSIndexPath entryPath(const QString& text) {
    const QStringList sections[] = {{"好友圈", "附近推荐", "实时内容", "用户推荐", "话题推荐"}, {"我的收藏", "我的消息"},
                                    {"个人中心", "设置"}};
    for (qint64 section = 0; section < 3; ++section)
      if (sections[section].contains(text)) return NSIndexPath::indexPathForRow(sections[section].indexOf(text), section);
    return {};
  }

  // The title the pushed screen shows on the bar.
  static QString shownTitle(const std::shared_ptr<UIViewController>& screen) {
    auto label = std::dynamic_pointer_cast<UILabel>(screen->navigationItem()->titleView());
    return label ? label->text() : QString();
  }

  // The unread record as a login of the sample user fills it from the service's counts.
  void logInWithUnread(const CommunityStore::Unread& unread, qint64 userId = kSampleUser) {
    server().community()->setUnread(QStringLiteral("u%1").arg(userId), unread);
    communityLogin(userId);
  }

  std::shared_ptr<UIView> entryDotShown(const std::shared_ptr<TaviFindViewController>& menu) {
    auto dot = menu->userMessageView();
    return dot && !dot->isHidden() && dot->superview() ? dot : nullptr;
  }

  static bool noticeDotShown(const std::shared_ptr<TaviFindViewController>& menu) {
    return menu->systemNotificationView() && !menu->systemNotificationView()->isHidden();
  }

  // The buttons on the bar whose label reads "通知".
  int noticeButtonsOnBar() const {
    int found = 0;
    for (const auto& view : navigation_->navigationBar()->subviews())
      if (auto button = std::dynamic_pointer_cast<UIButton>(view))
        for (const auto& part : button->subviews())
          if (auto label = std::dynamic_pointer_cast<UILabel>(part); label && label->text() == QStringLiteral("通知"))
            ++found;
    return found;
  }

  static std::shared_ptr<CommunityListRequest> requestOf(const std::shared_ptr<UIViewController>& screen) {
    if (auto users = std::dynamic_pointer_cast<TaviUsersTableViewController>(screen)) return users->fetchRequest();
    if (auto topics = std::dynamic_pointer_cast<TaviTopicsTableViewController>(screen)) return topics->fetchRequest();
    if (auto feeds = std::dynamic_pointer_cast<TaviFeedTableViewController>(screen))
      return feeds->fetchFeedsController();
    return nullptr;
  }
};

}  // namespace

TEST_F(TaviFindViewControllerTest, SectionsShowTheirHeadersAndEntriesWithIcons) {
  auto menu = openMenu();
  ASSERT_TRUE(menu);
  auto table = menu->tableView();
  struct Header {
    qint64 section;
    const char* title;
    double height;
  };
  for (const Header& h : {Header{0, "推荐", 50}, Header{1, "我的", 70}, Header{2, "其它", 70}}) {
    SCOPED_TRACE(h.title);
    EXPECT_DOUBLE_EQ(*menu->heightForHeaderInSection(*table, h.section), h.height);
    auto header = menu->viewForHeaderInSection(*table, h.section);
    ASSERT_TRUE(header);
    EXPECT_DOUBLE_EQ(header->frame().height(), h.height);
    bool titled = false;
    for (const auto& part : header->subviews())
      if (auto label = std::dynamic_pointer_cast<UILabel>(part)) titled = label->text() == QString::fromUtf8(h.title);
    EXPECT_TRUE(titled);
  }
  struct Entry {
    int section;
    int row;
    const char* text;
  };
  for (const Entry& e : {Entry{0, 0, "好友圈"}, Entry{0, 4, "话题推荐"}, Entry{1, 0, "我的收藏"}, Entry{1, 1, "我的消息"},
                         Entry{2, 1, "设置"}}) {
    SCOPED_TRACE(e.text);
    auto cell = std::dynamic_pointer_cast<TaviFindTableViewCell>(
        menu->cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(e.row, e.section)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleNameLabel()->text(), QString::fromUtf8(e.text));
    EXPECT_TRUE(cell->titleImageView()->image()) << "the entry's icon is drawn";
  }
}

TEST_F(TaviFindViewControllerTest, EachEntryPushesItsScreenWithItsRequestAndTitle) {
  using Kind = CommunityListRequest::Kind;
  struct Case {
    const char* entry;
    const char* screen;
    std::optional<Kind> kind;
    qint64 count;
    const char* title;
  };
  const Case cases[] = {
      {"好友圈", "TaviFeedTableViewController", Kind::FriendsFeeds, 20, "好友圈"},
      {"附近推荐", "TaviNearbyFeedViewController", std::nullopt, 0, "附近推荐"},
      {"实时内容", "TaviFeedTableViewController", Kind::NewestFeeds, 20, "实时内容"},
      {"用户推荐", "TaviUsersTableViewController", Kind::RecommendedUsers, 20, "用户推荐"},
      {"话题推荐", "TaviTopicsTableViewController", Kind::RecommendedTopics, 20, "推荐话题"},
      {"我的收藏", "TaviFavouratesViewController", Kind::FavouriteFeeds, CommunityListRequest::kPageSize, "我的收藏"},
      {"我的消息", "TaviNoticeSystemViewController", Kind::MentionFeeds, 20, ""},
  };
  ASSERT_TRUE(openMenu());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    auto pushed = choose(QString::fromUtf8(c.entry));
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->className(), QString::fromUtf8(c.screen));
    if (*c.title) { EXPECT_EQ(shownTitle(pushed), QString::fromUtf8(c.title)); }
    auto request = requestOf(pushed);
    EXPECT_EQ(request ? std::optional(request->kind()) : std::nullopt, c.kind);
    if (request) { EXPECT_EQ(request->count(), c.count); }
    navigation_->popViewControllerAnimated(false);
    screen_.runFor(0.5);
  }
  auto menu = std::dynamic_pointer_cast<TaviFindViewController>(navigation_->topViewController());
  ASSERT_TRUE(menu);
  menu->didSelectRowAtIndexPath(*menu->tableView(), NSIndexPath::indexPathForRow(1, 2));
  screen_.runFor(0.5);
  EXPECT_EQ(navigation_->topViewController()->className(), QStringLiteral("TaviSettingViewController"));
  EXPECT_EQ(shownTitle(navigation_->topViewController()), QStringLiteral("设置"));
  navigation_->popViewControllerAnimated(false);
  screen_.runFor(0.5);
  menu->rightButton()->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  screen_.runFor(0.5);
  EXPECT_EQ(navigation_->topViewController()->className(), QStringLiteral("TaviRemoteNoticeViewController"));
}

// "关注" on a row of "用户推荐" follows the row's user (or stops following) and the list stays; a tap elsewhere on
// the row opens the user's page.
TEST_F(TaviFindViewControllerTest, FollowOnARecommendedUserFollowsAndTheRowOpensTheUser) {
  ASSERT_TRUE(openMenu());
  auto users = choose(QStringLiteral("用户推荐"));
  ASSERT_TRUE(users);
  TaviUserTableViewCell* row = nullptr;
  ASSERT_TRUE(RunLoop::main().runUntil([&] {
    row = screen_.find<TaviUserTableViewCell>([this](const TaviUserTableViewCell& cell) {
      const UIButton& button = *cell.focusButton();
      return cell.user() &&
             screen_.window()->bounds().contains(button.convertPointToView(button.bounds().center(), nullptr));
    });
    return row != nullptr;
  }));
  const CommunityUserRef user = row->user();
  const bool followed = user->isFollow;
  screen_.tap(row->focusButton().get());
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return user->isFollow != followed; }));
  screen_.runFor(0.5);
  EXPECT_EQ(navigation_->topViewController(), users);
  EXPECT_EQ(row->focusButton()->titleLabel()->text(), followed ? QStringLiteral("关注") : QStringLiteral("取消关注"));

  screen_.tap(row->descriptionLable().get());
  screen_.runFor(0.5);
  EXPECT_EQ(navigation_->topViewController()->className(), QStringLiteral("TaviUserCenterViewController"));
}

// The recommended users' table and the user centre's grid of fans load their next page on a pull past the end:
// the wheel turned on at the end loads it too.
TEST_F(TaviFindViewControllerTest, TheWheelLoadsTheNextPageOfTheRecommendedUsersAndOfTheFans) {
  ASSERT_TRUE(openMenu());
  for (const char* entry : {"用户推荐", "个人中心"}) {
    SCOPED_TRACE(entry);
    auto pushed = choose(QString::fromUtf8(entry));
    ASSERT_TRUE(pushed);
    std::shared_ptr<UIScrollView> list;
    std::function<qsizetype()> rows;
    if (auto users = std::dynamic_pointer_cast<TaviUsersTableViewController>(pushed)) {
      list = users->tableView();
      rows = [users] { return users->tableView()->dataArray().size(); };
    } else if (auto centre = std::dynamic_pointer_cast<TaviUserCenterViewController>(pushed)) {
      screen_.tap(screen_.findByText(QStringLiteral("粉丝")));
      screen_.runFor(0.5);
      auto fans = centre->fansTableView();
      list = fans;
      rows = [fans] { return fans->userList().size(); };
    }
    ASSERT_TRUE(list);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return rows() == CommunityStore::kDefaultPageSize; }));
    settle();
    DesktopDriver desktop;
    const CGPoint middle = list->convertRectToView(list->bounds(), nullptr).center();
    for (int notch = 0; notch < 40; ++notch) desktop.wheel(middle, {0, -1});
    screen_.runFor(0.2);
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return rows() > CommunityStore::kDefaultPageSize; }));
    settle();
    navigation_->popViewControllerAnimated(false);
    screen_.runFor(0.5);
  }
}

TEST_F(TaviFindViewControllerTest, DotsFollowTheUnreadRecord) {
  struct Case {
    CommunityStore::Unread unread;
    bool noticeDot;
    bool entryDot;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, false, false}, {{1, 0, 0, 0}, true, false}, {{4, 0, 0, 0}, true, false},
      {{0, 2, 0, 0}, false, true},  {{0, 0, 1, 0}, false, true}, {{0, 0, 0, 3}, false, true},
      {{2, 1, 1, 1}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unread.notices << c.unread.mentions << c.unread.comments << c.unread.likes);
    logInWithUnread(c.unread);
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(noticeDotShown(menu), c.noticeDot);
    EXPECT_EQ(bool(entryDotShown(menu)), c.entryDot);
    navigation_->popToRootViewControllerAnimated(false);
    screen_.runFor(0.5);
  }
}

TEST_F(TaviFindViewControllerTest, ATappedDotHidesAtOnceAndReturnsWhileItsCountStands) {
  logInWithUnread({1, 1, 0, 0});
  auto menu = openMenu();
  ASSERT_TRUE(menu);
  auto dot = entryDotShown(menu);
  ASSERT_TRUE(dot);
  EXPECT_DOUBLE_EQ(dot->frame().x(), 110);
  ASSERT_TRUE(noticeDotShown(menu));
  auto& unread = CommunitySession::sharedSession().unreadRecord();

  menu->noticeVc();
  EXPECT_FALSE(noticeDotShown(menu)) << "hidden as the button is tapped";
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return unread.notices == 0; })) << "the notices' first page";
  unread.notices = 2;  // another notice arrived meanwhile
  navigation_->popViewControllerAnimated(false);
  screen_.runFor(0.1);
  EXPECT_TRUE(noticeDotShown(menu));

  menu->tranToUsersNewaNotice();
  EXPECT_TRUE(dot->isHidden()) << "hidden as the entry is chosen";
  screen_.runFor(0.5);
  unread.comments = 1;  // a comment arrived meanwhile
  navigation_->popViewControllerAnimated(false);
  screen_.runFor(0.1);
  EXPECT_TRUE(entryDotShown(menu));

  unread.clear();
  ASSERT_TRUE(choose(QStringLiteral("用户推荐")));
  navigation_->popViewControllerAnimated(false);
  screen_.runFor(0.1);
  EXPECT_FALSE(noticeDotShown(menu));
  EXPECT_FALSE(entryDotShown(menu));
}

TEST_F(TaviFindViewControllerTest, NoDotsLoggedOutNorAnotherUsersAfterALogout) {
  logInWithUnread({3, 2, 1, 1});
  auto menu = openMenu();
  ASSERT_TRUE(menu);
  ASSERT_TRUE(noticeDotShown(menu) && entryDotShown(menu));
  navigation_->popToRootViewControllerAnimated(false);
  screen_.runFor(0.5);

  std::optional<NSError> loggedOut;
  CommunityActions::logout([&](const NSError& error) { loggedOut = error; });
  RunLoop::main().runUntil([&] { return loggedOut.has_value(); });
  menu = openMenu();
  EXPECT_FALSE(noticeDotShown(menu));
  EXPECT_FALSE(entryDotShown(menu));
  navigation_->popToRootViewControllerAnimated(false);
  screen_.runFor(0.5);

  logInWithUnread({}, AccountRoutes::kSecondUserId);
  menu = openMenu();
  EXPECT_FALSE(noticeDotShown(menu));
  EXPECT_FALSE(entryDotShown(menu));
}

TEST_F(TaviFindViewControllerTest, UserCentreShowsTheSignedInUserAndLoggedOutPassesTheLoginGateFirst) {
  auto menu = openMenu();
  ASSERT_TRUE(menu);
  auto centre = std::dynamic_pointer_cast<TaviUserCenterViewController>(choose(QStringLiteral("个人中心")));
  ASSERT_TRUE(centre);
  EXPECT_EQ(centre->uid(), CommunitySession::sharedSession().uid());

  navigation_->popViewControllerAnimated(false);
  screen_.runFor(0.5);
  CommunitySession::sharedSession().logout();
  EXPECT_FALSE(choose(QStringLiteral("个人中心"))) << "no page of nobody";
  auto shown = std::dynamic_pointer_cast<UINavigationController>(navigation_->presentedViewController());
  ASSERT_TRUE(shown) << "the community login comes first";
  EXPECT_TRUE(std::dynamic_pointer_cast<TaviLoginViewController>(shown->topViewController()));
}

TEST_F(TaviFindViewControllerTest, TheNoticeButtonLiesOnTheBarOnceWhileTheMenuShows) {
  auto menu = openMenu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(noticeButtonsOnBar(), 1);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(choose(QStringLiteral("用户推荐")));
    EXPECT_EQ(noticeButtonsOnBar(), 0) << "gone while another screen shows";
    navigation_->popViewControllerAnimated(false);
    screen_.runFor(0.5);
    EXPECT_EQ(noticeButtonsOnBar(), 1);
  }
  const CGRect frame = menu->rightButton()->frame();
  EXPECT_DOUBLE_EQ(frame.x(), menu->view()->bounds().width() - 65);
  EXPECT_DOUBLE_EQ(frame.y(), navigation_->navigationBar()->frame().height() * 0.5 - 12.5);
}

// A finger pulls the newest posts down past the release distance and holds them there: the header shows whole under
// the bar, says "松手即可刷新" and its arrow turns half a turn on the run loop's clock.
TEST_F(TaviFindViewControllerTest, APullShowsTheWholeHeaderWithItsArrowTurned) {
  ASSERT_TRUE(openMenu());
  auto newest = std::dynamic_pointer_cast<TaviFeedTableViewController>(choose(QStringLiteral("实时内容")));
  ASSERT_TRUE(newest);
  auto table = newest->feedsTableView();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return table->isLoadFinish() && !table->feeds().isEmpty(); }));
  screen_.runFor(0.5);
  auto head = table->refreshController()->headView();
  auto arrow = head->indicateImageView();

  CGPoint finger = newest->view()->convertPointToView(CGPoint(160, 100), nullptr);
  auto touch = screen_.touchDown(finger);
  while (table->contentOffset().y() > -TaviRefreshView::kBeginPullHeight - 15 && finger.y() < 600) {
    finger = CGPoint(finger.x(), finger.y() + 5);
    screen_.touchMove(touch, finger);
    screen_.runFor(0.02);
  }
  EXPECT_EQ(head->statusLable()->text(), QStringLiteral("松手即可刷新"));
  const CGRect shown = head->convertRectToView(head->bounds(), newest->view().get());
  EXPECT_GE(shown.top(), 0) << "the whole header below the bar";
  screen_.runFor(0.2);
  EXPECT_NEAR(arrow->transform().m11(), -1, 1e-9) << "turned half a turn";
  EXPECT_NEAR(arrow->transform().m22(), -1, 1e-9);
  // The arrow's head, drawn at its foot, now shows at its top.
  const QImage drawn = Renderer::renderScreen();
  const double scale = drawn.width() / UIScreen::mainScreen().bounds().width();
  const QRect pixels = QTransform::fromScale(scale, scale)
                           .mapRect(arrow->convertRectToView(arrow->bounds(), nullptr))
                           .toAlignedRect();
  const auto inkIn = [&](int top, int bottom) {
    int ink = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = pixels.left(); x <= pixels.right(); ++x) ink += qGray(drawn.pixel(x, y)) < 200 ? 1 : 0;
    return ink;
  };
  const int third = pixels.height() / 3;
  EXPECT_GT(inkIn(pixels.top(), pixels.top() + third), inkIn(pixels.bottom() - third, pixels.bottom()));
  screen_.touchUp(touch);
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return head->loadStatus() == TaviLoadStatusView::kFinished; }));
}
