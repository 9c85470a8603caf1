/*
 * Checks that pictures are recognized by their content, and that reading one format doesn't load
 * the plugin of another. The first test writes misnamed and broken files and compares UIImage with
 * Qt's own reader. The second runs in a child process, where it looks at the mapped libraries
 * after each kind of picture; the order matters because a loaded plugin stays listed.
 */
#include "GifFixture.h"
#include "UIKit/AnimatedImageView.h"
#include "UIKit/UIImage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

QImage quarteredPicture() {
  QImage image(24, 16, QImage::Format_RGB32);
  image.fill(Qt::green);
  // The temporary painter is destroyed at the end of this statement, so painting is finished
  // before the image is returned.
  QPainter(&image).fillRect(0, 0, 12, 8, Qt::magenta);
  return image;
}

QByteArray encodedAs(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // True only when the whole array was accepted. The file is closed on return, so the caller can
  // read it back.
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file is read whatever its name says it is, and bytes whatever they begin with; what is no picture is none.
TEST(ImageFormatPlugins, PicturesAreReadWhenTheirNameOrFirstBytesMisleads) {
  const QImage picture = quarteredPicture();
  const QByteArray png = encodedAs(picture, "PNG");
  struct Case {
    const char* fileName;
    QByteArray bytes;
    bool picture;
  } cases[] = {
      {"named.png", png, true},
      {"jpeg-named.png", encodedAs(picture, "JPEG"), true},
      {"png-named.jpg", png, true},
      {"gif-named.png", GifFixture::make({Qt::green}, {10}), true},
      {"nameless", png, true},
      {"bmp-named.png", encodedAs(picture, "BMP"), true},
      {"text-named.png", QByteArray("not a picture"), false},
      {"png-signature-then-text.png", png.left(8) + QByteArray("not a picture"), false},
  };
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  for (const Case& c : cases) {
    const QString path = folder.filePath(QString::fromLatin1(c.fileName));
    ASSERT_TRUE(writeFile(path, c.bytes)) << c.fileName;
    const auto fromFile = UIImage::imageWithContentsOfFile(path);
    const auto fromData = UIImage::imageWithData(c.bytes);
    // The assertions also guard the pointers used below: past the continue, both images exist.
    ASSERT_EQ(fromFile != nullptr, c.picture) << c.fileName;
    ASSERT_EQ(fromData != nullptr, c.picture) << c.fileName;
    if (!c.picture) continue;
    // What Qt's own probing reads from the bytes.
    QByteArray bytes = c.bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The buffer has no file name, so content alone decides. Comparing with this result and not
    // with the source picture allows for JPEG's loss and for the GIF, which is another picture.
    const QImage probed = QImageReader(&buffer).read().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(fromFile->qImage().convertToFormat(QImage::Format_RGB32), probed) << c.fileName;
    EXPECT_EQ(fromData->qImage().convertToFormat(QImage::Format_RGB32), probed) << c.fileName;
  }
}

QByteArray mappedImagePlugins() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  // A non-empty answer makes the check for no plugins fail instead of passing by mistake.
  if (!maps.open(QIODevice::ReadOnly)) return "unreadable";
  QByteArray found;
  const QByteArray all = maps.readAll();
  // Names are added in this order with a space after each, whatever the loading order, so JPEG and
  // GIF together read "libqjpeg libqgif ".
  for (const char* plugin : {"libqico", "libqjpeg", "libqgif"}) {
    if (all.contains(plugin)) found += QByteArray(plugin) + ' ';
  }
  return found;
}

// In a process of its own: PNG files and bytes load no image plugin, GIF bytes the GIF plugin alone, JPEG bytes
// the JPEG plugin alone.
void readPicturesOfEachFormat() {
  const QString resources = QStringLiteral(VORLA_SOURCE_DIR "/Resources/");
  const QString png = resources + QStringLiteral("select_yellow@2x.png");
  QFile pngFile(png);
  // Each failing step has its own exit code, which tells where the child stopped.
  if (!pngFile.open(QIODevice::ReadOnly)) std::_Exit(2);
  if (!UIImage::imageWithContentsOfFile(png) || !UIImage::imageWithData(pngFile.readAll())) std::_Exit(3);
  if (!mappedImagePlugins().isEmpty()) std::_Exit(4);
  if (AnimatedImageView::decodeFrames(GifFixture::make({Qt::red, Qt::blue}, {10, 10})).frames.size() != 2) {
    std::_Exit(5);
  }
  if (mappedImagePlugins() != "libqgif ") std::_Exit(6);
  QFile jpeg(resources + QStringLiteral("system_login_bg.jpg"));
  if (!jpeg.open(QIODevice::ReadOnly) || !UIImage::imageWithData(jpeg.readAll())) std::_Exit(7);
  std::_Exit(mappedImagePlugins() == "libqjpeg libqgif " ? 0 : 8);
}

}  // namespace

// GoogleTest runs suites ending in DeathTest before the others, so a forked child doesn't inherit
// plugins loaded by the test above.
TEST(ImageFormatPluginsDeathTest, APictureLoadsNoPluginOfAnotherFormat) {
  EXPECT_EXIT(readPicturesOfEachFormat(), ::testing::ExitedWithCode(0), "");
}
