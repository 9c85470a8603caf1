// The community search against the sample content: pushed through the program's route from the "话题" tab root
// and popped by its "取消", the users row with its tiles, "更多" and the empty-result text, the posts with their
// caption, and the keyboard.

#include "Community/Feeds/TaviHomeFeedViewController.h"
#include "Community/Users/HorizontalTableViewCell.h"
#include "Community/Users/TaviSearchViewController.h"
#include "Community/Users/TaviUserCenterViewController.h"
#include "Community/Users/TaviUsersTableViewController.h"

#include "CommunityPeopleFixture.h"
#include "CommunitySearchSample.h"
#include "KeyboardDriver.h"
#include "Other/TaviCommunityRoutes.h"
#include "Shell/ShellTestFixture.h"

#include "Other/VLRoutes.h"
#include "Shell/rootViewController.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UITabBarController.h"
#include "UIKit/UITextField.h"

#include <gtest/gtest.h>

namespace {

// Tab indexes count from zero, so this is the second tab.
constexpr int kSearchRoadTopicTab = 1;
// A refusal of the service that the community shows as a toast.
constexpr int kRefusal = 10004;
// The toast expected for the code above; the two belong together and have to change together.
const QString kRefusalText = QStringLiteral("对不起，你没有这个操作的权限");

// Exercises the search screen on the test stack, typing through the keyboard driver as a user
// would. One keyword starts two requests, one for users and one for posts, which are answered
// separately, so a test waits for a condition that covers the parts it checks. The server can be
// told to refuse either request alone, which shows how one half of the screen behaves while the
// other succeeds. The walk from the tab root uses a second fixture further down.
class TaviSearchViewControllerTest : public CommunityPeopleFixture {
protected:
  // The search as the program makes it, pushed on the test stack.
  std::shared_ptr<TaviSearchViewController> openSearch(TaviSearchRoute route = {}) {
    auto search = std::dynamic_pointer_cast<TaviSearchViewController>(VLRoutes::make(route));
    if (!search) return nullptr;
    return open(search);
  }

  // Types the keyword into the field and presses return; waits until `answered` holds.
  void search(TaviSearchViewController& shown, const QString& keyword, const std::function<bool()>& answered) {
    // The old keyword is removed and the field focused first, so a repeated search on the same
    // screen types into an empty field.
    shown.searchBar()->setText(QString());
    shown.searchBar()->becomeFirstResponder();
    KeyboardDriver::type(keyword);
    KeyboardDriver::pressReturn();
    // The result is not checked here. If the condition does not hold within the limit, the test
    // goes on, and its own expectations name the part that is wrong.
    RunLoop::main().runUntil(answered, 5.0);
  }
  // Returns a predicate that can be handed to a wait; inside another condition it is made and
  // called at once, which explains the double parentheses in toastShown()().
  static std::function<bool()> toastShown() {
    return [] { return !toastText().isEmpty(); };
  }

  // Counts the tiles of the users row including "更多", so it is one more than the number of users
  // when there are any.
  static qint64 tiles(TaviSearchViewController& shown) {
    return shown.userTableView()->numberOfRowsInSection(0);
  }
  // Looks at the view's own hidden flag; a hidden parent is not noticed.
  static bool isShown(const std::shared_ptr<UIView>& view) { return !view->isHidden(); }
};

}  // namespace

// The cases share one screen and run in order, so each search also has to undo what the one before
// it showed: tiles, the empty-result text and the caption.
TEST_F(TaviSearchViewControllerTest, UsersAndPostsFoundShowTilesMoreAndTheirCaptions) {
  struct Case {
    const char* name;
    QString keyword;
    qint64 tiles;  // users found and "更多"
    bool noUserTip;
    bool postsCaption;
  };
  // With users found the row has one tile more than users, for "更多". Without users it has none at
  // all, so the expected number is 0 and not 1.
  const Case cases[] = {
      {"both found", CommunitySearchSample::bothKeyword(), CommunitySearchSample::photographerCount() + 1, false, true},
      {"nothing found", CommunitySearchSample::nothingKeyword(), 0, true, false},
      {"posts only", CommunitySearchSample::encodedKeywords().first(), 0, true, true},
  };
  auto shown = openSearch();
  ASSERT_TRUE(shown);
  // Before the first search neither the hairline nor the caption is visible.
  EXPECT_FALSE(isShown(shown->spaceLine()));
  EXPECT_FALSE(isShown(shown->titleLabel()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Users and posts arrive independently, so the wait names the whole expected state. Tiles and
    // tip alone would not do: they are the same for "nothing found" and "posts only", and the
    // second of these would be satisfied by what the first left behind.
    search(*shown, c.keyword, [&] {
      return tiles(*shown) == c.tiles && isShown(shown->userTableView()->nouserTip()) == c.noUserTip &&
             shown->feedsTableView()->isLoadFinish() && shown->searchText() == c.keyword &&
             isShown(shown->titleLabel()) == c.postsCaption;
    });
    EXPECT_EQ(shown->searchText(), c.keyword);
    EXPECT_EQ(tiles(*shown), c.tiles);
    EXPECT_EQ(isShown(shown->userTableView()->titlelabel()), c.tiles > 0);
    EXPECT_EQ(isShown(shown->userTableView()->nouserTip()), c.noUserTip);
    EXPECT_EQ(isShown(shown->titleLabel()), c.postsCaption);
    // The caption and the posts go together: the list is empty exactly when the caption is hidden.
    EXPECT_EQ(shown->feedsTableView()->dataArray().isEmpty(), !c.postsCaption);
    EXPECT_TRUE(isShown(shown->spaceLine()));
    // Pressing return has to give up the keyboard as well as start the search.
    EXPECT_FALSE(shown->searchBar()->searchField()->isFirstResponder());
  }
  screen_.saveScreenshot(QStringLiteral("TaviSearchViewController.png"));
}

TEST_F(TaviSearchViewControllerTest, AFailedUserSearchEmptiesTheRowWithTheToastAndNoEmptyText) {
  auto shown = openSearch();
  ASSERT_TRUE(shown);
  // A successful search fills the row first; otherwise an empty row after the failure would prove
  // nothing.
  search(*shown, CommunitySearchSample::bothKeyword(),
         [&] { return tiles(*shown) > 0 && isShown(shown->titleLabel()); });
  ASSERT_GT(tiles(*shown), 0);
  server().community()->setForcedCode("/search/users", kRefusal);
  search(*shown, CommunitySearchSample::bothKeyword(),
         [&] { return toastShown()() && tiles(*shown) == 0 && isShown(shown->titleLabel()); });
  EXPECT_EQ(tiles(*shown), 0);
  EXPECT_TRUE(shown->userTableView()->userList().isEmpty());
  // A refusal is not an empty result: the text for no users stays hidden and the toast speaks
  // instead.
  EXPECT_FALSE(isShown(shown->userTableView()->nouserTip()));
  EXPECT_EQ(toastText(), kRefusalText);
  EXPECT_TRUE(isShown(shown->titleLabel())) << "the posts were found";
}

TEST_F(TaviSearchViewControllerTest, AFailedPostSearchKeepsTheCaptionHiddenAndShowsTheHairline) {
  auto shown = openSearch();
  ASSERT_TRUE(shown);
  server().community()->setForcedCode("/search/feeds", kRefusal);
  // The wait leaves out the caption, because it is expected to stay hidden. The toast marks the
  // arrival of the refused posts, and the tiles show that the users were still answered.
  search(*shown, CommunitySearchSample::bothKeyword(), [&] {
    return toastShown()() && tiles(*shown) > 0 && isShown(shown->spaceLine());
  });
  // The hairline appears once a search has been made, whereas the caption needs posts.
  EXPECT_FALSE(isShown(shown->titleLabel()));
  EXPECT_TRUE(isShown(shown->spaceLine()));
  EXPECT_EQ(toastText(), kRefusalText);
  EXPECT_EQ(tiles(*shown), CommunitySearchSample::photographerCount() + 1);
}

TEST_F(TaviSearchViewControllerTest, ClearingTheFieldHidesTheKeyboardAndSearchesNothing) {
  auto shown = openSearch();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->searchBar()->searchField()->isFirstResponder()) << "the field takes the keyboard at once";
  KeyboardDriver::type(QStringLiteral("摄"));
  EXPECT_TRUE(shown->searchBar()->searchField()->isFirstResponder());
  // The backspace removes the single character typed above, so the field becomes empty through the
  // keyboard and not through setText.
  KeyboardDriver::type(QStringLiteral("\b"));
  settle();
  EXPECT_FALSE(shown->searchBar()->searchField()->isFirstResponder());
  // A null request and a null posts controller show that no search was started, which an empty row
  // alone would not.
  EXPECT_FALSE(shown->userTableView()->userFetchRequest());
  EXPECT_FALSE(shown->fetchFeedsController());
  EXPECT_EQ(tiles(*shown), 0);
}

TEST_F(TaviSearchViewControllerTest, ATileOpensItsUserAndMoreTheUsersFound) {
  auto shown = openSearch();
  ASSERT_TRUE(shown);
  search(*shown, CommunitySearchSample::bothKeyword(),
         [&] { return tiles(*shown) > 0 && isShown(shown->titleLabel()); });
  // A copy of the list, kept for comparison with the user centre and with the full users list
  // opened later.
  const QList<CommunityUserRef> found = shown->userTableView()->userList();
  ASSERT_EQ(found.size(), CommunitySearchSample::photographerCount());
  // The first tile sits at the row's left end; the row is scrolled to its end for "更多".
  auto row = shown->userTableView();
  auto first = row->cellForRowAtIndexPath(NSIndexPath(0, 0));
  ASSERT_TRUE(first);
  screen_.tap(dynamic_cast<HorizontalTableViewCell&>(*first).userImageView().get());
  screen_.runFor(1);
  auto centre = std::dynamic_pointer_cast<TaviUserCenterViewController>(navigation_->topViewController());
  ASSERT_TRUE(centre) << "a user tile opens the user centre";
  EXPECT_EQ(centre->user(), found.first());
  // Back to the search, since the second half of the test needs the row on screen again.
  navigation_->popViewControllerAnimated(false);
  screen_.runFor(1);
  // The drag works in window coordinates, so the row's centre is converted from its superview.
  // Moving from x 340 to x 20 at that height drags the tiles 320 to the left.
  const CGPoint middle = row->superview()->convertPointToView(row->center(), nullptr);
  screen_.drag(CGPoint(340, middle.y()), CGPoint(20, middle.y()));
  // Leaves time for the scrolling to come to rest, so the last cell exists and does not move under
  // the tap.
  screen_.runFor(2);
  // Users take the rows from 0 to size - 1, so the index equal to the number of users is the "更多"
  // tile.
  auto more = row->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(found.size(), 0));
  ASSERT_TRUE(more) << "the last tile is on screen after the drag";
  EXPECT_EQ(dynamic_cast<HorizontalTableViewCell&>(*more).titleLabel()->text(), QStringLiteral("更多"));
  screen_.tap(dynamic_cast<HorizontalTableViewCell&>(*more).titleLabel().get());
  screen_.runFor(1);
  auto list = std::dynamic_pointer_cast<TaviUsersTableViewController>(navigation_->topViewController());
  ASSERT_TRUE(list) << "更多 opens the users found";
  EXPECT_EQ(list->title(), QStringLiteral("相关用户"));
  // The list is opened with the users already found, in the same order.
  EXPECT_EQ(list->userList(), found);
  EXPECT_EQ(screen_.findByText(QStringLiteral("完成")), nullptr) << "pushed, there is no presentation to finish";
}

TEST_F(TaviSearchViewControllerTest, CancelRunsTheDismissBlockAndDoesNothingWithoutOne) {
  for (const bool withBlock : {false, true}) {
    SCOPED_TRACE(withBlock ? "with a dismiss block" : "without one");
    int dismissed = 0;
    TaviSearchRoute route;
    // The block captures a counter of this round by reference; the screen is popped again before
    // the round ends.
    if (withBlock) route.dismissBlock = [&] { ++dismissed; };
    auto shown = openSearch(route);
    ASSERT_TRUE(shown);
    screen_.tap(shown->rightButtonItem()->customButtonView().get());
    screen_.runFor(1);
    EXPECT_EQ(dismissed, withBlock ? 1 : 0);
    // The search stays on top in both rounds: leaving is the business of the block, and this one
    // merely counts.
    EXPECT_EQ(navigation_->topViewController(), shown);
    // The test pops the screen itself, so the second round starts from the same stack.
    navigation_->popViewControllerAnimated(false);
    screen_.runFor(1);
  }
}

namespace {

// Starts the whole program through the shell fixture, so the search is reached by the real tab
// root and route instead of the test stack.
class TaviSearchRoadTest : public ShellTestFixture {};

}  // namespace

// The tab root's search icon pushes the search, logged out as well; its "取消" pops it again.
TEST_F(TaviSearchRoadTest, TheTabRootsSearchIconPushesTheSearchAndCancelPopsIt) {
  // The walk is made in the second launch, after the first process has been ended.
  launch();
  terminateProcess();
  auto root = launch()->rootVC();
  ASSERT_TRUE(root);
  root->rootTabBarController()->setSelectedIndex(kSearchRoadTopicTab);
  RunLoop::main().runFor(1);
  auto navigation = std::dynamic_pointer_cast<UINavigationController>(
      root->rootTabBarController()->selectedViewController());
  ASSERT_TRUE(navigation);
  // The front controller of the tab's stack is its root, the screen that must be on top again at
  // the end.
  auto tab = std::dynamic_pointer_cast<TaviHomeFeedViewController>(navigation->viewControllers().front());
  ASSERT_TRUE(tab);
  const auto& items = tab->navigationItem()->leftBarButtonItems();
  ASSERT_FALSE(items.empty());
  // The search icon is the last of the left items. The assertion above is needed because back() on
  // an empty list is undefined.
  items.back()->performAction();
  RunLoop::main().runFor(1);
  auto search = std::dynamic_pointer_cast<TaviSearchViewController>(navigation->topViewController());
  ASSERT_TRUE(search);
  // Exactly two controllers: the tab root and one search, so the action pushed a single screen.
  EXPECT_EQ(navigation->viewControllers().size(), 2u);
  // Called directly instead of tapping the button; the route from the tab root has to supply what
  // pops the screen.
  search->goBack();
  RunLoop::main().runFor(1);
  EXPECT_EQ(navigation->topViewController(), tab);
}
