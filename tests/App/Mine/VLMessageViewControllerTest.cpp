/*
 * Exercises the message screen and its two lists, replies and praise: paging, unread dots and
 * answering a reply from the bar. The fixture logs a user in, resets the shared message flags and
 * then opens the screen, in that order, because the user id is part of the request paths and the
 * flags outlive a screen. Many checks count the requests per path, which shows what a list asked
 * for and not just what it displays. The row height test at the end works on a model alone.
 */
#include "MineFixture.h"

#include "DevServerReply.h"
#include "HeldAnswer.h"
#include "TestEnvironment.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/URLCoding.h"
#include "Mine/VLMessageViewController.h"
#include "MineRoutes.h"
#include "Mine/VLMyMessageReplyViewCell.h"
#include "Mine/VLMyMessageReplyViewController.h"
#include "Mine/VLMyMessageThumbupViewController.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLVorlaTextFieldView.h"
#include "UIKit/TextMeasure.h"
#include "UIKit/UIButton.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UITableView.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

// The placeholder is the page number, starting at 1; 42 is the user SetUp logs in.
const QString kReplyPath = QStringLiteral("/vorlaversion1/version1_3/user/message/reply/42/%1");
const QString kPraisePath = QStringLiteral("/vorlaversion1/version1_3/user/message/praise/42/%1");
const QString kAddCommentPath = QStringLiteral("/vorlaversion1/version1_3/page/addComment");

class VLMessageViewControllerTest : public MineFixture {
protected:
  void SetUp() override {
    MineFixture::SetUp();
    logIn(42, QStringLiteral("小薇"));
    auto state = VLCommonSingleValueModel::newinstance();
    state->hasRely = state->hasPraise = false;
    // Set to true so that leaving the screen can be seen to clear it.
    state->hasMessage = true;
    changes_ = NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("CHANGE_MESSAGE"), nullptr,
                                                               [this](const Notification&) { ++changeMessages_; });
  }

  std::shared_ptr<VLMessageViewController> open() {
    auto screen = std::make_shared<VLMessageViewController>();
    screen->setHidesBottomBarWhenPushed(true);
    navigation_->pushViewController(screen, false);
    driver_.runFor(0.5);
    // Returns the screen even when the wait runs out. A test that keeps one list empty therefore
    // spends the full ten seconds here, and tests that need rows check the sizes themselves.
    RunLoop::main().runUntil(
        [&] {
          return !screen->messageTable()->replyArray().isEmpty() && !screen->thumbUpTable()->praiseArray().isEmpty();
        },
        10);
    driver_.runFor(0.5);
    return screen;
  }

  // Declared before the subscription and so destroyed after it; the handler writes to this
  // counter.
  int changeMessages_ = 0;
  Subscription changes_;
};

}  // namespace

TEST_F(VLMessageViewControllerTest, BothListsPageUntilTheServerSaysLast) {
  auto screen = open();
  auto replies = screen->messageTable();
  auto praise = screen->thumbUpTable();
  ASSERT_EQ(replies->replyArray().size(), 5);
  EXPECT_EQ(praise->praiseArray().size(), 5);
  // The number is the page to ask for next: 2 once page 1 has arrived.
  EXPECT_EQ(replies->pageNumber(), 2);
  driver_.saveScreenshot(QStringLiteral("mine-messages-replies.png"));

  // Page 2 adds its five rows to the first five, and the next page becomes 3.
  replies->loadMoreData();
  RunLoop::main().runUntil([&] { return replies->replyArray().size() == 10; }, 5);
  EXPECT_EQ(replies->pageNumber(), 3);
  for (int pull = 1; pull <= 2; ++pull) {
    replies->loadMoreData();
    RunLoop::main().runUntil([&] { return server().requestCount(kReplyPath.arg(3)) == pull; }, 5);
    // The server counts a request on arrival, before the list has handled the answer. Checking the
    // size without this wait could pass too early.
    ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut());
    EXPECT_EQ(replies->replyArray().size(), 10) << "a last page appends nothing";
    EXPECT_EQ(replies->pageNumber(), 3) << "and the next pull asks for it again";
  }

  driver_.tap(screen->thumbupBtn().get());
  driver_.runFor(1);
  // One page width to the right is the praise list.
  EXPECT_EQ(screen->tabScroll()->contentOffset().x(), screen->tabScroll()->bounds().width());
  driver_.saveScreenshot(QStringLiteral("mine-messages-praise.png"));
}

// A pull up asks for its page once however often it is pulled, and a page answered after a pull down started the
// list again adds nothing: the list and its paging are the new first page's.
TEST_F(VLMessageViewControllerTest, APageAnsweredAfterAPullDownIsDroppedAndAPullUpAsksOnce) {
  auto screen = open();
  auto replies = screen->messageTable();
  ASSERT_EQ(replies->replyArray().size(), 5);
  // The second page is answered once the pull down has asked for the first again.
  HeldAnswer late(server(), "*", kReplyPath.arg(2),
                  DevServerReply::json(MineRoutes::replyPage(*server().accounts(), 42, 2, rootUrl())));
  replies->loadMoreData();
  // Comes while the first request is still unanswered and must be ignored; the count of 1 at the
  // end proves it.
  replies->loadMoreData();
  // Page 2 must have reached the server before the pull down starts, or it would not be a leftover
  // of the old list.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return late.arrived(); }, 5));
  replies->tableView()->refreshHeader()->beginRefreshing();
  // Two pieces of work are out: the held page 2 and the new page 1. Released before that, page 2
  // would be an ordinary next page and the list would rightly have ten rows.
  ASSERT_TRUE(RunLoop::main().runUntil([] { return RunLoop::main().externalWork() >= 2; }, 5));
  late.release();
  // One request from opening the screen and one from the pull down.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server().requestCount(kReplyPath.arg(1)) == 2; }, 5));
  ASSERT_TRUE(RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, 5));
  driver_.runFor(0.3);
  EXPECT_EQ(server().requestCount(kReplyPath.arg(2)), 1) << "the second pull asked nothing";
  // Had the late page counted, there would be ten rows and the next page would be 3.
  EXPECT_EQ(replies->replyArray().size(), 5);
  EXPECT_EQ(replies->pageNumber(), 2);
}

TEST_F(VLMessageViewControllerTest, AFirstPageWithIsLastShowsNothing) {
  // In place before open(), which loads the first pages.
  server().setOverride(kPraisePath.arg(1), DevServerReply::json(QJsonObject{{"isLast", 1}}));
  auto screen = open();
  driver_.runFor(1);
  EXPECT_TRUE(screen->thumbUpTable()->praiseArray().isEmpty());
  EXPECT_EQ(screen->thumbUpTable()->tableView()->refreshFooter(), nullptr) << "no load-more control";
}

TEST_F(VLMessageViewControllerTest, UnreadDotsClearWhenTheirListIsShownAndLeavingClearsTheMessageFlag) {
  auto state = VLCommonSingleValueModel::newinstance();
  // Set before the screen opens, so that there is an unread reply for the first shown list to
  // clear.
  state->hasRely = true;
  auto screen = open();
  EXPECT_EQ(screen->ReplyMessage()->superview(), nullptr) << "the first offset report shows the replies";
  EXPECT_FALSE(state->hasRely);
  // The wait ends at two requests or more, and the exact check after it catches a third that has
  // already come in.
  RunLoop::main().runUntil([&] { return server().requestCount(kReplyPath.arg(1)) >= 2; }, 10);
  EXPECT_EQ(server().requestCount(kReplyPath.arg(1)), 2) << "the cleared dot reloads the list";

  // Flag first, then the notification, so the screen finds the flag set when it is told of news.
  state->hasPraise = true;
  NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("HAVE_NEWMESSAGE"));
  EXPECT_NE(screen->ThumpMessage()->superview(), nullptr);
  driver_.tap(screen->thumbupBtn().get());
  driver_.runFor(1);
  EXPECT_EQ(screen->ThumpMessage()->superview(), nullptr);
  EXPECT_FALSE(state->hasPraise);

  // Counted just before leaving, so changes reported earlier in the test do not matter.
  const int before = changeMessages_;
  navigation_->popViewControllerAnimated(false);
  driver_.runFor(0.5);
  EXPECT_FALSE(state->hasMessage);
  EXPECT_EQ(changeMessages_, before + 1);
}

TEST_F(VLMessageViewControllerTest, AReplyIsPostedFromTheBarOverTheKeyboard) {
  auto screen = open();
  auto replies = screen->messageTable();
  // Section 1 stands for replyArray()[1], whose ids are compared with the request body further
  // down.
  replies->didSelectRowAtIndexPath(*replies->tableView(), NSIndexPath(1, 0));
  driver_.runFor(1);
  // The bar sits in the message screen's view and not in the list's own.
  ASSERT_EQ(replies->toolBar()->superview(), screen->view().get());
  EXPECT_FALSE(screen->tabScroll()->isScrollEnabled()) << "the tabs are locked while the keyboard is up";
  driver_.saveScreenshot(QStringLiteral("mine-messages-reply-bar.png"));

  // Nothing has been typed yet, so this must end in a toast without a request.
  replies->publishReply();
  driver_.runFor(0.1);
  EXPECT_TRUE(toasts(*replies->view()).contains(QStringLiteral("回复不能为空")));
  EXPECT_EQ(server().requestCount(kAddCommentPath), 0);

  // The server now refuses the comment, which must leave the typed text in the field.
  server().setOverride(kAddCommentPath, DevServerReply::json(QJsonObject{{"commentOK", 0}}));
  driver_.type(QStringLiteral("谢谢 提醒"));
  replies->publishReply();
  RunLoop::main().runUntil([&] { return toasts(*replies->view()).contains(QStringLiteral("回复失败")); }, 5);
  EXPECT_TRUE(toasts(*replies->view()).contains(QStringLiteral("回复失败")));
  EXPECT_EQ(replies->textField()->text(), QStringLiteral("谢谢 提醒")) << "kept for another try";

  server().clearOverrides();
  // Nothing is typed again: the second try sends the text kept from the refused one.
  replies->publishReply();
  RunLoop::main().runUntil([&] { return toasts(*replies->view()).contains(QStringLiteral("回复成功")); }, 5);
  const auto requests = server().requests(kAddCommentPath);
  // The refused try and the accepted one; the empty try sent none. The last request is therefore
  // the accepted one.
  ASSERT_EQ(requests.size(), 2);
  const QJsonObject body = requests.back().json().toObject();
  const auto& answered = *replies->replyArray()[1];
  EXPECT_EQ(body.value("pageId").toInteger(), answered.pageId);
  EXPECT_EQ(body.value("toComId").toInteger(), answered.commentId);
  EXPECT_EQ(body.value("senderId").toInteger(), 42);
  // The comment travels percent-escaped, and the space in the typed text is part of that check.
  EXPECT_EQ(body.value("comment").toString(), URLCoding::stringByAddingPercentEscapes(QStringLiteral("谢谢 提醒")));
  driver_.runFor(1);
  EXPECT_EQ(replies->textField()->text(), QString());
  EXPECT_EQ(replies->toolBar()->superview(), nullptr);
  EXPECT_TRUE(screen->tabScroll()->isScrollEnabled());
}

TEST(VLMyMessageReplyViewCell, RowsAreMeasuredOnTheShownText) {
  VLMyMessagReplyModel model;
  // The model holds the text percent-escaped. This character takes three UTF-8 bytes of three
  // characters each, so 40 of them become 360, while the shown text is the prefix and 40, 44 in
  // all.
  model.replyerContent = QString::fromLatin1(QUrl::toPercentEncoding(QString(40, QChar(0x597D))));  // 40 x "好"
  const CGFloat shown = VLMyMessageReplyViewCell::replyTextHeight(model);
  EXPECT_EQ(VLMyMessageReplyViewCell::replyText(model), QStringLiteral("回复你:") + QString(40, QChar(0x597D)));
  // The row adds a fixed 150 to the height of the text.
  EXPECT_EQ(VLMyMessageReplyViewCell::rowHeight(model), shown + 150);
  // Measures the stored text as it is, to prove that the cell unescapes before it measures.
  const CGFloat escapedHeight = TextMeasure::heightForWidth(model.replyerContent, UIFont::systemFontOfSize(15),
                                                            UIScreen::mainScreen().bounds().width() - 125);
  EXPECT_LT(shown, escapedHeight) << "the escaped text is far longer than what is shown";
}
