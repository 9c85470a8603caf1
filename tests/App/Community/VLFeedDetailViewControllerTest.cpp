/*
 * Opens the detail screen of a community post and checks its comment list, likes, replies,
 * deletion and bar items. Tests put a post and its comments into the test server's store, fetch
 * the post back as a client record and open the screen on it, so the screen works on data that
 * came through the service. Changes are asynchronous: a test calls a handler or taps a control,
 * then spins the run loop until the data source or the input field shows the outcome. The list
 * reads oldest first on loading and newest first after a like, and several tests rest on that
 * difference.
 */
#include "Community/Feeds/TaviNavigationController.h"
#include "Community/Feeds/TaviTopicFeedViewController.h"
#include "Community/Feeds/VLFeedDetailViewCell.h"
#include "Community/Feeds/VLFeedDetailViewController.h"
#include "Community/Feeds/VLTopicFeedDetailHeadView.h"

#include "AlertDriver.h"
#include "CommunityPostFixture.h"

#include "Kits/CommunityListRequest.h"
#include "Kits/CommunityTopic.h"
#include "Other/VLPalette.h"
#include "Tour/ScreenLegibility.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITextField.h"
#include "Foundation/OutsideText.h"

#include <gtest/gtest.h>

namespace {

const QString kDetailOwnUid = CommunitySample::uidOfUser(CommunityScreenFixture::kSampleUser);
const QString kDetailOtherUid = QStringLiteral("u1102");

// Adds what the detail tests need to the post fixture: a post with a known number of comments in a
// known order, and a way to open its screen once they have loaded.
class VLFeedDetailViewControllerTest : public CommunityPostFixture {
protected:
  // A post of another member with comments, oldest first: "c0" by the sample user, then the others by others.
  static QString addPost(const QString& id, int comments, bool withTopic = true) {
    auto store = server().community();
    CommunityStore::Feed feed;
    feed.id = id;
    feed.creator = kDetailOtherUid;
    feed.content = QStringLiteral("详情帖子");
    if (withTopic) feed.topics = {QStringLiteral("t2")};
    feed.createTime = stamp(-3600);
    store->addFeed(feed);
    for (int c = 0; c < comments; ++c) {
      CommunityStore::Comment comment;
      // The post's id goes in front so that comments of different posts never share an id, as in
      // "del-c0"; ids() strips it again for comparing.
      comment.id = QStringLiteral("%1-c%2").arg(id).arg(c);
      comment.feed = id;
      // Comment 0 is the one the logged-in user may delete; the others belong to the post's author
      // and serve as the foreign ones.
      comment.creator = c == 0 ? kDetailOwnUid : kDetailOtherUid;
      comment.content = QStringLiteral("评论 %1").arg(c);
      // A minute lies between neighbours: -3000, -2940, -2880 seconds for the first three. That
      // gives a definite order though the stamp has no finer unit than a second, and puts them
      // after the post itself at -3600.
      comment.createTime = stamp(-3000 + c * 60);
      store->addComment(comment);
    }
    return id;
  }

  // Negative seconds give a time in the past.
  static QString stamp(int seconds) {
    return QDateTime::currentDateTime().addSecs(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  }

  // The wait ends when the post has come. An empty answer leaves it null, which openDetail passes
  // on for the test to assert on.
  static CommunityFeedRef fetchPost(const QString& id) {
    CommunityFeedRef post;
    CommunityListRequest::oneFeed(id)->fetchFirstPage([&](const CommunityList& list, bool, const NSError&) {
      const auto posts = communityRecordsOf<CommunityFeedRef>(list);
      post = posts.isEmpty() ? nullptr : posts.first();
    });
    RunLoop::main().runUntil([&] { return post != nullptr; });
    return post;
  }

  // The comment count must be the one addPost was given: the screen counts as open once its list
  // holds exactly that many. The check flag goes to the detail and decides, together with the
  // post's topic, whether the topic button shows.
  std::shared_ptr<VLFeedDetailViewController> openDetail(const QString& id, int comments, bool check = true) {
    auto post = fetchPost(id);
    if (!post) return nullptr;
    auto detail = VLFeedDetailViewController::initWithFeed(post, check);
    return open(detail, [detail, comments] { return detail->dataSource().size() == comments; });
  }

  // Takes what follows the last "-", so "del-c0" reads as "c0".
  static QStringList ids(const QList<CommunityCommentRef>& comments) {
    QStringList list;
    for (const auto& comment : comments) list.append(comment->commentId.section(u'-', -1));
    return list;
  }

  // Inserts as typing does, at the cursor, instead of setting the whole text.
  static void type(VLFeedDetailViewController& detail, const QString& text) { detail.field()->insertText(text); }
};

// The detail is pushed on the tab's dark bar and on the light bar of a community screen presented on its own (the
// recommended topics): its back arrow, title and "查看话题" read on either.
TEST_F(VLFeedDetailViewControllerTest, TheBarItemsReadOnTheBarTheDetailIsPushedOn) {
  addPost(QStringLiteral("bar"), 1);
  auto topic = std::make_shared<CommunityTopic>();
  topic->topicId = QStringLiteral("t2");
  topic->name = QStringLiteral("考研交流");
  for (const bool onItsOwn : {true, false}) {
    SCOPED_TRACE(onItsOwn ? "a community list presented on its own" : "the tab's dark bar");
    auto list = TaviTopicFeedViewController::initWithTopic(topic);
    // The stack on which the detail is expected: the fixture's own, or the new one around the list
    // when that is presented separately.
    std::shared_ptr<UINavigationController> stack = navigation_;
    if (onItsOwn) {
      stack = std::make_shared<TaviNavigationController>(list);
      navigation_->presentViewController(stack, false);
    } else {
      navigation_->navigationBar()->setBarTintColor(VLPalette::kBar);
      navigation_->pushViewController(list, false);
    }
    screen_.runFor(1);
    // Opens the post through the list's own click handler, so the detail lands on the stack the
    // list is in and meets that stack's bar.
    list->customObjClickOnFeedText(*list->view(), fetchPost(QStringLiteral("bar")));
    screen_.runFor(1);
    auto detail = std::dynamic_pointer_cast<VLFeedDetailViewController>(stack->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return detail->dataSource().size() == 1; }));
    settle();
    ASSERT_TRUE(detail->navigationItem()->rightBarButtonItem()) << "查看话题";
    // The check reads the rendered screen and returns one line per finding, which become the
    // failure message.
    const QStringList found = ScreenLegibility::check(QStringLiteral("post detail"), Renderer::renderScreen());
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    // Each way in is undone in its own manner, so the second round starts from the bare root.
    if (onItsOwn) navigation_->dismissViewControllerAnimated(false);
    else navigation_->popToRootViewControllerAnimated(false);
    screen_.runFor(1);
  }
}

TEST_F(VLFeedDetailViewControllerTest, TheTopicButtonShowsForACheckedPostWithATopic) {
  struct Case {
    const char* name;
    bool check;
    bool topic;
    bool shown;
  };
  // The button needs both a request for it and a topic to lead to; taking either away hides it.
  const Case cases[] = {{"from the topic page", false, true, false},
                        {"from the hot list", true, true, true},
                        {"a post without topic", true, false, false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter gives each case a post of its own, so comments of an earlier case cannot change
    // the count openDetail waits for.
    auto detail = openDetail(addPost(QStringLiteral("check%1").arg(++n), 1, c.topic), 1, c.check);
    ASSERT_TRUE(detail);
    auto item = detail->navigationItem()->rightBarButtonItem();
    EXPECT_EQ(item != nullptr, c.shown);
    if (item) {
      EXPECT_EQ(std::static_pointer_cast<UIButton>(item->customView())->currentTitle(), QStringLiteral("查看话题"));
    }
    navigation_->popViewControllerAnimated(false);
  }
}

TEST_F(VLFeedDetailViewControllerTest, OnlyOnesOwnCommentOffersItsDeletionAndTheTappedOneGoes) {
  auto detail = openDetail(addPost(QStringLiteral("del"), 3), 3);
  ASSERT_TRUE(detail);
  EXPECT_EQ(ids(detail->dataSource()), QStringList({"c0", "c1", "c2"})) << "oldest first";
  // Index 1 is "c1", by another member, so no confirmation appears.
  detail->deleteComment(1);
  screen_.runFor(1);
  EXPECT_FALSE(AlertDriver::isShowing()) << "another member's comment";
  detail->deleteComment(0);
  screen_.runFor(1);
  ASSERT_TRUE(AlertDriver::isShowing());
  EXPECT_EQ(AlertDriver::buttonTitles(), QStringList({"删除", "取消"}));
  // The list reads in another order before the confirmation: the tapped comment is still the one deleted.
  detail->refreshCommentLike();
  // After the refresh the order is c2, c1, c0, and index 0 now means "c2". A deletion that
  // remembered the index would remove that one; "c1" and "c2" being left shows that the comment
  // itself was remembered.
  RunLoop::main().runUntil([&] { return ids(detail->dataSource()).front() == "c2"; });
  AlertDriver::pressButton(QStringLiteral("删除"));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return detail->dataSource().size() == 2; }));
  settle();
  EXPECT_EQ(ids(detail->dataSource()), QStringList({"c1", "c2"}));
}

TEST_F(VLFeedDetailViewControllerTest, DeletingTheOnlyCommentEmptiesTheList) {
  auto detail = openDetail(addPost(QStringLiteral("only"), 1), 1);
  ASSERT_TRUE(detail);
  detail->deleteComment(0);
  screen_.runFor(1);
  AlertDriver::pressButton(QStringLiteral("删除"));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return detail->dataSource().isEmpty(); }));
  settle();
  EXPECT_TRUE(detail->dataSource().isEmpty());
  // Section 1 holds the comments. The table must agree with the emptied data source, or it would
  // ask for rows that no longer exist.
  EXPECT_EQ(detail->tableView()->numberOfRowsInSection(1), 0);
}

TEST_F(VLFeedDetailViewControllerTest, ACommentLikeOrdersNewestFirstUntilThePullAndA20003RefreshesToo) {
  auto detail = openDetail(addPost(QStringLiteral("order"), 3), 3);
  ASSERT_TRUE(detail);
  VLFeedDetailViewCell cell;
  // Index 1 is "c1" in both orders, being the middle of three, so the second like further down
  // hits the same comment again.
  detail->clickOnLikeView(1, cell);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return ids(detail->dataSource()).front() == "c2"; }));
  EXPECT_EQ(ids(detail->dataSource()), QStringList({"c2", "c1", "c0"}));
  // Loading anew restores oldest first. It also sets up the next step: "c2" at the front can then
  // only come from another refresh.
  detail->loadData();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return ids(detail->dataSource()).front() == "c0"; }));
  // The record still reads unliked while the service holds the like: 20003, and the list refreshes.
  detail->dataSource().at(1)->liked = false;
  detail->clickOnLikeView(1, cell);
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return ids(detail->dataSource()).front() == "c2"; }));
}

TEST_F(VLFeedDetailViewControllerTest, DraggingWhileReplyingDropsTextAndTargetAndARowTapKeepsTheTarget) {
  auto detail = openDetail(addPost(QStringLiteral("drag"), 3), 3);
  ASSERT_TRUE(detail);
  VLFeedDetailViewCell cell;
  // Replying to a comment puts its author's name into the placeholder; the expected text wraps the
  // name with the same helper the app uses for outside text.
  detail->reply(2, cell);
  EXPECT_EQ(detail->field()->placeholder(),
            QStringLiteral("回复%1").arg(OutsideText::isolated(QStringLiteral("林小夕"))));
  // Asking to delete another comment during a reply and then cancelling must not change whom the
  // reply is for.
  detail->deleteComment(0);
  screen_.runFor(1);
  AlertDriver::pressButton(QStringLiteral("取消"));
  EXPECT_EQ(detail->replyTarget(), detail->dataSource().at(2)) << "the delete tap leaves the reply's target";
  type(*detail, QStringLiteral("半句"));
  // Calls the scroll callback directly, as a drag of the list would. Flag, target, text and
  // placeholder have to be reset together, or the next text could go to a comment the user no
  // longer sees named.
  detail->scrollViewWillBeginDragging(*detail->tableView());
  EXPECT_FALSE(detail->isReply());
  EXPECT_EQ(detail->replyTarget(), nullptr);
  EXPECT_TRUE(detail->field()->text().isEmpty());
  EXPECT_EQ(detail->field()->placeholder(), VLFeedDetailViewController::kPlaceholder);
}

TEST_F(VLFeedDetailViewControllerTest, EmptyTextIsRefusedWithAnAlert) {
  auto detail = openDetail(addPost(QStringLiteral("empty"), 1), 1);
  ASSERT_TRUE(detail);
  detail->comment();
  detail->postComment();
  screen_.runFor(1);
  ASSERT_TRUE(AlertDriver::isShowing());
  EXPECT_EQ(AlertDriver::title(), QStringLiteral("提示"));
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("评论不能为空"));
  EXPECT_EQ(AlertDriver::buttonTitles(), QStringList({"OK"}));
  AlertDriver::pressButton(QStringLiteral("OK"));
  settle();
  // The list is unchanged after settling, so the empty comment was not posted behind the alert.
  EXPECT_EQ(detail->dataSource().size(), 1);
}

TEST_F(VLFeedDetailViewControllerTest, APostedCommentShowsAndAFailedOneComesBack) {
  auto detail = openDetail(addPost(QStringLiteral("post"), 2), 2);
  ASSERT_TRUE(detail);
  detail->comment();
  type(*detail, QStringLiteral("新评论"));
  detail->postComment();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return detail->dataSource().size() == 3; }));
  // The list is back to oldest first after posting, so the new comment is the last one.
  EXPECT_EQ(detail->dataSource().back()->content, QStringLiteral("新评论"));

  const QString tooLong(301, u'字');
  detail->comment();
  type(*detail, tooLong);
  detail->postComment();
  // The refusal arrives later, so the test waits for the field to hold text and then compares all
  // of it, to show that nothing was cut.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !detail->field()->text().isEmpty(); }));
  EXPECT_EQ(detail->field()->text(), tooLong) << "refused by the service (20007): the text is kept";
}

TEST_F(VLFeedDetailViewControllerTest, AReplyToACommentDeletedMeanwhileComesBackAsACommentOnThePost) {
  auto detail = openDetail(addPost(QStringLiteral("gone"), 2), 2);
  ASSERT_TRUE(detail);
  VLFeedDetailViewCell cell;
  detail->reply(0, cell);
  type(*detail, QStringLiteral("回你一句"));
  // Deletes the comment in the server's store behind the screen's back. The detail still lists it
  // and keeps it as the reply's target. The result is a variant, and an int in it would mean the
  // deletion had failed.
  ASSERT_FALSE(
      std::holds_alternative<int>(server().community()->deleteComment(kDetailOwnUid, QStringLiteral("gone-c0"), {})));
  detail->postComment();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !detail->field()->text().isEmpty(); }));
  EXPECT_EQ(detail->field()->text(), QStringLiteral("回你一句"));
  // The text returns but the target does not: the comment is gone, so sending again has to go to
  // the post itself.
  EXPECT_FALSE(detail->isReply());
  EXPECT_EQ(detail->replyTarget(), nullptr);
  EXPECT_EQ(detail->field()->placeholder(), VLFeedDetailViewController::kPlaceholder);
  screen_.saveScreenshot(QStringLiteral("post-detail.png"));
}

// The thumb and the reply icon are the row's own controls: they like and reply, on one's own comment too, where
// a tap elsewhere on the row offers the comment's deletion.
TEST_F(VLFeedDetailViewControllerTest, ARowsThumbLikesAndItsReplyIconRepliesWhereTheRowOffersDeletion) {
  auto detail = openDetail(addPost(QStringLiteral("icons"), 2), 2);
  ASSERT_TRUE(detail);
  // Finds the row by comment id at each use, since a like reorders the list and may replace cells.
  // It gives null when no cell shows that comment.
  const auto row = [&](const QString& id) -> std::shared_ptr<VLFeedDetailViewCell> {
    for (qint64 index = 0; index < detail->tableView()->numberOfRowsInSection(1); ++index) {
      auto cell = std::dynamic_pointer_cast<VLFeedDetailViewCell>(
          detail->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 1)));
      if (cell && cell->comment() && cell->comment()->commentId == id) return cell;
    }
    return nullptr;
  };
  ASSERT_TRUE(row("icons-c0") && row("icons-c1"));

  screen_.tap(row("icons-c0")->feedText().get());
  screen_.runFor(1);
  ASSERT_TRUE(AlertDriver::isShowing());
  EXPECT_EQ(AlertDriver::buttonTitles(), QStringList({"删除", "取消"}));
  AlertDriver::pressButton(QStringLiteral("取消"));
  screen_.runFor(1);

  // The icon sits on another member's row here; the tap sets that comment as the target and moves
  // the focus to the field.
  screen_.tap(row("icons-c1")->commentButton().get());
  screen_.runFor(0.5);
  EXPECT_EQ(detail->replyTarget(), row("icons-c1")->comment());
  EXPECT_TRUE(detail->field()->isFirstResponder());
  detail->field()->resignFirstResponder();
  screen_.runFor(1);

  screen_.tap(row("icons-c0")->likeButton().get());
  screen_.runFor(0.5);
  EXPECT_FALSE(AlertDriver::isShowing()) << "the thumb of one's own comment is no deletion";
  // The row is looked up again in each round of the wait and may be missing for a moment while the
  // list reloads, hence the null check before its comment is read.
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return row("icons-c0") && row("icons-c0")->comment()->liked; }));
}

}  // namespace
