// The following and fans grid: the screenful of inert tiles, the users' tiles, the stored fallback on errors,
// paging and the empty text below the header.

#include "Community/Users/TaviUserCenterCollectionView.h"
#include "Community/Users/TaviUserCollectionViewCell.h"

#include "CommunityPeopleFixture.h"
#include "CommunityPeopleSample.h"

#include "Kits/CommunityIdentityMap.h"

#include <gtest/gtest.h>

namespace {

// Used both for the layout's header and for the expected position of the empty text, so the two
// stay in step.
constexpr double kHeader = 236;

class TaviUserCenterCollectionViewTest : public CommunityPeopleFixture {
protected:
  // Makes a grid whose layout already has its header. The request may be left out by tests that
  // only fill the user list by hand and load nothing.
  std::shared_ptr<TaviUserCenterCollectionView> grid(const CGRect& frame,
                                                     std::shared_ptr<CommunityListRequest> request = {}) {
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setHeaderReferenceSize({frame.width(), kHeader});
    auto made = TaviUserCenterCollectionView::create(frame, layout);
    made->setFecthRequest(std::move(request));
    return made;
  }
  // Gives users with the uids g0, g1 and so on, so a test can tell from the uid which tile was
  // tapped.
  static QList<CommunityUserRef> users(int count) {
    QList<CommunityUserRef> list;
    for (int i = 0; i < count; ++i) list.append(userWithUid(QStringLiteral("g%1").arg(i)));
    return list;
  }
};

}  // namespace

TEST_F(TaviUserCenterCollectionViewTest, AnEmptyAnswerLeavesAScreenfulOfInertTilesAndTheTextBelowTheHeader) {
  const QString nobody = QStringLiteral("u2001");  // a member who follows nobody
  auto shown = grid({0, 0, 320, 568}, CommunityListRequest::following(nobody, 40));
  navigation_->topViewController()->view()->addSubview(shown);
  shown->refreshUsersList();
  // Waits for the spinner instead of for rows, because an empty answer never brings any.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !shown->indicatorView()->isAnimating(); }));
  screen_.runFor(0.3);
  // Whole-number division: 568 / 77 gives 7 full rows, and 4 tiles in each make 28.
  EXPECT_EQ(shown->getUserCount(), 4 * (568 / 77));
  EXPECT_FALSE(shown->tipLabel()->isHidden());
  EXPECT_EQ(shown->tipLabel()->text(), QStringLiteral("内容为空"));
  // The text is centred in the space below the header: (568 - 236) / 2 + 236 = 402.
  EXPECT_DOUBLE_EQ(shown->tipLabel()->center().y(), (568 - kHeader) / 2 + kHeader);
  EXPECT_DOUBLE_EQ(shown->tipLabel()->center().x(), 160);
}

// The larger number wins: 30 users beat the 28 tiles of a screenful, while no users leave 28. A
// frame too narrow for tiles of even one point, or with no size yet, must not cause a division by
// zero and counts the users alone.
TEST_F(TaviUserCenterCollectionViewTest, TheTileCountIsTheScreenfulOrTheUsers) {
  struct Case {
    CGRect frame;
    int users;
    qint64 tiles;
  };
  const Case cases[] = {
      {{0, 0, 320, 568}, 0, 28},
      {{0, 0, 320, 200}, 50, 50},
      {{0, 0, 320, 568}, 30, 30},
      {{0, 0, 10, 568}, 0, 0},  // tiles under one point high
      {{0, 0, 0, 0}, 3, 3},     // not laid out yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame.width());
    auto made = grid(c.frame);
    // userList() gives access to the grid's own list, so assigning to it changes the count without
    // a reload.
    made->userList() = users(c.users);
    EXPECT_EQ(made->getUserCount(), c.tiles);
  }
}

// The first tap reports g1, the second user. After the list is cut to one user the same tile is
// set up again for row 1, now past the end, and must stay silent.
TEST_F(TaviUserCenterCollectionViewTest, ATapOnAnEmptiedTileReportsNothing) {
  struct Recorder : TaviClickActionDelegate {
    bool answers(TaviClickAction action) const override { return action == TaviClickAction::ClickOnUser; }
    void customObjClickOnUser(UIView&, const CommunityUserRef& user) override { tapped.append(user->uid); }
    QStringList tapped;
  };
  auto recorder = std::make_shared<Recorder>();
  auto shown = grid({0, 0, 320, 568});
  shown->setCellDelegate(recorder);
  shown->userList() = users(2);
  navigation_->topViewController()->view()->addSubview(shown);
  shown->reloadData();
  screen_.runFor(0.3);
  auto tile = std::static_pointer_cast<TaviUserCollectionViewCell>(
      shown->cellForItemAtIndexPath(*shown, NSIndexPath::indexPathForItem(1, 0)));
  tile->clickAtUser();
  // The same tile reused beyond the list keeps its old user but is inert.
  shown->userList().removeLast();
  shown->cellForItemAtIndexPath(*shown, NSIndexPath::indexPathForItem(1, 0));
  tile->clickAtUser();
  EXPECT_EQ(recorder->tapped, QStringList{QStringLiteral("g1")});
}

TEST_F(TaviUserCenterCollectionViewTest, AFailedRefreshShowsTheStoredFansAndTheToast) {
  const CommunityUserRef me = CommunityIdentityMap::existingUser(sampleUid());
  ASSERT_TRUE(me);
  // The fallback reads the fans stored on the user object, so the grid must be given this same
  // object through setUser.
  me->storedFans = users(3);
  server().community()->setForcedCode("/user/fans", 10002);
  auto shown = grid({0, 0, 320, 568}, CommunityListRequest::fans(sampleUid(), 40));
  shown->setUser(me);
  navigation_->topViewController()->view()->addSubview(shown);
  shown->refreshUsersList();
  // The server refuses the request, so the only rows that can arrive are the three stored ones.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !shown->userList().isEmpty(); }));
  EXPECT_EQ(shown->userList().size(), 3);
  EXPECT_TRUE(shown->tipLabel()->isHidden());
  EXPECT_EQ(toastText(), QStringLiteral("用户不存在"));
}

TEST_F(TaviUserCenterCollectionViewTest, NextPagesAppendAfterTheFirstForty) {
  // Set before the first request so that the server's page equals the 40 asked for; the exact wait
  // for 40 rows depends on it.
  server().community()->setPageSize(40);
  auto shown = grid({0, 0, 320, 568}, CommunityListRequest::fans(sampleUid(), 40));
  navigation_->topViewController()->view()->addSubview(shown);
  shown->refreshUsersList();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return shown->userList().size() == 40; }));
  const CommunityUserRef first = shown->userList().first();
  EXPECT_TRUE(shown->haveNextPage());
  shown->fecthNextPageFromServer({});
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return shown->userList().size() > 40; }));
  // The first user is still the same object, so the new page went to the end and did not replace
  // the list.
  EXPECT_EQ(shown->userList().first(), first);
  // One further page must complete the list, with no user lost or repeated.
  EXPECT_EQ(shown->userList().size(), CommunityPeopleSample::kClassmateCount);
}
