/*
 * Lays out a sample post's pictures as thumbnails and checks their places, the grid's height and
 * what a tap hands over. The pictures go in through setImages, which places the thumbnails and
 * sets the height, so a tap has a place to hit only after it. A tap on a filled place makes a
 * viewer, which the grid keeps and also passes to the callback given to setTapInImage. The last
 * test covers the plain cell type, which stores its data and has no size of its own.
 */
#include "Community/Feeds/TaviBundleImage.h"
#include "Community/Feeds/TaviGridTableViewCellOne.h"
#include "Community/Feeds/TaviGridView.h"
#include "CommunityFeedSamples.h"

#include "ScreenDriver.h"

#include <gtest/gtest.h>

namespace {

class TaviGridViewTest : public CommunityFeedSamples {
protected:
  // The frame starts with height 0 because setImages works it out; the 6 is the gap between
  // thumbnails.
  std::shared_ptr<TaviGridView> grid(const QList<CommunityImage>& pictures, double width = 300) {
    auto made = std::make_shared<TaviGridView>(CGRect(10, 20, width, 0));
    made->setImages(pictures, taviBundleImage(QStringLiteral("image-placeholder")), 6);
    return made;
  }
  // mid() stops at the end of the list, so a count above what the post holds gives fewer pictures,
  // not an error.
  QList<CommunityImage> pictures(int count) {
    return samplePost(CommunityFeedSample::kTenPictures)->images.mid(0, count);
  }
};

TEST_F(TaviGridViewTest, ThumbnailsAreSquareInThreeColumnsAndTheHeightFollowsTheRows) {
  struct Case {
    int pictures;
    double height;
    std::size_t shown;
  };
  // A thumbnail's side is (300 - 2 * 6) / 3 = 96 and a row's step is 96 + 6 = 102, so the height
  // is rows * 102 + 6: 108, 210, 312. Ten pictures count a fourth row, 414, while nine thumbnails
  // are shown.
  for (const Case& c : {Case{1, 108, 1}, Case{2, 108, 2}, Case{3, 108, 3}, Case{4, 210, 4}, Case{9, 312, 9},
                        Case{10, 414, 9}}) {
    SCOPED_TRACE(c.pictures);
    auto view = grid(pictures(c.pictures));
    EXPECT_EQ(view->frame(), CGRect(10, 20, 300, c.height));
    EXPECT_EQ(view->subviews().size(), c.shown);
    // The nine thumbnail views exist and have their frames whatever the number of pictures; only
    // those in use are subviews.
    ASSERT_EQ(view->arrayImageView().size(), 9u);
    for (int k = 0; k < 9; ++k) {
      const auto& thumbnail = view->arrayImageView()[k];
      EXPECT_EQ(thumbnail->tag(), 100 + k);
      EXPECT_EQ(thumbnail->frame(), CGRect((k % 3) * 102, (k / 3) * 102, 96, 96));
    }
    EXPECT_EQ(view->arrayImageView()[0]->url().toString(), view->imageModels().front().thumbnail);
    EXPECT_EQ(view->arrayImageView()[0]->contentMode(), UIViewContentMode::ScaleAspectFill);
  }
}

TEST_F(TaviGridViewTest, NoPicturesCollapseTheGridToTheZeroRectangle) {
  auto view = grid(pictures(3));
  view->setImages({}, nullptr, 6);
  EXPECT_EQ(view->frame(), CGRectZero);
  EXPECT_TRUE(view->subviews().empty());
  auto made = TaviGridView::make(pictures(2), nullptr, 6);
  EXPECT_EQ(made->arrayImageView()[1]->frame(), CGRectZero);  // laid out only by setImages
}

TEST_F(TaviGridViewTest, ATappedThumbnailBuildsTheViewerOnItsPicture) {
  auto view = grid(pictures(10));
  std::shared_ptr<TaviGridViewerController> handed;
  std::shared_ptr<TaviImageView> tapped;
  view->setTapInImage([&](const auto& viewer, const auto& imageView) {
    handed = viewer;
    tapped = imageView;
  });
  ScreenDriver driver;
  driver.show(view);
  driver.tap(view->arrayImageView()[4].get());
  ASSERT_TRUE(handed);
  EXPECT_EQ(handed, view->viewerController());
  // Tags start at 100, so the fifth thumbnail, index 4, carries 104. The viewer gets the ten
  // pictures, including the one the grid has no thumbnail for.
  EXPECT_EQ(tapped->tag(), 104);
  EXPECT_EQ(handed->currentPageIndex(), 4);
  EXPECT_EQ(handed->imageModels().size(), 10);
  EXPECT_EQ(handed->modalTransitionStyle(), UIModalTransitionStyle::CrossDissolve);
}

TEST_F(TaviGridViewTest, AnEmptyPlaceOpensNothing) {
  auto view = grid(pictures(2));
  bool handed = false;
  view->setTapInImage([&](const auto&, const auto&) { handed = true; });
  // The third column spans x from 204 to 300, and two pictures leave it empty. One row is 108
  // high, so y = 200 in the next tap lies below the frame.
  view->tapAtPoint(CGPoint(250, 50));  // the third place of the first row
  view->tapAtPoint(CGPoint(50, 200));  // under the grid
  EXPECT_FALSE(handed);
  EXPECT_FALSE(view->viewerController());
}

TEST(TaviGridTableViewCellOne, KeepsItsDataAndHasNoSize) {
  TaviGridTableViewCellOne cell;
  cell.setWithData(QStringLiteral("相册"));
  EXPECT_EQ(std::any_cast<QString>(cell.data()), QStringLiteral("相册"));
  EXPECT_EQ(TaviGridTableViewCellOne::staticSize(), CGSizeZero);
}

}  // namespace
