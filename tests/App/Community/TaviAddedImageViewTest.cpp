/*
 * Checks the strip of pictures in the post editor: how its tiles are laid out, how they are
 * renumbered when one goes, and which block each tap reaches. Pictures and the add tile share one
 * grid of four columns, with the add tile in the place after the last picture. Tiles are found by
 * a tag made from their index, so the tags have to follow every deletion. A delete removes the
 * picture, moves the rest up and reports the index the tile had at that moment.
 */
#include "Community/Editor/TaviActionPickerAddView.h"
#include "Community/Editor/TaviAddedImageCellView.h"
#include "Community/Editor/TaviAddedImageView.h"

#include "ScreenDriver.h"

#include "UIKit/UIImage.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<UIImage> picture(QColor colour) {
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(colour);
  return UIImage::imageWithQImage(image);
}

// Hues step by 36 degrees, so up to ten pictures differ in colour and stay within the valid hue
// range.
QList<std::shared_ptr<UIImage>> pictures(int count) {
  QList<std::shared_ptr<UIImage>> list;
  for (int i = 0; i < count; ++i) list.append(picture(QColor::fromHsv(i * 36, 200, 220)));
  return list;
}

std::shared_ptr<TaviAddedImageView> strip(int count) {
  return TaviAddedImageView::initWithUIImages(pictures(count), 320, CGRect(0, 0, 320, 70));
}

// Null when no tile carries that index. The lookup gives the tile that holds the index now, which
// after a delete may be another one than before.
TaviAddedImageCellView* tileAt(TaviAddedImageView& view, qint64 index) {
  return dynamic_cast<TaviAddedImageCellView*>(view.viewWithTag(index + TaviAddedImageCellView::kTagBase));
}

TEST(TaviAddedImageView, TilesFourARowWithTheComputedGapAndContentHeight) {
  auto view = strip(5);
  // The width left by four tiles is shared by five gaps: (320 - 4 × 70) / 5 = 8. Columns are then
  // 78 apart, and rows 75 apart from y 5.
  EXPECT_DOUBLE_EQ(view->imageSpace(), 8);
  const double xs[] = {8, 86, 164, 242};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tileAt(*view, i)->frame(), CGRect(xs[i], 5, 70, 70));
  EXPECT_EQ(tileAt(*view, 4)->frame(), CGRect(8, 80, 70, 70));
  EXPECT_EQ(view->actionView()->frame(), CGRect(86, 80, 70, 70));

  struct Case {
    int count;
    double height;
  };
  // The add tile takes a place too: 3 pictures fill one row, 4 need a second. The height is 5 + 75
  // per row, so 80, 155 and 230. Nine pictures have no add tile but fill three rows by themselves.
  for (const Case& c : {Case{1, 80}, Case{3, 80}, Case{4, 155}, Case{7, 155}, Case{8, 230}, Case{9, 230}}) {
    SCOPED_TRACE(c.count);
    EXPECT_DOUBLE_EQ(strip(c.count)->contentSize().height(), c.height);
  }
  // The width covers only the columns in use, 8 + 2 × 78 = 164, and stops at four columns, 8 + 4 ×
  // 78 = 320.
  EXPECT_EQ(view->getViewSizeWithCount(2, 8), CGSize(164, 80));
  EXPECT_EQ(view->getViewSizeWithCount(6, 8), CGSize(320, 155));
}

TEST(TaviAddedImageView, NineHideTheAddTileAndADeleteShowsItAtTheFreedPlace) {
  auto view = strip(9);
  EXPECT_TRUE(view->actionView()->isHidden());
  qint64 deleted = -1;
  int changes = 0;
  view->setImagesDeleteFinish([&](qint64 index) { deleted = index; });
  view->setImagesChangeFinish([&] { ++changes; });
  // The third picture; it has to move to index 1 once the second is deleted.
  auto second = view->arrayImages()[2];
  tileAt(*view, 1)->deleteAction();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(view->arrayImages().size(), 8);
  EXPECT_EQ(view->arrayImages()[1], second);
  EXPECT_FALSE(view->actionView()->isHidden());
  EXPECT_EQ(view->actionView()->frame(), view->getRectForIndex(8, 8));
  EXPECT_EQ(tileAt(*view, 7)->frame(), view->getRectForIndex(7, 8));
  // The tags were renumbered along with the pictures, so the ninth tag is free again.
  EXPECT_EQ(tileAt(*view, 8), nullptr);
}

// An emptied strip shows no add tile, although there is room for nine pictures.
TEST(TaviAddedImageView, DeletingTheOnlyPictureHidesTheAddTile) {
  auto view = strip(1);
  tileAt(*view, 0)->deleteAction();
  EXPECT_TRUE(view->arrayImages().isEmpty());
  EXPECT_TRUE(view->actionView()->isHidden());
}

TEST(TaviAddedImageView, AddingPastNineKeepsTheFirstNine) {
  auto view = strip(7);
  const auto more = pictures(4);
  view->addImages(more);
  ASSERT_EQ(view->arrayImages().size(), 9);
  // Seven are there already, so only the first two of the four new ones fit, and the second of
  // them lands at index 8.
  EXPECT_EQ(view->arrayImages()[8], more[1]);
  EXPECT_EQ(tileAt(*view, 9), nullptr);
  EXPECT_TRUE(view->actionView()->isHidden());
  view->addImages({});
  EXPECT_EQ(view->arrayImages().size(), 9);
}

TEST(TaviAddedImageView, ADeleteReportsTheTilesCurrentIndexAfterEarlierDeletes) {
  auto view = strip(5);
  std::vector<qint64> reported;
  view->setImagesDeleteFinish([&](qint64 index) { reported.push_back(index); });
  // The tile is held across the other deletes, which relies on the strip renumbering its tiles
  // rather than building new ones.
  auto* last = tileAt(*view, 4);
  tileAt(*view, 0)->deleteAction();
  tileAt(*view, 1)->deleteAction();
  // It started at 4, and each delete in front of it moved it down by one.
  EXPECT_EQ(last->curIndex(), 2u);
  last->deleteAction();
  EXPECT_EQ(reported, (std::vector<qint64>{0, 1, 2}));
  EXPECT_EQ(view->arrayImages().size(), 2);
  // Indexes outside the list are ignored and reported to nobody.
  view->deleteImageAtIndex(5);
  view->deleteImageAtIndex(-1);
  EXPECT_EQ(reported.size(), 3u);
}

TEST(TaviAddedImageView, TapsOnTheAddTileThePicturesAndTheMarksReachTheirBlocks) {
  ScreenDriver screen;
  auto view = strip(2);
  auto host = std::make_shared<UIView>(CGRect(0, 0, 375, 667));
  host->setBackgroundColor(Qt::white);
  view->setFrame({0, 100, 320, 70});
  host->addSubview(view);
  screen.show(host);
  int picks = 0, taps = 0;
  qint64 deleted = -1;
  view->setPickerAction([&] { ++picks; });
  view->setActionWithTapImages([&] { ++taps; });
  view->setImagesDeleteFinish([&](qint64 index) { deleted = index; });
  screen.tap(view->actionView().get());
  // The strip stands at y 100, so the first tile covers x 8 to 78 and y 105 to 175, and this point
  // is on its picture.
  screen.tap(CGPoint(30, 150));
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(taps, 1);
  screen.saveScreenshot(QStringLiteral("TaviAddedImageView.png"));
  // The delete mark sits in the tile's upper right corner; the point is given within the 70-point
  // tile and converted to the window.
  screen.tap(tileAt(*view, 1)->convertPointToView(CGPoint(58, 12), nullptr));
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(picks, 1);
}

}  // namespace
