// The layer's post detail on a navigation stack against the content server, logged in as the sample user
// ("u1001"): its opening roads, content and loading, menus and actions.

#include "Community/Feeds/TaviCommentTableViewCell.h"
#include "Community/Feeds/TaviFeedDetailViewController.h"
#include "Community/Feeds/TaviFeedsTableViewCell.h"
#include "Community/Feeds/TaviMutiTextRunClickUser.h"
#include "Community/Feeds/TaviOperationNotifications.h"
#include "Community/Users/TaviFavouratesViewController.h"
#include "Community/Users/TaviFindViewController.h"

#include "AlertDriver.h"
#include "KeyboardDriver.h"
#include "CommunityDetailSample.h"
#include "CommunityPostFixture.h"

#include "Device/Pasteboard.h"
#include "Foundation/NotificationCenter.h"
#include "Kits/CommunityIdentityMap.h"
#include "Other/TaviCommunityRoutes.h"
#include "Other/VLRoutes.h"
#include "UIKit/Keyboard.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITextField.h"
#include "Foundation/OutsideText.h"

#include <gtest/gtest.h>

namespace {

// Drives the post detail through its whole life: opened by id or by record, loaded, scrolled,
// commented on, liked, collected, deleted and closed. The tests put posts and comments straight
// into the server's store, open the screen, act on it by taps or by calling its handlers, and then
// look at the screen, the shared post record and the server's request log. Work is asynchronous,
// so a test reads the request count first, acts, and waits on the run loop for the count or the
// state to change. Row 0 of section 0 is the post, section 1 holds the comments.
const QString kMe = QStringLiteral("u1001");
const QString kOther = QStringLiteral("u1102");
const QString kAdmin = QStringLiteral("u1106");

// Local time in the text form the store's records take. The 60LL makes the product 64 bits wide,
// and the minus sign moves back: minutesAgo(100) is 6000 seconds before now.
QString minutesAgo(int minutes) {
  return QDateTime::currentDateTime().addSecs(-60LL * minutes).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

class TaviFeedDetailTest : public CommunityPostFixture {
protected:
  void SetUp() override {
    CommunityPostFixture::SetUp();
    // Comes after the base set-up, so this page size is the one in force when the tests run; the
    // paging test counts its rows by it.
    server().community()->setPageSize(CommunityStore::kDefaultPageSize);
  }

  // A post of the case by `creator` with `comments` comments by kOther (newest last).
  static QString addPost(const QString& id, const QString& creator, int comments = 0, int likes = 0,
                         const QString& text = QStringLiteral("一条帖子")) {
    CommunityStore::Feed feed;
    feed.id = id;
    feed.creator = creator;
    feed.content = text;
    feed.createTime = minutesAgo(100);
    // Likers get consecutive ids from u1110 on, so likes = 3 gives u1110, u1111 and u1112, none of
    // them one of the three accounts named above.
    for (int l = 0; l < likes; ++l) feed.likes.append({QStringLiteral("u%1").arg(1110 + l), feed.createTime});
    server().community()->addFeed(feed);
    // The post is stored before its comments, which refer to it by id. With id "d-id" and two
    // comments they are "d-id-c0" with the text 评论0 and "d-id-c1" with 评论1.
    for (int c = 0; c < comments; ++c) addComment(id, QStringLiteral("%1-c%2").arg(id).arg(c), kOther,
                                                    QStringLiteral("评论%1").arg(c));
    return id;
  }
  static void addComment(const QString& feedId, const QString& id, const QString& creator, const QString& text,
                         const QString& replyUser = {}) {
    CommunityStore::Comment comment;
    comment.id = id;
    comment.feed = feedId;
    comment.creator = creator;
    comment.content = text;
    // An empty replyUser, the default, makes a comment on the post itself; a user id makes it a
    // reply to that user.
    comment.replyUser = replyUser;
    comment.createTime = minutesAgo(50);
    server().community()->addComment(comment);
  }
  static CommunityFeedRef fetchPost(const QString& id) {
    CommunityFeedRef feed;
    // Kept apart from the record, so that an answer without posts also ends the wait; value(0)
    // then yields a null reference, which the caller has to expect.
    bool answered = false;
    CommunityListRequest::oneFeed(id)->fetchFirstPage([&](const CommunityList& list, bool, const NSError&) {
      feed = communityRecordsOf<CommunityFeedRef>(list).value(0);
      answered = true;
    });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return answered; }));
    return feed;
  }

  std::shared_ptr<TaviFeedDetailViewController> openById(const QString& id) {
    auto screen = TaviFeedDetailViewController::initWithFeed(id, QString(), QJsonObject());
    // The comments are the last step of loading, so once they are finished the post and its likers
    // have been dealt with too.
    return open(screen, [screen] { return screen->isrefreshCommentFinish(); });
  }
  static bool sheetShown(const TaviFeedDetailViewController& screen) {
    // The screen may still hold its sheet after it was hidden; only a sheet that sits in a
    // superview counts as shown.
    return screen.actionTableView() && screen.actionTableView()->superview();
  }
  static QStringList sheetTitles(const TaviFeedDetailViewController& screen) {
    return sheetShown(screen) ? screen.actionTableView()->titles() : QStringList();
  }
  TaviCommentTableViewCell* commentRow(TaviFeedDetailViewController& screen, qint64 row) {
    // The result owns nothing: the shared pointer behind it ends with this statement. Tests
    // therefore fetch the cell anew for each use instead of keeping the pointer over a reload.
    return dynamic_cast<TaviCommentTableViewCell*>(
        screen.feedsTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 1)).get());
  }
  // Waits for the server to have served `route` `count` times since `before`.
  static bool served(const QString& route, qsizetype before, qsizetype count = 1) {
    // `before` has to be read ahead of the action, or a quick request is already counted in it and
    // the wait runs out. With before = 3 and count = 2 it returns true from the fifth request on.
    return RunLoop::main().runUntil([&] { return requestsTo(route) >= before + count; });
  }
  static DevServerRequest lastRequestTo(const QString& route) {
    DevServerRequest last;
    // Runs through the log to its end, each match replacing the one before; with no match the
    // result is a default request with an empty body.
    for (const auto& request : server().requests())
      if (request.path.endsWith(route)) last = request;
    return last;
  }
  static qsizetype requestsTo(const QString& route) {
    qsizetype n = 0;
    // Matching the end of the path keeps neighbouring routes apart: "/feed" does not count
    // "/feed/comment", and "/feed/like" does not count "/feed/likes".
    for (const auto& request : server().requests())
      if (request.path.endsWith(route)) ++n;
    return n;
  }
  // Signed, so that expectations such as shown - 1 compare like with like.
  qsizetype depth() const { return qsizetype(navigation_->viewControllers().size()); }
  static std::shared_ptr<TaviFeedsTableViewCell> postRow(TaviFeedDetailViewController& screen) {
    return std::dynamic_pointer_cast<TaviFeedsTableViewCell>(
        screen.feedsTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  }
  // Taps the view as a user does and returns the toast it brought; the toast has gone when this returns.
  QString tapForToast(const UIView* view) {
    screen_.tap(view);
    // The result of the wait is not checked here: when no toast comes the function returns an
    // empty text, and the caller's comparison reports it.
    RunLoop::main().runUntil([] { return !toastText().isEmpty(); });
    const QString shown = toastText();
    screen_.runFor(3);
    return shown;
  }
  // Whether 发现 → 收藏, opened from the stack's root as from the "话题" tab's, lists the post.
  bool listedInFavourites(const QString& feedId) {
    // Takes the caller's detail screen off the stack, so a test that goes on with the post must
    // open it again. False also comes back when either screen on the way fails to open, not just
    // when the post is missing.
    navigation_->popToRootViewControllerAnimated(false);
    VLRoutes::push(*navigation_->topViewController(), TaviFindRoute{}, false);
    screen_.runFor(0.5);
    auto menu = std::dynamic_pointer_cast<TaviFindViewController>(navigation_->topViewController());
    if (!menu) return false;
    menu->tranToUsersFavourites();
    screen_.runFor(0.5);
    auto favourites = std::dynamic_pointer_cast<TaviFavouratesViewController>(navigation_->topViewController());
    if (!favourites) return false;
    RunLoop::main().runUntil([&] { return favourites->feedsTableView()->isLoadFinish(); });
    // The load is finished, but the screen is given time to settle before its posts are read.
    settle();
    const QList<CommunityFeedRef> feeds = favourites->feedsTableView()->feeds();
    navigation_->popToRootViewControllerAnimated(false);
    screen_.runFor(0.5);
    return std::any_of(feeds.cbegin(), feeds.cend(),
                       [&](const CommunityFeedRef& feed) { return feed->feedId == feedId; });
  }
};

TEST_F(TaviFeedDetailTest, OpenedByIdShowsAnEmptyPostRowUntilThePostArrives) {
  addPost(QStringLiteral("d-id"), kOther, 2, 0);
  // Held back, so that the look before the answer comes first on a loaded machine too.
  server().community()->setAnswerDelay(QStringLiteral("/feed"), 0.3);
  auto screen = TaviFeedDetailViewController::initWithFeed(QStringLiteral("d-id"), QStringLiteral("c9"),
                                                           QJsonObject{{QStringLiteral("feed_id"), QStringLiteral("d-id")}});
  navigation_->pushViewController(screen, false);
  // Far shorter than the 0.3 seconds the answer is held back, so the checks that follow see the
  // screen before it has a post.
  screen_.runFor(0.01);
  EXPECT_EQ(screen->feed(), nullptr);
  EXPECT_EQ(screen->feedStyle(), nullptr) << "nothing laid out before the answer";
  RunLoop::main().runUntil([&] { return screen->isrefreshCommentFinish(); });
  screen_.runFor(0.5);
  ASSERT_NE(screen->feed(), nullptr);
  EXPECT_EQ(screen->feed()->feedId, QStringLiteral("d-id"));
  // The comment id given at opening outlives the load, although the post has no comment "c9".
  EXPECT_EQ(screen->commentId(), QStringLiteral("c9"));
  EXPECT_EQ(screen->reloadComments().size(), 2);
  EXPECT_NE(screen_.findByText(QStringLiteral("正文内容")), nullptr);
  EXPECT_NE(screen_.findByText(QStringLiteral("评论(2)")), nullptr);
  EXPECT_EQ(screen->menuView()->frame().bottom(), screen->view()->bounds().height()) << "the bar sits on the bottom edge";
  EXPECT_TRUE(screen->forwardBgView()->isHidden());
}

// The comment bar needs both the answer and the appearance of the screen, and the cases bring
// these in either order. Only the first one, with 12 comments and the answer last, is expected to
// leave the table scrolled.
TEST_F(TaviFeedDetailTest, ShowTypeThreeOpensTheBarOnceWhicheverComesFirst) {
  struct Case {
    const char* name;
    int comments;
    bool answerBeforeAppearing;
    bool scrolled;
  };
  for (const Case& c : {Case{"answer after appearing", 12, false, true}, Case{"answer before appearing", 12, true, false},
                        Case{"no comments", 0, false, false}}) {
    SCOPED_TRACE(c.name);
    // The flag is written as 0 or 1, giving "d3-12-0", "d3-12-1" and "d3-0-0", so no case inherits
    // the comments of another's post.
    const QString id = QStringLiteral("d3-%1-%2").arg(c.comments).arg(c.answerBeforeAppearing);
    auto feed = fetchPost(addPost(id, kOther, c.comments));
    auto screen = TaviFeedDetailViewController::initWithFeed(feed, TaviFeedDetailViewController::kShowWithCommentBar);
    if (c.answerBeforeAppearing) {
      // Asking for the view loads it and starts the fetch while the screen is still off the
      // navigation stack.
      screen->view();
      RunLoop::main().runUntil([&] { return screen->isrefreshCommentFinish(); });
      EXPECT_EQ(screen->commentEditView(), nullptr) << "not before the view appears";
    }
    navigation_->pushViewController(screen, false);
    RunLoop::main().runUntil([&] { return screen->commentEditView() && screen->commentEditView()->isShown(); });
    screen_.runFor(0.5);
    ASSERT_NE(screen->commentEditView(), nullptr);
    EXPECT_TRUE(screen->commentEditView()->isShown());
    // The request to open the bar is used up: back at the plain type, a later refresh or
    // appearance has nothing left to open.
    EXPECT_EQ(screen->showType(), TaviFeedDetailViewController::kShowPlain);
    // The comparison yields a bool that is matched against the case, so an unexpected scroll fails
    // as well as a missing one.
    EXPECT_EQ(screen->feedsTableView()->contentOffset().y() > 0, c.scrolled);
    screen->commentEditView()->dismissAllEditView();
    navigation_->popViewControllerAnimated(false);
    screen_.runFor(0.5);
  }
}

// The same announcement is made in three situations. If the stack is 2 deep with the detail on
// top, it stays 2 for another post, is 3 with a screen above and stays so, and drops to 1 once the
// detail is visible again and its own post is named.
TEST_F(TaviFeedDetailTest, ClosesOnceWhenItsPostIsDeletedElsewhereWhileVisible) {
  addPost(QStringLiteral("d-del"), kOther);
  auto screen = openById(QStringLiteral("d-del"));
  const qsizetype shown = depth();
  auto other = fetchPost(CommunityDetailSample::ownPostId());
  NotificationCenter::defaultCenter().postNotificationName(kTaviFeedDeletedFinishNotification, other.get());
  screen_.runFor(0.5);
  EXPECT_EQ(depth(), shown) << "another post's deletion";

  auto above = std::make_shared<UIViewController>();
  navigation_->pushViewController(above, false);
  screen_.runFor(0.5);
  // The notification carries the post as its object, here the very record the screen shows, so
  // only the covering screen can be what keeps it open.
  NotificationCenter::defaultCenter().postNotificationName(kTaviFeedDeletedFinishNotification, screen->feed().get());
  screen_.runFor(0.5);
  EXPECT_EQ(depth(), shown + 1) << "not while another screen covers it";

  navigation_->popViewControllerAnimated(false);
  screen_.runFor(0.5);
  NotificationCenter::defaultCenter().postNotificationName(kTaviFeedDeletedFinishNotification, screen->feed().get());
  screen_.runFor(0.5);
  EXPECT_EQ(depth(), shown - 1);
}

TEST_F(TaviFeedDetailTest, DeletingItsOwnPostFromTheMenuLeavesOnceAndAMarkedPostSendsNothing) {
  addPost(QStringLiteral("d-mine"), kMe);
  addPost(QStringLiteral("d-below"), kMe);
  // A second detail goes underneath, so a pop too many would take away a real screen and show in
  // the depth.
  open(TaviFeedDetailViewController::initWithFeed(fetchPost(QStringLiteral("d-below"))));
  auto screen = openById(QStringLiteral("d-mine"));
  const qsizetype shown = depth();
  screen->onClickHandlButton();
  RunLoop::main().runUntil([&] { return sheetShown(*screen); });
  EXPECT_EQ(sheetTitles(*screen), (QStringList{QStringLiteral("删除"), QStringLiteral("复制")}));
  screen_.tap(screen->actionTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).get());
  screen_.runFor(0.5);
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("确定要删除这条消息？"));
  EXPECT_EQ(AlertDriver::buttonTitles(), (QStringList{QStringLiteral("取消"), QStringLiteral("是")}));
  const qsizetype deletes = requestsTo(QStringLiteral("/feed/delete"));
  AlertDriver::pressButton(QStringLiteral("是"));
  ASSERT_TRUE(served(QStringLiteral("/feed/delete"), deletes));
  // Both conditions are awaited, as the record's mark and the pop need not come in the same turn
  // of the run loop.
  RunLoop::main().runUntil([&] { return screen->feed()->isDeleted() && depth() < shown; });
  // Time for a second pop to happen, if the server's answer and the deletion notice each closed
  // the screen.
  screen_.runFor(1.0);
  EXPECT_EQ(depth(), shown - 1) << "one pop: the screen below stays";

  // The kit's record is marked deleted now: a second deletion only announces it.
  int announced = 0;
  auto listening = NotificationCenter::defaultCenter().addObserverForName(
      kTaviFeedDeletedFinishNotification, nullptr, [&](const Notification&) { ++announced; });
  // Called directly, past menu and alert. The observer must count one announcement while the
  // request count stays at deletes + 1, the one request of the first deletion.
  screen->deletedFeed(screen->feed());
  screen_.runFor(1.0);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(requestsTo(QStringLiteral("/feed/delete")), deletes + 1);
}

TEST_F(TaviFeedDetailTest, MenusOfferEntriesByOwnerAndPermission) {
  struct Case {
    const char* name;
    QString postAuthor;
    QString commentAuthor;  // empty: the post's menu
    bool admin;
    QStringList titles;
  };
  // Each row is read as post author, comment author, permission, expected entries in order. The
  // reader is kMe except in the permission row, where account 1106 logs in.
  const QList<Case> cases{
      {"own post", kMe, {}, false, {QStringLiteral("删除"), QStringLiteral("复制")}},
      {"another's post", kOther, {}, false, {QStringLiteral("举报"), QStringLiteral("复制")}},
      {"another's post, permission", kOther, {}, true,
       {QStringLiteral("举报"), QStringLiteral("删除"), QStringLiteral("复制")}},
      {"own comment under another's post", kOther, kMe, false, {QStringLiteral("删除")}},
      {"another's comment under own post", kMe, kOther, false, {QStringLiteral("举报"), QStringLiteral("删除")}},
      {"another's comment under another's post", kOther, kAdmin, false, {QStringLiteral("举报")}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The login comes before the screen opens, so that the post is fetched and the menu built for
    // that account; the end of the round logs the sample user in again for the cases after it.
    if (c.admin) communityLogin(1106);
    // The counter gives every case its own post, "d-menu1" to "d-menu6", so a comment added for
    // one case never shows up in another.
    const QString id = addPost(QStringLiteral("d-menu%1").arg(++n), c.postAuthor);
    if (!c.commentAuthor.isEmpty()) addComment(id, id + QStringLiteral("-c"), c.commentAuthor, QStringLiteral("看看"));
    auto screen = openById(id);
    if (c.commentAuthor.isEmpty()) {
      screen->onClickHandlButton();
    } else {
      ASSERT_NE(commentRow(*screen, 0), nullptr);
      // A comment's menu opens by a tap on its text, the post's by the handler of its button; both
      // end in the same sheet.
      screen_.tap(commentRow(*screen, 0)->commentTextView().get());
    }
    RunLoop::main().runUntil([&] { return sheetShown(*screen); });
    EXPECT_EQ(sheetTitles(*screen), c.titles);
    // The sheet is put away before the pop, so the next round's wait cannot be met by a sheet left
    // over from this one.
    screen->actionTableView()->actionSheetViewHidden();
    screen_.runFor(0.5);
    navigation_->popViewControllerAnimated(false);
    screen_.runFor(0.5);
    if (c.admin) communityLogin();
  }
}

TEST_F(TaviFeedDetailTest, CopyOfAForwardWithoutTextTakesTheOriginText) {
  auto origin = fetchPost(QStringLiteral("f3"));
  ASSERT_NE(origin, nullptr);
  // The content is left unset on purpose of the case: with no text of its own, the copy has to
  // fall back to the text of "f3".
  CommunityStore::Feed forward;
  forward.id = QStringLiteral("d-fwd");
  forward.creator = kOther;
  forward.origin = QStringLiteral("f3");
  forward.createTime = minutesAgo(5);
  server().community()->addFeed(forward);
  auto screen = openById(QStringLiteral("d-fwd"));
  screen->onClickHandlButton();
  RunLoop::main().runUntil([&] { return sheetShown(*screen); });
  screen_.tap(screen_.findByText(QStringLiteral("复制")));
  screen_.runFor(0.5);
  EXPECT_EQ(UIPasteboard::generalPasteboard().string(), origin->text);
  EXPECT_FALSE(AlertDriver::isShowing());
}

TEST_F(TaviFeedDetailTest, LaysOutThePostRowCommentTextsAndTheFooter) {
  addPost(QStringLiteral("d-plain"), kOther);
  addComment(QStringLiteral("d-plain"), QStringLiteral("d-plain-reply"), kOther, QStringLiteral("同意"), kAdmin);
  addComment(QStringLiteral("d-plain"), QStringLiteral("d-plain-empty"), kOther, QString());
  auto screen = openById(QStringLiteral("d-plain"));
  auto& table = *screen->feedsTableView();
  // The row is the post's layout plus 16, with nothing added for likers; the forward with likers
  // further down expects 30 more.
  EXPECT_FLOAT_EQ(float(*screen->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0))),
                  float(screen->feedStyle()->totalHeight()) + 16) << "no likers: the row is hidden";
  EXPECT_TRUE(screen->likeListView()->isHidden());
  EXPECT_EQ(screen->likeListView()->frame().height(), 0);

  ASSERT_EQ(screen->reloadComments().size(), 2);
  // The empty comment was added second and so stands at index 0, the reply at index 1.
  const auto& empty = screen->commentStyleViewArray().at(0);  // newest first
  EXPECT_TRUE(!empty->attributedText() || empty->attributedText()->string().isEmpty());
  EXPECT_DOUBLE_EQ(*screen->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 1)),
                   empty->totalHeight() + 28);
  // Even a comment without text keeps a minimum layout height of 22, which makes its row at least
  // 22 + 28 = 50 high.
  EXPECT_GE(empty->totalHeight(), 22);
  const auto& reply = screen->commentStyleViewArray().at(1);
  ASSERT_TRUE(reply->attributedText().has_value());
  // The name is passed through the same isolating call as on the screen, so the expected string
  // carries whatever that puts around it, while the run checked below holds the bare "@" name.
  EXPECT_EQ(reply->attributedText()->string(),
            QStringLiteral("回复") + OutsideText::isolated(QStringLiteral("@社团管理员")) + QStringLiteral("：同意"));
  QStringList users;
  // Runs of other kinds are skipped by the cast. One name is expected, that of the user replied
  // to; the comment's author is not part of the text.
  for (const auto& run : reply->runs())
    if (std::dynamic_pointer_cast<TaviMutiTextRunClickUser>(run)) users << run->text();
  EXPECT_EQ(users, QStringList{QStringLiteral("@社团管理员")});

  addPost(QStringLiteral("d-none"), kOther);
  auto none = openById(QStringLiteral("d-none"));
  EXPECT_TRUE(none->reloadComments().isEmpty());
  EXPECT_TRUE(none->refreshView()->footView()->isHidden());
  EXPECT_NE(screen_.findByText(QStringLiteral("评论(0)")), nullptr);
}

TEST_F(TaviFeedDetailTest, LikersShowInThePostRowAndPagesRaiseTheCount) {
  auto screen = openById(CommunityDetailSample::forwardId());
  auto& table = *screen->feedsTableView();
  EXPECT_FALSE(screen->likeListView()->isHidden());
  EXPECT_EQ(screen->likeListView()->likeList().size(), CommunityDetailSample::kForwardLikes);
  // The likers' page carries the post as the reader sees it, not as each liker does.
  EXPECT_FALSE(screen->feed()->liked);
  EXPECT_EQ(screen->likeStatusLabel()->text(), QStringLiteral("点赞"));
  EXPECT_EQ(screen->likeListView()->frame().height(), 30);
  EXPECT_FLOAT_EQ(float(*screen->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0))),
                  float(screen->feedStyle()->totalHeight()) + 16 + 30);
  EXPECT_EQ(screen->reloadComments().size(), 20);
  EXPECT_TRUE(screen->isHaveNextPage());
  screen_.saveScreenshot(QStringLiteral("TaviFeedDetail-forward.png"));

  // A count below the rows shown is raised to them.
  screen->feed()->commentsCount = 5;
  bool done = false;
  screen->loadMoreData(*screen->refreshView(), [&](const NSError& error) {
    EXPECT_TRUE(error.isNull());
    done = true;
  });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return done; }));
  EXPECT_EQ(screen->reloadComments().size(), 40);
  EXPECT_GE(screen->feed()->commentsCount, 40);
  EXPECT_NE(screen_.findByText(QStringLiteral("评论(%1)").arg(screen->feed()->commentsCount)), nullptr);
  // Layouts and comments run in parallel by index, so a page that adds 20 comments has to add 20
  // layouts.
  EXPECT_EQ(screen->commentStyleViewArray().size(), 40);
}

// A refresh fetches post, likers and comments in turn. Failing likers are passed over: the outcome
// carries no error and the comments are still requested. A failing post ends the chain with an
// error and no request for comments.
TEST_F(TaviFeedDetailTest, AFailedStepStopsTheChainOnlyWhenItIsThePost) {
  struct Case {
    const char* name;
    QString route;
    bool chainError;
    bool commentsLoaded;
  };
  for (const Case& c : {Case{"likers fail", QStringLiteral("/feed/likes"), false, true},
                        Case{"post fails", QStringLiteral("/feed"), true, false}}) {
    SCOPED_TRACE(c.name);
    auto screen = openById(CommunityDetailSample::ownPostId());
    // Forced only after the first load, which must succeed for the screen to open at all; cleared
    // at the end of the round for the same reason.
    server().community()->setForcedCode(c.route, 50001);
    const qsizetype comments = requestsTo(QStringLiteral("/feed/comments"));
    // Empty until the callback runs, so a refresh that ends without an error is still told apart
    // from one that has not ended.
    std::optional<NSError> outcome;
    screen->refreshNewData([&](const NSError& error) { outcome = error; });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(!outcome->isNull(), c.chainError);
    EXPECT_EQ(requestsTo(QStringLiteral("/feed/comments")) > comments, c.commentsLoaded);
    server().community()->clearForcedCodes();
    navigation_->popViewControllerAnimated(false);
    screen_.runFor(0.5);
  }
}

TEST_F(TaviFeedDetailTest, LikeButtonLikesThenUnlikesAndOnlyClosesTheBarOnADeletedPost) {
  auto screen = openById(addPost(QStringLiteral("d-like"), kOther));
  const qsizetype likes = requestsTo(QStringLiteral("/feed/like"));
  screen->didClickOnLike();
  ASSERT_TRUE(served(QStringLiteral("/feed/like"), likes));
  RunLoop::main().runUntil([&] { return screen->feed()->liked; });
  EXPECT_TRUE(screen->feed()->liked);
  EXPECT_EQ(screen->likeStatusLabel()->text(), QStringLiteral("取消"));
  // The like refreshes the likers, whose page carries the post as its liker sees it: the unlike goes after that
  // answer, which could otherwise arrive after the unlike's own.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return screen->likeListView()->likeList().size() == 1; }));
  screen->didClickOnLike();
  ASSERT_TRUE(served(QStringLiteral("/feed/like"), likes, 2));
  RunLoop::main().runUntil([&] { return !screen->feed()->liked; });
  EXPECT_FALSE(screen->feed()->liked);
  EXPECT_EQ(screen->likeStatusLabel()->text(), QStringLiteral("点赞"));
  const auto log = server().requests();
  QStringList bodies;
  for (const auto& request : log)
    if (request.path.endsWith(QStringLiteral("/feed/like"))) bodies << QString::fromUtf8(request.body);
  // The log may hold earlier likes, so the two bodies are found by offset: with likes = 0 they are
  // at 0 and 1, the first carrying true, the second false.
  ASSERT_EQ(bodies.size(), likes + 2) << bodies.join(u'|').toStdString();
  EXPECT_TRUE(bodies.at(likes).contains(QStringLiteral("true")));
  EXPECT_TRUE(bodies.at(likes + 1).contains(QStringLiteral("false"))) << bodies.join(u'|').toStdString();

  screen->didClikeObComment();
  screen_.runFor(0.5);
  ASSERT_TRUE(screen->commentEditView()->isShown());
  // Marks the record on the client alone; the server still has the post and would accept a like.
  // That the request count stays at likes + 2 shows the screen itself held the like back.
  screen->feed()->status = 2;
  screen->didClickOnLike();
  screen_.runFor(1.0);
  EXPECT_FALSE(screen->commentEditView()->isShown());
  EXPECT_EQ(requestsTo(QStringLiteral("/feed/like")), likes + 2);
}

// Each toggle fetches the likers again, and that page carries the post record too. The list must
// go from kForwardLikes to one more and back, and the page arriving after the unlike must not turn
// the flag on again.
TEST_F(TaviFeedDetailTest, AnUnlikeStaysUnlikedAfterTheOtherLikersAreFetched) {
  auto screen = openById(CommunityDetailSample::forwardId());
  const qsizetype pages = requestsTo(QStringLiteral("/feed/likes"));
  screen->didClickOnLike();
  // The unlike waits for the longer list, so the likers' answer to the first tap is in before the
  // second tap is made.
  ASSERT_TRUE(RunLoop::main().runUntil([&] {
    return screen->likeListView()->likeList().size() == CommunityDetailSample::kForwardLikes + 1;
  }));
  screen->didClickOnLike();
  ASSERT_TRUE(served(QStringLiteral("/feed/likes"), pages, 2));
  ASSERT_TRUE(RunLoop::main().runUntil([&] {
    return screen->likeListView()->likeList().size() == CommunityDetailSample::kForwardLikes;
  }));
  EXPECT_FALSE(screen->feed()->liked);
  EXPECT_EQ(screen->likeStatusLabel()->text(), QStringLiteral("点赞"));
}

TEST_F(TaviFeedDetailTest, SendChecksRefuseEmptyAndOverlongTexts) {
  struct Case {
    const char* name;
    QString text;
    QString alert;  // empty: sent
  };
  const QString emoji = QString::fromUtf8("😀");
  const QList<Case> cases{
      {"empty", QString(), QStringLiteral("内容不能为空")},
      {"300 composed characters", QString(150, u'好') + emoji.repeated(150), QString()},
      {"301 characters", QString(301, u'好'), QStringLiteral("评论内容不能超过300个字符")},
  };
  auto screen = openById(addPost(QStringLiteral("d-send"), kOther));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const qsizetype posts = requestsTo(QStringLiteral("/feed/comment"));
    screen->sendCommentText(c.text);
    screen_.runFor(0.5);
    if (c.alert.isEmpty()) {
      EXPECT_FALSE(AlertDriver::isShowing());
      EXPECT_TRUE(served(QStringLiteral("/feed/comment"), posts));
    } else {
      EXPECT_EQ(AlertDriver::title(), QStringLiteral("抱歉"));
      EXPECT_EQ(AlertDriver::message(), c.alert);
      // The alert is closed before the next case, which would otherwise find it still showing.
      AlertDriver::pressButton(QStringLiteral("好"));
      screen_.runFor(0.5);
      EXPECT_EQ(requestsTo(QStringLiteral("/feed/comment")), posts);
    }
  }
}

TEST_F(TaviFeedDetailTest, TheCommentButtonCommentsOnThePostAfterACommentWasTapped) {
  const QString id = addPost(QStringLiteral("d-reply"), kOther, 1);
  auto screen = openById(id);
  screen_.tap(commentRow(*screen, 0)->commentTextView().get());
  RunLoop::main().runUntil([&] { return sheetShown(*screen); });
  // Tapping a comment already makes its author the reply target, before an entry of the sheet is
  // chosen, and hiding the sheet does not undo it. The comment button has to clear it, or the next
  // text would go out as a reply.
  EXPECT_FALSE(screen->replyUserId().isEmpty());
  screen->actionTableView()->actionSheetViewHidden();
  screen_.runFor(0.5);
  screen->didClikeObComment();
  screen_.runFor(0.5);
  EXPECT_TRUE(screen->replyUserId().isEmpty());
  const qsizetype posts = requestsTo(QStringLiteral("/feed/comment"));
  KeyboardDriver::type(QStringLiteral("我也觉得"));
  KeyboardDriver::pressReturn();
  ASSERT_TRUE(served(QStringLiteral("/feed/comment"), posts));
  const QString body = QString::fromUtf8(lastRequestTo(QStringLiteral("/feed/comment")).body);
  // Fails only when the field and the user's id are both there, so a body that sends the field
  // empty passes.
  EXPECT_FALSE(body.contains(QStringLiteral("reply_uid")) && body.contains(kOther)) << body.toStdString();
  RunLoop::main().runUntil([&] { return screen->reloadComments().size() == 2; });
  EXPECT_EQ(screen->reloadComments().size(), 2);
}

TEST_F(TaviFeedDetailTest, ACommentThatFailsComesBackInTheBar) {
  struct Case {
    const char* name;
    int code;
    bool reloads;
  };
  for (const Case& c : {Case{"a refusal", 20007, false}, Case{"the replied comment is gone", 20014, true}}) {
    SCOPED_TRACE(c.name);
    auto screen = openById(addPost(QStringLiteral("d-fail%1").arg(c.code), kOther, 1));
    screen->didClikeObComment();
    screen_.runFor(0.5);
    server().community()->setForcedCode(QStringLiteral("/feed/comment"), c.code);
    // Counts loads of the post alone: sending the comment ends in "/feed/comment" and does not
    // match. Any rise after this point is therefore a reload.
    const qsizetype posts = requestsTo(QStringLiteral("/feed"));
    KeyboardDriver::type(QStringLiteral("没发出去的话"));
    KeyboardDriver::pressReturn();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return screen->commentEditView()->isShown(); }));
    screen_.runFor(0.5);
    // The typed text must be back in the field after a failure, also in the case where the post is
    // loaded again around it.
    EXPECT_EQ(screen->commentEditView()->commentTextField()->text(), QStringLiteral("没发出去的话"));
    EXPECT_EQ(requestsTo(QStringLiteral("/feed")) > posts, c.reloads) << "20014 loads the post again";
    server().community()->clearForcedCodes();
    screen->commentEditView()->dismissAllEditView();
    navigation_->popViewControllerAnimated(false);
    screen_.runFor(0.5);
  }
}

// A comment's heart likes it; a tap elsewhere on the comment under one's own post still opens 举报/删除.
TEST_F(TaviFeedDetailTest, ACommentsHeartLikesItWhereATapOnTheCommentOpensItsSheet) {
  auto screen = openById(addPost(QStringLiteral("d-heart"), kMe, 1));
  ASSERT_TRUE(commentRow(*screen, 0));
  const qsizetype likes = requestsTo(QStringLiteral("/comment/like"));
  screen_.tap(commentRow(*screen, 0)->likeButton().get());
  ASSERT_TRUE(served(QStringLiteral("/comment/like"), likes));
  // The cell is looked up anew on every turn of the wait, since the row may be drawn again while
  // the like is under way.
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return commentRow(*screen, 0)->comment()->liked; }));
  // The heart lies within the comment's row, so its tap must not reach the row and open the sheet
  // as well.
  EXPECT_FALSE(sheetShown(*screen));

  screen_.tap(commentRow(*screen, 0)->commentTextView().get());
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return sheetShown(*screen); }));
  EXPECT_EQ(sheetTitles(*screen), QStringList({QStringLiteral("举报"), QStringLiteral("删除")}));
}

// The post row hides its count row for the bottom bar; its collect button shows all the same, adds the post to
// 发现 → 收藏 and drops it again, and a refused toggle tells the kit's error and changes nothing.
TEST_F(TaviFeedDetailTest, TheCollectButtonShowsAndKeepsThePostInTheFavourites) {
  const QString id = addPost(QStringLiteral("d-collect"), kOther);
  struct Step {
    const char* shown;
    const char* toast;
    const char* after;
    bool listed;
  } const steps[] = {{"收藏", "收藏成功", "已收藏", true}, {"已收藏", "取消收藏成功", "收藏", false}};
  // The steps build on each other: the first leaves the post collected, which the second needs in
  // order to drop it. Each opens the screen again because the look into the favourites empties the
  // stack down to its root.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.toast);
    auto screen = openById(id);
    ASSERT_TRUE(postRow(*screen));
    EXPECT_TRUE(postRow(*screen)->bottomMenuBgView()->isHidden());
    const auto button = postRow(*screen)->collectionButton();
    ASSERT_TRUE(screen_.isVisible(*button));
    EXPECT_EQ(button->currentTitle(), QString::fromUtf8(step.shown));
    EXPECT_EQ(tapForToast(button.get()), QString::fromUtf8(step.toast));
    // Fetched again instead of reusing `button`, as the toggle may have redrawn the row with
    // another cell.
    EXPECT_EQ(postRow(*screen)->collectionButton()->currentTitle(), QString::fromUtf8(step.after));
    EXPECT_EQ(listedInFavourites(id), step.listed);
  }

  auto screen = openById(id);
  // After the two steps the post is not collected, so this tap tries to collect it and is refused;
  // flag and title must stay as they were.
  server().community()->setForcedCode(QStringLiteral("/feed/favourite"), 10018);
  EXPECT_EQ(tapForToast(postRow(*screen)->collectionButton().get()),
            QStringLiteral("你的收藏列表已满，请先移除一些收藏项"));
  EXPECT_FALSE(screen->feed()->isFavourite);
  EXPECT_EQ(postRow(*screen)->collectionButton()->currentTitle(), QStringLiteral("收藏"));
  // Cleared first, so the final look at the favourites runs against a server that answers
  // normally.
  server().community()->clearForcedCodes();
  EXPECT_FALSE(listedInFavourites(id));
}

}  // namespace
