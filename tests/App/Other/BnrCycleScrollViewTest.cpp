/*
 * Exercises the carousel's looping, timer, dragging, downloads and page indicator on the run loop.
 * A looping carousel offers 100 items per banner and starts in the middle, so item modulo banner
 * count gives the banner: with three banners, item 150 is banner 0 and item 149 is banner 2.
 * Banners are told apart by the colour of their centre pixel. Time passes only as the tests run
 * the loop, and downloads go to the fixture's server, whose request counts show what was fetched,
 * retried or taken from the cache.
 */
#include "BnrCycleScrollViewTestAPI.h"

#include "Other/BnrCollectionViewCell.h"
#include "Other/BnrCycleScrollView.h"

#include "DevServerFixture.h"
#include "Foundation/FileManager.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Network/ByteCache.h"
#include "ScreenDriver.h"
#include "TestEnvironment.h"
#include "UIKit/PageDotsView.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIPageControl.h"
#include "UIKit/UIScrollView.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

constexpr double kWidth = 375;
constexpr double kHeight = 375.0 * 9 / 16;
const CGRect kFrame(0, 0, kWidth, kHeight);

// Banner i is filled with colour i modulo 3, so a colour identifies a banner in lists of up to
// three.
const std::vector<QColor> kColors{QColor(200, 40, 40), QColor(40, 160, 60), QColor(40, 80, 200)};

BnrCycleScrollView::ImageList solidImages(int count) {
  BnrCycleScrollView::ImageList images;
  for (int i = 0; i < count; ++i) images.push_back(UIImage::imageWithData(pngBytes(kColors[size_t(i) % 3])));
  return images;
}

// A carousel outside a window gets no layout by itself, and the first layout pass is what moves it
// to its middle item. Returns the same carousel, so the call can wrap a constructor.
std::shared_ptr<BnrCycleScrollView> laidOut(std::shared_ptr<BnrCycleScrollView> carousel) {
  carousel->setNeedsLayout();
  carousel->layoutIfNeeded();
  return carousel;
}

std::shared_ptr<BnrCycleScrollView> localCarousel(int count) {
  return laidOut(BnrCycleScrollView::cycleScrollViewWithFrame(kFrame, solidImages(count)));
}

// A missing image gives an invalid colour, so a comparison with a banner's colour fails instead of
// crashing.
QColor centreColour(const std::shared_ptr<UIImage>& image) {
  return image ? image->qImage().pixelColor(image->qImage().rect().center()) : QColor();
}

// The cell of `item`, scrolled onto the screen.
BnrCollectionViewCell* bannerCellAt(BnrCycleScrollView& carousel, qint64 item) {
  // This moves the carousel: a test that needs the position reached by a tick or drag has to read
  // currentItem() first. The pointer is not owned and is null if there is no cell of this type.
  BnrCycleScrollViewTestAPI api(carousel);
  api.showItem(item);
  api.mainView().layoutIfNeeded();
  return dynamic_cast<BnrCollectionViewCell*>(
      api.mainView().cellForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0)).get());
}

// Keeps the reported indexes in the order of the taps. They are banner indexes, so a tap on item
// 149 of three banners is recorded as 2.
struct TapRecorder : BnrCycleScrollViewDelegate {
  std::vector<qint64> indexes;
  void cycleScrollView(BnrCycleScrollView&, qint64 didSelectItemAtIndex) override {
    indexes.push_back(didSelectItemAtIndex);
  }
};

}  // namespace

class BnrCycleScrollViewTest : public DevServerFixture {
protected:
  QString url(const QString& path) const { return rootUrl() + path; }
  qsizetype requestCount(const QString& path) const { return server().requests(path).size(); }
  // The downloads out are answered, the retry delay passes and what it set off is answered: a retry that should
  // not come has reached the server by then.
  static void settleRetries() {
    // A failed ASSERT_TRUE leaves just this helper; the request counts in the calling test are
    // still checked.
    ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut());
    RunLoop::main().runFor(BnrCycleScrollView::kRetryDelay);
    ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut());
  }
};

TEST_F(BnrCycleScrollViewTest, BannerCountsGiveItemsScrollingIndicatorAndTicks) {
  struct Case {
    const char* name;
    int banners;
    qint64 items;
    bool scrollEnabled;
    double firstItem;         // after the first layout pass
    double afterOneInterval;  // a fresh single banner starts no timer
  };
  // Items are banners times 100 and the start is half of that: 3 gives 300 and 150, 1 gives 100
  // and 50. The start is a multiple of the banner count, so banner 0 comes first. One banner can
  // neither be dragged nor turn.
  const Case cases[] = {
      {"no banners", 0, 0, true, 0, 0},
      {"one banner", 1, 100, false, 50, 50},
      {"three banners", 3, 300, true, 150, 151},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto carousel = localCarousel(c.banners);
    BnrCycleScrollViewTestAPI api(*carousel);
    EXPECT_EQ(api.totalItemsCount(), c.items);
    EXPECT_EQ(api.mainView().numberOfItemsInSection(0), c.items);
    EXPECT_EQ(api.mainView().isScrollEnabled(), c.scrollEnabled);
    auto dots = std::dynamic_pointer_cast<PageDotsView>(api.pageControl());
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->numberOfPages(), c.banners);
    EXPECT_DOUBLE_EQ(api.currentItem(), c.firstItem);
    // Long enough for one tick of the default interval and too short for a second.
    RunLoop::main().runFor(2.5);
    EXPECT_DOUBLE_EQ(api.currentItem(), c.afterOneInterval);
  }
}

TEST_F(BnrCycleScrollViewTest, ASingleBannerAfterSeveralKeepsTheRunningTimer) {
  auto carousel = localCarousel(3);
  // The timer started for three banners keeps running after the change to one, although dragging
  // is now off. A carousel that begins with a single banner has no timer.
  carousel->setLocalizationImagesGroup(solidImages(1));
  BnrCycleScrollViewTestAPI api(*carousel);
  EXPECT_FALSE(api.mainView().isScrollEnabled());
  EXPECT_TRUE(api.timerRunning());
  // Puts the carousel in the middle of the 100 items. The tick then goes to 51, which is still the
  // one banner, as the colour shows.
  api.showItem(50);
  RunLoop::main().runFor(2.5);
  EXPECT_DOUBLE_EQ(api.currentItem(), 51);
  auto* cell = bannerCellAt(*carousel, 51);
  ASSERT_TRUE(cell);
  EXPECT_EQ(centreColour(cell->imageView()->image()), kColors[0]);
}

TEST_F(BnrCycleScrollViewTest, TicksWrapFromTheLastItemBackToTheMiddleOrTheStart) {
  struct Case {
    const char* name;
    bool infiniteLoop;
    qint64 from;
    double to;
    qint64 page;
  };
  // With the loop, item 299 is banner 2 and the jump to 150 lands on banner 0, so the order of the
  // banners is kept. Without it there are just three items, and the last one returns to item 0.
  const Case cases[] = {
      {"last of 300 jumps to banner 0 in the middle", true, 299, 150, 0},
      {"an inner item moves one on", true, 151, 152, 2},
      {"without loop the last item returns to the first", false, 2, 0, 0},
      {"without loop an inner item moves one on", false, 0, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto carousel = std::make_shared<BnrCycleScrollView>(kFrame);
    carousel->setInfiniteLoop(c.infiniteLoop);
    carousel->setLocalizationImagesGroup(solidImages(3));
    laidOut(carousel);
    BnrCycleScrollViewTestAPI api(*carousel);
    api.showItem(c.from);
    RunLoop::main().runFor(2.5);
    EXPECT_DOUBLE_EQ(api.currentItem(), c.to);
    EXPECT_EQ(std::dynamic_pointer_cast<PageDotsView>(api.pageControl())->currentPage(), c.page);
    auto* cell = bannerCellAt(*carousel, qint64(c.to));
    ASSERT_TRUE(cell);
    // The indicator's page and the picture are checked against the same number, so the two cannot
    // drift apart unnoticed.
    EXPECT_EQ(centreColour(cell->imageView()->image()), kColors[size_t(c.page)]);
  }
}

TEST_F(BnrCycleScrollViewTest, DraggingBackFromTheFirstBannerShowsTheLastAndTapsReportBannerIndexes) {
  ScreenDriver driver;
  auto carousel = BnrCycleScrollView::cycleScrollViewWithFrame(kFrame, solidImages(3));
  auto taps = std::make_shared<TapRecorder>();
  carousel->setDelegate(taps);
  // The test runs the loop for whole seconds; a tick in between would change the item that the
  // drags are meant to reach.
  carousel->setAutoScroll(false);
  driver.show(carousel);
  BnrCycleScrollViewTestAPI api(*carousel);
  ASSERT_DOUBLE_EQ(api.currentItem(), 150);

  driver.tap(carousel.get());
  // Moving the finger 240 points to the right on a width of 375 passes half a page, so the
  // carousel settles on the previous item: 150 becomes 149, banner 2.
  driver.drag(CGPoint(60, 100), CGPoint(300, 100));
  driver.runFor(1.0);
  EXPECT_DOUBLE_EQ(api.currentItem(), 149);
  EXPECT_EQ(std::dynamic_pointer_cast<PageDotsView>(api.pageControl())->currentPage(), 2);
  EXPECT_EQ(centreColour(bannerCellAt(*carousel, 149)->imageView()->image()), kColors[2]);
  driver.tap(carousel.get());

  // Two drags to the left go from 149 over 150 to 151, banner 1. The three taps, at items 150, 149
  // and 151, therefore report 0, 2 and 1.
  driver.drag(CGPoint(300, 100), CGPoint(60, 100));
  driver.drag(CGPoint(300, 100), CGPoint(60, 100));
  driver.runFor(1.0);
  EXPECT_DOUBLE_EQ(api.currentItem(), 151);
  driver.tap(carousel.get());
  EXPECT_EQ(taps->indexes, (std::vector<qint64>{0, 2, 1}));
}

TEST_F(BnrCycleScrollViewTest, TimerAdvancesOnePageEveryInterval) {
  auto carousel = localCarousel(3);
  carousel->setAutoScrollTimeInterval(5.0);
  BnrCycleScrollViewTestAPI api(*carousel);
  // The sums of the steps are 4.9, 5.4, 9.9, 10.4 and 15.4 s. Ticks at 5, 10 and 15 s give 150,
  // 151, 151, 152 and 153. The shorter default interval must not show after the change to 5 s.
  const std::pair<double, double> steps[] = {{4.9, 150}, {0.5, 151}, {4.5, 151}, {0.5, 152}, {5.0, 153}};
  for (const auto& [seconds, item] : steps) {
    RunLoop::main().runFor(seconds);
    EXPECT_DOUBLE_EQ(api.currentItem(), item) << "at " << RunLoop::main().now();
  }
}

TEST_F(BnrCycleScrollViewTest, DraggingTheCarouselPausesTheTimerUntilTheFingerLifts) {
  ScreenDriver driver;
  auto carousel = BnrCycleScrollView::cycleScrollViewWithFrame(kFrame, solidImages(3));
  driver.show(carousel);
  BnrCycleScrollViewTestAPI api(*carousel);

  auto finger = driver.touchDown(CGPoint(200, 100));
  driver.touchMove(finger, CGPoint(170, 100));
  driver.touchMove(finger, CGPoint(160, 100));
  ASSERT_TRUE(api.mainView().isDragging());
  // The finger has moved 40 points of 375, so the position is a fraction between two items. It is
  // remembered to show that nothing moves while the finger rests.
  const double held = api.currentItem();
  EXPECT_GT(held, 150);
  EXPECT_LT(held, 151);
  EXPECT_FALSE(api.timerRunning());
  // Several default intervals pass; a timer still running would have turned the page under the
  // finger.
  driver.runFor(12.0);
  EXPECT_DOUBLE_EQ(api.currentItem(), held);

  driver.touchUp(finger);
  EXPECT_TRUE(api.timerRunning());
  // The drag was far below half a page, so the carousel settles back on 150. The restarted timer
  // does not tick within this second; its first tick falls in the 1.5 s that follow.
  driver.runFor(1.0);
  EXPECT_DOUBLE_EQ(api.currentItem(), 150);
  driver.runFor(1.5);
  EXPECT_DOUBLE_EQ(api.currentItem(), 151);
}

TEST_F(BnrCycleScrollViewTest, KeepsTurningWhileAnotherScrollViewIsDragged) {
  ScreenDriver driver;
  auto root = std::make_shared<UIView>(CGRect(0, 0, 375, 667));
  auto carousel = BnrCycleScrollView::cycleScrollViewWithFrame(kFrame, solidImages(3));
  auto list = std::make_shared<UIScrollView>(CGRect(0, 250, 375, 417));
  list->setContentSize(CGSize(375, 3000));
  root->addSubview(carousel);
  root->addSubview(list);
  driver.show(root);
  BnrCycleScrollViewTestAPI api(*carousel);
  ASSERT_DOUBLE_EQ(api.currentItem(), 150);

  auto finger = driver.touchDown(CGPoint(100, 600));
  driver.touchMove(finger, CGPoint(100, 560));
  driver.touchMove(finger, CGPoint(100, 500));
  ASSERT_TRUE(list->isDragging());
  // Dragging the list puts the run loop into tracking mode. A timer registered for the default
  // mode alone would stand still here, so this mode has to be confirmed before the ticks are
  // counted.
  ASSERT_EQ(RunLoop::main().currentMode(), RunLoopMode::Tracking);
  // Time for two ticks, from 150 to 152.
  driver.runFor(4.5);
  EXPECT_DOUBLE_EQ(api.currentItem(), 152);
  EXPECT_TRUE(api.timerRunning());
  driver.touchUp(finger);
}

TEST_F(BnrCycleScrollViewTest, EachCarouselHasItsOwnRetryBudget) {
  const QString path = QStringLiteral("/banners/broken.png");
  server().setOverride(path, DevServerReply::data("text/plain", "down", 500));
  auto first = BnrCycleScrollView::cycleScrollViewWithFrame(kFrame, {url(path)});
  // The first request plus the retries it may cause. An answer with status 500 counts as a failure
  // worth retrying.
  const qsizetype perCarousel = 1 + BnrCycleScrollView::kRetryBudget;
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return requestCount(path) == perCarousel; }, 60));
  // Reaching the expected count does not show that the retries have ended. This gives one more the
  // time to arrive before the count is checked again.
  settleRetries();
  EXPECT_EQ(requestCount(path), perCarousel);
  EXPECT_EQ(BnrCycleScrollViewTestAPI(*first).retryCount(), BnrCycleScrollView::kRetryBudget);

  // A second carousel is not starved by the first one's failures.
  auto second = BnrCycleScrollView::cycleScrollViewWithFrame(kFrame, {url(path)});
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return requestCount(path) == 2 * perCarousel; }, 60));
  settleRetries();
  EXPECT_EQ(requestCount(path), 2 * perCarousel);
  // A banner that never loaded is present as an image of width 0, not as a null pointer; other
  // tests use the same sign to tell whether a picture has arrived.
  EXPECT_EQ(BnrCycleScrollViewTestAPI(*second).imagesGroup()[0]->size().width(), 0);
}

TEST_F(BnrCycleScrollViewTest, RetriesRecoverWhenTheServerComesBack) {
  const QString path = QStringLiteral("/banners/late.png");
  server().setOverride(path, DevServerReply::error(503));
  auto carousel = BnrCycleScrollView::cycleScrollViewWithFrame(kFrame, {url(path)});
  BnrCycleScrollViewTestAPI api(*carousel);
  // The first request and two retries have failed by now. The third retry finds the picture, which
  // makes four requests, so the retry budget must be at least 3 for this test to pass.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return requestCount(path) == 3; }, 30));
  server().setOverride(path, DevServerReply::data("image/png", pngBytes(kColors[1])));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return api.imagesGroup()[0]->size().width() > 0; }, 30));
  EXPECT_EQ(centreColour(api.imagesGroup()[0]), kColors[1]);
  EXPECT_EQ(requestCount(path), 4);
}

TEST_F(BnrCycleScrollViewTest, DownloadedBannersComeFromTheDiskCacheNextTime) {
  const QString path = QStringLiteral("/banners/red.png");
  server().setOverride(path, DevServerReply::data("image/png", pngBytes(kColors[0])));
  auto first = BnrCycleScrollView::cycleScrollViewWithFrame(kFrame, {url(path)});
  BnrCycleScrollViewTestAPI firstApi(*first);
  // Still empty right after creation, since a download cannot be answered before the loop runs.
  EXPECT_EQ(firstApi.imagesGroup()[0]->size().width(), 0);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return firstApi.imagesGroup()[0]->size().width() > 0; }));
  EXPECT_EQ(requestCount(path), 1);

  // The second carousel has its image before the run loop turns at all.
  auto second = BnrCycleScrollView::cycleScrollViewWithFrame(kFrame, {url(path)});
  EXPECT_EQ(centreColour(BnrCycleScrollViewTestAPI(*second).imagesGroup()[0]), kColors[0]);
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "a download it started would be answered";
  EXPECT_EQ(requestCount(path), 1);

  // With the cache emptied, the same address has to be requested again, which raises the count
  // from 1 to 2.
  BnrCycleScrollView::clearCache();
  auto third = BnrCycleScrollView::cycleScrollViewWithFrame(kFrame, {url(path)});
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return requestCount(path) == 2; }));
}

TEST_F(BnrCycleScrollViewTest, OnlyThePageOnScreenIsReadFromTheCacheBeforeTheLoopTurns) {
  QStringList urls;
  for (size_t i = 0; i < kColors.size(); ++i) {
    urls << url(QStringLiteral("/banners/cached%1.png").arg(i));
    // The entries are stored under the full address, the string the carousel is given, so no
    // request is needed to fill the cache.
    BnrCycleScrollView::bannerCache()->save(urls.last(), pngBytes(kColors[i]));
  }
  auto carousel = laidOut(BnrCycleScrollView::cycleScrollViewWithFrame(kFrame, urls));
  BnrCycleScrollViewTestAPI api(*carousel);
  EXPECT_EQ(centreColour(bannerCellAt(*carousel, qint64(api.currentItem()))->imageView()->image()), kColors[0]);
  // Banners 1 and 2 are in the cache as well but not on screen, so reading them is put off and
  // does not hold up the first layout.
  EXPECT_EQ(api.imagesGroup()[1]->size().width(), 0);
  EXPECT_EQ(api.imagesGroup()[2]->size().width(), 0);

  // One pass over the waiting tasks loads the remaining banners, without any time passing.
  ASSERT_TRUE(RunLoop::main().runPending());
  for (size_t i = 0; i < kColors.size(); ++i) EXPECT_EQ(centreColour(api.imagesGroup()[i]), kColors[i]) << i;
  // Two items on from the start at 150 is 152, which is banner 2.
  EXPECT_EQ(centreColour(bannerCellAt(*carousel, qint64(api.currentItem()) + 2)->imageView()->image()), kColors[2]);
  // The server records paths, while the cache uses the full address, so the path is taken out of
  // it here.
  for (const QString& each : urls) EXPECT_TRUE(server().requests(QUrl(each).path()).isEmpty()) << each.toStdString();
}

TEST_F(BnrCycleScrollViewTest, UnusableAnswersAndCacheEntriesLeaveThePlaceholder) {
  const QString notImage = QStringLiteral("/banners/page.png");
  server().setOverride(notImage, DevServerReply::data("text/html", "<html>moved</html>"));
  const QString good = QStringLiteral("/banners/green.png");
  server().setOverride(good, DevServerReply::data("image/png", pngBytes(kColors[1])));
  // A damaged cache entry is fetched again rather than hiding the banner.
  BnrCycleScrollView::bannerCache()->save(url(good), "not a picture");

  auto placeholder = UIImage::imageWithData(pngBytes(Qt::gray));
  auto carousel = std::make_shared<BnrCycleScrollView>(kFrame);
  carousel->setAutoScroll(false);
  carousel->setPlaceholderImage(placeholder);
  carousel->setImageURLStringsGroup({url(notImage), QString(), url(good)});
  BnrCycleScrollViewTestAPI api(*carousel);
  // The last banner loads normally, which shows that the two unusable ones before it did not hold
  // up the list.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return api.imagesGroup()[2]->size().width() > 0; }));
  settleRetries();
  EXPECT_EQ(requestCount(notImage), 1) << "an answer that is no picture is not retried";
  EXPECT_EQ(api.imagesGroup()[0]->size().width(), 0);
  EXPECT_EQ(api.imagesGroup()[1]->size().width(), 0);
  // Neither the web page nor the empty address uses up retries, so the budget remains for real
  // failures.
  EXPECT_EQ(api.retryCount(), 0);
  laidOut(carousel);
  // Item 150 is banner 0. The list holds an empty image for it, while the cell shows the
  // placeholder, the same object that was set.
  EXPECT_EQ(bannerCellAt(*carousel, 150)->imageView()->image(), placeholder);
}

// A banner address that names a file of the machine is never read: the banner keeps its placeholder.
TEST_F(BnrCycleScrollViewTest, ABannerAtAFileAddressIsNotRead) {
  const QString local = Sandbox::temporaryDirectory() + QStringLiteral("/red.png");
  // The file is a real picture, so the banner can stay empty only because of its address, not
  // because the file is missing or damaged.
  ASSERT_TRUE(FileManager::writeToFile(pngBytes(kColors[0]), local));
  const QString good = QStringLiteral("/banners/green.png");
  server().setOverride(good, DevServerReply::data("image/png", pngBytes(kColors[1])));
  auto carousel = std::make_shared<BnrCycleScrollView>(kFrame);
  carousel->setAutoScroll(false);
  carousel->setImageURLStringsGroup({QUrl::fromLocalFile(local).toString(), url(good)});
  BnrCycleScrollViewTestAPI api(*carousel);
  // The second banner is an ordinary download. Once it has arrived, the list has been worked
  // through, and the extra second leaves time for a late read of the first.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return api.imagesGroup()[1]->size().width() > 0; }));
  RunLoop::main().runFor(1);
  EXPECT_EQ(api.imagesGroup()[0]->size().width(), 0);
  EXPECT_EQ(api.retryCount(), 0);
}

TEST_F(BnrCycleScrollViewTest, ANewListDropsDownloadsOfThePreviousOne) {
  const QString path = QStringLiteral("/banners/slow.png");
  server().setOverride(path, DevServerReply::data("image/png", pngBytes(kColors[2])).withDelay(0.2));
  auto carousel = BnrCycleScrollView::cycleScrollViewWithFrame(kFrame, {url(path)});
  // Replaces the list while the download is still delayed. Both lists have one entry, so an answer
  // that was not dropped would land at index 0, the very place checked below.
  carousel->setImageURLStringsGroup({QStringLiteral("not a url")});
  ASSERT_TRUE(RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }));
  RunLoop::main().runFor(1);
  EXPECT_EQ(BnrCycleScrollViewTestAPI(*carousel).imagesGroup()[0]->size().width(), 0);
}

TEST_F(BnrCycleScrollViewTest, NeitherTheTimerNorADownloadKeepsTheCarouselAlive) {
  const QString path = QStringLiteral("/banners/slow.png");
  server().setOverride(path, DevServerReply::data("image/png", pngBytes(kColors[2])).withDelay(0.2));
  auto carousel = localCarousel(3);
  // The local banners have already started the timer, so at the reset below both a running timer
  // and open downloads refer to the carousel.
  carousel->setImageURLStringsGroup({url(path), url(path)});
  ASSERT_TRUE(BnrCycleScrollViewTestAPI(*carousel).timerRunning());
  std::weak_ptr<BnrCycleScrollView> watch = carousel;
  carousel.reset();
  // The test held the single strong reference it knows of, so the carousel must be gone at once,
  // before the loop runs again. Anything on the loop that held it strongly would fail this check.
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }));
  // The answers and the time of several ticks pass after the carousel is destroyed; neither may
  // touch it.
  RunLoop::main().runFor(5);
}

TEST_F(BnrCycleScrollViewTest, LeavingTheSuperviewStopsTheTimer) {
  auto root = std::make_shared<UIView>(CGRect(0, 0, 375, 667));
  auto carousel = localCarousel(3);
  root->addSubview(carousel);
  BnrCycleScrollViewTestAPI api(*carousel);
  ASSERT_TRUE(api.timerRunning());
  carousel->removeFromSuperview();
  EXPECT_FALSE(api.timerRunning());
  // Longer than two default intervals, so a timer still on the loop would have moved the carousel
  // away from 150.
  RunLoop::main().runFor(5);
  EXPECT_DOUBLE_EQ(api.currentItem(), 150);
}

// Its tab left or a screen pushed over it, the carousel keeps nothing on the loop, also for banners that arrive
// meanwhile; back in the window it turns again every interval.
TEST_F(BnrCycleScrollViewTest, OutOfTheWindowItWaitsAndBackInItTurnsAgain) {
  ScreenDriver driver;
  auto screen = std::make_shared<UIView>(CGRect(0, 0, 375, 667));
  auto carousel = BnrCycleScrollView::cycleScrollViewWithFrame(kFrame, solidImages(3));
  carousel->setAutoScrollTimeInterval(5.0);
  screen->addSubview(carousel);
  driver.show(screen);
  BnrCycleScrollViewTestAPI api(*carousel);
  driver.runFor(5.5);
  ASSERT_DOUBLE_EQ(api.currentItem(), 151);

  // The screen leaves the window, but the carousel stays in its superview. Its timer is therefore
  // kept and merely taken off the loop, unlike in the test above, where removal from the superview
  // ends it.
  screen->removeFromSuperview();
  driver.runFor(1.0);
  EXPECT_EQ(RunLoop::main().scheduledTaskCount(), 0u);
  carousel->setLocalizationImagesGroup(solidImages(2));
  EXPECT_TRUE(api.timerRunning());
  EXPECT_EQ(RunLoop::main().scheduledTaskCount(), 0u) << "a new list's timer waits too";
  driver.runFor(20.0);
  // The position is read rather than fixed to a number, as the checks below concern just the steps
  // made after the return.
  const double left = api.currentItem();

  driver.window()->addSubview(screen);
  // The 20 s spent outside the window are not made up for. After the return there is no step at
  // 4.9 s, one by 9.9 s and two by 14.9 s.
  driver.runFor(4.9);
  EXPECT_DOUBLE_EQ(api.currentItem(), left) << "the new timer's period runs from its start";
  driver.runFor(5.0);
  EXPECT_DOUBLE_EQ(api.currentItem(), left + 1);
  driver.runFor(5.0);
  EXPECT_DOUBLE_EQ(api.currentItem(), left + 2);
}

TEST_F(BnrCycleScrollViewTest, IndicatorStyleAlignmentAndVisibility) {
  struct Case {
    const char* name;
    int style;
    int aliment;
    bool show;
    const char* className;  // empty: no indicator
    CGRect frame;
  };
  // The dots view is rebuilt for every list with its own dots (8 with 8 between): 3 dots = 40 x 8.
  // The platform control is sized from the dot size: 3 x 10 x 1.2 = 36 x 10.
  const double bottom = kHeight - 10 - 10;
  // Style 1 gives the dots, 0 the platform control and 2 nothing; alignment 1 centres and 0 goes
  // to the right, 10 from the edge. On a width of 375 the dots start at 167.5 and the platform
  // control at 329. A hidden indicator is still created and placed, so its frame is the same as
  // that of the visible one.
  const Case cases[] = {
      {"dots centred", 1, 1, true, "PageDotsView", CGRect((kWidth - 40) / 2, kHeight - 8 - 10, 40, 8)},
      {"platform control at the right", 0, 0, true, "UIPageControl", CGRect(kWidth - 36 - 10, bottom, 36, 10)},
      {"hidden dots", 1, 1, false, "PageDotsView", CGRect((kWidth - 40) / 2, kHeight - 8 - 10, 40, 8)},
      {"no indicator", 2, 1, true, "", CGRect()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto carousel = std::make_shared<BnrCycleScrollView>(kFrame);
    // The settings go in before the images, because the indicator is built when the list arrives.
    carousel->setDotColor(QColor(255, 209, 69));
    carousel->setPageControlStyle(c.style);
    carousel->setPageControlDotSize(CGSize(10, 10));
    carousel->setPageControlAliment(c.aliment);
    carousel->setShowPageControl(c.show);
    carousel->setLocalizationImagesGroup(solidImages(3));
    laidOut(carousel);
    auto control = BnrCycleScrollViewTestAPI(*carousel).pageControl();
    if (QString(c.className).isEmpty()) {
      EXPECT_FALSE(control);
      continue;
    }
    ASSERT_TRUE(control);
    EXPECT_EQ(control->className(), c.className);
    EXPECT_EQ(control->superview(), carousel.get());
    EXPECT_EQ(control->frame(), c.frame);
    EXPECT_EQ(control->isHidden(), !c.show);
    // Each visible kind takes the colour through a different property, so both casts are tried and
    // the one that fits does the checking.
    if (auto dots = std::dynamic_pointer_cast<PageDotsView>(control)) {
      EXPECT_EQ(dots->dotColor(), QColor(255, 209, 69));
      EXPECT_EQ(dots->numberOfPages(), 3);
    }
    if (auto platform = std::dynamic_pointer_cast<UIPageControl>(control)) {
      EXPECT_EQ(platform->currentPageIndicatorTintColor(), QColor(255, 209, 69));
      EXPECT_EQ(platform->numberOfPages(), 3);
    }
  }
}
