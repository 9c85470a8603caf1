// The favourites of the sample user from the content server: the collect button of a row dropping and collecting
// a post again, a refused toggle, and the rows redrawn on a change another screen announces.

#include "Community/Feeds/TaviFeedsTableViewCell.h"
#include "Community/Feeds/TaviOperationNotifications.h"
#include "Community/Users/TaviFavouratesViewController.h"

#include "CommunityPeopleFixture.h"

#include "Foundation/NotificationCenter.h"
#include "Kits/CommunityListRequest.h"

#include <gtest/gtest.h>

namespace {

// Opens the favourites screen on the sample server and compares three views of one post: the
// record's flag, the button's title and the server's own list. openFavourites hands a test a
// screen with its rows loaded, toggleFirstRow taps the button of row 0 and returns the toast, and
// collectedOnServer asks the server afresh, past whatever the screen holds. The tests keep the
// first row's record by shared reference, so a flag the screen changes is seen through the same
// pointer.
class TaviFavouratesViewControllerTest : public CommunityPeopleFixture {
protected:
  std::shared_ptr<TaviFavouratesViewController> openFavourites() {
    auto favourites = std::make_shared<TaviFavouratesViewController>();
    favourites->setFetchFeedsController(CommunityListRequest::favouriteFeeds());
    favourites->setTitle(QStringLiteral("我的收藏"));
    // The wait asks for rows as well as a finished load, since the tests take the first post and
    // the button of row 0 straight after.
    return open(favourites, [favourites] {
      return favourites->feedsTableView() && favourites->feedsTableView()->isLoadFinish() &&
             !favourites->feedsTableView()->feeds().isEmpty();
    });
  }

  static std::shared_ptr<UIButton> firstCollectButton(const std::shared_ptr<TaviFavouratesViewController>& favourites) {
    auto cell = std::dynamic_pointer_cast<TaviFeedsTableViewCell>(
        favourites->feedsTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    // Null when row 0 has no cell or one of another class; the callers turn that into an empty
    // title or an empty toast, which fails their comparisons without a crash.
    return cell ? cell->collectionButton() : nullptr;
  }
  static QString firstCollectTitle(const std::shared_ptr<TaviFavouratesViewController>& favourites) {
    auto button = firstCollectButton(favourites);
    return button ? button->currentTitle() : QString();
  }

  // Taps the collect button of the first row as a user does, and waits for the toast.
  QString toggleFirstRow(const std::shared_ptr<TaviFavouratesViewController>& favourites) {
    auto button = firstCollectButton(favourites);
    if (!button) return {};
    screen_.tap(button.get());
    RunLoop::main().runUntil([] { return !toastText().isEmpty(); });
    const QString shown = toastText();
    // Without this pause a second toggle could find the first toast still up and return its text
    // as its own.
    screen_.runFor(3);  // the toast goes
    return shown;
  }

  // Whether the service lists the post among the user's favourites now.
  static bool collectedOnServer(const QString& feedId) {
    // Without a value until the answer comes, so the wait can tell "not answered yet" from
    // "answered, not listed". If the wait ends with no answer, the post counts as not collected.
    std::optional<bool> listed;
    CommunityListRequest::favouriteFeeds(50)->fetchFirstPage([&](const CommunityList& list, bool, const NSError&) {
      listed = false;
      for (const CommunityFeedRef& feed : communityRecordsOf<CommunityFeedRef>(list))
        if (feed->feedId == feedId) listed = true;
    });
    RunLoop::main().runUntil([&] { return listed.has_value(); });
    return listed.value_or(false);
  }
};

}  // namespace

TEST_F(TaviFavouratesViewControllerTest, DropThenCollectAgainOnOneRowWithBothToasts) {
  auto favourites = openFavourites();
  ASSERT_FALSE(favourites->feedsTableView()->feeds().isEmpty());
  EXPECT_EQ(favourites->feedsTableView()->feedType(), TaviFavouratesViewController::kFavouritesFeedType);
  const qsizetype rows = favourites->feedsTableView()->feeds().size();
  const CommunityFeedRef first = favourites->feedsTableView()->feeds().first();
  ASSERT_TRUE(first->isFavourite);
  EXPECT_EQ(firstCollectTitle(favourites), QStringLiteral("已收藏"));
  screen_.saveScreenshot(QStringLiteral("TaviFavouratesViewController.png"));

  EXPECT_EQ(toggleFirstRow(favourites), QStringLiteral("取消收藏成功"));
  EXPECT_FALSE(first->isFavourite);
  EXPECT_FALSE(collectedOnServer(first->feedId));
  EXPECT_EQ(favourites->feedsTableView()->feeds().size(), rows) << "the row stays until the next refresh";
  EXPECT_EQ(favourites->feedsTableView()->feeds().first(), first);
  EXPECT_EQ(firstCollectTitle(favourites), QStringLiteral("收藏"));

  EXPECT_EQ(toggleFirstRow(favourites), QStringLiteral("收藏成功"));
  EXPECT_TRUE(first->isFavourite);
  EXPECT_TRUE(collectedOnServer(first->feedId));
  EXPECT_EQ(firstCollectTitle(favourites), QStringLiteral("已收藏"));
}

TEST_F(TaviFavouratesViewControllerTest, ARefusedToggleKeepsTheFlagAndClaimsNoSuccess) {
  auto favourites = openFavourites();
  const CommunityFeedRef first = favourites->feedsTableView()->feeds().first();
  // Set once the rows are loaded, so it is the toggle that meets the refusal. The test rules out
  // the success toast and leaves the refusal's own wording open.
  server().community()->setForcedCode(QStringLiteral("/feed/favourite"), 50001);
  EXPECT_NE(toggleFirstRow(favourites), QStringLiteral("取消收藏成功"));
  EXPECT_TRUE(first->isFavourite);
  EXPECT_TRUE(collectedOnServer(first->feedId));
}

TEST_F(TaviFavouratesViewControllerTest, AChangeAnnouncedElsewhereRedrawsTheRows) {
  auto favourites = openFavourites();
  auto table = favourites->feedsTableView();
  // Kept from before the announcement, because the check below compares layouts old and new: the
  // same number of them, a different first one, over the very same post record.
  const auto before = table->feedStyleList();
  ASSERT_FALSE(before.isEmpty());
  const CommunityFeedRef first = table->feeds().first();
  first->isFavourite = false;  // as the post detail leaves it after a drop
  NotificationCenter::defaultCenter().postNotificationName(kTaviFavouratesFeedOperationFinishNotification,
                                                           first.get());
  ASSERT_EQ(table->feedStyleList().size(), before.size());
  EXPECT_NE(table->feedStyleList().first(), before.first()) << "the layouts are made again from the posts at hand";
  EXPECT_EQ(table->feeds().first(), first);
}
