/*
 * Runs the image picker on a simulated screen against an album of three generated pictures, from
 * the grid through the optional crop page to the delegate's result. The fixture writes the album
 * and shows a presenter, present() opens the picker and lets its animation settle, and the driver
 * then chooses, drags, pinches or cancels. Results are read from the shared outcome object, which
 * records the pictures handed over and the cancels. Pictures are addressed by grid position, so
 * the file times set at the start decide what an index means.
 */
#include "ImagePickerDriver.h"
#include "ScreenDriver.h"

#include "UIKit/PhotoAlbum.h"
#include "UIKit/PhotoCropViewController.h"
#include "UIKit/PhotoGridCell.h"
#include "UIKit/PhotoGridViewController.h"
#include "UIKit/UIImagePickerController.h"

#include "Foundation/Settings.h"
#include "Foundation/SystemLog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <cmath>
#include <chrono>
#include <filesystem>
#include <QFile>

namespace {

class ImagePickerScreen : public ::testing::Test {
protected:
  void SetUp() override {
    // Three pictures, written a minute apart: the newest, "split", shows first.
    addPicture("square.png", squarePicture(), 0);
    addPicture("tall.jpg", filled(300, 600, QColor(40, 160, 60)), 60);
    addPicture("split.png", splitPicture(), 120);
    // The presenter has to be on the screen before present() can open a picker over it.
    screen.show(presenter);
  }

  static QImage filled(int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
  }
  // 400 x 300: left half red, right half blue.
  static QImage splitPicture() {
    QImage image = filled(400, 300, QColor(220, 40, 40));
    // The temporary painter ends with this statement, so the image is complete when it is
    // returned.
    QPainter(&image).fillRect(200, 0, 200, 300, QColor(40, 60, 220));
    return image;
  }
  static QImage squarePicture() {
    QImage image = filled(200, 200, QColor(250, 200, 60));
    QPainter painter(&image);
    painter.setBrush(QColor(90, 40, 140));
    painter.drawEllipse(40, 40, 120, 120);
    return image;
  }
  static void addPicture(const QString& name, const QImage& image, int secondsLater) {
    QDir().mkpath(PhotoAlbum::directory());
    const QString path = PhotoAlbum::directory() + "/" + name;
    ASSERT_TRUE(image.save(path));
    // Saving takes far less than a minute, so explicit times keep the order clear: "split" is
    // dated two minutes ahead, "tall" one, "square" at the current time.
    std::filesystem::last_write_time(
        path.toStdString(), std::filesystem::file_time_type::clock::now() + std::chrono::seconds(secondsLater));
  }

  std::shared_ptr<UIImagePickerController> present(bool allowsEditing, bool withDelegate = true) {
    auto picker = std::make_shared<UIImagePickerController>();
    picker->setSourceType(UIImagePickerControllerSourceType::PhotoLibrary);
    picker->setMediaTypes({kUTTypeImage});
    picker->setAllowsEditing(allowsEditing);
    // The fixture holds the outcome too, so it is still there to be read after the picker has
    // gone.
    if (withDelegate) picker->setDelegate(outcome);
    presenter->presentViewController(picker, true);
    // The presentation is animated, so time must pass before the driver can work on the settled
    // picker.
    screen.runFor(ImagePickerDriver::kSettleTime);
    return picker;
  }

  // Must stay above the driver, which is built from it: members are initialized in the order they
  // are declared.
  ScreenDriver screen;
  ImagePickerDriver driver{screen};
  std::shared_ptr<UIViewController> presenter = std::make_shared<UIViewController>();
  std::shared_ptr<ImagePickerOutcome> outcome = std::make_shared<ImagePickerOutcome>();
};

TEST_F(ImagePickerScreen, ChoosingAPictureHandsOverTheOriginal) {
  present(false);
  ASSERT_NE(driver.picker(), nullptr);
  EXPECT_EQ(driver.pictureNames(), (QStringList{"split.png", "tall.jpg", "square.png"}));
  EXPECT_TRUE(screen.findByText("照片"));
  EXPECT_FALSE(screen.saveScreenshot("image-picker-grid.png").isEmpty());
  // Four columns filled from the left: an unfilled row keeps its pictures under the first columns.
  auto cells = screen.findAll<PhotoGridCell>([](const PhotoGridCell& cell) { return ScreenDriver::isVisible(cell); });
  ASSERT_EQ(cells.size(), 3u);
  // Puts the cells in column order without relying on the order of the search. With only one row,
  // x is enough.
  std::sort(cells.begin(), cells.end(),
            [](PhotoGridCell* a, PhotoGridCell* b) { return a->frame().x() < b->frame().x(); });
  const double spacing = PhotoGridViewController::kSpacing;
  // Four columns have three gaps between them. Rounding down keeps the total within the view's
  // width; the third cell then starts at 2 * (side + spacing).
  const double side = std::floor((driver.picker()->view()->bounds().width() - 3 * spacing) / 4);
  for (size_t i = 0; i < cells.size(); ++i)
    EXPECT_EQ(cells[i]->frame(), CGRect(double(i) * (side + spacing), 0, side, side));

  // Index 1 is tall.jpg, which the size of 300 x 600 and the end of the URL confirm below.
  ASSERT_TRUE(driver.choosePicture(1));
  ASSERT_EQ(outcome->picked.size(), 1u);
  const UIImagePickerMediaInfo& info = outcome->picked[0];
  EXPECT_EQ(info.mediaType, "public.image");
  ASSERT_NE(info.imageForKey(UIImagePickerControllerOriginalImage), nullptr);
  EXPECT_EQ(info.originalImage->size(), CGSizeMake(300, 600));
  // With editing off there is no crop page, so the edited picture must be absent, not a copy of
  // the original.
  EXPECT_EQ(info.imageForKey(UIImagePickerControllerEditedImage), nullptr);
  EXPECT_TRUE(info.referenceURL.endsWith("/tall.jpg"));
  EXPECT_EQ(driver.picker(), nullptr);  // the delegate dismissed it
}

TEST_F(ImagePickerScreen, EditingCropsTheSquareTheUserMovedAndZoomed) {
  present(true);
  ASSERT_TRUE(driver.choosePicture(0));  // split.png, 400 x 300
  auto* page = driver.cropPage();
  ASSERT_NE(page, nullptr);
  // It starts covering the square, centred: the middle 300 x 300.
  EXPECT_EQ(page->cropRect(), QRectF(50, 0, 300, 300));
  EXPECT_FALSE(screen.saveScreenshot("image-picker-crop.png").isEmpty());

  // Dragging the picture right shows more of its left (red) side; pinching out halves the square's share.
  const double pointsPerPixel = page->squareFrame().width() / 300.0;
  // The drag is given in screen points, so 40 picture pixels are converted first. A full 40 would
  // move the left edge from 50 to 10.
  ASSERT_TRUE(driver.dragPicture(CGPoint(40 * pointsPerPixel, 0)));
  // The pan takes a few points to begin and the picture may glide a little: about 40 pixels, never past its edge.
  EXPECT_GE(page->cropRect().left(), 0);
  // Starting from 50, this requires more than 25 pixels of movement and leaves room for the points
  // lost before the pan begins.
  EXPECT_LT(page->cropRect().left(), 25);
  ASSERT_TRUE(driver.pinchPicture(2.0));
  // Kept from before the choice, so the reported crop can be compared with what the page last
  // showed.
  const QRectF zoomed = page->cropRect();
  // At twice the zoom the square covers 300 / 2 = 150 picture pixels. The margin is for the
  // gesture's start, while the equal sides are checked exactly.
  EXPECT_NEAR(zoomed.width(), 150, 8);
  EXPECT_EQ(zoomed.width(), zoomed.height());
  EXPECT_FALSE(screen.saveScreenshot("image-picker-crop-zoomed.png").isEmpty());

  ASSERT_TRUE(driver.pressChoose());
  ASSERT_EQ(outcome->picked.size(), 1u);
  const UIImagePickerMediaInfo& info = outcome->picked[0];
  ASSERT_NE(info.editedImage, nullptr);
  EXPECT_EQ(info.cropRect, zoomed);
  EXPECT_EQ(info.editedImage->qImage().size(), zoomed.size().toSize());
  EXPECT_EQ(info.originalImage->size(), CGSizeMake(400, 300));
  // The edited picture is the original's pixels under the square.
  const QImage original = info.originalImage->qImage();
  const QImage edited = info.editedImage->qImage();
  // The top left corner and a point on the right edge are compared, each shifted by the crop's
  // origin: (0, 0) in the edited picture is the crop's top left in the original.
  for (const QPoint p : {QPoint(0, 0), QPoint(edited.width() - 1, edited.height() / 2)}) {
    EXPECT_EQ(edited.pixel(p), original.pixel(p + zoomed.topLeft().toPoint()));
  }
}

TEST_F(ImagePickerScreen, CancelGoesBackFromTheCropPageThenClosesThePicker) {
  auto picker = present(true);
  ASSERT_TRUE(driver.choosePicture(2));
  ASSERT_NE(driver.cropPage(), nullptr);
  ASSERT_TRUE(driver.pressCancel());
  EXPECT_EQ(driver.cropPage(), nullptr);
  // Back on the grid the album is still listed, so another picture can be chosen.
  EXPECT_EQ(driver.pictureNames().size(), 3);
  ASSERT_TRUE(driver.pressCancel());
  // Two presses but one cancel: leaving the crop page isn't reported to the delegate.
  EXPECT_EQ(outcome->cancels, 1);
  EXPECT_TRUE(outcome->picked.empty());
  EXPECT_EQ(driver.picker(), nullptr);

  // Without a delegate the picker closes itself.
  present(false, false);
  ASSERT_NE(driver.picker(), nullptr);
  ASSERT_TRUE(driver.pressCancel());
  EXPECT_EQ(driver.picker(), nullptr);
}

TEST_F(ImagePickerScreen, EmptyAlbumsDamagedPicturesAndTheMissingCamera) {
  Settings::setValue(QStringLiteral("cameraSource"), QStringLiteral("none"));
  EXPECT_FALSE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera));
  EXPECT_TRUE(
      UIImagePickerController::availableMediaTypesForSourceType(UIImagePickerControllerSourceType::Camera).isEmpty());
  EXPECT_TRUE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::PhotoLibrary));
  // Capturing has to start before the source type is set, or the message checked below would be
  // missed.
  SystemLog::Capture log;
  auto picker = std::make_shared<UIImagePickerController>();
  picker->setSourceType(UIImagePickerControllerSourceType::Camera);
  // The refused camera leaves the picker on the photo library, so it can still be used.
  EXPECT_EQ(picker->sourceType(), UIImagePickerControllerSourceType::PhotoLibrary);
  EXPECT_TRUE(log.contains("Source type 1 not available"));

  // A picture damaged after it was listed: choosing it keeps the grid for another choice.
  present(false);
  QFile damaged(PhotoAlbum::directory() + "/split.png");
  // Truncating keeps the file and its name but drops the picture. The grid was opened before, so
  // its entry is already there.
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
  damaged.write("broken");
  // Closing writes the buffered bytes out, so the picker meets the damaged content when it reads
  // the file.
  damaged.close();
  ASSERT_TRUE(driver.choosePicture(0));
  EXPECT_TRUE(outcome->picked.empty());
  EXPECT_NE(driver.picker(), nullptr);
  // Closes this picker so that the next present() starts from the presenter again.
  ASSERT_TRUE(driver.pressCancel());

  // An empty album says so.
  QDir(PhotoAlbum::directory()).removeRecursively();
  // The folder itself is gone, not just its pictures, and the new picker must treat that as an
  // empty album.
  present(false);
  EXPECT_TRUE(screen.findByText("无照片或视频"));
  EXPECT_TRUE(driver.pictureNames().isEmpty());
}

}  // namespace
