// The user centre against the sample people: own-page rules, follows and the fan and following grids, the
// counts, the tabs and the collapsing header.

#include "Community/Users/TaviPhotoAlbumViewController.h"
#include "Community/Users/TaviTopicsTableViewController.h"
#include "Community/Users/TaviUserCenterViewController.h"

#include "CommunityPeopleFixture.h"
#include "CommunityPeopleSample.h"

#include "Foundation/NotificationCenter.h"
#include "Kits/CommunityIdentityMap.h"
#include "Kits/CommunityListRequest.h"
#include "UIKit/UINavigationItem.h"

#include <gtest/gtest.h>

namespace {

class TaviUserCenterViewControllerTest : public CommunityPeopleFixture {
protected:
  // Takes the user from the identity map and, when the map has none for this uid, fetches the
  // profile first so that the answer puts one there. It returns once the feed table reports its
  // load finished and the settling time is over, so tests start from a filled header.
  std::shared_ptr<TaviUserCenterViewController> page(const QString& uid) {
    CommunityUserRef user = CommunityIdentityMap::existingUser(uid);
    if (!user) {
      auto request = CommunityListRequest::userProfile(uid);
      bool done = false;
      // The callback only marks the end of the request. Its list and error are ignored, and the
      // user is looked up in the identity map again below.
      request->fetchFirstPage([&](const CommunityList&, bool, const NSError&) { done = true; });
      RunLoop::main().runUntil([&] { return done; });
      user = CommunityIdentityMap::existingUser(uid);
    }
    auto shown = TaviUserCenterViewController::initWithUser(user);
    open(shown, [shown] { return shown->feedsTableView() && shown->feedsTableView()->isLoadFinish(); });
    settle();  // the profile's answers
    return shown;
  }
  static bool hasUser(const QList<CommunityUserRef>& users, const QString& uid) {
    return std::any_of(users.cbegin(), users.cend(), [&](const CommunityUserRef& u) { return u->uid == uid; });
  }
  // Counts matches where hasUser stops at the first, since only a count can tell one tile from a
  // doubled one.
  static qsizetype countOf(const QList<CommunityUserRef>& users, const QString& uid) {
    return std::count_if(users.cbegin(), users.cend(), [&](const CommunityUserRef& u) { return u->uid == uid; });
  }
};

}  // namespace

TEST_F(TaviUserCenterViewControllerTest, OnlyOtherPagesOfOrdinaryUsersOfferFollowAndReport) {
  struct Case {
    QString uid;
    bool offers;
  };
  // The three cases are the session user's own page, an official account and an ordinary member.
  // The follow button hides and the right bar item is absent under the same condition, so one flag
  // serves both checks.
  for (const Case& c : {Case{sampleUid(), false}, Case{CommunityPeopleSample::officialUid(), false},
                        Case{CommunityPeopleSample::albumMemberUid(), true}}) {
    SCOPED_TRACE(c.uid.toStdString());
    auto shown = page(c.uid);
    EXPECT_EQ(!shown->header()->focus()->isHidden(), c.offers);
    EXPECT_EQ(shown->navigationItem()->rightBarButtonItem() != nullptr, c.offers);
  }
}

TEST_F(TaviUserCenterViewControllerTest, RepeatedFollowsAddAndRemoveTheSessionUsersFanTileOnce) {
  auto shown = page(CommunityPeopleSample::albumMemberUid());
  shown->onClickFans();
  // The fan list must have finished loading before the first tap, so that the counts below measure
  // what the taps add and remove and not a list still arriving.
  RunLoop::main().runUntil([&] { return !shown->fansTableView()->indicatorView()->isAnimating(); });
  // The page starts unfollowed and each tap flips the state. The third round follows again after
  // an unfollow, which must give one tile and not two.
  for (bool follow : {true, false, true}) {
    SCOPED_TRACE(follow);
    shown->onClickFoucus();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return shown->user()->isFollow == follow; }));
    EXPECT_EQ(countOf(shown->fansTableView()->userList(), sampleUid()), follow ? 1 : 0);
    // The button names the next action, not the state: a followed user shows the text for
    // unfollowing.
    EXPECT_EQ(shown->header()->focus()->titleLabel()->text(), follow ? QStringLiteral("取消关注") : QStringLiteral("关注"));
  }
}

TEST_F(TaviUserCenterViewControllerTest, AlreadyFollowedAddsTheFanTileAndToasts) {
  auto shown = page(CommunityPeopleSample::albumMemberUid());
  // The follow is written straight to the service, so the page's user object keeps its old flag
  // and the tap sends a follow the service already holds.
  server().community()->addFollow(sampleUid(), CommunityPeopleSample::albumMemberUid());
  shown->onClickFoucus();  // the page still thinks it is not followed
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return hasUser(shown->fansTableView()->userList(), sampleUid()); }));
  EXPECT_TRUE(RunLoop::main().runUntil([] { return toastText() == QStringLiteral("你已经关注过了"); }))
      << toastText().toStdString();
}

TEST_F(TaviUserCenterViewControllerTest, TheOwnPageFollowsFollowsMadeOnOtherPages) {
  auto own = page(sampleUid());
  const CommunityUserRef other = CommunityIdentityMap::user(
      QJsonObject{{"uid", CommunityPeopleSample::classmateUid(5)}, {"name", QStringLiteral("同学05")}});
  // A reference to the table's live list, so the tiles put in here are the ones the page's
  // notification handler works on, and the checks read its result directly.
  auto& following = own->followerTableView()->userList();
  following.append(other);
  // The same user goes in twice on purpose, so that removing only the first match would leave a
  // tile behind.
  following.append(other);
  const auto post = [&](int isFollow) {
    NotificationCenter::defaultCenter().postNotificationName(
        TaviUserCenterViewController::kTaviFollowUserSucceedNotification, other.get(), {{"isFollow", isFollow}});
  };
  post(0);
  EXPECT_FALSE(hasUser(following, other->uid)) << "every tile of that id goes";
  post(1);
  // The second identical notification must find the tile already there. The count runs 2, 0, 1, 1
  // over the whole test.
  post(1);
  EXPECT_EQ(countOf(following, other->uid), 1);
}

TEST_F(TaviUserCenterViewControllerTest, AbsentCountsShowZeroAndAnEmptyNameKeepsTheLabel) {
  auto blank = std::make_shared<CommunityUser>();
  blank->uid = QStringLiteral("u-unknown");
  const auto shown = TaviUserCenterViewController::initWithUser(blank);
  // Pushed directly and not through page(), which would look the user up and wait for the feed
  // table to finish loading.
  navigation_->pushViewController(shown, false);
  // The profile's failure toasts; the lists of the unknown user fail too, so their answers may replace it.
  QStringList toasts;
  // The condition also gathers each new toast as it polls, because only one text can be read at a
  // time. The wait ends when the profile's failure has been seen and no outside work is pending.
  RunLoop::main().runUntil([&] {
    if (const QString text = toastText(); !text.isEmpty() && !toasts.contains(text)) toasts.append(text);
    return toasts.contains(QStringLiteral("个人信息加载失败")) && RunLoop::main().externalWork() == 0;
  });
  EXPECT_FALSE(toasts.isEmpty());
  for (int tab : {TaviUserCenterViewController::Feeds, TaviUserCenterViewController::Followers,
                  TaviUserCenterViewController::Fans})
    EXPECT_EQ(shown->header()->number(tab)->text(), QStringLiteral("0"));
  // With no name to measure, the label keeps its default width instead of shrinking to nothing.
  EXPECT_DOUBLE_EQ(shown->header()->userName()->frame().width(), TaviUserCenterHeaderView::kNameDefaultWidth);
  EXPECT_TRUE(shown->header()->genderView()->isHidden());
}

TEST_F(TaviUserCenterViewControllerTest, TheHeaderCollapsesWithTheVisibleListAndAlignsTheNextOne) {
  auto shown = page(sampleUid());
  const double height = shown->header()->frame().height();
  // The furthest the header may move up: its whole height less the menu strip, which stays on
  // screen.
  const double travel = height - TaviUserCenterHeaderView::kMenuHeight;
  auto& list = *shown->feedsTableView();
  struct Case {
    double offset;
    double top;
  };
  // The cases run in order on one page. An offset of 40 moves the header up by 40, an offset past
  // the travel stops at the travel, and the pull to -30 starts from that collapsed header and
  // leaves it there.
  for (const Case& c : {Case{40, -40}, Case{travel + 100, -travel}, Case{-30, -travel}}) {
    SCOPED_TRACE(c.offset);
    list.setContentOffset({0, c.offset});
    shown->customScrollViewDidScroll(list, {});
    EXPECT_DOUBLE_EQ(shown->header()->frame().y(), c.top);
  }
  shown->onClickFans();
  EXPECT_DOUBLE_EQ(shown->fansTableView()->contentOffset().y(), travel) << "a list at the top follows the header";
  // A second tap on the tab already showing must leave it showing.
  shown->onClickFans();
  EXPECT_EQ(shown->visibleType(), TaviUserCenterViewController::Fans);
}

TEST_F(TaviUserCenterViewControllerTest, TappingThePagesOwnUserPushesNothingAndEntriesOpenTheirScreens) {
  auto shown = page(CommunityPeopleSample::albumMemberUid());
  const auto depth = navigation_->viewControllers().size();
  shown->customObjClickOnUser(*shown->view(), shown->user());
  // Gives a push the time to happen, so that an unchanged stack depth means none was made.
  screen_.runFor(0.5);
  EXPECT_EQ(navigation_->viewControllers().size(), depth);
  shown->onClickAlbum();
  screen_.runFor(0.5);
  EXPECT_EQ(navigation_->topViewController()->className(), QStringLiteral("TaviPhotoAlbumViewController"));
  // Popped without animation, so the user page is back on top before the next entry is opened.
  navigation_->popViewControllerAnimated(false);
  shown->onClickTopic();
  screen_.runFor(0.5);
  EXPECT_EQ(navigation_->topViewController()->title(), QStringLiteral("关注话题"));
}

TEST_F(TaviUserCenterViewControllerTest, ADeletedOwnPostAtZeroStaysZero) {
  auto own = page(sampleUid());
  const CommunityUserRef me = CommunitySession::sharedSession().loggedInUser();
  // Starting from 1, the first deletion notice gives 0 and the second would give -1 if the count
  // had no floor.
  me->feedCount = 1;
  for (const char* expected : {"0", "0"}) {
    NotificationCenter::defaultCenter().postNotificationName("kTaviFeedDeletedFinishNotification");
    EXPECT_EQ(own->header()->number(TaviUserCenterViewController::Feeds)->text(), QString::fromLatin1(expected));
  }
}

TEST_F(TaviUserCenterViewControllerTest, TheReportListReportsTheUserAndASecondReportIsRefused) {
  auto shown = page(CommunityPeopleSample::albumMemberUid());
  // Both rounds go through the same sheet for the same user. The first report is accepted and the
  // second draws the refusal, so the order of the two texts matters.
  for (const QString& expected : {QStringLiteral("举报用户成功"), QStringLiteral("该用户已经被举报过了")}) {
    SCOPED_TRACE(expected.toStdString());
    shown->userSpam();
    screen_.runFor(0.5);
    const auto sheet = shown->actionTableView();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->titles(), QStringList{QStringLiteral("举报")});
    sheet->didSelectRowAtIndexPath(*sheet, NSIndexPath::indexPathForRow(0, 0));
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return toastText() == expected; }));
    // Leaves time between the rounds, so that the first round's sheet and toast do not run into
    // the second's.
    screen_.runFor(3);
  }
}
