/*
 * Takes pictures from bytes, files or a test server through scaling, cropping, encoding and saving
 * to drawing in image views and bitmap contexts. Generated pictures with a blue corner let a few
 * pixel reads tell scale, placement and orientation apart. Sizes are mostly in points while pixel
 * reads are in device pixels, so the scale links the two. Album completions, animation and remote
 * loads are driven by running the main run loop, and tests that change the resources path or
 * sandbox root put it back at the end.
 */
#include "CraftedFiles.h"
#include "DevServerFixture.h"
#include "DevServerReply.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"
#include "UIKit/ImageContext.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"

#include <QBuffer>
#include <QUrl>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Blue covers the top left quarter and red the rest, so a turned, mirrored or wrongly scaled copy
// shows the wrong colour at a known pixel. Halves round down: checker(9, 9) has a 4 x 4 blue
// corner.
QImage checker(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::red);
  QPainter p(&image);
  p.fillRect(0, 0, w / 2, h / 2, Qt::blue);
  return image;
}

QByteArray encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

}  // namespace

TEST(UIImage, DecodesCommonFormatsAndRefusesGarbage) {
  const QImage source = checker(40, 20);
  // A 1 x 1 GIF (Qt reads GIFs but cannot write them).
  const QByteArray gif =
      QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");
  struct Case {
    const char* name;
    QByteArray data;
    CGSize points;  // empty: refused
  };
  // The PNG signature and header chunk take 8 + 25 bytes, so 30 bytes end inside the header chunk
  // and hold no pixel data. At scale 2 the 40 x 20 pixels become 20 x 10 points and the single GIF
  // pixel 0.5 x 0.5.
  const Case cases[] = {
      {"png", encode(source, "PNG"), {20, 10}},
      {"jpeg", encode(source, "JPEG"), {20, 10}},
      {"gif", gif, {0.5, 0.5}},
      {"empty", QByteArray(), {}},
      {"text", QByteArray("<html>not found</html>"), {}},
      {"truncated png", encode(source, "PNG").left(30), {}},
  };
  for (const auto& c : cases) {
    auto image = UIImage::imageWithData(c.data, 2);
    EXPECT_EQ(image != nullptr, !c.points.isEmpty()) << c.name;
    if (image) {
      EXPECT_EQ(image->size(), c.points) << c.name;  // points at scale 2
    }
  }
}

// A 40 x 20 picture stored lying on its side (as a camera held upright stores it) with each EXIF orientation: the
// image is always upright and drawn so, and only imageOrientation tells what the file said.
TEST(UIImage, KeepsTheFileOrientationAndShowsThePictureUpright) {
  QImage upright(40, 20, QImage::Format_RGB32);
  upright.fill(Qt::white);
  QPainter(&upright).fillRect(0, 0, 10, 10, Qt::blue);  // a blue corner top left
  struct Case {
    int exif;
    UIImageOrientation orientation;
  };
  for (const Case& c : {Case{1, UIImageOrientation::Up}, Case{2, UIImageOrientation::UpMirrored},
                        Case{3, UIImageOrientation::Down}, Case{4, UIImageOrientation::DownMirrored},
                        Case{5, UIImageOrientation::LeftMirrored}, Case{6, UIImageOrientation::Right},
                        Case{7, UIImageOrientation::RightMirrored}, Case{8, UIImageOrientation::Left}}) {
    SCOPED_TRACE(c.exif);
    // What a device stores for this orientation: the upright picture turned back.
    const QImageIOHandler::Transformations turn = UIImageOrientationTransformation(c.orientation);
    QImage stored = upright;
    // A quarter turn made three times is 270 degrees, the same as one quarter turn back, and a
    // flip made three times is one flip. Orientations 5 to 8 swap the sides, so stored goes 20 x
    // 40, 40 x 20, 20 x 40, and the decoded image must be 40 x 20 again.
    for (int step = 0; step < 3; ++step) {
      // Applying a transformation four times gives the picture back, so three times undoes it.
      stored = UIImage::imageWithStoredPixels(stored, 1, c.orientation)->qImage();
    }
    auto image = UIImage::imageWithData(CraftedFiles::jpegWithExifOrientation(stored, c.exif));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->imageOrientation(), c.orientation);
    EXPECT_EQ(UIImageOrientationFromTransformation(turn), c.orientation);
    EXPECT_EQ(image->size(), CGSize(40, 20));
    const QImage shown = image->qImage();
    // JPEG shifts colours a little, so the checks use wide limits on red, which is 0 in the blue
    // corner and 255 in the white.
    EXPECT_LT(shown.pixelColor(3, 3).red(), 80) << "blue corner top left";
    EXPECT_GT(shown.pixelColor(36, 16).red(), 200);
    QImage drawn(40, 20, QImage::Format_RGB32);
    QPainter painter(&drawn);
    image->drawInRect(painter, CGRect(0, 0, 40, 20));
    painter.end();
    EXPECT_LT(drawn.pixelColor(3, 3).red(), 80);
    auto redrawn = image->imageRedrawnUpright();
    EXPECT_EQ(redrawn->imageOrientation(), UIImageOrientation::Up);
    EXPECT_EQ(redrawn->qImage(), shown);
    auto encoded = UIImage::imageWithData(UIImageJPEGRepresentation(image, 0.9));
    EXPECT_EQ(encoded->size(), CGSize(40, 20)) << "encoding writes the upright picture";
    EXPECT_EQ(encoded->imageOrientation(), UIImageOrientation::Up);
  }
}

TEST(UIImage, NamedImagesComeFromResourcesWithTheirScale) {
  // The project's resources hold no such name: the phone's nil.
  EXPECT_EQ(UIImage::imageNamed("no_such_picture_here"), nullptr);
  EXPECT_EQ(UIImage::imageNamed(""), nullptr);
  QTemporaryDir resources;
  checker(40, 40).save(resources.filePath("tab_home@2x.png"));
  checker(10, 10).save(resources.filePath("plain.png"));
  checker(30, 30).save(resources.filePath("photo.jpg"));
  Settings::setValue("resourcesPath", resources.path());
  struct Case {
    QString name;
    CGSize points;
    double scale;
  };
  // A name matches with or without its extension, and the @2x in a file name gives scale 2, so 40
  // x 40 pixels are 20 x 20 points. A file without the suffix has scale 1.
  const Case cases[] = {
      {"tab_home", {20, 20}, 2},
      {"tab_home.png", {20, 20}, 2},
      {"plain", {10, 10}, 1},
      {"photo", {30, 30}, 1},
  };
  for (const auto& c : cases) {
    auto image = UIImage::imageNamed(c.name);
    ASSERT_NE(image, nullptr) << c.name.toStdString();
    EXPECT_EQ(image->size(), c.points) << c.name.toStdString();
    EXPECT_EQ(image->scale(), c.scale) << c.name.toStdString();
  }
  EXPECT_EQ(UIImage::imageNamed("tab_home"), UIImage::imageNamed("tab_home"));  // cached
  // An "@2x" picture fills the image view of its size in points, not half of it.
  auto view = std::make_shared<UIImageView>(UIImage::imageNamed("tab_home"));
  EXPECT_EQ(view->frame(), CGRect(0, 0, 20, 20));
  const QImage drawn = Renderer::renderView(*view, 2);
  // At render scale 2 the view covers 40 x 40 pixels with blue in the first 20 each way. Drawn at
  // half size, the picture would end at pixel 20 and leave (30, 30) without red.
  EXPECT_EQ(drawn.pixelColor(10, 10), QColor(Qt::blue));
  EXPECT_EQ(drawn.pixelColor(30, 30), QColor(Qt::red));
  EXPECT_EQ(UIImage::imageNamed("tab_hom"), nullptr);
  Settings::removeValue("resourcesPath");
}

TEST(UIImage, ScalesCropsAndEncodes) {
  auto image = UIImage::imageWithQImage(checker(100, 60), 2);  // 50 x 30 points
  auto half = image->imageScaledToSize(CGSizeMake(25, 15));
  EXPECT_EQ(half->qImage().size(), QSize(50, 30));
  EXPECT_EQ(half->scale(), 2);

  auto corner = image->imageCroppedToRect(CGRectMake(0, 0, 10, 10));
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->size(), CGSizeMake(10, 10));
  EXPECT_EQ(corner->qImage().pixelColor(5, 5), QColor(Qt::blue));
  // A crop is cut to the picture: from (40, 20) just 10 x 10 of the 50 x 30 points remain. A rect
  // wholly outside, as the next one from x = 60, gives null and not an empty image.
  auto partly = image->imageCroppedToRect(CGRectMake(40, 20, 100, 100));
  EXPECT_EQ(partly->size(), CGSizeMake(10, 10));
  EXPECT_EQ(image->imageCroppedToRect(CGRectMake(60, 0, 10, 10)), nullptr);

  const QByteArray png = UIImagePNGRepresentation(image);
  auto back = UIImage::imageWithData(png);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->qImage().pixelColor(80, 50), QColor(Qt::red));
  const QByteArray best = UIImageJPEGRepresentation(image, 1.0);
  const QByteArray worst = UIImageJPEGRepresentation(image, 0.0);
  EXPECT_TRUE(best.startsWith("\xFF\xD8"));
  EXPECT_LT(worst.size(), best.size());
  EXPECT_TRUE(UIImagePNGRepresentation(nullptr).isEmpty());
}

TEST(UIImage, SavesToThePhotoAlbumAndReportsFailure) {
  QTemporaryDir root;
  Sandbox::setRoot(root.path());
  // The completions hold this vector by reference and run later, so it has to outlive the run loop
  // call below.
  std::vector<QString> errors;
  auto image = UIImage::imageWithQImage(checker(10, 10));
  UIImageWriteToSavedPhotosAlbum(image, [&](const QString& error) { errors.push_back(error); });
  UIImageWriteToSavedPhotosAlbum(nullptr, [&](const QString& error) { errors.push_back(error); });
  EXPECT_TRUE(errors.empty());  // completions come later, on the main queue
  RunLoop::main().runFor(0.01);
  // Completions arrive in the order of the calls: an empty string for the saved image, then a
  // message for the null one, which must write no file.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_TRUE(errors[0].isEmpty());
  EXPECT_FALSE(errors[1].isEmpty());
  EXPECT_EQ(QDir(UIImageSavedPhotosDirectory()).entryList({"*.jpg"}, QDir::Files).size(), 1);
  Sandbox::setRoot({});
}

TEST(UIImageView, PlacesTheImageByContentMode) {
  const CGRect bounds(0, 0, 100, 50);
  const CGSize image(40, 40);
  struct Case {
    UIViewContentMode mode;
    CGRect expected;
  };
  // The 40 x 40 image in 100 x 50 bounds has side ratios 2.5 and 1.25. Fit takes the smaller,
  // giving 50 x 50 at x = (100 - 50) / 2 = 25; fill takes the larger, giving 100 x 100 at y = (50
  // - 100) / 2 = -25. The modes after those keep 40 x 40 and share out the spare 60 and 10 points.
  const Case cases[] = {
      {UIViewContentMode::ScaleToFill, {0, 0, 100, 50}},
      {UIViewContentMode::ScaleAspectFit, {25, 0, 50, 50}},
      {UIViewContentMode::ScaleAspectFill, {0, -25, 100, 100}},
      {UIViewContentMode::Center, {30, 5, 40, 40}},
      {UIViewContentMode::Top, {30, 0, 40, 40}},
      {UIViewContentMode::Bottom, {30, 10, 40, 40}},
      {UIViewContentMode::Left, {0, 5, 40, 40}},
      {UIViewContentMode::Right, {60, 5, 40, 40}},
      {UIViewContentMode::TopLeft, {0, 0, 40, 40}},
      {UIViewContentMode::BottomRight, {60, 10, 40, 40}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UIImageView::imageRectForContentMode(c.mode, image, bounds), c.expected) << int(c.mode);
  }
}

TEST(UIImageView, AspectFillOverflowsUnlessClipped) {
  auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
  auto imageView = std::make_shared<UIImageView>(CGRectMake(0, 40, 100, 20));
  QImage blue(10, 10, QImage::Format_ARGB32);
  blue.fill(Qt::blue);
  imageView->setImage(UIImage::imageWithQImage(blue));
  imageView->setContentMode(UIViewContentMode::ScaleAspectFill);  // 100 x 100 centred on the strip
  view->addSubview(imageView);
  // The strip spans y 40 to 60 while the filled image spans 0 to 100, so y = 10 is blue as long as
  // nothing clips. With clipping it turns transparent, and y = 50 shows that the strip itself is
  // still drawn.
  EXPECT_EQ(Renderer::renderView(*view, 1).pixelColor(50, 10), QColor(Qt::blue));
  imageView->setClipsToBounds(true);
  EXPECT_EQ(Renderer::renderView(*view, 1).pixelColor(50, 10).alpha(), 0);
  EXPECT_EQ(Renderer::renderView(*view, 1).pixelColor(50, 50), QColor(Qt::blue));
}

TEST(UIImageView, AnimationImagesCycleOnTheClockAndStopAfterTheRepeats) {
  std::vector<std::shared_ptr<UIImage>> frames;
  for (int i = 0; i < 3; ++i) frames.push_back(UIImage::imageWithQImage(checker(4 + i, 4)));
  auto still = UIImage::imageWithQImage(checker(9, 9));
  auto view = std::make_shared<UIImageView>(still);
  view->setAnimationImages(frames);
  view->setAnimationDuration(0.3);
  view->setAnimationRepeatCount(2);
  view->startAnimating();
  // Three frames in 0.3 seconds get 0.1 each. After 0.1 the second shows, after 0.35 the second
  // round is 0.05 old and shows the first again, and after 0.85 both rounds (0.6) are over and the
  // view is back to its own image.
  EXPECT_EQ(view->displayedImage(), frames[0]);
  RunLoop::main().runFor(0.1);
  EXPECT_EQ(view->displayedImage(), frames[1]);
  RunLoop::main().runFor(0.25);
  EXPECT_EQ(view->displayedImage(), frames[0]);  // second round
  RunLoop::main().runFor(0.5);
  EXPECT_FALSE(view->isAnimating());
  EXPECT_EQ(view->displayedImage(), still);
}

TEST(ImageContext, DrawsInPointsAtScaleAndClipsToAMask) {
  UIGraphicsBeginImageContextWithOptions(CGSizeMake(20, 10), false, 2);
  QPainter* painter = UIGraphicsGetCurrentContext();
  ASSERT_NE(painter, nullptr);
  painter->fillRect(CGRectMake(0, 0, 10, 10), Qt::green);
  auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size(), CGSizeMake(20, 10));
  // The fill covers 10 points, which is pixels 0 to 19, so 19 is green and 21 still clear.
  EXPECT_EQ(image->qImage().pixelColor(19, 10), QColor(Qt::green));
  EXPECT_EQ(image->qImage().pixelColor(21, 10).alpha(), 0);

  // A mask opaque on its left half keeps only that part of what is drawn.
  QImage maskBits(10, 10, QImage::Format_ARGB32);
  maskBits.fill(Qt::transparent);
  QPainter(&maskBits).fillRect(0, 0, 5, 10, Qt::black);
  ImageContext context(CGSizeMake(10, 10), false, 1);
  context.clipToMask(CGRectMake(0, 0, 10, 10), UIImage::imageWithQImage(maskBits));
  context.painter().fillRect(CGRectMake(0, 0, 10, 10), Qt::blue);
  const QImage masked = context.image()->qImage();
  EXPECT_EQ(masked.pixelColor(2, 5), QColor(Qt::blue));
  EXPECT_EQ(masked.pixelColor(8, 5).alpha(), 0);
}

class UIImageViewURL : public DevServerFixture {};

TEST_F(UIImageViewURL, LoadsARemoteImageOverThePlaceholderAndFadesItIn) {
  QByteArray png;
  QBuffer buffer(&png);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && checker(40, 20).save(&buffer, "PNG"));
  server().setOverride("/images/picture.png", DevServerReply::data("image/png", png));
  auto placeholder = UIImage::imageWithQImage(checker(2, 2));
  auto view = std::make_shared<UIImageView>(CGRectMake(0, 0, 40, 20));
  int calls = 0;
  CGSize reported;
  view->setImageWithURL(QUrl(rootUrl() + "/images/picture.png"), placeholder,
                        [&](const std::shared_ptr<UIImage>& image, const CGSize& size) {
                          ++calls;
                          reported = size;
                          EXPECT_EQ(image, view->image());
                        });
  // Nothing has run the loop yet, so the placeholder must be in place as soon as the call returns.
  EXPECT_EQ(view->image(), placeholder);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return calls > 0; }, 10));
  EXPECT_EQ(reported, CGSizeMake(40, 20));
  // The fade starts as the image arrives, so right after the completion the opacity is still below
  // 1; 0.3 seconds are enough to finish it.
  EXPECT_LT(view->imageOpacity(), 1.0);
  RunLoop::main().runFor(0.3);
  EXPECT_EQ(view->imageOpacity(), 1.0);

  // A missing picture leaves the placeholder and reports no image.
  server().setOverride("/images/missing.png", DevServerReply::error(404));
  // Starting from a non-null value proves that the completion itself handed over null.
  std::shared_ptr<UIImage> failed = placeholder;
  view->setImageWithURL(QUrl(rootUrl() + "/images/missing.png"), placeholder,
                        [&](const std::shared_ptr<UIImage>& image, const CGSize&) {
                          ++calls;
                          failed = image;
                        });
  // calls is 1 after the first load and goes on counting, so the second completion makes it 2.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return calls > 1; }, 10));
  EXPECT_EQ(failed, nullptr);
  EXPECT_EQ(view->image(), placeholder);
}
