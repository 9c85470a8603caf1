/*
 * Opens the hot list of a topic through the shared fixture and checks its ranking against likes
 * seeded in the test service. A list starts empty, is refreshed from the service and is read only
 * once things have settled, because rows and badges depend on the loaded posts.
 */
#include "Community/Feeds/VLFeedDetailViewController.h"
#include "Community/Feeds/VLHotCommentViewController.h"
#include "Community/Feeds/VLTopicFeedRanking.h"

#include "CommunityPostFixture.h"

#include "UIKit/UIImageView.h"
#include "UIKit/UITableView.h"

#include <gtest/gtest.h>

namespace {

class VLHotCommentViewControllerTest : public CommunityPostFixture {
protected:
  std::shared_ptr<VLHotCommentViewController> openHot(const QString& topic) {
    auto hot = VLHotCommentViewController::initWithData({}, topic);
    open(hot);
    hot->loadRefreshData();
    settle();
    return hot;
  }

  static QList<int> likesOf(const QList<CommunityFeedRef>& feeds) {
    QList<int> likes;
    for (const auto& feed : feeds) likes.append(feed->likesCount);
    return likes;
  }
};

TEST_F(VLHotCommentViewControllerTest, ARefreshRanksTheFifteenMostLikedWithTheirBadges) {
  struct Case {
    const char* name;
    int posts;
    qsizetype rows;
  };
  int n = 0;
  for (const Case& c : {Case{"forty posts", 40, 15}, Case{"three posts", 3, 3}}) {
    SCOPED_TRACE(c.name);
    QList<int> likes;
    // 13 shares no factor with 40 or 3, so every count from 0 up to posts - 1 occurs once and in
    // mixed order. Forty posts must give 39 down to 25, three give 2, 1, 0.
    for (int i = 0; i < c.posts; ++i) likes.append((i * 13) % c.posts);
    auto hot = openHot(addTopic(QStringLiteral("hot%1").arg(++n), likes));
    QList<int> expected = likes;
    std::sort(expected.begin(), expected.end(), std::greater<int>());
    EXPECT_EQ(likesOf(hot->dataSource()), expected.mid(0, c.rows));
    for (qint64 row = 0; row < hot->dataSource().size(); ++row) {
      auto cell = hot->cellForRowAtIndexPath(*hot->tableView(), NSIndexPath(0, row));
      int badges = 0;
      for (const auto& subview : cell->subviews())
        if (subview->tag() == VLTopicFeedRanking::kBadgeTag) {
          ++badges;
          EXPECT_EQ(std::static_pointer_cast<UIImageView>(subview)->image(),
                    UIImage::imageNamed(QStringLiteral("topic top%1").arg(row + 1)));
        }
      EXPECT_EQ(badges, 1);
    }
    navigation_->popViewControllerAnimated(false);
  }
}

TEST_F(VLHotCommentViewControllerTest, ALikeRefreshesTheRanksAndARowOpensTheDetailWithItsTopicButton) {
  auto hot = openHot(addTopic(QStringLiteral("rise"), {2, 1, 1}));
  const CommunityFeedRef second = hot->dataSource().at(1);
  // The second row starts with 1 like. This like and the page's own thumbUp bring it to 3, past
  // the 2 of the first row; one like alone would only tie.
  server().community()->likeFeed(QStringLiteral("u1104"), second->feedId, true, {});
  hot->thumbUp(NSIndexPath(0, 1), true);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return hot->dataSource().front() == second; }));
  EXPECT_EQ(second->likesCount, 3);
  hot->makeComment(NSIndexPath(0, 0));
  screen_.runFor(1);
  auto detail = std::dynamic_pointer_cast<VLFeedDetailViewController>(navigation_->topViewController());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->feed(), second);
  EXPECT_TRUE(detail->check());
}

}  // namespace
