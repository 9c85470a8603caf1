#include "Foundation/Bundle.h"
#include "Foundation/Settings.h"
#include "UIKit/DecodedPictureFile.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"

#include <QColorSpace>
#include <QDateTime>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace {

QImage decoded(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(false);
  return reader.read();
}

// The file whose mapping holds `address`, from the process's own map; empty for memory of no file.
QString mappedFileAt(const void* address) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return {};
  const auto at = quintptr(address);
  for (const QByteArray& line : maps.readAll().split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    const QList<QByteArray> range = fields.value(0).split('-');
    if (range.size() != 2 || fields.size() < 6) continue;
    if (at >= range[0].toULongLong(nullptr, 16) && at < range[1].toULongLong(nullptr, 16))
      return QString::fromUtf8(fields.mid(5).join(' '));
  }
  return {};
}

// The resident kilobytes of the mapping that holds `address`, from the process's own smaps; -1 when none holds it.
int residentKiBAt(const void* address) {
  QFile smaps(QStringLiteral("/proc/self/smaps"));
  if (!smaps.open(QIODevice::ReadOnly)) return -1;
  const auto at = quintptr(address);
  bool inside = false;
  for (const QByteArray& line : smaps.readAll().split('\n')) {
    const QList<QByteArray> range = line.split(' ').value(0).split('-');
    if (range.size() == 2 && !line.endsWith(':')) {
      bool first = false, second = false;
      const quintptr from = range[0].toULongLong(&first, 16), to = range[1].toULongLong(&second, 16);
      if (first && second) inside = at >= from && at < to;
    }
    if (inside && line.startsWith("Rss:")) return line.mid(4).trimmed().split(' ').value(0).toInt();
  }
  return -1;
}

bool isStoredPixels(const QImage& picture) { return mappedFileAt(picture.constBits()).endsWith(u".pixels"); }

// The picture drawn smoothly at about two thirds of its size over a grey ground, as a row's picture is drawn.
QImage drawnSmaller(const QImage& picture) {
  QImage canvas(picture.width() * 2 / 3 + 1, picture.height() * 2 / 3 + 1, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(QColor(120, 130, 140));
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(0.5, 0.25, canvas.width() - 1, canvas.height() - 1), picture);
  return canvas;
}

// A picture with every kind of pixel: opaque, translucent of several levels and clear.
QImage translucentPicture() {
  QImage picture(24, 10, QImage::Format_ARGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgba(x * 10, 255 - y * 20, 77, (x * 11) % 256));
  return picture;
}

// A palette picture of three colours, one of them translucent, 13 pixels wide: its lines are padded.
QImage palettePicture() {
  QImage picture(13, 5, QImage::Format_Indexed8);
  picture.setColorTable({qRgb(200, 10, 10), qRgba(0, 0, 255, 128), qRgba(0, 0, 0, 0)});
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, uint((x + y) % 3));
  return picture;
}

// A shade as the design tools draw one: black at every alpha from clear to opaque, the alpha running unevenly
// across and down, so that a sample off by a fraction of a pixel shows.
QImage shadePicture() {
  QImage picture(61, 37, QImage::Format_ARGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgba(0, 0, 0, (x * 37 + y * y * 11) % 256));
  return picture;
}

// The shade over a backdrop of colour and a view of it at `frame` (points, at scale 2), as the renderer draws
// them: once straight to the frame, then from the view's device-sized copy.
QList<QImage> renderedInView(const std::shared_ptr<UIImage>& shade, const CGRect& frame, double alpha) {
  auto root = std::make_shared<UIView>(CGRectMake(0, 0, 120, 90));
  root->setBackgroundColor(QColor(200, 120, 40));
  auto view = std::make_shared<UIImageView>(frame);
  view->setImage(shade);
  view->setAlpha(alpha);
  root->addSubview(view);
  return {Renderer::renderView(*root, 2), Renderer::renderView(*root, 2)};
}

// The shade drawn by the picture's own helpers: stretched with its caps, tinted as a template, scaled and cut.
QList<QImage> drawnByHelpers(const std::shared_ptr<UIImage>& shade) {
  QImage canvas(240, 180, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(QColor(30, 160, 90));
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.scale(2, 2);
  shade->resizableImageWithCapInsets({3, 4, 5, 6})->drawInRect(painter, CGRectMake(1.5, 2, 80, 40));
  shade->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate)
      ->drawInRect(painter, CGRectMake(10.25, 45, 50, 30), QColor(20, 40, 250, 200));
  shade->drawAtPoint(painter, CGPointMake(70, 50));
  painter.end();
  return {canvas,
          shade->imageScaledToSize(CGSizeMake(40, 25))->qImage(),
          shade->imageScaledToSize(CGSizeMake(12, 7))->qImage(),
          shade->imageScaledToSize(CGSizeMake(17, 19))->qImage(),
          shade->imageCroppedToRect(CGRectMake(3, 2.5, 20, 11))->qImage().convertToFormat(QImage::Format_ARGB32),
          shade->imageTintedWithColor(Qt::red)->qImage(),
          shade->redrawnImage()->qImage()};
}

QByteArray withWord(QByteArray bytes, int offset, quint32 value) {
  qToLittleEndian<quint32>(value, bytes.data() + offset);
  return bytes;
}

}  // namespace

TEST(DecodedPictureFile, TheBuildsPixelsOfResourcePicturesAreWhatTheirFilesDecodeTo) {
  struct Case {
    QString name;
    bool shade;  // black at varying alpha: stored as its alpha alone
  };
  // A shade, translucent RGBA, a palette with transparency, the largest picture (a shade too), an opaque JPEG.
  const Case cases[] = {{"16比9阴影@2x.png", true},
                        {"默认头像-大有阴影@2x.png", false},
                        {"24h体育60x60填充@2x.png", false},
                        {"夏洛克@2x.png", true},
                        {"引导1@2x.jpg", false}};
  for (const auto& [name, shade] : cases) {
    SCOPED_TRACE(name.toStdString());
    const QString source = Bundle::mainBundle().pathForResource(name, {});
    ASSERT_FALSE(source.isEmpty());
    const QString stored = Bundle::mainBundle().storedPixelsPath(source);
    ASSERT_TRUE(QFile::exists(stored)) << "the build stores every resource picture's pixels";
    const QImage mapped = DecodedPictureFile::map(stored, source, DecodedPictureFile::scaleOfFileName(name));
    ASSERT_FALSE(mapped.isNull());
    EXPECT_TRUE(isStoredPixels(mapped));
    const QImage fromFile = decoded(source);
    EXPECT_EQ(mapped.format(), DecodedPictureFile::compacted(fromFile).format());
    EXPECT_EQ(mapped.format() == QImage::Format_Alpha8, shade);
    EXPECT_EQ(mapped.hasAlphaChannel(), fromFile.hasAlphaChannel());
    EXPECT_EQ(DecodedPictureFile::expanded(mapped), fromFile);
    EXPECT_EQ(mapped.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              fromFile.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    EXPECT_EQ(drawnSmaller(mapped), drawnSmaller(fromFile));
    // Shrunk past half, as an image view does: the same pixels, in the picture's own format.
    EXPECT_EQ(
        DecodedPictureFile::expanded(mapped.scaled(mapped.size() / 5, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
        fromFile.scaled(fromFile.size() / 5, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    UIImage::clearNamedCache();
    const auto named = UIImage::imageNamed(name);
    ASSERT_NE(named, nullptr);
    EXPECT_TRUE(isStoredPixels(named->qImage())) << "a named picture is mapped, not decoded";
    EXPECT_EQ(DecodedPictureFile::expanded(named->qImage()), fromFile);
    EXPECT_EQ(named->scale(), DecodedPictureFile::scaleOfFileName(name));
  }
  UIImage::clearNamedCache();
}

TEST(DecodedPictureFile, TheScaleIsTheSuffixBeforeALettersOnlyExtension) {
  const std::pair<const char*, double> cases[] = {
      {"引导1@2x.jpg", 2}, {"横@3x.png", 3}, {"icon@2x", 2}, {"/dir.v1/pic@3x", 3}, {"pic@2x.x", 2},
      {"pic.png", 1}, {"pic@4x.png", 1}, {"pic@2x.tar.gz", 1}, {"pic@2x.", 1}, {"pic@2x.p2", 1},
      {"pic@2xb.png", 1}, {"2x.png", 1}, {"", 1}, {"@3x", 3}};
  for (const auto& [name, scale] : cases) EXPECT_EQ(DecodedPictureFile::scaleOfFileName(QString::fromUtf8(name)), scale) << name;
}

TEST(DecodedPictureFile, OnlyAShadeIsKeptAsItsAlphaAlone) {
  QImage nearlyBlack = shadePicture();
  nearlyBlack.setPixel(60, 36, qRgba(1, 0, 0, 9));
  QImage premultiplied = shadePicture().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage withColourSpace = shadePicture();
  withColourSpace.setColorSpace(QColorSpace::SRgb);
  const QImage asTheyAre[] = {translucentPicture(), palettePicture(), nearlyBlack, premultiplied, withColourSpace};
  for (const QImage& picture : asTheyAre) {
    EXPECT_EQ(DecodedPictureFile::compacted(picture), picture);
    EXPECT_EQ(DecodedPictureFile::expanded(picture), picture);
  }
  const QImage alpha = DecodedPictureFile::compacted(shadePicture());
  ASSERT_EQ(alpha.format(), QImage::Format_Alpha8);
  EXPECT_EQ(DecodedPictureFile::expanded(alpha), shadePicture());

  // Stored and mapped again: a line of 61 bytes is padded to 64.
  QTemporaryDir dir;
  const QString source = dir.filePath("shade@2x.png");
  ASSERT_TRUE(shadePicture().save(source));
  const QString stored = dir.filePath("shade@2x.png.pixels");
  ASSERT_TRUE(DecodedPictureFile::write(stored, alpha, 2));
  EXPECT_EQ(QFileInfo(stored).size(), DecodedPictureFile::kHeaderBytes + 64 * 37);
  const QImage mapped = DecodedPictureFile::map(stored, source, 2);
  ASSERT_EQ(mapped.format(), QImage::Format_Alpha8);
  EXPECT_TRUE(isStoredPixels(mapped));
  EXPECT_EQ(mapped, alpha);
  EXPECT_EQ(DecodedPictureFile::expanded(mapped), decoded(source));
}

// Everywhere the program draws or asks a picture, the shade kept as its alpha gives the very pixels of the decoded
// one: an image view at its own size, shrunk, shrunk past half, grown, off whole pixels, half transparent; caps,
// tint, scaling, cropping, redrawing; the size, scale and every pixel read.
TEST(DecodedPictureFile, AShadeKeptAsItsAlphaDrawsAsTheDecodedPicture) {
  const auto decodedShade = UIImage::imageWithQImage(shadePicture(), 2);
  const auto alphaShade = UIImage::imageWithQImage(DecodedPictureFile::compacted(shadePicture()), 2);
  ASSERT_EQ(alphaShade->qImage().format(), QImage::Format_Alpha8);
  EXPECT_EQ(alphaShade->size(), decodedShade->size());
  EXPECT_EQ(alphaShade->scale(), decodedShade->scale());
  for (int y = 0; y < shadePicture().height(); ++y)
    for (int x = 0; x < shadePicture().width(); ++x)
      ASSERT_EQ(alphaShade->qImage().pixel(x, y), decodedShade->qImage().pixel(x, y)) << x << "," << y;

  struct Case {
    const char* what;
    CGRect frame;
    double alpha;
  };
  const Case cases[] = {
      {"at its own size", {10, 5, 30.5, 18.5}, 1}, {"shrunk less than twofold", {3, 4, 22, 13}, 1},
      {"shrunk past half", {3, 4, 11, 7}, 1},      {"grown, off whole pixels", {4.25, 6.75, 47, 31}, 1},
      {"half transparent", {0.5, 2, 40, 24}, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(renderedInView(alphaShade, c.frame, c.alpha), renderedInView(decodedShade, c.frame, c.alpha));
  }
  const QList<QImage> byHelpers = drawnByHelpers(alphaShade), expected = drawnByHelpers(decodedShade);
  ASSERT_EQ(byHelpers.size(), expected.size());
  for (qsizetype i = 0; i < byHelpers.size(); ++i) EXPECT_EQ(byHelpers[i], expected[i]) << "drawing " << i;
}

TEST(DecodedPictureFile, DamagedStaleOrForeignPixelsAreRefusedAndThePictureIsDecoded) {
  QTemporaryDir resources, pixels;
  Settings::setValue("resourcesPath", resources.path());
  Settings::setValue("resourcePixelsPath", pixels.path());
  for (const QImage& picture : {translucentPicture(), palettePicture()}) {
    const bool palette = picture.format() == QImage::Format_Indexed8;
    SCOPED_TRACE(palette ? "palette" : "ARGB32");
    const QString source = resources.filePath("mark@2x.png");
    ASSERT_TRUE(picture.save(source));
    const QImage fromFile = decoded(source);
    ASSERT_EQ(fromFile.format(), picture.format());
    const QString stored = pixels.filePath("mark@2x.png.pixels");
    ASSERT_EQ(Bundle::mainBundle().storedPixelsPath(source), stored);
    const QByteArray good = DecodedPictureFile::encode(fromFile, 2);
    const int colors = palette ? fromFile.colorCount() : 0;
    ASSERT_EQ(good.size(), DecodedPictureFile::kHeaderBytes + 4 * colors + (palette ? 16 * 5 : 24 * 10 * 4));

    struct Case {
      const char* what;
      QByteArray bytes;  // a null array: no file at all
      bool maps;
    };
    const Case cases[] = {
        {"intact", good, true},
        {"missing", QByteArray(), false},
        {"empty", QByteArray(""), false},
        {"a header cut short", good.left(20), false},
        {"a header without pixels", good.left(DecodedPictureFile::kHeaderBytes + 4 * colors), false},
        {"one byte short", good.chopped(1), false},
        {"one byte too many", good + '\0', false},
        {"another magic", withWord(good, 0, 0x504e4789), false},
        {"no width", withWord(good, 8, 0), false},
        {"no height", withWord(good, 12, 0), false},
        // 2^30 + 5 or 10 lines: the pixel bytes wrap to the file's own length in 32 bits.
        {"a height whose size wraps", withWord(good, 12, (1u << 30) + fromFile.height()), false},
        {"a side over the limit", withWord(good, 8, DecodedPictureFile::kMaximumSide + 1), false},
        {"a format it does not store", withWord(good, 16, QImage::Format_RGB888), false},
        {"one colour more", withWord(good, 20, quint32(colors + 1)), false},
        // The lengths agree: the count alone is wrong.
        {"colours a palette cannot hold", withWord(good, 20, 257).insert(32, QByteArray(4 * (257 - colors), '\1')),
         false},
        {"another scale", DecodedPictureFile::encode(fromFile, 1), false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      QFile::remove(stored);
      if (!c.bytes.isNull()) {
        QFile file(stored);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
      }
      const QImage mapped = DecodedPictureFile::map(stored, source, 2);
      EXPECT_EQ(mapped.isNull(), !c.maps);
      UIImage::clearNamedCache();
      const auto named = UIImage::imageNamed("mark");
      ASSERT_NE(named, nullptr);
      EXPECT_EQ(isStoredPixels(named->qImage()), c.maps);
      EXPECT_EQ(named->size(), CGSize(fromFile.width() / 2.0, fromFile.height() / 2.0));
      EXPECT_EQ(named->qImage(), fromFile);
    }

    // Pixels older than their picture were made from an earlier one.
    ASSERT_TRUE(DecodedPictureFile::write(stored, fromFile, 2));
    QFile file(stored);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QFileInfo(source).lastModified().addSecs(-1), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_TRUE(DecodedPictureFile::map(stored, source, 2).isNull());
    UIImage::clearNamedCache();
    EXPECT_FALSE(isStoredPixels(UIImage::imageNamed("mark")->qImage()));
    EXPECT_EQ(UIImage::imageNamed("mark")->qImage(), fromFile);
    UIImage::clearNamedCache();
  }
}

TEST(DecodedPictureFile, APaletteIndexPastTheFilesColoursIsOpaqueBlack) {
  QTemporaryDir dir;
  const QString source = dir.filePath("mark.png");
  ASSERT_TRUE(palettePicture().save(source));
  QByteArray bytes = DecodedPictureFile::encode(decoded(source), 1);
  const int colors = decoded(source).colorCount();
  bytes[DecodedPictureFile::kHeaderBytes + 4 * colors] = char(200);  // the first pixel
  const QString stored = dir.filePath("mark.png.pixels");
  QFile file(stored);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  const QImage mapped = DecodedPictureFile::map(stored, source, 1);
  ASSERT_FALSE(mapped.isNull());
  EXPECT_EQ(mapped.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(mapped.pixel(1, 0), palettePicture().pixel(1, 0));
  EXPECT_EQ(mapped.convertToFormat(QImage::Format_ARGB32).pixel(0, 0), qRgb(0, 0, 0));
}

// Mapping reads the header and palette without the mapping: a picture the frame never draws brings in no page.
TEST(DecodedPictureFile, AMappedPictureTakesNoMemoryUntilItsPixelsAreRead) {
  QTemporaryDir dir;
  for (const QImage& picture : {translucentPicture().scaled(600, 500), palettePicture().scaled(700, 600)}) {
    SCOPED_TRACE(picture.format());
    const QString source = dir.filePath("large.png");
    ASSERT_TRUE(picture.save(source));
    const QString stored = dir.filePath("large.png.pixels");
    ASSERT_TRUE(DecodedPictureFile::write(stored, decoded(source), 1));
    const QImage mapped = DecodedPictureFile::map(stored, source, 1);
    ASSERT_TRUE(isStoredPixels(mapped));
    EXPECT_EQ(residentKiBAt(mapped.constBits()), 0);
    EXPECT_EQ(mapped.pixel(599, 499), decoded(source).pixel(599, 499));
    EXPECT_GT(residentKiBAt(mapped.constBits()), 0);
  }
}

TEST(DecodedPictureFile, AMappedPictureIsCopiedBeforeAnyChange) {
  QTemporaryDir dir;
  const QString source = dir.filePath("mark.png");
  ASSERT_TRUE(translucentPicture().save(source));
  const QString stored = dir.filePath("mark.png.pixels");
  ASSERT_TRUE(DecodedPictureFile::write(stored, decoded(source), 1));
  QImage mapped = DecodedPictureFile::map(stored, source, 1);
  ASSERT_FALSE(mapped.isNull());
  const QImage before = mapped.copy();
  // Writing through a read-only mapping would crash: the picture detaches instead.
  mapped.fill(Qt::black);
  mapped.setDevicePixelRatio(2);
  EXPECT_FALSE(isStoredPixels(mapped));
  EXPECT_EQ(DecodedPictureFile::map(stored, source, 1), before);
}

TEST(DecodedPictureFile, NothingIsStoredForPicturesItCannotHoldAsTheyAre) {
  QImage withColourSpace(4, 4, QImage::Format_ARGB32);
  withColourSpace.setColorSpace(QColorSpace::SRgb);
  const QImage cannot[] = {QImage(),
                           QImage(DecodedPictureFile::kMaximumSide + 1, 1, QImage::Format_RGB32),
                           QImage(4, 4, QImage::Format_Grayscale8),
                           QImage(4, 4, QImage::Format_RGBA64),
                           QImage(4, 4, QImage::Format_Indexed8),
                           QImage(4, 4, QImage::Format_RGBA8888),
                           withColourSpace};
  for (const QImage& picture : cannot) {
    EXPECT_FALSE(DecodedPictureFile::canStore(picture));
    EXPECT_TRUE(DecodedPictureFile::encode(picture, 1).isEmpty());
  }
  QTemporaryDir dir;
  EXPECT_FALSE(DecodedPictureFile::write(dir.filePath("none.pixels"), QImage(), 1));
  EXPECT_FALSE(QFile::exists(dir.filePath("none.pixels")));
}
