/*
 * Opens the full-screen photo viewer on lists of image views or URLs and checks paging, the
 * position label, loading, saving, zooming and closing. The factory builds the pages and the start
 * position, show() puts the viewer in the window, and from there simulated touches move it. The
 * index counts from zero and the label from one, and both must agree with the pager's offset after
 * each turn. URL pages get their pictures later, so those tests wait on the run loop before they
 * look.
 */
#include "Other/GalImageVIew.h"
#include "Other/GalPhotoBroswer.h"

#include "DevServerFixture.h"
#include "Foundation/RunLoop.h"
#include "ScreenDriver.h"
#include "TestEnvironment.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIScrollView.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

constexpr double kBrowserWidth = 375;
constexpr double kBrowserHeight = 667;

std::shared_ptr<UIImage> picture(const QColor& colour, int width = 200, int height = 120) {
  QImage pixels(width, height, QImage::Format_RGB32);
  pixels.fill(colour);
  return UIImage::imageWithQImage(pixels);
}

// Neighbouring views differ in colour, so a screenshot can tell which page is showing; the colours
// repeat after five. The views' own size of 60 by 60 has no bearing on the pages, which fill the
// screen.
std::vector<GalPhotoBroswer::Photo> imageViews(int count) {
  static const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
  std::vector<GalPhotoBroswer::Photo> photos;
  for (int i = 0; i < count; ++i) {
    auto view = std::make_shared<UIImageView>(CGRect(0, 0, 60, 60));
    view->setImage(picture(colours[i % 5]));
    photos.emplace_back(view);
  }
  return photos;
}

// Pages come in subview order, which the first test checks against their tags and frames. The cast
// passes over subviews of other types. The pointers are borrowed, so the browser must outlive
// them.
std::vector<GalImageVIew*> pagesOf(GalPhotoBroswer& browser) {
  std::vector<GalImageVIew*> pages;
  for (const auto& subview : browser.scrollView()->subviews()) {
    if (auto* page = dynamic_cast<GalImageVIew*>(subview.get())) pages.push_back(page);
  }
  return pages;
}

// The save callback carries no argument, so the recorder asks the browser for its index at the
// moment of the call. It holds the browser weakly, so that a browser and its delegate cannot keep
// each other alive.
class SaveRecorder : public GalPhotoBroswerDelegate {
public:
  explicit SaveRecorder(std::weak_ptr<GalPhotoBroswer> browser) : browser_(std::move(browser)) {}
  void saveImage() override {
    if (auto browser = browser_.lock()) savedIndexes.push_back(browser->index());
  }
  std::vector<qint64> savedIndexes;

private:
  std::weak_ptr<GalPhotoBroswer> browser_;
};

class GalPhotoBroswerTest : public DevServerFixture {
protected:
  // Type 1 reads the list as image views and type 0 as URL strings. The run after show() gives the
  // opening time to finish before a test sends touches.
  std::shared_ptr<GalPhotoBroswer> open(std::vector<GalPhotoBroswer::Photo> photos, qint64 start, qint64 type = 1) {
    auto browser = GalPhotoBroswer::initWithImageArray(std::move(photos), start, type);
    browser->show();
    driver.runFor(0.6);
    return browser;
  }
  // The name gives the direction of the finger, so the next page comes in. The drag covers 240
  // points, more than half of the 375 wide page, and the second afterwards lets the pager settle
  // on a whole page.
  void pageLeft() {
    driver.drag(CGPoint(300, 300), CGPoint(60, 300));
    driver.runFor(1);
  }
  void pageRight() {
    driver.drag(CGPoint(60, 300), CGPoint(300, 300));
    driver.runFor(1);
  }

  ScreenDriver driver;
};

TEST_F(GalPhotoBroswerTest, OpensOnStartPageAndPositionFollowsPaging) {
  auto browser = open(imageViews(5), 2);
  EXPECT_EQ(browser->superview(), driver.window().get());
  EXPECT_EQ(browser->frame(), CGRect(0, 0, kBrowserWidth, kBrowserHeight));
  EXPECT_EQ(browser->scrollView()->contentSize(), CGSize(5 * kBrowserWidth, kBrowserHeight));
  // Start index 2 means an offset of 2 * 375 = 750 and the label "3/5".
  EXPECT_EQ(browser->scrollView()->contentOffset(), CGPoint(2 * kBrowserWidth, 0));
  EXPECT_EQ(browser->numberLabel()->text(), "3/5");
  EXPECT_EQ(browser->numberLabel()->frame(), CGRect(20, kBrowserHeight - 40, 40, 25));
  EXPECT_EQ(browser->saveImageButton()->frame(), CGRect(kBrowserWidth - 50, kBrowserHeight - 40, 40, 25));

  const auto pages = pagesOf(*browser);
  ASSERT_EQ(pages.size(), 5u);
  for (size_t k = 0; k < pages.size(); ++k) {
    EXPECT_EQ(pages[k]->tag(), qint64(k));
    EXPECT_EQ(pages[k]->frame(), CGRect(k * kBrowserWidth, 0, kBrowserWidth, kBrowserHeight)) << k;
    EXPECT_EQ(pages[k]->contentMode(), UIViewContentMode::ScaleAspectFit);
  }

  pageLeft();
  EXPECT_EQ(browser->numberLabel()->text(), "4/5");
  pageLeft();
  pageLeft();  // already on the last page: stays
  EXPECT_EQ(browser->numberLabel()->text(), "5/5");
  EXPECT_EQ(browser->index(), 4);
  EXPECT_EQ(browser->scrollView()->contentOffset(), CGPoint(4 * kBrowserWidth, 0));
  pageRight();
  EXPECT_EQ(browser->numberLabel()->text(), "4/5");
  EXPECT_EQ(browser->index(), 3);
}

TEST_F(GalPhotoBroswerTest, ReleasingExactlyOnAPageStillMovesThePosition) {
  auto browser = open(imageViews(3), 0);
  // Slow enough not to flick, ending exactly one page on: nothing decelerates.
  auto touch = driver.touchDown(CGPoint(kBrowserWidth - 5, 300));
  // Twenty steps of 18.75 points at 0.1 s each move the finger from 370 to -5, exactly one page
  // width.
  for (int i = 1; i <= 20; ++i) {
    driver.runFor(0.1);
    driver.touchMove(touch, CGPoint(kBrowserWidth - 5 - i * kBrowserWidth / 20, 300));
  }
  // Holding still and then repeating the last position lets the release happen without speed. With
  // no deceleration to follow, the position has to be updated by the end of the drag itself.
  driver.runFor(0.5);
  driver.touchMove(touch, CGPoint(-5, 300));
  driver.touchUp(touch);
  driver.runFor(1);
  EXPECT_EQ(browser->scrollView()->contentOffset(), CGPoint(kBrowserWidth, 0));
  EXPECT_EQ(browser->index(), 1);
  EXPECT_EQ(browser->numberLabel()->text(), "2/3");
}

TEST_F(GalPhotoBroswerTest, StartPageIsKeptWithinTheList) {
  struct Case {
    int count;
    qint64 start;
    qint64 index;
    QString label;
  };
  // A start beyond the list falls back to the last page, so 7 of 3 gives index 2, and a negative
  // one to the first. An empty list keeps index 0, and since the label adds one to it, the text is
  // "1/0".
  const Case cases[] = {
      {3, 0, 0, "1/3"}, {3, 2, 2, "3/3"}, {3, 7, 2, "3/3"}, {3, -4, 0, "1/3"}, {0, 0, 0, "1/0"}, {0, 3, 0, "1/0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 pictures from %2").arg(c.count).arg(c.start).toStdString());
    // The viewer is never shown here, so index, label, offset and pages must all be in place when
    // the factory returns.
    auto browser = GalPhotoBroswer::initWithImageArray(imageViews(c.count), c.start, 1);
    EXPECT_EQ(browser->index(), c.index);
    EXPECT_EQ(browser->numberLabel()->text(), c.label);
    EXPECT_EQ(browser->scrollView()->contentOffset(), CGPoint(c.index * kBrowserWidth, 0));
    EXPECT_EQ(pagesOf(*browser).size(), size_t(c.count));
  }
}

TEST_F(GalPhotoBroswerTest, EmptyListShowsABlackViewerWithoutPages) {
  auto browser = open({}, 0);
  EXPECT_TRUE(pagesOf(*browser).empty());
  EXPECT_EQ(browser->scrollView()->contentSize(), CGSize(0, kBrowserHeight));
  EXPECT_EQ(browser->scrollView()->backgroundColor(), QColor(Qt::black));
  const QImage shot = driver.screenshot();
  EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::black));
  // With a content width of 0 there is no page to turn to, so the drag must leave index and label
  // as they were.
  pageLeft();
  EXPECT_EQ(browser->numberLabel()->text(), "1/0");
  EXPECT_EQ(browser->index(), 0);
}

TEST_F(GalPhotoBroswerTest, PagesShowThePicturesOfImageViews) {
  auto photos = imageViews(2);
  photos.emplace_back(std::shared_ptr<UIImageView>());                       // a missing view
  photos.emplace_back(QStringLiteral("http://127.0.0.1:1/not-a-view.png"));  // wrong kind for image views
  auto browser = GalPhotoBroswer::initWithImageArray(photos, 0, 1);
  const auto pages = pagesOf(*browser);
  // Entries without a usable picture still get a page. Dropping them would shift the later pages
  // against the list and make the label's total wrong.
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[0]->image(), std::get<std::shared_ptr<UIImageView>>(photos[0])->image());
  EXPECT_EQ(pages[1]->image(), std::get<std::shared_ptr<UIImageView>>(photos[1])->image());
  EXPECT_EQ(pages[2]->image(), nullptr);
  EXPECT_EQ(pages[3]->image(), nullptr);
  // In image view mode the string is not even taken over as an address.
  EXPECT_TRUE(pages[3]->imageURL().isEmpty());
}

TEST_F(GalPhotoBroswerTest, PagesLoadURLsWithoutPlaceholderAndFailedOnesStayBlack) {
  const QString images = rootUrl() + "/images/";
  // Type 0 selects URLs. The empty string stands for an entry with no address, which must give an
  // empty page like the failed download does.
  auto browser = open({images + "cover1.jpg", images + "cover2.jpg", images + "missing.png", QString()}, 0, 0);
  const auto pages = pagesOf(*browser);
  ASSERT_EQ(pages.size(), 4u);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return pages[0]->image() && pages[1]->image(); }, 10));
  EXPECT_EQ(pages[0]->image()->size(), CGSize(320, 180));
  EXPECT_EQ(pages[0]->imageURL(), QUrl(images + "cover1.jpg"));
  EXPECT_EQ(server().requestCount("/images/cover2.jpg"), 1);
  // A counted request only shows that the server was asked. The wait for outstanding work that
  // follows is needed before a missing image can mean a handled failure, not a reply still under
  // way.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server().requestCount("/images/missing.png") == 1; }, 10));
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "the failure handled";
  driver.runFor(1);
  EXPECT_EQ(pages[2]->image(), nullptr);
  EXPECT_EQ(pages[3]->image(), nullptr);
  // The failed page shows the pager's black.
  pageLeft();
  pageLeft();
  EXPECT_EQ(browser->numberLabel()->text(), "3/4");
  const QImage shot = driver.screenshot();
  EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::black));
}

TEST_F(GalPhotoBroswerTest, TallPictureFromURLScrollsVerticallyOnceItArrives) {
  QImage tall(100, 400, QImage::Format_RGB32);
  tall.fill(Qt::magenta);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  tall.save(&buffer, "PNG");
  // The override must be in place before the viewer opens, because its page requests the picture
  // without further prompting.
  server().setOverride("/images/tall.png", DevServerReply::data("image/png", png));

  auto browser = open({rootUrl() + "/images/tall.png"}, 0, 0);
  auto* page = pagesOf(*browser).front();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return page->image() != nullptr; }, 10));
  // The image can be set before the page has been laid out for it, so a short run lets the
  // scroller appear. At a width of 375 the 100 by 400 picture becomes 1500 high.
  driver.runFor(0.1);
  ASSERT_TRUE(page->scrollView());
  EXPECT_EQ(page->scrollView()->frame(), CGRect(0, 0, kBrowserWidth, kBrowserHeight));
  EXPECT_EQ(page->scrollView()->contentSize(), CGSize(kBrowserWidth, 4 * kBrowserWidth));
  // The picture starts at its top, not in the middle as a zoomed one does.
  EXPECT_EQ(page->scrollView()->contentOffset(), CGPointZero);
  EXPECT_EQ(page->scrollImgV()->frame(), CGRect(0, 0, kBrowserWidth, 4 * kBrowserWidth));
  EXPECT_EQ(page->scrollImgV()->image(), page->image());
}

TEST_F(GalPhotoBroswerTest, SaveAsksTheDelegateWithThePageOnScreen) {
  auto browser = open(imageViews(3), 0);
  auto recorder = std::make_shared<SaveRecorder>(browser);
  browser->setDelegate(recorder);
  driver.tap(browser->saveImageButton().get());
  pageLeft();
  pageLeft();
  // The second save goes through the visible caption, the first through the button object, so both
  // ways must reach the same action.
  driver.tapText(QStringLiteral("保存"));
  // One save on the first page and one after two page turns give 0 and 2, so the index is current
  // at each call, not the one the viewer opened with.
  EXPECT_EQ(recorder->savedIndexes, (std::vector<qint64>{0, 2}));
  EXPECT_EQ(browser->superview(), driver.window().get()) << "saving leaves the viewer open";
}

TEST_F(GalPhotoBroswerTest, SingleTapClosesOnlyAfterTheDoubleTapIntervalAndDoubleTapDoesNot) {
  auto browser = open(imageViews(2), 0);
  auto* page = pagesOf(*browser).front();
  const CGPoint middle(kBrowserWidth / 2, kBrowserHeight / 2);

  driver.tap(middle);
  driver.runFor(0.1);
  driver.tap(middle);
  // This wait outlasts both the double tap interval and the closing, so a viewer that closed by
  // mistake would already have left the window.
  driver.runFor(1.5);
  EXPECT_EQ(browser->superview(), driver.window().get()) << "a double tap zooms, it does not close";
  EXPECT_EQ(page->lastScale(), 2);

  driver.tap(middle);
  driver.runFor(0.2);
  EXPECT_EQ(browser->superview(), driver.window().get()) << "still waiting for a second tap";
  // Together with the 0.2 s before, half a second has passed since the tap: the double tap is
  // ruled out and closing has begun.
  driver.runFor(0.3);
  EXPECT_EQ(browser->transform(), CGAffineTransformMakeScale(1e-10, 1e-8)) << "shrinking away";
  driver.runFor(0.6);
  // The test's own pointer keeps the browser alive, so its missing superview can still be read
  // after it has left the window.
  EXPECT_EQ(browser->superview(), nullptr);
}

TEST_F(GalPhotoBroswerTest, PagingFromZoomedAndTallPicturesDropsZoomLayersButKeepsTheRememberedZoom) {
  auto photos = imageViews(2);
  std::get<std::shared_ptr<UIImageView>>(photos[1])->setImage(picture(Qt::gray, 100, 400));
  auto browser = open(photos, 0);
  const auto pages = pagesOf(*browser);
  auto* first = pages[0];
  // At double size the content is 750 wide and the offset starts at 187.5, with 375 as its limit.
  // The first drag of 370 points therefore uses up the remaining 187.5 and stops at the edge, and
  // only the second one reaches the pager.
  first->setScaleImageWithScale(2);
  ASSERT_TRUE(first->scaleScrollView());

  // The zoomed picture pans to its edge first; a drag from that edge turns the page.
  driver.drag(CGPoint(kBrowserWidth - 5, 300), CGPoint(5, 300));
  driver.runFor(1);
  EXPECT_EQ(browser->index(), 0);
  EXPECT_GT(first->scaleScrollView()->contentOffset().x(), 0);
  driver.drag(CGPoint(kBrowserWidth - 5, 300), CGPoint(5, 300));
  driver.runFor(1);
  EXPECT_EQ(browser->index(), 1);
  EXPECT_EQ(browser->numberLabel()->text(), "2/2");
  EXPECT_EQ(first->scaleScrollView(), nullptr);
  // The layer is gone but the factor stays at 2, so the picture looks normal while the page still
  // counts as zoomed. That is why the first double tap after the return goes to 1 and not to 2.
  EXPECT_EQ(first->lastScale(), 2);

  // A tall picture scrolls up and down, and sideways the drag turns the page.
  ASSERT_TRUE(pages[1]->scrollView());
  // The drag of 200 points is well within the 1500 - 667 = 833 that the tall picture can scroll,
  // and being vertical it must not turn the page.
  driver.drag(CGPoint(kBrowserWidth / 2, 500), CGPoint(kBrowserWidth / 2, 300));
  driver.runFor(2);
  EXPECT_GT(pages[1]->scrollView()->contentOffset().y(), 0);
  EXPECT_EQ(browser->index(), 1);
  pageRight();
  EXPECT_EQ(browser->index(), 0);

  // The first double tap only returns to normal size, the next zooms in.
  const CGPoint middle(kBrowserWidth / 2, kBrowserHeight / 2);
  driver.tap(middle);
  driver.runFor(0.1);
  driver.tap(middle);
  driver.runFor(1);
  EXPECT_EQ(first->lastScale(), 1);
  EXPECT_EQ(first->scaleScrollView(), nullptr);
  driver.tap(middle);
  driver.runFor(0.1);
  driver.tap(middle);
  driver.runFor(1);
  EXPECT_EQ(first->lastScale(), 2);
  ASSERT_TRUE(first->scaleScrollView());
}

TEST_F(GalPhotoBroswerTest, ScreenRendersPictureLabelAndSaveButton) {
  auto browser = open(imageViews(3), 1);
  const QImage shot = driver.screenshot();
  // A screenshot may have more pixels than the screen has points, so positions in points are
  // multiplied by this ratio before sampling.
  const double scale = shot.width() / kBrowserWidth;
  // The second picture, fitted to the width, in the middle; black above it.
  EXPECT_EQ(shot.pixelColor(int(kBrowserWidth / 2 * scale), int(kBrowserHeight / 2 * scale)), QColor(Qt::green));
  // The 200 by 120 picture is fitted to 375 by 225 and so covers heights from 221 to 446. A sample
  // at 40 lies clearly above it.
  EXPECT_EQ(shot.pixelColor(int(kBrowserWidth / 2 * scale), int(40 * scale)), QColor(Qt::black));
  EXPECT_FALSE(driver.saveScreenshot(QStringLiteral("photo-browser.png")).isEmpty());
  EXPECT_TRUE(driver.findByText("2/3"));
  EXPECT_TRUE(driver.findByText(QStringLiteral("保存")));
}

}  // namespace
