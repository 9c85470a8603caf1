/*
 * Drives the full-screen picture viewer: endless paging, zoom, the save sheet, and the ring shown
 * while a picture loads. The viewer keeps three pages, for the previous, the current and the next
 * picture, and rests on the middle one; when the scroll offset reaches a side page, the current
 * index moves, the pages are filled anew and the offset returns to the middle. Zooming opens up
 * once the large picture is there, and a save needs that picture too, so those tests wait for it
 * first. Screen size, picture memory and the album folder setting are shared, so tests set them
 * before they rely on them.
 */
#include "Community/Feeds/TaviGridViewerController.h"
#include "CommunityFeedSamples.h"

#include "Network/ImageDownloader.h"
#include "ScreenDriver.h"
#include "UIKit/PhotoAlbum.h"
#include "UIKit/UIActionSheet.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIScreen.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TaviGridViewerControllerTest : public CommunityFeedSamples {
protected:
  QList<CommunityImage> pictures(int count) {
    return samplePost(CommunityFeedSample::kTenPictures)->images.mid(0, count);
  }
  // The picture each laid-out page shows: its index among `all`, or -1 for none.
  static std::vector<int> pages(const TaviGridViewerController& viewer) {
    std::vector<int> shown;
    for (const auto& page : viewer.contentViews()) {
      const QString url = page->imageView()->url().toString();
      // An empty address never matches, so a page without a picture keeps -1. If two pictures had
      // the same address, the later index would win.
      int index = -1;
      for (int i = 0; i < viewer.imageModels().size(); ++i)
        if (viewer.imageModels().at(i).original == url && !url.isEmpty()) index = i;
      shown.push_back(index);
    }
    return shown;
  }
  // The three pages lie side by side, so an offset of two widths is the third page, the next
  // picture. The viewer reacts to the offset itself, without a drag.
  static void swipeForward(TaviGridViewerController& viewer) {
    viewer.scrollView()->setContentOffset(CGPoint(2 * viewer.scrollView()->frame().width(), 0));
  }
};

TEST_F(TaviGridViewerControllerTest, OnePictureShowsInTheMiddleWithoutScrolling) {
  auto viewer = TaviGridViewerController::make(pictures(1), 0);
  EXPECT_FALSE(viewer->scrollView()->isScrollEnabled());
  // With a single picture the one before and the one after wrap to the picture itself, so the
  // three pages show index 0.
  EXPECT_EQ(pages(*viewer), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(viewer->scrollView()->contentOffset().x(), viewer->view()->frame().width());
  EXPECT_TRUE(viewer->prefersStatusBarHidden());
  EXPECT_EQ(viewer->view()->backgroundColor(), QColor(Qt::black));
}

TEST_F(TaviGridViewerControllerTest, TwoPicturesFromTheSecondPageAroundBothWays) {
  auto viewer = TaviGridViewerController::make(pictures(2), 1);
  EXPECT_TRUE(viewer->scrollView()->isScrollEnabled());
  // The pages hold previous, current and next: at index 1 of two, both neighbours are index 0.
  EXPECT_EQ(pages(*viewer), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(viewer->pageControl()->numberOfPages(), 2);
  EXPECT_EQ(viewer->pageControl()->currentPage(), 1);

  ScreenDriver driver;
  driver.show(viewer);
  const double width = viewer->view()->frame().width();
  // The drag runs leftwards over 70% of the width, enough to turn to the next page. From index 1
  // of two that wraps to 0, and the run after it lets the scrolling come to rest.
  driver.drag(CGPoint(width * 0.8, 300), CGPoint(width * 0.1, 300));
  driver.runFor(2);
  EXPECT_EQ(viewer->currentPageIndex(), 0);
  EXPECT_EQ(pages(*viewer), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(viewer->pageControl()->currentPage(), 0);
  // The offset is back at one width although the page turned: the pictures moved between the
  // pages, leaving a page to scroll to on either side.
  EXPECT_EQ(viewer->scrollView()->contentOffset().x(), width);
}

TEST_F(TaviGridViewerControllerTest, TenPicturesPageEndlesslyWithoutDots) {
  auto viewer = TaviGridViewerController::make(pictures(10), 8);
  // Two pictures get a dot each, ten get none, so the page control is no source for the number of
  // pictures here.
  EXPECT_EQ(viewer->pageControl()->numberOfPages(), 0);
  std::vector<qint64> seen;
  for (int i = 0; i < 11; ++i) {
    swipeForward(*viewer);
    seen.push_back(viewer->currentPageIndex());
  }
  // Eleven steps from index 8 pass the end once and reach it again: 9, then 0 up to 9.
  EXPECT_EQ(seen, (std::vector<qint64>{9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Offset 0 is the first page, the previous picture, so the index goes from 9 back to 8.
  viewer->scrollView()->setContentOffset(CGPoint(0, 0));
  EXPECT_EQ(viewer->currentPageIndex(), 8);
  // Paging refills the same three image views; their number doesn't grow with the pictures.
  EXPECT_EQ(viewer->arrayImageView().size(), 3u);
}

TEST_F(TaviGridViewerControllerTest, AnIndexEqualToTheCountLeavesTheMiddlePageEmpty) {
  auto viewer = TaviGridViewerController::make(pictures(10), 10);
  // The middle page takes index 10 as it is and finds no picture there. Its neighbours go through
  // the index check: 10 - 1 = 9 is valid, and 10 + 1 = 11 is beyond the count and falls back to 9.
  EXPECT_EQ(pages(*viewer), (std::vector<int>{9, -1, 9}));
  // One step before the first picture wraps to the last, but farther out there is no wrapping: -5
  // gives the first and 12 the last.
  EXPECT_EQ(viewer->getValidNextPageIndexWithPageIndext(-1), 9);
  EXPECT_EQ(viewer->getValidNextPageIndexWithPageIndext(-5), 0);
  EXPECT_EQ(viewer->getValidNextPageIndexWithPageIndext(12), 9);
  // Without pictures no pages are made, so code that takes contentViews()[1] needs at least one
  // picture.
  auto none = TaviGridViewerController::make({}, 0);
  EXPECT_TRUE(none->contentViews().empty());
}

TEST_F(TaviGridViewerControllerTest, ATapClosesTheViewer) {
  auto host = std::make_shared<UIViewController>();
  ScreenDriver driver;
  driver.show(host);
  auto viewer = TaviGridViewerController::make(pictures(3), 0);
  host->presentViewController(viewer, false);
  driver.runFor(1);
  driver.tap(CGPoint(100, 100));
  driver.runFor(1);
  EXPECT_FALSE(host->presentedViewController());
}

TEST_F(TaviGridViewerControllerTest, ZoomWaitsForTheLargePictureAndTheLoadedPictureFitsTheScreen) {
  // The frame expected below is worked out for this screen size, so it has to be set before the
  // viewer is made.
  UIScreen::mainScreen().setSize(CGSize(320, 568));
  ImageDownloader::shared().clearMemory();
  auto viewer = TaviGridViewerController::make(pictures(1), 0);
  const auto& middle = viewer->contentViews()[1];
  const auto picture = middle->imageView();
  // The picture can still count as cached after the memory is cleared; the state during loading is
  // checked only when there is loading to do.
  if (!picture->isCached()) {
    EXPECT_EQ(middle->maximumZoomScale(), 1.0);
    EXPECT_FALSE(picture->progressView()->isHidden());
  }
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return picture->image() != nullptr && !picture->isLoading(); }));
  RunLoop::main().runFor(0.1);
  EXPECT_EQ(middle->maximumZoomScale(), 5.0);
  EXPECT_TRUE(picture->progressView()->isHidden());
  // The picture is scaled to the screen's width, 500 * 320 / 1000 = 160 high, and centred: (568 -
  // 160) / 2 = 204.
  EXPECT_EQ(picture->frame(), CGRect(0, 204, 320, 160));  // 1000 x 500

  // Opened again, the cached picture shows at once, with neither thumbnail nor ring, and zooms at once.
  auto again = TaviGridViewerController::make(pictures(1), 0);
  const auto& page = again->contentViews()[1];
  EXPECT_TRUE(page->imageView()->image());
  EXPECT_FALSE(page->imageView()->ifNeedShowThumImage());
  EXPECT_TRUE(page->imageView()->progressView()->isHidden());
  // A thumbnail view that was never made is as good as a hidden one.
  EXPECT_TRUE(!page->imageView()->thumImageView() || page->imageView()->thumImageView()->isHidden());
  EXPECT_EQ(page->maximumZoomScale(), 5.0);
  // The main screen is shared by the tests, so its own size is put back.
  UIScreen::mainScreen().reset();
}

TEST_F(TaviGridViewerControllerTest, AZoomedPageKeepsItsFrameWhenAPictureLoads) {
  auto page = TvZoomScrollView::make(CGRect(0, 0, 320, 568));
  auto picture = TvImageProgressView::make(CGRect(0, 0, 320, 568));
  page->setImageView(picture);
  picture->setImage(std::make_shared<UIImage>(QImage(1000, 500, QImage::Format_RGB32)));
  // The limit is raised before the zoom is set: a page whose picture hasn't loaded allows no more
  // than 1.0, and 2 would lie above it.
  page->setMaximumZoomScale(5);
  page->setZoomScale(2);
  const CGRect before = picture->frame();
  // Fitting the picture again would give the 320 x 160 frame of an unzoomed page and undo the
  // user's zoom, so the call has to leave a zoomed page alone.
  picture->resetSizeWithURLImage(*picture);
  EXPECT_EQ(picture->frame(), before);
}

TEST_F(TaviGridViewerControllerTest, OneSaveSheetHoweverLongThePressAndSavingWritesTheAlbum) {
  // A fresh folder as the album makes the counts below start from zero and keeps the test out of
  // the user's own pictures.
  QTemporaryDir album;
  Settings::setValue(QStringLiteral("photoAlbumFolder"), album.path());
  auto viewer = TaviGridViewerController::make(pictures(1), 0);
  ScreenDriver driver;
  driver.show(viewer);
  const auto& page = viewer->contentViews()[1];
  // The press comes only after the picture is there, since it is the loaded picture that gets
  // saved.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return page->imageView()->image() != nullptr; }));
  // A press held this long goes on being reported after it is recognised; still only one sheet may
  // come of it. The second press below finds the sheet open and must keep it.
  driver.longPress(CGPoint(160, 300), 3.0);
  const auto sheet = UIActionSheet::visibleActionSheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->buttonTitleAtIndex(0), QStringLiteral("保存图片到相册"));
  EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), QStringLiteral("取消"));
  driver.longPress(CGPoint(160, 300), 1.0);
  EXPECT_EQ(UIActionSheet::visibleActionSheet(), sheet);
  EXPECT_EQ(page->saveSheet(), sheet);

  sheet->buttonTapped(0);
  // The file is written after the button's call returns, so the test waits for it to appear in the
  // album.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !PhotoAlbum::picturePaths().isEmpty(); }));
  EXPECT_EQ(PhotoAlbum::picturePaths().size(), 1);

  // The cancel button saves nothing.
  driver.longPress(CGPoint(160, 300), 1.0);
  ASSERT_TRUE(UIActionSheet::visibleActionSheet());
  UIActionSheet::visibleActionSheet()->buttonTapped(UIActionSheet::visibleActionSheet()->cancelButtonIndex());
  // Gives a save started by mistake the time to write its file before the pictures are counted.
  driver.runFor(1);
  EXPECT_EQ(PhotoAlbum::picturePaths().size(), 1);
}

TEST_F(TaviGridViewerControllerTest, ASaveIntoAMissingAlbumFails) {
  QTemporaryDir root;
  // The album's path leads through an ordinary file, so the folder can't be created there,
  // whatever rights the test runs with.
  const QString notAFolder = root.filePath(QStringLiteral("file"));
  QFile file(notAFolder);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  Settings::setValue(QStringLiteral("photoAlbumFolder"), QString(notAFolder + QStringLiteral("/album")));
  auto page = TvZoomScrollView::make(CGRect(0, 0, 320, 568));
  auto picture = TvImageProgressView::make(CGRect(0, 0, 320, 568));
  page->setImageView(picture);
  picture->setImage(std::make_shared<UIImage>(QImage(10, 10, QImage::Format_RGB32)));
  // The optional tells a callback that hasn't come yet from one that came with an empty text,
  // which would mean success.
  std::optional<QString> outcome;
  UIImageWriteToSavedPhotosAlbum(picture->image(), [&](const QString& error) { outcome = error; });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return outcome.has_value(); }));
  EXPECT_FALSE(outcome->isEmpty());
  EXPECT_TRUE(PhotoAlbum::picturePaths().isEmpty());
}

TEST(TvImageProgressView, TheThumbnailIsMadeOnceAndTheRingShowsWholePercents) {
  auto view = TvImageProgressView::make(CGRect(0, 0, 320, 568));
  view->setThumImageViewUrl(QStringLiteral("http://127.0.0.1:1/a.png"));
  const auto thumbnail = view->thumImageView();
  ASSERT_TRUE(thumbnail);
  // The 80 x 80 thumbnail is centred across, (320 - 80) / 2 = 120, and ends at half the height:
  // 568 / 2 - 80 = 204. The ring's centre is 40 below that edge, 284 + 40 = 324.
  EXPECT_EQ(thumbnail->frame(), CGRect(120, 204, 80, 80));
  EXPECT_EQ(view->progressView()->center(), CGPoint(160, 324));
  // A second address must reuse the thumbnail view; a new one would be stacked over the old, which
  // the count of subviews would show.
  view->setThumImageViewUrl(QStringLiteral("http://127.0.0.1:1/b.png"));
  EXPECT_EQ(view->thumImageView(), thumbnail);
  int thumbnails = 0;
  for (const auto& subview : view->subviews()) thumbnails += subview == thumbnail;
  EXPECT_EQ(thumbnails, 1);

  const auto ring = view->progressView();
  EXPECT_EQ(ring->frame().size(), CGSize(37, 37));
  struct Case {
    float progress;
    const char* text;
  };
  // The percentage is cut, not rounded: 0.999 reads 99%, so 100% appears only when the picture is
  // complete.
  for (const Case& c : {Case{0, "0%"}, Case{0.5f, "50%"}, Case{0.999f, "99%"}, Case{1.0f, "100%"}}) {
    ring->setProgress(c.progress);
    EXPECT_EQ(ring->percentText(), QString::fromUtf8(c.text));
  }
  QImage drawn(37, 37, QImage::Format_ARGB32_Premultiplied);
  drawn.fill(Qt::black);
  QPainter painter(&drawn);
  ring->setProgress(0.25f);
  ring->drawRect(painter, ring->bounds());
  painter.end();
  // The ring's centre is about (18, 18). The point (30, 6) is up and to the right of it, inside
  // the 90 degrees that 0.25 fills clockwise from the top; (6, 30) is on the opposite side.
  EXPECT_GT(drawn.pixelColor(30, 6).lightness(), 150);  // the first quarter of the ring is drawn from the top
  EXPECT_LT(drawn.pixelColor(6, 30).lightness(), 100);  // the last quarter is only the faint track
}

}  // namespace
