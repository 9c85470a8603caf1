/*
 * Drives the comments of an article screen against the local DevServer: paging, praise, posting,
 * replies, and the input bar's text and placement. The page tests load a sample article, act on
 * its controller or through a simulated keyboard, input method or tap, then turn the main run loop
 * until the answer shows in the records, labels or frames. Row 0 of the comment table is no
 * comment, so row n stands for commentArray()[n - 1]. Request counts prove what was sent and, just
 * as often, what was held back.
 */
#include "ArticlePageFixture.h"

#include "Article/VLCommentInputBar.h"
#include "Article/VLCommentModel.h"
#include "Article/VLInfoTableViewFooterView.h"
#include "Article/VLReplyHeadView.h"
#include "Article/VLReplyViewController.h"
#include "Article/VLWebViewBottomView.h"
#include "Article/VLWebViewReferenceView.h"
#include "Article/VLWebviewOtherInfoModel.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLThumpButton.h"
#include "Other/VLToast.h"

#include "DesktopDriver.h"
#include "DevServerReply.h"
#include "Device/Pasteboard.h"
#include "Foundation/JSON.h"
#include "Foundation/RunLoop.h"
#include "KeyboardDriver.h"
#include "UIKit/Keyboard.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITextView.h"
#include "UIKit/UIToolbar.h"

#include <QUrl>
#include <cmath>
#include <functional>

namespace {

// The server looks up counts, recorded bodies and overrides by whole path, so the helpers and
// overrides here join their paths to this one base. A user id of -1 inside a path belongs to a
// reader who is not logged in.
const QString kCommentsBase = DevServer::longBasePath();

class ArticleCommentsTest : public ArticlePageFixture {
protected:
  // The in-call status bar belongs to the shared application, not to one screen, so it is put back
  // here; otherwise a layout test that stopped halfway would shift the frames the next test
  // measures.
  void TearDown() override {
    UIApplication::sharedApplication().setInCall(false);
    ArticlePageFixture::TearDown();
  }

  // Article `pageId` loaded, with its first comments in.
  std::shared_ptr<VLInfoTableViewController> commentsOf(qint64 pageId) {
    // Kept in the fixture because tests later act on the outer screen too, through comment() and
    // its own tool bar. The wait below only records a failure: after ten seconds without comments
    // the page is returned all the same, with an empty array.
    screen_ = openLoaded(pageId);
    auto page = screen_->infoTableVC();
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return !page->commentArray().empty(); }, 10.0));
    return page;
  }
  // The name and photo are what a new comment or reply is shown with before any refetch. The photo
  // lies under the test server's root, and the posting tests look for exactly that address in the
  // new row.
  static void logInAs(qint64 userId) {
    logIn(userId, "");
    auto session = VLLoginSingle::newinstance();
    session->userName = QStringLiteral("小薇");
    session->userPhotoURL = TestServer::shared().rootUrl() + "/images/logo.png";
  }
  static bool waitForRequests(const QString& path, int count) {
    // The count must be equal, not merely reached: one request too many makes the wait time out
    // and return false. Counts run on through a test, so a second praise is awaited as 2, not 1.
    return RunLoop::main().runUntil([&] { return TestServer::shared().requestCount(kCommentsBase + path) == count; },
                                    10.0);
  }
  static QJsonObject lastBody(const QString& path) {
    const auto requests = TestServer::shared().requests(kCommentsBase + path);
    // Without a request the body is an empty object, whose missing numbers read as 0, so a
    // caller's expectation fails instead of the test crashing on last().
    return requests.isEmpty() ? QJsonObject() : requests.last().json().toObject();
  }
  static void showLastRow(VLInfoTableViewController& page) {
    UITableViewCell cell;
    const auto table = page.commentTableView();
    // With row 0 taken, the last comment's row equals the array size: three comments give row 3.
    // Announcing that this row is about to show is what makes the page load more, so no real
    // scrolling is needed. The blank cell only fills the parameter.
    page.willDisplayCell(*table, cell, NSIndexPath(0, qint64(page.commentArray().size())));
  }
  // The handler finds its comment through the button's index path alone, so a loose button does
  // for a cell's. The row counts from 1: row 1 praises commentArray()[0].
  static void praise(VLInfoTableViewController& page, qint64 row) {
    VLThumpButton button;
    button.indexPath = NSIndexPath(0, row);
    page.thumUpDiscuss(button);
  }
  static void write(VLInfoTableViewController& page, const QString& text) {
    // Focus comes first, because typed text goes to whichever view is first responder.
    page.textView()->becomeFirstResponder();
    KeyboardDriver::type(text);
  }
  // Comment text travels percent-encoded and is therefore plain ASCII, which is why toLatin1()
  // loses nothing before the decoding restores the Chinese.
  static QString decoded(const QJsonValue& value) { return QUrl::fromPercentEncoding(jsonString(value).toLatin1()); }

  std::shared_ptr<VLInfoWebViewController> screen_;
};

TEST_F(ArticleCommentsTest, PagesFollowTheLastRowAndAnEmptyPageIsAskedAgain) {
  auto page = commentsOf(112);
  // Three comments make four rows, since row 0 is not one of them.
  EXPECT_EQ(page->numberOfRowsInSection(*page->commentTableView(), 0), 4);

  auto footer = page->infoTableViewFooterView();
  showLastRow(*page);
  EXPECT_EQ(footer->loadMoreTextLabel()->text(), "正在加载...");
  // Stops 0.05 s short of the delay: the footer already announces loading while no request has
  // left yet.
  driver_.runFor(VLInfoTableViewController::kLoadMoreDelay - 0.05);
  EXPECT_EQ(server().requestCount(kCommentsBase + "/page/getCommentList/-1/112/2"), 0);
  ASSERT_TRUE(waitForRequests("/page/getCommentList/-1/112/2", 1));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return page->commentArray().size() == 6; }, 10.0));
  // pageNumber() is the page to ask for next, so it reads 3 once page 2 has been added.
  EXPECT_EQ(page->pageNumber(), 3);

  // The pages bring 3, 3 and 1 comments, so the array grows 3, 6, 7. Page 4 is the first empty one
  // and leaves the page number at 4.
  showLastRow(*page);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return page->commentArray().size() == 7; }, 10.0));
  showLastRow(*page);
  ASSERT_TRUE(waitForRequests("/page/getCommentList/-1/112/4", 1));
  // The request being counted does not mean its answer was handled; the footer's height of 40 is
  // the sign awaited before its text is read.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return footer->frame().height() == 40; }, 10.0));
  EXPECT_EQ(footer->loadMoreTextLabel()->text(), "没有更多评论了(>...<.)");
  EXPECT_EQ(footer->noCommentImageView()->superview(), nullptr);
  EXPECT_EQ(page->pageNumber(), 4);
  // The end is not remembered: the same page is asked for again.
  showLastRow(*page);
  ASSERT_TRUE(waitForRequests("/page/getCommentList/-1/112/4", 2));
}

// An answer past the reply bound (16 MiB) is a failure, said in the footer as the comment pages' failures are:
// never "没有更多评论了" over an article's seven comments that did not come, nor "正在加载..." for good.
TEST_F(ArticleCommentsTest, AnAnswerPastTheReplyBoundSaysLoadingFailedUnderTheArticle) {
  // 17 MiB of filler puts the answer one MiB over the bound while it stays well-formed JSON, so
  // its size is what is wrong with it.
  const DevServerReply tooLong =
      DevServerReply::data("application/json", "{\"comFirPage\":\"" + QByteArray(17 * 1024 * 1024, 'x') + "\"}");
  server().setOverride(kCommentsBase + "/page/getPageOtherInfo/-1/112", tooLong);
  // openLoaded() is used instead of commentsOf(), which would spend its ten seconds waiting for
  // comments that this answer never brings.
  screen_ = openLoaded(112);
  auto footer = screen_->infoTableVC()->infoTableViewFooterView();
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return footer->loadMoreTextLabel()->text() == VLToast::kNetworkFailure; },
                                       10.0));
  EXPECT_TRUE(screen_->infoTableVC()->commentArray().empty());

  // The first page must come in normally for the second half, so the earlier override goes before
  // the one for page 2 is set. commentsOf() then opens a new screen, and the footer has to be
  // fetched from it again.
  server().clearOverrides();
  server().setOverride(kCommentsBase + "/page/getCommentList/-1/112/2", tooLong);
  auto page = commentsOf(112);
  footer = page->infoTableViewFooterView();
  showLastRow(*page);
  ASSERT_TRUE(waitForRequests("/page/getCommentList/-1/112/2", 1));
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return footer->loadMoreTextLabel()->text() == VLToast::kNetworkFailure; },
                                       10.0));
  // A failed page adds nothing and removes nothing: the three comments of page 1 remain.
  EXPECT_EQ(page->commentArray().size(), 3);
}

// Scrolling the last row in and out again while its page is on its way asks for that page once, and the page
// after it comes next.
TEST_F(ArticleCommentsTest, TheLastRowShownTwiceAsksForItsPageOnce) {
  auto page = commentsOf(112);
  showLastRow(*page);
  showLastRow(*page);
  ASSERT_TRUE(waitForRequests("/page/getCommentList/-1/112/2", 1));
  // A second request could still be under way when the first is counted, so the test lets outside
  // work finish and runs a little longer before it insists on exactly one. The result of this wait
  // is not checked; the expectations below decide.
  RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, 10.0);
  driver_.runFor(0.3);
  EXPECT_EQ(server().requestCount(kCommentsBase + "/page/getCommentList/-1/112/2"), 1);
  EXPECT_EQ(page->commentArray().size(), 6);
  // Had both showings counted, the number would have moved on twice, to 4, and page 3 would have
  // been skipped.
  EXPECT_EQ(page->pageNumber(), 3);
}

TEST_F(ArticleCommentsTest, PraiseTogglesTheCommentItWasSentForWhereverItsRowMoved) {
  auto page = commentsOf(113);
  // Nobody is logged in yet, so the praise ends in a message and no request goes out.
  praise(*page, 1);
  EXPECT_TRUE(driver_.findByText("请先登录再点赞"));
  EXPECT_EQ(server().requestCount(kCommentsBase + "/page/comPraise"), 0);

  logInAs(601);
  // Held as shared records, so the checks below follow the comments themselves and not the rows
  // they happen to be in.
  const auto first = page->commentArray()[0];
  const auto second = page->commentArray()[1];
  EXPECT_EQ(jsonInt(first->praiseNum), 3);
  praise(*page, 1);
  // The rows move before the answer arrives.
  page->discussArray({second, first, page->commentArray()[2]});
  // The request names comment 1130, the one in row 1 when the praise was sent, although that row
  // now shows another comment. The receiver, 40, is the comment's author.
  ASSERT_TRUE(waitForRequests("/page/comPraise", 1));
  const QJsonObject body = lastBody("/page/comPraise");
  EXPECT_EQ(body.value("commentType").toInt(), 1);
  EXPECT_EQ(body.value("commentId").toInteger(), 1130);
  EXPECT_EQ(body.value("receiverId").toInteger(), 40);
  EXPECT_EQ(body.value("senderId").toInteger(), 601);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return jsonString(first->hasPraised) == "1"; }, 10.0));
  EXPECT_EQ(jsonString(first->praiseNum), "4");
  // The comment that moved into row 1 keeps its 5 praises; an answer applied by row would have
  // changed this one.
  EXPECT_EQ(jsonInt(second->praiseNum), 5);
  EXPECT_TRUE(driver_.findByText("点赞成功"));

  driver_.runFor(1.5);
  // After the swap the praised comment sits in row 2. Praising it again takes the praise back:
  // commentType is 1 to give and -1 to withdraw, and the number goes from 3 to 4 and back to 3.
  praise(*page, 2);
  ASSERT_TRUE(waitForRequests("/page/comPraise", 2));
  EXPECT_EQ(lastBody("/page/comPraise").value("commentType").toInt(), -1);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return jsonString(first->hasPraised) == "0"; }, 10.0));
  EXPECT_EQ(jsonString(first->praiseNum), "3");

  // Rows fetched again while the answer is away: the new record of that comment takes the praise.
  driver_.runFor(1.5);
  praise(*page, 2);
  // The copy has the same comment id but is a different object, as after a refetch. The answer
  // must find it by id; one written to the record held since the request would leave the visible
  // row unchanged.
  auto fresh = std::make_shared<VLCommentModel>(*first);
  page->discussArray({second, fresh, page->commentArray()[2]});
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return jsonString(fresh->hasPraised) == "1"; }, 10.0));
  EXPECT_EQ(jsonString(fresh->praiseNum), "4");
  // The new record also carries the right state onwards: the next praise of the same row withdraws
  // it.
  praise(*page, 2);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return jsonString(fresh->hasPraised) == "0"; }, 10.0));

  // A refused praise says so and changes nothing.
  driver_.runFor(1.5);
  // The answer itself arrives, but with commentOK 0, which counts as a refusal. The record must
  // change only after a yes, so hasPraised stays "0".
  server().setOverride(kCommentsBase + "/page/comPraise", DevServerReply::json(QJsonObject{{"commentOK", 0}}), "POST");
  praise(*page, 2);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return driver_.findByText("点赞失败") != nullptr; }, 10.0));
  EXPECT_EQ(jsonString(fresh->hasPraised), "0");
}

TEST_F(ArticleCommentsTest, PostedCommentLandsInRowOneWithTheServersIdAndSender) {
  auto page = commentsOf(114);
  logInAs(602);
  // The text is still empty here, so publishing stops at a message.
  page->publishComment();
  EXPECT_TRUE(driver_.findByText("评论不能为空"));
  driver_.runFor(1.5);

  // The literal percent sign is the hard part of this text: unless it is encoded itself, decoding
  // would not give the same words back.
  write(*page, QStringLiteral("食堂测评 100% 同意"));
  page->publishComment();
  ASSERT_TRUE(waitForRequests("/page/addComment", 1));
  const QJsonObject body = lastBody("/page/addComment");
  // A toComId of -1 marks a comment on the article; a reply carries the id of the comment it
  // answers.
  EXPECT_EQ(body.value("toComId").toInt(), -1);
  EXPECT_EQ(body.value("senderId").toInteger(), 602);
  EXPECT_EQ(decoded(body.value("comment")), "食堂测评 100% 同意");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return page->commentArray().size() == 4; }, 10.0));
  // The new comment goes in front of the three loaded ones, at index 0, which is row 1.
  const auto posted = page->commentArray()[0];
  EXPECT_EQ(decoded(posted->comContent), "食堂测评 100% 同意");
  // The id comes from the server's answer. The sample comments have small ids such as 1130, so a
  // number from 900000 up cannot be one of theirs.
  EXPECT_GE(jsonInteger(posted->commentId), 900000);
  EXPECT_EQ(jsonInteger(posted->receiverId), 602);
  EXPECT_EQ(jsonString(posted->userPhoto), rootUrl() + "/images/logo.png");
  EXPECT_EQ(jsonString(posted->praiseNum), "0");
  // The total covers the whole article and not just the loaded rows: 7 becomes 8 while the array
  // holds 4. The label in the bottom view has to follow it.
  EXPECT_EQ(jsonInteger(page->comNum()), 8);
  EXPECT_EQ(page->bottomView()->referenceView()->commentCountLabel()->text(), "评论(8)");
  EXPECT_EQ(page->textView()->text(), "");
  EXPECT_FALSE(page->textView()->isFirstResponder());
  EXPECT_TRUE(driver_.findByText("评论成功"));

  // Praising it names its id and its author.
  praise(*page, 1);
  ASSERT_TRUE(waitForRequests("/page/comPraise", 1));
  EXPECT_EQ(lastBody("/page/comPraise").value("commentId").toInteger(), jsonInteger(posted->commentId));
  EXPECT_EQ(lastBody("/page/comPraise").value("receiverId").toInteger(), 602);

  // A refused post says so and keeps the text.
  driver_.runFor(1.5);
  server().setOverride(kCommentsBase + "/page/addComment", DevServerReply::json(QJsonObject{{"commentOK", 0}}), "POST");
  write(*page, QStringLiteral("再来一条"));
  page->publishComment();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return driver_.findByText("评论失败") != nullptr; }, 10.0));
  // The text is cleared only after a success, so a refused comment can be sent again without
  // retyping; no row is added for it either.
  EXPECT_EQ(page->textView()->text(), "再来一条");
  EXPECT_EQ(page->commentArray().size(), 4u);
}

TEST_F(ArticleCommentsTest, AnAnswerWithoutTheNewIdBringsTheFirstPageAgain) {
  auto page = commentsOf(120);
  logInAs(605);
  // The answer says yes but gives no commentId, so the row added for the comment could not be
  // praised or replied to. The page fetches page 1 again, now under the logged-in user's id.
  server().setOverride(kCommentsBase + "/page/addComment", DevServerReply::json(QJsonObject{{"commentOK", 1}}), "POST");
  write(*page, QStringLiteral("没有编号的评论"));
  page->publishComment();
  ASSERT_TRUE(waitForRequests("/page/getCommentList/605/120/1", 1));
  // The rows are the server's again, each with its id.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return page->commentArray().size() == 3; }, 10.0));
  EXPECT_EQ(jsonInteger(page->commentArray()[0]->commentId), 1200);
  EXPECT_EQ(page->pageNumber(), 2);
}

TEST_F(ArticleCommentsTest, ACommentWithoutItsIdIsNotNamedAndItsRefetchKeepsTheLoadedPages) {
  auto page = commentsOf(112);
  logInAs(606);
  showLastRow(*page);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return page->commentArray().size() == 6; }, 10.0));
  // Two pages are in, so this is 3; the refetch of page 1 must not set it back to 2, or the second
  // page would be loaded again.
  const qint64 loadedPages = page->pageNumber();
  server().setOverride(kCommentsBase + "/page/addComment", DevServerReply::json(QJsonObject{{"commentOK", 1}}), "POST");
  // The list holds the posted comment under its real id, one comment the page already has, and two
  // entries that are not objects. The known comment must not appear twice and the last two must be
  // dropped.
  DevServerReply firstPage = DevServerReply::json(QJsonObject{
      {"commentList", QJsonArray{QJsonObject{{"commentId", 1299}, {"comContent", "posted"}, {"senderId", 606}},
                                 QJsonObject{{"commentId", page->commentArray()[0]->commentId}}, 7, QJsonValue()}}});
  // The delay leaves half a second in which the new row has no id yet, which is the state checked
  // next.
  firstPage.delay = 0.5;
  server().setOverride(kCommentsBase + "/page/getCommentList/606/112/1", firstPage);
  write(*page, QStringLiteral("没有编号的评论"));
  page->publishComment();
  // Six loaded comments and the new one, shown at once without its id.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return page->commentArray().size() == 7; }, 10.0));

  // Until the first page comes again, the new comment is neither praised nor replied to.
  praise(*page, 1);
  page->didSelectRowAtIndexPath(*page->commentTableView(), NSIndexPath(0, 1));
  driver_.runFor(0.6);
  EXPECT_EQ(server().requestCount(kCommentsBase + "/page/comPraise"), 0);
  EXPECT_FALSE(std::dynamic_pointer_cast<VLReplyViewController>(navigation_->topViewController()));

  // Once page 1 is in, the row at the front has id 1299. The array still counts 7: one row was
  // replaced, the comment listed again was matched, and the rest stayed.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return jsonInteger(page->commentArray()[0]->commentId) == 1299; }, 10.0));
  EXPECT_EQ(page->commentArray().size(), 7u) << "the stand-in made way; the second page stays";
  EXPECT_EQ(page->pageNumber(), loadedPages);
}

// Checks the reading of comFirPage by itself, without a page or server. An empty object still
// counts as a comment, so "objects" gives 2, while numbers, text, null, arrays and booleans are
// left out. A list 50 entries over the limit is cut to the limit.
TEST(VLWebviewOtherInfoModel, CommentListsKeepObjectsOnlyAndABoundedNumber) {
  struct Case {
    const char* name;
    QJsonArray list;
    size_t comments;
  };
  QJsonArray many;
  for (int i = 0; i < VLWebviewOtherInfoModel::kMaxCommentsPerPage + 50; ++i) many.append(QJsonObject{{"commentId", i}});
  const Case cases[] = {
      {"objects", QJsonArray{QJsonObject{{"commentId", 1}}, QJsonObject{}}, 2},
      {"no objects", QJsonArray{1, "text", QJsonValue(), QJsonArray{}, true}, 0},
      {"mixed", QJsonArray{7, QJsonObject{{"commentId", 2}}, QJsonValue()}, 1},
      {"too many", many, size_t(VLWebviewOtherInfoModel::kMaxCommentsPerPage)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VLWebviewOtherInfoModel model;
    model.setDataWithDictionary(QJsonObject{{"comFirPage", c.list}});
    EXPECT_EQ(model.commentArray.size(), c.comments);
  }
}

TEST_F(ArticleCommentsTest, InputBarOpensEditsParksAndIsCovered) {
  auto page = commentsOf(115);
  logInAs(603);
  const CGRect screen = UIScreen::mainScreen().bounds();
  // The bar's resting frame: 50 high, full width, against the bottom edge of the screen. It
  // returns to exactly this whenever it is covered.
  const CGRect rest(0, screen.height() - 50, screen.width(), 50);
  auto bar = page->toolBar();
  EXPECT_EQ(bar->frame(), rest);

  screen_->comment();
  // The article's own tool bar and the comment bar take turns in the same place, so one is hidden
  // while the other is in use.
  EXPECT_TRUE(screen_->toolBar()->isHidden());
  page->textView()->becomeFirstResponder();
  driver_.runFor(0.3);
  EXPECT_TRUE(page->isTextViewShow());
  // While editing, the bar's bottom edge meets the keyboard's top.
  EXPECT_EQ(bar->frame().bottom(), screen.height() - Keyboard::shared().frame().height());
  saveView(*page->view(), "article-comment-input.png");

  // A drag with an empty text covers the bar again.
  page->scrollViewWillBeginDragging(*page->commentTableView());
  driver_.runFor(0.3);
  EXPECT_FALSE(page->isTextViewShow());
  EXPECT_FALSE(screen_->toolBar()->isHidden());
  EXPECT_EQ(bar->frame(), rest);

  // Lines grow the bar upwards, its bottom edge staying.
  screen_->comment();
  write(*page, QStringLiteral("第一行\n第二行"));
  driver_.runFor(0.3);
  const CGRect grown = bar->frame();
  const double textHeight = page->textView()->frame().height();
  EXPECT_GT(textHeight, 30);
  EXPECT_LE(textHeight, VLCommentInputBar::kGrowthLimit);
  // The 50-high bar holds a 30-high text view, and every point the text gains is added to the bar:
  // a text view of 50 gives a bar of 70.
  EXPECT_EQ(grown.height(), 50 + textHeight - 30);
  EXPECT_EQ(bar->toolBarRect(), grown);
  // A drag with text parks the bar at the screen's bottom edge with its text.
  page->scrollViewWillBeginDragging(*page->commentTableView());
  driver_.runFor(0.3);
  EXPECT_TRUE(screen_->toolBar()->isHidden());
  // Parked, the bar is 20 higher than while editing, and its top moves up by as much, so it still
  // ends at the screen's edge: 70 becomes 90, starting 90 above the bottom.
  EXPECT_EQ(bar->frame(), CGRect(0, screen.height() - grown.height() - 20, screen.width(), grown.height() + 20));
  EXPECT_EQ(page->textView()->text(), "第一行\n第二行");
  // Dragging while not editing drops the text and covers the bar.
  page->scrollViewWillBeginDragging(*page->commentTableView());
  EXPECT_EQ(page->textView()->text(), "");
  EXPECT_EQ(bar->placeHolderLable()->text(), "说点什么吧...");
  EXPECT_EQ(bar->frame(), rest);
  // The text view must shrink along with the bar; otherwise the next comment would open in a box
  // sized for the dropped text.
  EXPECT_EQ(page->textView()->frame(), bar->textViewOriginRect());
  EXPECT_FALSE(screen_->toolBar()->isHidden());
}

// Typed through the input method, a line at a time: the box grows to show two lines and, past them, keeps the
// caret's line and the one above it in view; a pasted text of three lines shows two at once.
TEST_F(ArticleCommentsTest, TheCommentBoxShowsTwoLinesAndTheCaretsLinePastThem) {
  auto page = commentsOf(115);
  logInAs(603);
  driver_.runFor(2);  // the loading animation goes
  screen_->comment();
  auto box = page->textView();
  auto bar = page->toolBar();
  driver_.tap(box.get());
  driver_.runFor(0.3);
  ASSERT_TRUE(box->isEditing());
  const CGFloat bottom = bar->frame().bottom();
  // Rounded up to whole points, because the expected box heights are built from whole lines.
  const CGFloat line = std::ceil(box->font().lineHeight());
  DesktopDriver desktop;
  // The box is 16 plus one line high, then 16 plus two, and stops there. With a line of 17 that
  // makes 33, 50 and 50, and bars of 53, 70 and 70.
  const struct {
    const char* pinyin;
    QString words;
    CGFloat height;
  } lines[] = {{"diyihang", QStringLiteral("第一行留言"), 16 + line},
               {"dierhang", QStringLiteral("第二行留言"), 16 + 2 * line},
               {"disanhang", QStringLiteral("第三行留言"), 16 + 2 * line}};
  for (const auto& typed : lines) {
    SCOPED_TRACE(typed.pinyin);
    // Return goes before the second and third line only, so the text has no leading or trailing
    // line break.
    if (&typed != &lines[0]) desktop.key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    desktop.compose(QString::fromLatin1(typed.pinyin));
    desktop.commit(typed.words);
    driver_.runFor(0.3);
    EXPECT_EQ(box->frame().height(), typed.height);
    EXPECT_EQ(bar->frame().height(), 50 + typed.height - 30);
    EXPECT_EQ(bar->frame().bottom(), bottom) << "it grows upwards";
    // A null target view converts to window coordinates, which is also what the input method's
    // cursor rectangle is compared in.
    const CGRect shown = box->convertRectToView(box->bounds(), nullptr);
    const CGRect caret = desktop.query(Qt::ImCursorRectangle).toRectF();
    EXPECT_TRUE(shown.contains(caret)) << "the caret's line shows";
    // With a single line there is none above the caret to look for.
    if (typed.height > 16 + line) {
      EXPECT_GE(caret.top() - line, shown.top()) << "and the line above it";
    }
  }
  EXPECT_EQ(box->text(), QStringLiteral("第一行留言\n第二行留言\n第三行留言"));

  // Dragged twice: parked with the text, then dropped, the box back to one line.
  page->scrollViewWillBeginDragging(*page->commentTableView());
  page->scrollViewWillBeginDragging(*page->commentTableView());
  ASSERT_EQ(box->frame().height(), 30);
  screen_->comment();
  driver_.tap(box.get());
  driver_.runFor(0.3);
  UIPasteboard::generalPasteboard().setString(QStringLiteral("一\n二\n三"));
  // A real Ctrl+V sends the control character 0x16 along with the key, so the simulated one does
  // too. The three lines arrive in one change, without the box growing step by step.
  desktop.key(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
  driver_.runFor(0.3);
  EXPECT_EQ(box->text(), QStringLiteral("一\n二\n三"));
  EXPECT_EQ(box->frame().height(), 16 + 2 * line);
}

// The person switches to another window and back in each state of the bar: it comes back where it was, above the
// keyboard that stayed up or at the bottom edge with its text. A composition open as the window lost the focus is
// not typed (the input method commits its raw letters as the focus leaves), and the next one goes into the box
// the person sees, as does a tap on the parked bar.
TEST_F(ArticleCommentsTest, TheBarKeepsItsPlaceAcrossASwitchToAnotherWindow) {
  auto page = commentsOf(115);
  logInAs(603);
  driver_.runFor(2);  // the loading animation goes
  auto box = page->textView();
  auto bar = page->toolBar();
  DesktopDriver desktop;
  const auto tapBox = [&] {
    driver_.tap(box.get());
    driver_.runFor(0.3);
  };
  const auto typeLines = [&] {
    tapBox();
    desktop.compose(QStringLiteral("diyihang"));
    desktop.commit(QStringLiteral("第一行"));
    desktop.key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    desktop.compose(QStringLiteral("dierhang"));
    desktop.commit(QStringLiteral("第二行"));
    driver_.runFor(0.3);
  };
  // Each state is a way to reach it and the text it leaves in the box. All start from the covered
  // bar, which the end of the loop restores.
  const struct {
    const char* state;
    std::function<void()> reach;
    QString text;
  } states[] = {
      {"editing an empty box", tapBox, QString()},
      {"editing two lines", typeLines, QStringLiteral("第一行\n第二行")},
      {"parked with two lines",
       [&] {
         typeLines();
         page->scrollViewWillBeginDragging(*page->commentTableView());
         driver_.runFor(0.3);
       },
       QStringLiteral("第一行\n第二行")},
  };
  for (const auto& s : states) {
    SCOPED_TRACE(s.state);
    screen_->comment();
    s.reach();
    ASSERT_EQ(box->text(), s.text);
    const bool editing = box->isEditing();
    // Only a box being edited can have a composition open; the parked state switches windows
    // without one.
    if (editing) desktop.compose(QStringLiteral("nihao"));
    // Taken after the composition has started, so that the comparison is with what stood on the
    // screen at the moment of the switch.
    const CGRect before = bar->frame();
    const CGRect keyboard = Keyboard::shared().frame();

    ASSERT_TRUE(desktop.switchToAnotherWindow());
    EXPECT_EQ(box->text(), s.text) << "the composition is not typed";
    ASSERT_TRUE(desktop.switchBack());
    driver_.runFor(0.3);
    EXPECT_EQ(box->text(), s.text);
    EXPECT_EQ(box->isEditing(), editing);
    EXPECT_EQ(Keyboard::shared().frame(), keyboard);
    EXPECT_EQ(bar->frame(), before);

    // The parked bar has text but no focus, so it needs a tap before the input method has
    // somewhere to compose.
    if (!editing) tapBox();
    const CGFloat keyboardTop = Keyboard::shared().frame().top();
    desktop.compose(QStringLiteral("ma"));
    EXPECT_EQ(bar->frame().bottom(), keyboardTop) << "above the keyboard";
    const CGRect shown = box->convertRectToView(box->bounds(), nullptr);
    EXPECT_TRUE(shown.contains(desktop.query(Qt::ImCursorRectangle).toRectF())) << "the composition shows";
    desktop.commit(QStringLiteral("吗"));
    // The committed character lands after the earlier text, which also shows that the caret is
    // still at its end.
    EXPECT_EQ(box->text(), s.text + QStringLiteral("吗"));

    // Covered again, its text dropped, for the next state.
    page->scrollViewWillBeginDragging(*page->commentTableView());
    page->scrollViewWillBeginDragging(*page->commentTableView());
    driver_.runFor(0.3);
    ASSERT_EQ(box->text(), QString());
  }

  // The reply screen's bar, the same kind, stays above the keyboard too.
  page->didSelectRowAtIndexPath(*page->commentTableView(), NSIndexPath(0, 1));
  driver_.runFor(0.6);
  auto replies = std::dynamic_pointer_cast<VLReplyViewController>(navigation_->topViewController());
  ASSERT_TRUE(replies);
  auto replyBar = replies->toolBar();
  driver_.tap(replyBar->textView().get());
  driver_.runFor(0.3);
  ASSERT_TRUE(replyBar->isEditing());
  const CGRect raised = replyBar->frame();
  ASSERT_TRUE(desktop.switchToAnotherWindow());
  ASSERT_TRUE(desktop.switchBack());
  driver_.runFor(0.3);
  EXPECT_EQ(replyBar->frame(), raised);
  EXPECT_EQ(raised.bottom(), Keyboard::shared().frame().top());
}

TEST_F(ArticleCommentsTest, TableAndBarFollowTheStatusBar) {
  auto page = commentsOf(116);
  const CGRect screen = UIScreen::mainScreen().bounds();
  const double W = page->view()->frame().width();
  const double H = screen.height();
  struct Case {
    bool inCallFlag;
    bool tallStatusBar;
    CGRect table;
    double barTop;
  };
  // In each case the table ends where the bar begins. For the second one, -20 plus H - 50 is H -
  // 70, the bar's top; a change to one of the two numbers must be matched in the other.
  const Case cases[] = {{true, true, CGRect(0, 0, W, H - 90), H - 90},
                        {true, false, CGRect(0, -20, W, H - 50), H - 70},
                        {false, true, CGRect(0, 0, W, H - 70), H - 70},
                        {false, false, CGRect(0, -20, W, H - 30), H - 50}};
  for (const Case& c : cases) {
    VLCommonSingleValueModel::newinstance()->isFinishLaunching = c.inCallFlag;
    // Set to the opposite first, so that the next call is a real change even when the previous
    // case left the same status bar. Without a change no notice would reach the page.
    UIApplication::sharedApplication().setInCall(!c.tallStatusBar);
    // The page follows the notice of the change by itself.
    UIApplication::sharedApplication().setInCall(c.tallStatusBar);
    // Laying out once more by hand must give the same frames, so nothing may add up from call to
    // call.
    page->DidChangeStatusBarFrame();
    EXPECT_EQ(page->commentTableView()->frame(), c.table) << c.inCallFlag << c.tallStatusBar;
    EXPECT_EQ(page->toolBar()->frame(), CGRect(0, c.barTop, screen.width(), 50)) << c.inCallFlag << c.tallStatusBar;
  }
}

TEST_F(ArticleCommentsTest, ReplyScreenListsPostsAndHandsTheCountBack) {
  auto page = commentsOf(117);
  logInAs(604);
  // The second comment has one sample reply.
  page->didSelectRowAtIndexPath(*page->commentTableView(), NSIndexPath(0, 2));
  driver_.runFor(0.6);
  auto replies = std::dynamic_pointer_cast<VLReplyViewController>(navigation_->topViewController());
  ASSERT_TRUE(replies);
  EXPECT_EQ(replies->commentId(), 1171);
  // The count handed back later starts from the list received, so the one sample reply has to be
  // in before another is posted.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return replies->replyCount() == 1; }, 10.0));
  EXPECT_EQ(replies->replyHeadView()->refrenceReplyLabel()->text(), "    相关回复(1)");
  saveView(*replies->view(), "reply-screen.png");

  replies->publishReply();
  EXPECT_TRUE(driver_.findByText("回复不能为空"));
  replies->toolBar()->textView()->becomeFirstResponder();
  KeyboardDriver::type(QStringLiteral("我也这么觉得"));
  replies->publishReply();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return replies->replyCount() == 2; }, 10.0));
  const QJsonObject body = lastBody("/page/addComment");
  // A reply uses the comment's address, but toComId now names the comment, 1171.
  EXPECT_EQ(body.value("toComId").toInteger(), 1171);
  EXPECT_EQ(body.value("pageId").toInteger(), 117);
  EXPECT_EQ(decoded(replies->replyArray()[0]->replyContent), "我也这么觉得");
  EXPECT_EQ(replies->replyArray()[0]->replyerPhoto, rootUrl() + "/images/logo.png");
  EXPECT_EQ(replies->replyHeadView()->refrenceReplyLabel()->text(), "    相关回复(2)");

  replies->popToHot();
  driver_.runFor(0.6);
  // Leaving the screen writes its count of 2 to the comment it was opened from, commentArray()[1]
  // for row 2, which the page still remembers as selected.
  EXPECT_EQ(jsonString(page->commentArray()[1]->replyNum), "2");
  EXPECT_EQ(page->discussSelectedIndex(), NSIndexPath(0, 2));
}

TEST_F(ArticleCommentsTest, LeavingBeforeTheRepliesArriveKeepsTheCount) {
  auto page = commentsOf(118);
  // The server keeps quiet on this path, so the reply list is still unanswered when the screen is
  // left.
  server().setOverride(kCommentsBase + "/page/comReply/1182", DevServerReply::silence(), "GET");
  page->didSelectRowAtIndexPath(*page->commentTableView(), NSIndexPath(0, 3));
  driver_.runFor(0.6);
  auto replies = std::dynamic_pointer_cast<VLReplyViewController>(navigation_->topViewController());
  ASSERT_TRUE(replies);
  // The text is empty as well, yet the message is about logging in: that check comes before the
  // one for empty text.
  replies->publishReply();
  EXPECT_TRUE(driver_.findByText("请先登录再回复"));
  replies->popToHot();
  driver_.runFor(0.6);
  // With no list received, the screen has no count of its own worth handing back; the comment must
  // keep its 2 and not drop to 0.
  EXPECT_EQ(jsonString(page->commentArray()[2]->replyNum), "2");
}

}  // namespace
