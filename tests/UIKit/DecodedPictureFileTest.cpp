#include "Foundation/Bundle.h"
#include "Foundation/Settings.h"
#include "UIKit/DecodedPictureFile.h"
#include "UIKit/UIImage.h"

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

void writeWord(QByteArray& bytes, int offset, quint32 value) { qToLittleEndian<quint32>(value, bytes.data() + offset); }

}  // namespace

TEST(DecodedPictureFile, TheBuildsPixelsOfResourcePicturesAreWhatTheirFilesDecodeTo) {
  // Translucent RGBA, a palette with transparency, the largest picture, an opaque JPEG.
  const QString names[] = {"16比9阴影@2x.png", "24h体育60x60填充@2x.png", "夏洛克@2x.png", "引导1@2x.jpg"};
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QString source = Bundle::mainBundle().pathForResource(name, {});
    ASSERT_FALSE(source.isEmpty());
    const QString stored = Bundle::mainBundle().storedPixelsPath(source);
    ASSERT_TRUE(QFile::exists(stored)) << "the build stores every resource picture's pixels";
    const QImage mapped = DecodedPictureFile::map(stored, source, DecodedPictureFile::scaleOfFileName(name));
    ASSERT_FALSE(mapped.isNull());
    const QImage fromFile = decoded(source);
    EXPECT_EQ(mapped.format(), DecodedPictureFile::storedFormat(fromFile));
    EXPECT_EQ(mapped, fromFile.convertToFormat(mapped.format()));
    EXPECT_EQ(drawnSmaller(mapped), drawnSmaller(fromFile));

    UIImage::clearNamedCache();
    const auto named = UIImage::imageNamed(name);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->qImage(), mapped) << "a named picture is the mapped one";
    EXPECT_EQ(named->qImage().format(), mapped.format());
    EXPECT_EQ(named->scale(), DecodedPictureFile::scaleOfFileName(name));
  }
  UIImage::clearNamedCache();
}

TEST(DecodedPictureFile, DamagedStaleOrForeignPixelsAreRefusedAndThePictureIsDecoded) {
  QTemporaryDir resources, pixels;
  const QString source = resources.filePath("mark@2x.png");
  ASSERT_TRUE(translucentPicture().save(source));
  const QImage fromFile = decoded(source);
  const QString stored = pixels.filePath("mark@2x.png.pixels");
  const QByteArray good = DecodedPictureFile::encode(fromFile, 2);
  ASSERT_EQ(good.size(), DecodedPictureFile::kHeaderBytes + 24 * 10 * 4);
  Settings::setValue("resourcesPath", resources.path());
  Settings::setValue("resourcePixelsPath", pixels.path());
  ASSERT_EQ(Bundle::mainBundle().storedPixelsPath(source), stored);

  struct Case {
    const char* what;
    std::function<QByteArray()> bytes;  // a null array: no file at all
    bool maps;
  };
  const auto changed = [&](int offset, quint32 value) {
    QByteArray bytes = good;
    writeWord(bytes, offset, value);
    return bytes;
  };
  const Case cases[] = {
      {"intact", [&] { return good; }, true},
      {"missing", [] { return QByteArray(); }, false},
      {"empty", [] { return QByteArray(""); }, false},
      {"a header cut short", [&] { return good.left(20); }, false},
      {"a header without pixels", [&] { return good.left(DecodedPictureFile::kHeaderBytes); }, false},
      {"one byte short", [&] { return good.chopped(1); }, false},
      {"one byte too many", [&] { return good + '\0'; }, false},
      {"another magic", [&] { return changed(0, 0x504e4789); }, false},
      {"no width", [&] { return changed(8, 0); }, false},
      {"no height", [&] { return changed(12, 0); }, false},
      // 2^30 + 10 lines of 24 pixels: the pixel bytes wrap to the file's own length in 32 bits.
      {"a height whose size wraps", [&] { return changed(12, (1u << 30) + 10); }, false},
      {"a side over the limit", [&] { return changed(8, DecodedPictureFile::kMaximumSide + 1); }, false},
      {"a palette format", [&] { return changed(16, QImage::Format_Indexed8); }, false},
      {"an unpremultiplied format", [&] { return changed(16, QImage::Format_ARGB32); }, false},
      {"another scale", [&] { return DecodedPictureFile::encode(fromFile, 1); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(stored);
    const QByteArray bytes = c.bytes();
    if (!bytes.isNull()) {
      QFile file(stored);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    }
    const QImage mapped = DecodedPictureFile::map(stored, source, 2);
    EXPECT_EQ(mapped.isNull(), !c.maps);
    UIImage::clearNamedCache();
    const auto named = UIImage::imageNamed("mark");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->size(), CGSize(12, 5));
    EXPECT_EQ(named->qImage().format(), c.maps ? QImage::Format_ARGB32_Premultiplied : fromFile.format());
    EXPECT_EQ(named->qImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              fromFile.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  }

  // Pixels older than their picture were made from an earlier one.
  ASSERT_TRUE(DecodedPictureFile::write(stored, fromFile, 2));
  QFile file(stored);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(QFileInfo(source).lastModified().addSecs(-1), QFileDevice::FileModificationTime));
  file.close();
  EXPECT_TRUE(DecodedPictureFile::map(stored, source, 2).isNull());
  UIImage::clearNamedCache();
  EXPECT_EQ(UIImage::imageNamed("mark")->qImage().format(), fromFile.format());
  UIImage::clearNamedCache();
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
  EXPECT_EQ(DecodedPictureFile::map(stored, source, 1), before);
}

TEST(DecodedPictureFile, NothingIsStoredForPicturesItCannotHold) {
  EXPECT_TRUE(DecodedPictureFile::encode(QImage(), 1).isEmpty());
  EXPECT_TRUE(
      DecodedPictureFile::encode(QImage(DecodedPictureFile::kMaximumSide + 1, 1, QImage::Format_RGB32), 1).isEmpty());
  QTemporaryDir dir;
  EXPECT_FALSE(DecodedPictureFile::write(dir.filePath("none.pixels"), QImage(), 1));
  EXPECT_FALSE(QFile::exists(dir.filePath("none.pixels")));
}
