/*
 * Drives the article page inside its screen against the test server: the inset a loaded page gives
 * its table, the pictures it lists, the navigations it lets through, and what tapping, saving,
 * retrying, the font size and leaving do. The tests open an article by page id, run the main loop
 * until the awaited state is there, then compare the controller's values with the document's, read
 * through JavaScript. The first two img elements of a page are its chrome and stay out of the
 * list, so img number n of the document is entry n - 2 of imageUrlArray.
 */
#include "ArticlePageFixture.h"
#include "VLInfoTableViewControllerTestAPI.h"

#include "Article/VLInfoTableViewFooterView.h"
#include "Article/VLWebViewLoadFailView.h"
#include "Other/GalPhotoBroswer.h"
#include "Other/VLDefineGifView.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLWebviewInfoModel.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class VLInfoTableViewControllerTest : public ArticlePageFixture {
protected:
  static std::shared_ptr<VLInfoTableViewController> page(const std::shared_ptr<VLInfoWebViewController>& screen) {
    return screen->infoTableVC();
  }
  // Returns the page's answer to a navigation without starting one; opening the picture browser is
  // a side effect of that answer.
  static bool decide(VLInfoTableViewController& page, const QString& url) {
    return VLInfoTableViewControllerTestAPI::shouldStartLoad(page, QUrl(url));
  }
  // Searches what is on show now, so a browser taken off its superview no longer counts.
  std::vector<GalPhotoBroswer*> browsers() const { return driver_.findAll<GalPhotoBroswer>(); }
  // Taps the page's picture number `index` (counting every img of the document) through its click hook.
  static void clickPicture(const VLInfoWebViewController& screen, int index) {
    evaluate(screen, QStringLiteral("document.getElementsByTagName('img')[%1].click()").arg(index));
  }
};

TEST_F(VLInfoTableViewControllerTest, LoadedArticleSetsTheInsetToItsBodyHeightAndListsItsPictures) {
  auto screen = openLoaded(112);
  auto article = page(screen);
  // The loading animation goes 1.1 s after the height was read, and the table shows.
  EXPECT_EQ(article->commentTableView()->alpha(), 0);
  // The extra 0.1 s carries the loop past the end of the fade, so that alpha is exactly 1 and the
  // animation view is gone.
  driver_.runFor(VLInfoTableViewController::kLoadingEndDelay + VLInfoTableViewController::kLoadingFadeSeconds + 0.1);
  EXPECT_EQ(article->commentTableView()->alpha(), 1);
  EXPECT_EQ(article->defineGifView()->superview(), nullptr);

  // The lazy pictures load after the height was first read, and the page takes the height they leave.
  ASSERT_TRUE(ArticleRoad::waitForItsPictures(*screen));
  // Read again after the wait, since the late pictures have changed the height that the first
  // measurement gave.
  const double height = evaluate(*screen, "document.body.scrollHeight").toDouble();
  ASSERT_GT(height, 0);
  EXPECT_EQ(article->cellHeight(), height);
  EXPECT_EQ(article->commentTableView()->contentInset().top, height);
  // The web view lies in the table's top inset, above content y 0. With a height of 3000 it spans
  // y -3000 to 0, and an offset of -3000 shows the article from its first line.
  EXPECT_EQ(article->webview()->frame(), CGRect(0, -height, UIScreen::mainScreen().bounds().width(), height));
  EXPECT_EQ(article->commentTableView()->contentOffset(), CGPoint(0, -height));
  // The table does the scrolling: the web view is as tall as its document and has nothing of its
  // own to scroll.
  EXPECT_FALSE(article->webview()->scrollView().isScrollEnabled());
  // The two chrome pictures are left out; all five of the article's are in, the last and the lazy ones included.
  const QStringList pictures = article->imageUrlArray();
  ASSERT_EQ(pictures.size(), 5) << pictures.join(' ').toStdString();
  for (const QString& picture : pictures) EXPECT_TRUE(picture.contains("/images/cover")) << picture.toStdString();
  EXPECT_EQ(evaluate(*screen, "getComputedStyle(document.getElementById('download')).display"), "none");
  // No data-src may be left, the sign that each lazy picture has been given its real source.
  EXPECT_EQ(evaluate(*screen, "document.querySelectorAll('img[data-src]').length"), "0");
  // Number 3 in the document is the article's second picture, after the two chrome ones.
  EXPECT_EQ(evaluate(*screen, "document.getElementsByTagName('img')[3].style.maxWidth"), "100%");
  driver_.saveScreenshot("article-page.png");
}

TEST_F(VLInfoTableViewControllerTest, BundleScriptsActOnTheArticleNotOnThePageItReplaces) {
  // A page that the old document would not know: its lazy picture loads only if changeSrc ran in it.
  serveHtml("/page/getPageInfo/5/-1", "<html><body><img><img><div class=entry><img data-src='" + rootUrl() +
                                          "/images/cover2.jpg' width=320 height=180></div><div id=download></div>"
                                          "<script src='" +
                                          rootUrl() + "/js/jquery.min.js'></script></body></html>");
  auto screen = openLoaded(5);
  // One entry exactly: the two bare img elements are skipped as chrome, and the lazy picture is
  // listed by its full address.
  EXPECT_EQ(page(screen)->imageUrlArray(), QStringList{rootUrl() + "/images/cover2.jpg"});
  // The served page has no viewport tag of its own, so one found here was added by a script that
  // ran in this document.
  EXPECT_TRUE(evaluate(*screen, "document.querySelector('meta[name=viewport]') ? 'yes' : 'no'") == "yes");
}

TEST_F(VLInfoTableViewControllerTest, BodyHeightIsTakenWhenNotZero) {
  auto screen = openLoaded(112);
  auto article = page(screen);
  const double width = UIScreen::mainScreen().bounds().width();
  // A height with a fraction shows that the value reaches the inset, the frame and the offset
  // unrounded.
  VLInfoTableViewControllerTestAPI::applyBodyHeight(*article, 812.5);
  EXPECT_EQ(article->cellHeight(), 812.5);
  EXPECT_EQ(article->commentTableView()->contentInset(), (UIEdgeInsets{812.5, 0, 0, 0}));
  EXPECT_EQ(article->webview()->frame(), CGRect(0, -812.5, width, 812.5));
  EXPECT_EQ(article->commentTableView()->contentOffset(), CGPoint(0, -812.5));

  // Zero is no measurement: the height and inset taken before must stay, or the article would
  // collapse under the first row.
  VLInfoTableViewControllerTestAPI::applyBodyHeight(*article, 0);
  EXPECT_EQ(article->cellHeight(), 812.5);
  EXPECT_EQ(article->commentTableView()->contentInset().top, 812.5);
}

TEST_F(VLInfoTableViewControllerTest, NavigationDecisions) {
  auto screen = openLoaded(112);
  auto article = page(screen);
  // The third picture, so that the index checked at the end is 2 and cannot be mistaken for a
  // default of 0.
  const QString listed = article->imageUrlArray().value(2);
  struct Case {
    QString url;
    bool allowed;
    // The number of browsers on show after the case, not the number it adds. Nothing closes them
    // between cases, so the one case that opens a browser has to come last.
    size_t browsers;
  } cases[] = {
      {"myweb:touch:end", false, 0},
      {"myweb:touch:start:10:20", false, 0},
      {"http://example.com/other.html", true, 0},
      {"HTTPS://example.com/other.html", true, 0},
      {"myweb", false, 0},
      {"file:///etc/passwd", false, 0},
      {"data:text/html,<script>alert(1)</script>", false, 0},
      {"javascript:alert(1)", false, 0},
      {"ftp://example.com/x", false, 0},
      {"image-preview:" + rootUrl() + "/images/not-in-the-article.png", false, 0},
      {"image-preview:" + listed, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url.toStdString());
    EXPECT_EQ(decide(*article, c.url), c.allowed);
    EXPECT_EQ(browsers().size(), c.browsers);
  }
  // The last case was refused as a navigation and still opened the browser: the address only
  // carries the tap from the page to the controller.
  ASSERT_TRUE(article->broser());
  EXPECT_EQ(article->broser()->index(), 2);
  EXPECT_EQ(article->broser()->imageArray().size(), 5u);
}

TEST_F(VLInfoTableViewControllerTest, ATappedPictureOpensTheBrowserAtItsPlaceOnceEvenWhenListedTwice) {
  // The list becomes cover3, cover4, cover3. The tap on img number 4 hits the third entry, but the
  // place is looked up by address, so the first match, 0, is expected.
  const QString picture = rootUrl() + "/images/cover3.jpg";
  serveHtml("/page/getPageInfo/6/-1", "<html><body><img><img><div class=entry><img src='" + picture + "'><img src='" +
                                          rootUrl() + "/images/cover4.jpg'><img src='" + picture +
                                          "'></div></body></html>");
  auto screen = openLoaded(6);
  clickPicture(*screen, 4);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !browsers().empty(); }, 10.0));
  // A further second gives a second browser the time to appear, which the count of one would then
  // catch.
  driver_.runFor(1.0);
  EXPECT_EQ(browsers().size(), 1u);
  EXPECT_EQ(page(screen)->broser()->index(), 0);
  // The first two pictures are the page's own chrome: tapping them opens nothing.
  page(screen)->broser()->removeFromSuperview();
  clickPicture(*screen, 0);
  driver_.runFor(1.0);
  EXPECT_TRUE(browsers().empty());
}

// 精选 → 食堂测评：麻辣香锅, then a finger on each of its pictures in turn: the browser opens at that picture. The
// page's own two pictures before the article's open nothing.
TEST_F(VLInfoTableViewControllerTest, AFingerOnAnArticlesPictureOpensTheBrowserAtIt) {
  auto screen = openLoaded(112);
  auto article = page(screen);
  ASSERT_TRUE(ArticleRoad::waitForItsPictures(*screen));
  // Until the loading animation has gone the table is transparent, so the finger has to wait for
  // it to show.
  driver_.runFor(VLInfoTableViewController::kLoadingEndDelay + VLInfoTableViewController::kLoadingFadeSeconds + 0.1);
  ASSERT_EQ(article->imageUrlArray().size(), 5);
  const auto table = article->commentTableView();
  // Scrolls the picture to the middle of the screen and taps its middle.
  const auto tapPicture = [&](int index) {
    const QJsonObject box =
        QJsonDocument::fromJson(evaluate(*screen, QStringLiteral("JSON.stringify(document.getElementsByTagName('img')"
                                                                 "[%1].getBoundingClientRect())")
                                                      .arg(index))
                                    .toUtf8())
            .object();
    // The box is relative to the page's viewport. As the web view is as tall as the document and
    // does not scroll, the same numbers are a point in the web view.
    const CGPoint middle(box["left"].toDouble() + box["width"].toDouble() / 2,
                         box["top"].toDouble() + box["height"].toDouble() / 2);
    // With a cell height of 3000, a middle at 1000 and a table 600 high, the offset is -3000 +
    // 1000 - 300 = -2300. The picture's middle lies at content y -2000, 300 below the top edge and
    // so half way down.
    table->setContentOffset(CGPoint(0, -article->cellHeight() + middle.y() - table->bounds().height() / 2), false);
    driver_.runFor(0.5);
    // Converted only after the scroll, because the point in the window depends on the table's
    // offset.
    driver_.tap(article->webview()->convertPointToView(middle, nullptr));
  };
  for (int picture = 0; picture < 5; ++picture) {
    SCOPED_TRACE(picture);
    // Skips the two chrome pictures: list entry 0 is img number 2 of the document.
    tapPicture(picture + 2);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !browsers().empty(); }, 10.0));
    EXPECT_EQ(article->broser()->index(), picture);
    // Each browser is removed before the next tap; otherwise the wait would end at once on the old
    // one.
    article->broser()->removeFromSuperview();
  }
  tapPicture(1);
  // Nothing opening can only be checked after the fact, so the outstanding work is drained and
  // another second passes first.
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut());
  driver_.runFor(1.0);
  EXPECT_TRUE(browsers().empty());
}

TEST_F(VLInfoTableViewControllerTest, SavingAPictureWritesItToTheAlbumAndSaysSo) {
  auto screen = openLoaded(112);
  auto article = page(screen);
  // The refusal is the expected answer for a picture address; the browser it opens at entry 1 is
  // what the test needs.
  ASSERT_FALSE(decide(*article, "image-preview:" + article->imageUrlArray().value(1)));
  ASSERT_TRUE(article->broser());
  driver_.runFor(GalPhotoBroswer::kShowDuration);
  article->broser()->saveImage();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return driver_.findByText("图片存储成功"); }, 10.0));
  // One file only, so a single save may not write the picture twice.
  EXPECT_EQ(QDir(UIImageSavedPhotosDirectory()).entryList(QDir::Files).size(), 1);

  // Only this picture's path fails from here on. The second save must report the failure although
  // the same picture was saved a moment ago.
  server().setOverride("/images/" + QUrl(article->imageUrlArray().value(1)).fileName(), DevServerReply::error(404));
  driver_.runFor(1.5);
  article->broser()->saveImage();
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return driver_.findByText("图片存储失败"); }, 10.0));
}

TEST_F(VLInfoTableViewControllerTest, RetryAfterAFailureRemovesTheFailureViewAndRecordsOneNewestFootprint) {
  // The connection is closed without a reply, so the load fails as such instead of ending with an
  // error page.
  server().setOverride(DevServer::longBasePath() + "/page/getPageInfo/112/-1", DevServerReply::closeConnection());
  auto screen = open(112);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return page(screen)->webviewLoadFailView() != nullptr; }, 20.0));
  auto failure = page(screen)->webviewLoadFailView();
  EXPECT_EQ(failure->superview(), page(screen)->view().get());
  ASSERT_TRUE(driver_.findByText("加载失败"));
  // A second article visited after the failed one puts 7 behind 112 in the footprints, which gives
  // the retry an order to change.
  open(7);
  navigation_->popViewControllerAnimated(false);
  EXPECT_EQ(rows("Footer"), (QList<qint64>{112, 7}));

  server().clearOverrides();
  driver_.tapText("重试");
  // Checked right after the tap: the failure view goes when the retry starts, not when the article
  // has loaded.
  EXPECT_EQ(failure->superview(), nullptr);
  // The newest footprint is last. The retry moves 112 from the front to the end and leaves no
  // second row for it.
  EXPECT_EQ(rows("Footer"), (QList<qint64>{7, 112}));
  EXPECT_TRUE(ArticleRoad::waitForLoaded(*screen));
  // The page keeps the same failure view after a good load; it is only off the screen.
  EXPECT_EQ(page(screen)->webviewLoadFailView(), failure);
  EXPECT_EQ(failure->superview(), nullptr);
}

TEST_F(VLInfoTableViewControllerTest, FontSizeOfTheAppStateIsAppliedWhenTheArticleLoads) {
  const struct {
    QString fontSizeStr;
    QString size;
  } cases[] = {{"小号字体", "0.85em"}, {"中号字体", "1em"}, {"大号字体", "1.1em"}, {"", ""}, {"特大号字体", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fontSizeStr.toStdString());
    // Set before the article opens, since this test is about the size applied while loading.
    VLCommonSingleValueModel::newinstance()->fontSizeStr = c.fontSizeStr;
    auto screen = openLoaded(112);
    // The inline style is read, not the computed one, so an empty or unknown size name shows up as
    // an empty string: nothing was set.
    EXPECT_EQ(evaluate(*screen, "document.getElementsByClassName('entry')[0].style.fontSize"), c.size);
    navigation_->popViewControllerAnimated(false);
  }
}

TEST_F(VLInfoTableViewControllerTest, OtherInfoIsAskedForThePagesOwnArticleAndKeptByThePage) {
  auto screen = openLoaded(112);
  const QString path = DevServer::longBasePath() + "/page/getPageOtherInfo/-1/112";
  // This answer comes apart from the document, so a loaded page may still have no comments.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !page(screen)->commentArray().empty(); }, 10.0));
  EXPECT_EQ(server().requestCount(path), 1);
  EXPECT_EQ(page(screen)->commentArray().size(), 3u);
  EXPECT_EQ(page(screen)->recomArray().size(), 3u);
  EXPECT_EQ(page(screen)->userChoice(), -1);
  // Row 0 is the block under the article, the comments follow it.
  EXPECT_EQ(page(screen)->commentTableView()->numberOfRowsInSection(0), 4);
  EXPECT_EQ(page(screen)->infoTableViewFooterView()->loadMoreTextLabel()->text(), "没有更多评论了(>...<.)");
}

TEST_F(VLInfoTableViewControllerTest, LeavingAfterASubscriptionTellsTheGroupsChannel) {
  auto screen = openLoaded(112);
  int posted = 0;
  const Subscription focus = NotificationCenter::defaultCenter().addObserverForName(
      "FOCUS_UPDATE_3", nullptr, [&](const Notification&) { ++posted; });
  // Item number 2 belongs to the notice whose name ends in 3, one higher.
  page(screen)->setInterestItemNumber(2);
  // Marks that a subscription was touched on this page; leaving is then expected to post the
  // notice once.
  VLCommonSingleValueModel::newinstance()->istouchDownInterest = true;
  navigation_->popViewControllerAnimated(false);
  EXPECT_EQ(posted, 1);
}

}  // namespace
