/*
 * Drives the article screen's tool bar against the test server: collecting, sharing, the font
 * sheet, commenting, and the bar's place on the screen. A collect is followed through the places
 * that must agree: the screen's collectState, the star on the button, the user's comma-separated
 * list, the request bodies or the local table, and the REFRESH_COLLECT notice. Logged in, the
 * change waits for the server's answer; logged out, it happens at the tap. The bar's buttons are
 * reached by their index in items(): 3 comments, 7 shares and 9 opens the font sheet.
 */
#include "ArticlePageFixture.h"
#include "HeldAnswer.h"

#include "Article/VLCollectedList.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLShareView.h"
#include "Other/VLToast.h"
#include "Other/VLWebviewInfoModel.h"
#include "Other/VLWhetherReachableModel.h"

#include "Foundation/JSON.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "UIKit/UIActionSheet.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "UIKit/UIToolbar.h"

namespace {

class VLInfoWebViewControllerTest : public ArticlePageFixture {
protected:
  void SetUp() override {
    // The base fixture is set up first; the observer then collects page ids for the whole test, so
    // its list shows missing and repeated notices alike.
    ArticlePageFixture::SetUp();
    refreshCollectSubscription_ = NotificationCenter::defaultCenter().addObserverForName(
        "REFRESH_COLLECT", nullptr,
        [this](const Notification& notice) { uncollected_.append(notice.userInfo.value("pageId").toLongLong()); });
  }
  QString collectPath() const { return DevServer::longBasePath() + "/user/doCollect"; }
  // The bodies come in the order the server lists its requests; last() is used for the latest tap.
  QList<QJsonObject> collectBodies() const {
    QList<QJsonObject> bodies;
    for (const auto& request : server().requests(collectPath())) bodies.append(request.json().toObject());
    return bodies;
  }
  void tapCollect(const VLInfoWebViewController& screen) {
    driver_.tap(screen.collectButton().get());
    // Just long enough for the tap to be handled. Tests that need the server's answer wait for it
    // themselves.
    driver_.runFor(0.01);
  }
  bool showsCollected(const VLInfoWebViewController& screen) const {
    // The filled star, drawn in the accent's darker shade.
    const auto shown = screen.collectButton()->imageForState(UIControlState::Normal);
    // Compared by pixels, because the tinted picture is made anew here and is not the object the
    // button holds.
    const auto filled = UIImage::imageNamed("收藏实心")->imageTintedWithColor(QColor(179, 134, 0));
    return shown && shown->qImage() == filled->qImage();
  }
  // The page ids the un-collect notices carried.
  QList<qint64> uncollected_;
  Subscription refreshCollectSubscription_;
};

TEST(VLCollectedList, WholeEntriesCount) {
  // Each entry ends with a comma and has to match as a whole: a plain search for "12," would find
  // it inside "112,".
  EXPECT_FALSE(VLCollectedList::contains("112,7,", 12));
  EXPECT_TRUE(VLCollectedList::contains("112,7,", 7));
  EXPECT_TRUE(VLCollectedList::contains("112,12,7,", 12));
  EXPECT_FALSE(VLCollectedList::contains("", 12));
  // Only the entry 12 goes, with its comma; the tail of 112 stays as it is.
  EXPECT_EQ(VLCollectedList::removing("112,12,7,", 12), "112,7,");
  EXPECT_EQ(VLCollectedList::removing("12,", 12), "");
  EXPECT_EQ(VLCollectedList::appending("112,", 12), "112,12,");
  EXPECT_EQ(VLCollectedList::appending("", 12), "12,");
}

TEST_F(VLInfoWebViewControllerTest, ToolBarShowsTheCollectedStateOfItsArticle) {
  const struct {
    QString list;
    qint64 pageId;
    // 0 means collected and 1 means not collected, the reverse of what the numbers suggest.
    qint32 state;
  } cases[] = {{"112,7,", 12, 1}, {"112,7,", 7, 0}, {"", 12, 1}, {"112,12,7,", 12, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString(c.list + " " + QString::number(c.pageId)).toStdString());
    // Set before the screen opens, as the list is what the new screen takes its state from.
    VLLoginSingle::newinstance()->userCollect = c.list;
    auto screen = open(c.pageId);
    EXPECT_EQ(screen->collectState(), c.state);
    EXPECT_EQ(showsCollected(*screen), c.state == 0);
    EXPECT_EQ(screen->webviewPageId(), QString::number(c.pageId));
    navigation_->popViewControllerAnimated(false);
  }
}

TEST_F(VLInfoWebViewControllerTest, LoggedInCollectChangesOnlyOnceTheServerAccepts) {
  // The list holds 112 beside 12, so that a removal matching part of an entry would show in the
  // result.
  logIn(42, "112,12,7,");
  auto screen = open(12);
  ASSERT_EQ(screen->collectState(), 0);
  // A related article opened and closed since leaves the shared article record pointing elsewhere.
  VLWebviewInfoModel::newinstance()->pageId = 999;

  // The answer is held until the screen has been looked at, so that no machine can deliver it within the tap.
  HeldAnswer accepted(server(), "*", collectPath(), DevServerReply::json(QJsonObject{{"collectResult", 1}}));
  tapCollect(*screen);
  // The request has reached the server but has no answer yet, which is the moment when the state
  // must still be the old one.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return accepted.arrived(); }));
  EXPECT_EQ(screen->collectState(), 0) << "changed before the answer";
  accepted.release();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return screen->collectState() == 1; }, 10.0));
  server().clearOverrides();
  // actionType 0 takes the article out of the collection. The page id is the screen's own 12, not
  // the 999 in the shared record.
  EXPECT_EQ(collectBodies(), (QList<QJsonObject>{{{"userId", 42}, {"pageId", 12}, {"actionType", 0}}}));
  EXPECT_EQ(VLLoginSingle::newinstance()->userCollect, "112,7,");
  EXPECT_EQ(uncollected_, QList<qint64>{12});
  EXPECT_TRUE(driver_.findByText("取消收藏"));

  // A server error must leave both the state and the list untouched and show the network message.
  server().setOverride(collectPath(), DevServerReply::error(500));
  driver_.runFor(1.5);
  tapCollect(*screen);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return driver_.findByText(VLToast::kNetworkFailure) != nullptr; }, 10.0));
  EXPECT_EQ(screen->collectState(), 1);
  EXPECT_EQ(VLLoginSingle::newinstance()->userCollect, "112,7,");

  server().clearOverrides();
  driver_.runFor(1.5);
  tapCollect(*screen);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return screen->collectState() == 0; }, 10.0));
  EXPECT_EQ(collectBodies().last().value("actionType").toInt(), 1);
  // A newly collected article goes to the end of the list: "112,7," becomes "112,7,12,".
  EXPECT_EQ(VLLoginSingle::newinstance()->userCollect, "112,7,12,");
  EXPECT_TRUE(showsCollected(*screen));
  EXPECT_TRUE(driver_.findByText("收藏成功"));
}

TEST_F(VLInfoWebViewControllerTest, ARejectedCollectKeepsTheState) {
  logIn(42, "");
  // The request itself succeeds here and the refusal is in the body, so the message differs from
  // the one for a failed request.
  server().setOverride(collectPath(), DevServerReply::json(QJsonObject{{"collectResult", 0}}));
  auto screen = open(12);
  tapCollect(*screen);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return driver_.findByText("收藏失败") != nullptr; }, 10.0));
  EXPECT_EQ(screen->collectState(), 1);
  EXPECT_EQ(VLLoginSingle::newinstance()->userCollect, "");
}

TEST_F(VLInfoWebViewControllerTest, LoggedOutCollectUsesTheLocalTable) {
  auto screen = open(12);
  tapCollect(*screen);
  // No wait for an answer: without a login the state, the local row and the list have changed once
  // the tap is handled.
  EXPECT_EQ(screen->collectState(), 0);
  EXPECT_EQ(rows("Collection"), QList<qint64>{12});
  EXPECT_EQ(VLLoginSingle::newinstance()->userCollect, "12,");
  EXPECT_TRUE(driver_.findByText("收藏成功"));
  // Collecting without a login must not reach the server.
  EXPECT_EQ(server().requestCount(collectPath()), 0);

  driver_.runFor(1.5);
  tapCollect(*screen);
  EXPECT_EQ(screen->collectState(), 1);
  EXPECT_TRUE(rows("Collection").isEmpty());
  EXPECT_EQ(VLLoginSingle::newinstance()->userCollect, "");
  // One notice for two taps: un-collecting posts it, collecting does not.
  EXPECT_EQ(uncollected_, QList<qint64>{12});
  EXPECT_TRUE(driver_.findByText("取消收藏"));
}

TEST_F(VLInfoWebViewControllerTest, WithoutNetworkCollectAndShareOnlySaySo) {
  logIn(42, "7,");
  // The article loads while the network still counts as reachable; only then is the answer
  // switched to false.
  auto screen = openLoaded(12);
  VLWhetherReachableModel::setReachabilityQuestion([] { return false; });
  tapCollect(*screen);
  EXPECT_TRUE(driver_.findByText(VLToast::kNetworkFailure));
  driver_.runFor(1.5);
  driver_.tap(screen->toolBar()->items()[7]->barView().get());
  EXPECT_TRUE(driver_.findByText(VLToast::kNetworkFailure));
  // Leaves time for a request or a share view to turn up, so that the checks of their absence mean
  // something.
  driver_.runFor(1.0);
  EXPECT_EQ(screen->collectState(), 1);
  EXPECT_EQ(VLLoginSingle::newinstance()->userCollect, "7,");
  EXPECT_EQ(server().requestCount(collectPath()), 0);
  EXPECT_FALSE(VLShareView::shareInstance()->isShow());
}

TEST_F(VLInfoWebViewControllerTest, AScreenKeepsItsOwnArticleAfterARelatedOneWasOpenedAndClosed) {
  logIn(42, "");
  auto first = openLoaded(112);
  auto second = open(113);
  tapCollect(*second);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return second->collectState() == 0; }, 10.0));
  EXPECT_EQ(first->collectState(), 1);
  navigation_->popViewControllerAnimated(false);
  // The shared record still names the article that was closed, so a tap on the first screen that
  // read it would collect 113 again.
  ASSERT_EQ(VLWebviewInfoModel::newinstance()->pageId, 113);

  tapCollect(*first);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return first->collectState() == 0; }, 10.0));
  EXPECT_EQ(collectBodies().last().value("pageId").toInt(), 112);
  // In the order of collecting: 113 from the second screen, then 112 from the first.
  EXPECT_EQ(VLLoginSingle::newinstance()->userCollect, "113,112,");

  // Share and transmit name the screen's own article too.
  driver_.runFor(1.5);
  driver_.tap(first->toolBar()->items()[7]->barView().get());
  driver_.runFor(1.0);
  ASSERT_TRUE(VLShareView::shareInstance()->shareSuccess());
  // Reports a successful share by calling the handler directly, so nothing has to be shared. The
  // request that follows names page 112 and user 42.
  VLShareView::shareInstance()->shareSuccess()(true);
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] { return server().requestCount(DevServer::longBasePath() + "/page/transmit/112/42") == 1; }, 10.0));
}

TEST_F(VLInfoWebViewControllerTest, FontSheetSetsTheSizeForThisAndLaterArticles) {
  auto screen = openLoaded(112);
  driver_.tap(screen->toolBar()->items()[9]->barView().get());
  ASSERT_TRUE(UIActionSheet::visibleActionSheet());
  EXPECT_EQ(UIActionSheet::visibleActionSheet()->title(), "设置字体");
  driver_.saveScreenshot("article-font-sheet.png");
  // Cancelling must change neither the stored size nor the open article.
  driver_.tapText("取消");
  driver_.runFor(0.5);
  EXPECT_EQ(VLCommonSingleValueModel::newinstance()->fontSizeStr, "");
  EXPECT_EQ(evaluate(*screen, "document.getElementsByClassName('entry')[0].style.fontSize"), "");

  driver_.tap(screen->toolBar()->items()[9]->barView().get());
  driver_.tapText("大号字体");
  driver_.runFor(0.5);
  // Both effects are checked: the stored name serves articles opened later, the inline style
  // changes the one on show.
  EXPECT_EQ(VLCommonSingleValueModel::newinstance()->fontSizeStr, "大号字体");
  EXPECT_EQ(evaluate(*screen, "document.getElementsByClassName('entry')[0].style.fontSize"), "1.1em");
}

// The block under the article (row 0 of the table, right under the web view) starts where the text ends: the
// page is measured laid out at the screen's width, after its late pictures and at each font size.
TEST_F(VLInfoWebViewControllerTest, TheBlockStartsWhereTheTextEndsAtEveryFontSize) {
  auto screen = openLoaded(112);
  auto page = screen->infoTableVC();
  // The sample's last two pictures load only once the page has measured itself.
  ASSERT_TRUE(ArticleRoad::waitForItsPictures(*screen));
  const auto textEnd = [&] {
    // The lower edge of the last paragraph without its margin, measured in the document and so
    // independent of the height the page took.
    return evaluate(*screen, "(function(){var p=document.querySelector('.entry p:last-child');"
                             "return p.offsetTop+p.offsetHeight;})()")
        .toDouble();
  };
  // A paragraph's bottom margin at most lies between them.
  constexpr double kFewPoints = 20;
  EXPECT_NEAR(page->cellHeight(), textEnd(), kFewPoints);
  EXPECT_EQ(page->commentTableView()->contentInset().top, page->cellHeight());
  // The web view ends at content y 0, where row 0 begins, so there is neither a gap nor an
  // overlap.
  EXPECT_EQ(page->webview()->frame().bottom(), 0);
  // Taken before a size is chosen, as the measure for the comparison after the loop.
  const double mediumText = textEnd();
  // Large comes before small, so the page has to grow and then shrink again; a height that only
  // ever grew would fail the second round.
  for (const char* size : {"大号字体", "小号字体"}) {
    SCOPED_TRACE(size);
    driver_.tap(screen->toolBar()->items()[9]->barView().get());
    driver_.tapText(size);
    driver_.runFor(0.5);
    EXPECT_NEAR(page->cellHeight(), textEnd(), kFewPoints);
    EXPECT_EQ(page->commentTableView()->contentInset().top, page->cellHeight());
    EXPECT_EQ(page->webview()->frame().bottom(), 0);
  }
  EXPECT_LT(textEnd(), mediumText);
  // The reader at the end of the text sees the block right under it.
  page->commentTableView()->setContentOffset(CGPoint(0, 200 - UIScreen::mainScreen().bounds().height()), false);
  driver_.runFor(0.5);
  saveView(*screen->view(), "article-text-end.png");
}

TEST_F(VLInfoWebViewControllerTest, CommentAsksForNetworkAndLogin) {
  auto screen = open(112);
  driver_.tap(screen->toolBar()->items()[3]->barView().get());
  EXPECT_TRUE(driver_.findByText("请先登录再评论"));
  // The bar stays while commenting is refused; after the login the same tap hides it, which shows
  // that the check was passed.
  EXPECT_FALSE(screen->toolBar()->isHidden());
  driver_.runFor(1.5);
  logIn(42, "");
  driver_.tap(screen->toolBar()->items()[3]->barView().get());
  EXPECT_TRUE(screen->toolBar()->isHidden());
}

TEST_F(VLInfoWebViewControllerTest, ToolBarMakesRoomForTheInCallStatusBar) {
  const double height = UIScreen::mainScreen().bounds().height();
  EXPECT_EQ(open(112)->toolBar()->frame().top(), height - 50);
  navigation_->popViewControllerAnimated(false);
  // Set before the second screen is opened, since the place of that screen's bar is what is
  // compared: its top is 40 points higher than the first one's.
  UIApplication::sharedApplication().setInCall(true);
  VLCommonSingleValueModel::newinstance()->isFinishLaunching = true;
  EXPECT_EQ(open(112)->toolBar()->frame().top(), height - 90);
  // The application object is shared, so the call must end here or later tests would lay out their
  // bars for it.
  UIApplication::sharedApplication().setInCall(false);
}

}  // namespace
