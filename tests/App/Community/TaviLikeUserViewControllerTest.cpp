// The likers list as the post detail opens it: rows from the detail's likes, the summary row, taps through the
// login gate, reused cells, and paging that continues the detail's own request.
#include "CommunityScreenFixture.h"

#include "Community/Feeds/TaviLikeUserTableViewCell.h"
#include "Community/Feeds/TaviLikeUserViewController.h"
#include "Community/Feeds/TaviLoginManager.h"
#include "Other/TaviCommunityRoutes.h"
#include "Other/VLRoutes.h"

#include "CommunityNoticeSample.h"
#include "Kits/CommunityLike.h"
#include "ScreenDriver.h"
#include "UIKit/UINavigationController.h"

#include <gtest/gtest.h>

namespace {

// An empty name makes a like without a creator, the kind the list has to skip; otherwise the uid
// is "u" followed by the name.
CommunityLikeRef likerRecord(const QString& name) {
  auto made = std::make_shared<CommunityLike>();
  if (!name.isEmpty()) {
    made->creator = std::make_shared<CommunityUser>();
    made->creator->uid = u'u' + name;
    made->creator->name = name;
  }
  return made;
}

// The count is set apart from the list of likes, so a post can say 3 while the list handed over
// holds 4 records.
CommunityFeedRef likersPost(int likes) {
  auto feed = std::make_shared<CommunityFeed>();
  feed->feedId = QStringLiteral("nf3");
  feed->likesCount = likes;
  return feed;
}

// A type of its own lets a cast on the top controller tell that the route's maker made it.
class OpenedCentre : public UIViewController {};

class TaviLikeUserViewControllerTest : public CommunityScreenFixture {
protected:
  // The screen is pushed over a plain root controller in a window that is already showing, then
  // run for half a second so that the table can fill before a test looks. The request may be left
  // out by tests that don't page.
  std::shared_ptr<TaviLikeUserViewController> open(const CommunityList& likes, int count,
                                                  std::shared_ptr<CommunityListRequest> request = nullptr) {
    screen_ = TaviLikeUserViewController::likersOfFeed(likersPost(count), request, likes);
    navigation_ = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    driver_.show(navigation_);
    navigation_->pushViewController(screen_, false);
    driver_.runFor(0.5);
    return screen_;
  }
  // Asks the screen for the cell as the table would, so the row need not be in view; the result is
  // null if the cell is of another type.
  std::shared_ptr<TaviLikeUserTableViewCell> rowAt(qint64 row) {
    auto& table = *screen_->tableView();
    return std::dynamic_pointer_cast<TaviLikeUserTableViewCell>(
        screen_->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(row, 0)));
  }
  // Calls the selection method directly rather than sending a touch; the second that follows
  // leaves time for the login gate and the push.
  void tapRow(qint64 row) {
    screen_->didSelectRowAtIndexPath(*screen_->tableView(), NSIndexPath::indexPathForRow(row, 0));
    driver_.runFor(1);
  }

  ScreenDriver driver_;
  std::shared_ptr<UINavigationController> navigation_;
  std::shared_ptr<TaviLikeUserViewController> screen_;
};

}  // namespace

TEST_F(TaviLikeUserViewControllerTest, TheDetailsLikersFollowASummaryRowAndAuthorlessLikesAreSkipped) {
  open({likerRecord("阿杰"), likerRecord(""), likerRecord("林小夕"), likerRecord("跑步的猫")}, 3);
  // Four likes minus the one without a creator, plus the summary row, make 4.
  EXPECT_EQ(screen_->numberOfRowsInSection(*screen_->tableView(), 0), 4);
  auto summary = rowAt(0);
  EXPECT_EQ(summary->nameLabel()->text(), "3");
  EXPECT_EQ(summary->contentView()->backgroundColor(), QColor("#D8D8D8"));
  EXPECT_EQ(summary->portrait()->frame().size(), CGSize(16, 15));
  const QStringList names{"阿杰", "林小夕", "跑步的猫"};
  for (int row = 1; row <= 3; ++row) {
    auto liker = rowAt(row);
    EXPECT_EQ(liker->nameLabel()->text(), names[row - 1]);
    EXPECT_EQ(liker->nameLabel()->textColor(), QColor("#4A90E2"));
  }
}

TEST_F(TaviLikeUserViewControllerTest, AReusedSummaryCellShowsARoundPortraitForALiker) {
  CommunityList many;
  // Forty likers are meant to make the table taller than its window, so that scrolling to the end
  // takes the summary row out of view and frees its cell.
  for (int i = 0; i < 40; ++i) many.append(likerRecord(QStringLiteral("同学%1").arg(i)));
  open(many, 40);
  auto& table = *screen_->tableView();
  std::shared_ptr<UITableViewCell> summary;
  for (const auto& cell : table.visibleCells())
    if (table.indexPathForCell(cell.get()) && table.indexPathForCell(cell.get())->row() == 0) summary = cell;
  ASSERT_TRUE(summary);
  // Content height less visible height is the offset at which the last row sits at the bottom
  // edge.
  table.setContentOffset(CGPoint(0, table.contentSize().height() - table.bounds().height()));
  driver_.runFor(0.5);
  const auto visible = table.visibleCells();
  const auto reused = std::find(visible.begin(), visible.end(), summary);
  // The search is for the same cell object, not an equal one; stopping here also keeps end() from
  // being dereferenced below.
  ASSERT_NE(reused, visible.end()) << "the summary row's cell now shows a liker";
  auto liker = std::dynamic_pointer_cast<TaviLikeUserTableViewCell>(*reused);
  // As a summary this cell had a 16 by 15 portrait and a grey background, so setting it up for a
  // liker must replace both. A radius of 12.5 is half of 25, which makes a circle.
  EXPECT_EQ(liker->portrait()->frame().size(), CGSize(25, 25));
  EXPECT_EQ(liker->portrait()->layer().cornerRadius(), 12.5);
  EXPECT_EQ(liker->contentView()->backgroundColor(), QColor(Qt::white));
  EXPECT_EQ(liker->nameLabel()->textColor(), QColor("#4A90E2"));
}

TEST_F(TaviLikeUserViewControllerTest, ALikerOpensTheUserCentreOnlyAfterASuccessfulGate) {
  QList<CommunityUserRef> opened;
  VLRoutes::setMaker<TaviUserCenterRoute>([&](const TaviUserCenterRoute& route) {
    opened.append(route.user);
    return std::make_shared<OpenedCentre>();
  });
  open({likerRecord("阿杰")}, 1);
  tapRow(0);
  tapRow(1);
  EXPECT_TRUE(opened.isEmpty()) << "no community user: the gate's login has no handler and nothing opens";

  communityLogin();
  tapRow(0);
  EXPECT_TRUE(opened.isEmpty()) << "the summary row opens nothing";
  tapRow(1);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0]->name, "阿杰");
  EXPECT_TRUE(std::dynamic_pointer_cast<OpenedCentre>(navigation_->topViewController()));
}

TEST_F(TaviLikeUserViewControllerTest, PagingContinuesTheDetailsRequestAndEmptyAnswersOnlyStopTheIndicator) {
  communityLogin();
  // The test and the screen share this request, so the screen's next page starts where the test's
  // first fetch ended. With five likes a page and one like without an author, the first page gives
  // 4 users and the second brings the list to 9.
  auto request = CommunityListRequest::feedLikes(CommunityNoticeSample::kLikedPostId, 5);
  CommunityList detailsPage;
  request->fetchFirstPage([&](const CommunityList& list, bool, const NSError&) { detailsPage = list; });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !detailsPage.isEmpty(); }));
  open(detailsPage, CommunityNoticeSample::kLikers, request);
  const QList<CommunityUserRef> first = screen_->likeUserList();
  ASSERT_EQ(first.size(), 4) << "the newest like's author left the service";


  screen_->tableView()->loadNextPageDataFromServer({});
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return screen_->likeUserList().size() > 4; }));
  const QList<CommunityUserRef> two = screen_->likeUserList();
  EXPECT_EQ(two.size(), 9);
  EXPECT_EQ(two.mid(0, 4), first);
  for (const auto& user : two.mid(4)) EXPECT_FALSE(first.contains(user)) << "the page after the detail's";

  struct Case {
    const char* name;
    DevServerReply reply;
  } const cases[] = {
      {"empty", DevServerReply(QJsonObject{{"err_code", 0}, {"data", QJsonObject{{"items", QJsonArray()}}}})},
      {"failed", DevServerReply(QJsonObject{{"err_code", 20002}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server().setOverride("/community/feed/likes", c.reply);
    // Started by hand, so that the last check shows the answer stopped it and not that it was idle
    // throughout.
    screen_->tableView()->indicatorView()->startAnimating();
    screen_->tableView()->refreshNewDataFromServer({});
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return screen_->tableView()->isLoadFinish(); }));
    // Runs on past the end of the load, so a late change to the rows would still be caught.
    RunLoop::main().runFor(0.5);
    EXPECT_EQ(screen_->likeUserList(), two) << "the rows stay";
    EXPECT_FALSE(screen_->tableView()->indicatorView()->isAnimating());
  }
}
