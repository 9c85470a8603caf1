// The message centre on a navigation stack against the content server's sample content, logged in as the sample
// user: the title dots from the session's unread record and which loads clear them, the three pages and their
// swipes, which pages load on showing, and the two comment actions with a reply that succeeds or fails.
#include "Community/Users/TaviCommentControlView.h"
#include "Community/Users/TaviNoticeSystemViewController.h"
#include "Community/Users/TaviPageControlView.h"
#include "Community/Users/TaviPageNumberView.h"

#include "CommunityPeopleFixture.h"
#include "KeyboardDriver.h"

#include "Community/Feeds/TaviCommentEditView.h"
#include "Community/Feeds/TaviFeedDetailViewController.h"
#include "Community/Feeds/TaviFeedsTableViewCell.h"
#include "Community/Feeds/TaviLikeModle.h"
#include "Community/Feeds/TaviOperationNotifications.h"
#include "Community/Feeds/TaviSysCommentTableView.h"
#include "Community/Feeds/TaviSysLikeTableView.h"
#include "Foundation/NotificationCenter.h"
#include "Kits/CommunitySession.h"
#include "UIKit/UITextField.h"

#include <gtest/gtest.h>

namespace {

const QString kMentionsPath = QStringLiteral("/community/me/feeds/mentioned");
// Request counts are kept by the full path, while setForcedCode takes the shorter one without the
// /community prefix, so the two forms can't be swapped.
const QString kReceivedPath = QStringLiteral("/community/me/comments/received");
const QString kLikesPath = QStringLiteral("/community/me/likes/received");

// The unread counts live in the shared session, not in the controller. A test therefore calls
// setCounts before openCentre, because opening already loads the mentions and a successful load
// zeroes that count.
class TaviNoticeSystemTest : public CommunityPeopleFixture {
protected:
  // The fetch request is set before the controller goes on the stack, since showing the view
  // starts the first load. The wait tests feedsTableView() for null first, then waits for the load
  // to end, which a refused load does as well as a successful one.
  std::shared_ptr<TaviNoticeSystemViewController> openCentre() {
    auto centre = std::make_shared<TaviNoticeSystemViewController>();
    centre->setFetchFeedsController(CommunityListRequest::mentionFeeds(TaviNoticeSystemViewController::kPageCount));
    return open(centre, [centre] { return centre->feedsTableView() && centre->feedsTableView()->isLoadFinish(); });
  }
  static void setCounts(qint64 mentions, qint64 comments, qint64 likes) {
    CommunityUnreadRecord& unread = CommunitySession::sharedSession().unreadRecord();
    unread.mentions = int(mentions);
    unread.comments = int(comments);
    unread.likes = int(likes);
  }
  // A dot counts as shown when its image view is not hidden. The result follows the title order,
  // mentions, comments, likes, so it compares directly with the order of setCounts.
  static QList<bool> dots(const TaviNoticeSystemViewController& centre) {
    QList<bool> shown;
    for (const auto& item : centre.titlePageControl()->pageNumArray())
      shown << !item->itemNoticeImageView()->isHidden();
    return shown;
  }
  static qint64 page(const TaviNoticeSystemViewController& centre) { return centre.titlePageControl()->currentPage(); }
  // Goes through a real tap on the title, so the selection block runs just as it does for a user.
  // The half second lets the slide end before frames are read. The index is used unchecked and
  // must be 0 to 2.
  void showPage(TaviNoticeSystemViewController& centre, qint64 index) {
    screen_.tap(centre.titlePageControl()->pageNumArray()[index].get());
    screen_.runFor(0.5);
  }
  // A horizontal stroke across the middle of the screen, quick enough for a swipe.
  void swipe(TaviNoticeSystemViewController& centre, bool toTheLeft) {
    // As in UIKit, a null target view converts to window coordinates.
    const CGRect area = centre.view()->convertRectToView(centre.view()->bounds(), nullptr);
    const double y = area.center().y();
    // The stroke starts and ends 40 points inside the edges: on a view 320 wide at x 0 it would
    // run between 40 and 280.
    const CGPoint left(area.x() + 40, y), right(area.right() - 40, y);
    screen_.drag(toTheLeft ? right : left, toTheLeft ? left : right, 6, 0.15);
    screen_.runFor(0.5);
  }
  // Gives the x of the mentions, comments and likes pages in that order. 0 is the page on screen,
  // minus the width is a page parked to the left, plus the width one parked to the right.
  static std::vector<double> pageXs(const TaviNoticeSystemViewController& centre) {
    return {centre.alertView()->frame().x(), centre.commentView()->frame().x(), centre.likeView()->frame().x()};
  }
};

TEST_F(TaviNoticeSystemTest, DotsFollowTheCountsWhileTheMentionsPageFails) {
  // With the mentions failing the "@我" count stands, so every dot shows what the record holds.
  server().community()->setForcedCode(QStringLiteral("/me/feeds/mentioned"), 50001);
  struct Case {
    qint64 mentions, comments, likes;
    QList<bool> dots;
  };
  // Each count is raised alone before all three together, so a dot wired to the wrong count shows
  // up: 2 comments must light the middle dot and leave its neighbours dark.
  for (const Case& c : {Case{0, 0, 0, {false, false, false}}, Case{3, 0, 0, {true, false, false}},
                        Case{0, 2, 0, {false, true, false}}, Case{0, 0, 1, {false, false, true}},
                        Case{1, 1, 1, {true, true, true}}}) {
    // The trace is the number of lit dots, so the three single-dot cases all print 1.
    SCOPED_TRACE(c.dots.count(true));
    setCounts(c.mentions, c.comments, c.likes);
    auto centre = openCentre();
    EXPECT_EQ(dots(*centre), c.dots);
    EXPECT_EQ(CommunitySession::sharedSession().unreadRecord().mentions, c.mentions) << "a failed load keeps its count";
    // The centre is popped so that the next case opens a fresh one, which reads the counts set for
    // that case.
    navigation_->popViewControllerAnimated(false);
    screen_.runFor(0.5);
  }
}

TEST_F(TaviNoticeSystemTest, AFirstPageFromTheServerClearsItsOwnCountOnly) {
  setCounts(2, 3, 4);
  auto centre = openCentre();
  // This is a reference to the live record, so the later checks and waits see each change without
  // fetching it again.
  const CommunityUnreadRecord& unread = CommunitySession::sharedSession().unreadRecord();
  // Opening the centre loaded the mentions, which took their count from 2 to 0.
  EXPECT_EQ(unread.mentions, 0);
  EXPECT_EQ(unread.comments, 3) << "showing the centre clears nothing else";
  EXPECT_EQ(dots(*centre), (QList<bool>{false, true, true}));

  showPage(*centre, TaviNoticeSystemViewController::kCommentsPage);
  // The count falls when the server's answer arrives, not when the page is shown, so this waits
  // for the value instead of trusting the half second in showPage.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return unread.comments == 0; }));
  EXPECT_EQ(dots(*centre), (QList<bool>{false, false, true}));

  // A failed likes page keeps its count; the next pull that succeeds clears it.
  server().community()->setForcedCode(QStringLiteral("/me/likes/received"), 50001);
  // The forced code has to be in place before this tap, because showing the empty likes page is
  // what sends the request.
  showPage(*centre, TaviNoticeSystemViewController::kLikesPage);
  // Waiting for the count would never end here, as a failed load leaves it at 4. The end of the
  // load is the only signal that the answer has been handled.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return centre->likeView()->isLoadFinish(); }));
  EXPECT_EQ(unread.likes, 4);
  EXPECT_EQ(dots(*centre), (QList<bool>{false, false, true}));
  server().community()->clearForcedCodes();
  // The list is asked directly to load its first page again, with the forced code gone. The page
  // stays on screen throughout.
  centre->likeView()->refreshNewDataFromServer({});
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return unread.likes == 0; }));
  EXPECT_EQ(dots(*centre), (QList<bool>{false, false, false}));
}

TEST_F(TaviNoticeSystemTest, PagesSlideByTitleAndSwipeAndStopAtTheEnds) {
  auto centre = openCentre();
  const double width = centre->view()->bounds().width();
  // Pages after the current one wait one width to the right, all at the same x, rather than side
  // by side at 1 and 2 widths.
  EXPECT_EQ(pageXs(*centre), (std::vector<double>{0, width, width}));
  swipe(*centre, false);
  EXPECT_EQ(page(*centre), 0) << "a right swipe on the first page";
  EXPECT_EQ(pageXs(*centre), (std::vector<double>{0, width, width}));

  swipe(*centre, true);
  EXPECT_EQ(page(*centre), 1);
  // The page that was left moves to minus the width, while the likes page has not moved from its
  // place on the right.
  EXPECT_EQ(pageXs(*centre), (std::vector<double>{-width, 0, width}));
  EXPECT_TRUE(centre->alertView()->isHidden());
  EXPECT_TRUE(centre->likeView()->isHidden());
  swipe(*centre, true);
  EXPECT_EQ(page(*centre), 2);
  // Both pages before the last are now parked at the same place on the left.
  EXPECT_EQ(pageXs(*centre), (std::vector<double>{-width, -width, 0}));
  swipe(*centre, true);
  EXPECT_EQ(page(*centre), 2) << "a left swipe on the last page";
  // The refused swipe must not hide the page either: the hiding that follows a slide applies to
  // pages that are off screen.
  EXPECT_FALSE(centre->likeView()->isHidden());
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return centre->likeView()->isLoadFinish(); }));

  showPage(*centre, TaviNoticeSystemViewController::kMentionsPage);
  // The tap jumps from the last page to the first, so the comments page has to cross to the right
  // side too, although it was never shown on the way.
  EXPECT_EQ(pageXs(*centre), (std::vector<double>{0, width, width}));
  EXPECT_FALSE(centre->alertView()->isHidden());
  EXPECT_TRUE(centre->commentView()->isHidden());
}

TEST_F(TaviNoticeSystemTest, CommentsAndLikesLoadOnlyWhileEmpty) {
  auto centre = openCentre();
  // Requests the opening might have sent get time to reach the server, otherwise a count of 0
  // would prove little.
  settle();
  const int received = server().requestCount(kReceivedPath);
  const int likes = server().requestCount(kLikesPath);
  EXPECT_EQ(received, 0) << "pages load on their first showing";
  EXPECT_EQ(likes, 0);
  // The first round fills both lists and the second finds them filled. Each path's count may thus
  // rise by one in total, not by one per round.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    showPage(*centre, TaviNoticeSystemViewController::kCommentsPage);
    // Waits for rows and not just for the tap, since a list that is still empty at its next
    // showing would load again.
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] { return !centre->commentView()->commentReplyTableView()->commentModles().isEmpty(); }));
    showPage(*centre, TaviNoticeSystemViewController::kLikesPage);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !centre->likeView()->likeModles().isEmpty(); }));
    showPage(*centre, TaviNoticeSystemViewController::kMentionsPage);
  }
  EXPECT_EQ(server().requestCount(kReceivedPath), received + 1);
  EXPECT_EQ(server().requestCount(kLikesPath), likes + 1);
}

TEST_F(TaviNoticeSystemTest, AFeedRowOpensThePostAtItsCommentsAndACommentRowTheReplyBar) {
  auto centre = openCentre();
  ASSERT_FALSE(centre->feedsTableView()->feeds().isEmpty());
  const CommunityFeedRef feed = centre->feedsTableView()->feeds().first();
  auto row = std::make_shared<TaviFeedsTableViewCell>(QStringLiteral("row"));
  // One method serves both actions. A feed cell with a null comment leads to the post's detail
  // screen, while the comment page with a comment opens the reply bar on this screen.
  centre->customObjClickOnComment(*row, nullptr, feed);
  screen_.runFor(1);
  auto detail = std::dynamic_pointer_cast<TaviFeedDetailViewController>(navigation_->topViewController());
  ASSERT_NE(detail, nullptr);
  // The bar comes up once the post's comments are in, whenever that is.
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return detail->commentEditView() && detail->commentEditView()->isShown(); }));
  navigation_->popViewControllerAnimated(false);
  screen_.runFor(0.5);

  // The reply needs no gate: it opens logged out too.
  CommunitySession::sharedSession().logout();
  showPage(*centre, TaviNoticeSystemViewController::kCommentsPage);
  // The comment is built by hand with just an id and a creator, so this part does not depend on
  // what the comments page has loaded.
  auto comment = std::make_shared<CommunityComment>();
  comment->commentId = QStringLiteral("c-any");
  comment->creator = userWithUid(QStringLiteral("u1102"));
  centre->customObjClickOnComment(*centre->commentView(), comment, feed);
  screen_.runFor(0.5);
  ASSERT_NE(centre->commentEditView(), nullptr);
  EXPECT_TRUE(centre->commentEditView()->isShown());
  // The top of the stack is still the centre, so nothing was pushed over it, neither a login
  // screen nor a post.
  EXPECT_EQ(navigation_->topViewController(), centre) << "no login screen";
}

TEST_F(TaviNoticeSystemTest, AReplyReloadsTheCommentsOrComesBackInTheBarWhenItFails) {
  auto centre = openCentre();
  showPage(*centre, TaviNoticeSystemViewController::kCommentsPage);
  auto received = centre->commentView()->commentReplyTableView();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !received->commentModles().isEmpty(); }));
  // A comment from the loaded list is needed here because the reply uses its feed and its creator,
  // which are checked again below.
  const auto comment = communityRecordsOf<CommunityCommentRef>(received->dataArray()).first();
  int announced = 0;
  const void* announcedFeed = nullptr;
  // Counts the announcements and keeps the feed's bare address, which is enough to tell whether
  // the object sent is the very feed that was replied to.
  auto observer = NotificationCenter::defaultCenter().addObserverForName(
      kTaviCommentOperationFinishNotification, nullptr, [&](const Notification& note) {
        ++announced;
        announcedFeed = note.object;
      });

  struct Case {
    const char* name;
    int code;
  };
  // The refused case has to come first: it expects no announcement and unchanged rows, and the
  // count of announcements runs on through both cases. Code 0 forces nothing, so the second reply
  // reaches the normal handler.
  for (const Case& c : {Case{"refused", 20014}, Case{"posted", 0}}) {
    SCOPED_TRACE(c.name);
    if (c.code) server().community()->setForcedCode(QStringLiteral("/feed/comment"), c.code);
    // The load count and the rows are taken before each reply, so each case is measured against
    // its own start.
    const int loads = server().requestCount(kReceivedPath);
    const auto rows = received->commentModles();
    centre->customObjClickOnComment(*centre->commentView(), comment, comment->feed);
    screen_.runFor(0.5);
    // The text goes in through the keyboard, so the bar must be up first, which is what the half
    // second above is for.
    KeyboardDriver::type(QStringLiteral("同意楼上"));
    KeyboardDriver::pressReturn();
    if (c.code) {
      ASSERT_TRUE(RunLoop::main().runUntil([&] { return toastText() == QStringLiteral("该评论已被删除"); }));
      ASSERT_TRUE(RunLoop::main().runUntil([&] { return centre->commentEditView()->isShown(); }));
      EXPECT_EQ(centre->commentEditView()->commentTextField()->text(), QStringLiteral("同意楼上"));
      // The restored bar must still be aimed at the same author, not only hold the old text.
      EXPECT_TRUE(centre->commentEditView()->commentTextField()->placeholder().contains(comment->creator->name));
      // A reload would arrive late, so time passes before the unchanged count is taken as proof
      // that none was sent.
      settle();
      EXPECT_EQ(server().requestCount(kReceivedPath), loads) << "the lists stay";
      EXPECT_EQ(received->commentModles(), rows);
      EXPECT_EQ(announced, 0);
      // Without this the second reply would be refused as well. The bar is put away next so that
      // the posted case opens it anew.
      server().community()->clearForcedCodes();
      centre->commentEditView()->dismissAllEditView();
    } else {
      ASSERT_TRUE(RunLoop::main().runUntil([&] { return server().requestCount(kReceivedPath) > loads; }));
      EXPECT_EQ(announced, 1);
      EXPECT_EQ(announcedFeed, comment->feed.get());
      const QString body = QString::fromUtf8(server().requests(QStringLiteral("/community/feed/comment")).last().body);
      EXPECT_TRUE(body.contains(comment->creator->uid)) << "a reply to the comment's author";
    }
  }
}

}  // namespace

TEST_F(TaviNoticeSystemTest, TheLikesPageNamesTheUserOfEveryLike) {
  auto centre = openCentre();
  showPage(*centre, TaviNoticeSystemViewController::kLikesPage);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !centre->likeView()->likeModles().isEmpty(); }));
  // The sample post's likes include one by a user who has left the service: nobody to name, so no row.
  for (const auto& like : centre->likeView()->likeModles()) {
    SCOPED_TRACE(like->nameString().toStdString());
    // A leading space would mean that the name in front of the rest of the text is empty.
    EXPECT_FALSE(like->nameString().startsWith(u' '));
  }
}
