/*
 * Saves pictures to a folder on disk, lists them, makes square thumbnails and carries a redrawn
 * picture through PNG and Base64 text. The two saving tests first point the photoAlbumFolder
 * setting at a path of their own, and saving and listing both then go there. A save reports its
 * outcome through a callback, so saveAndCollect runs the main run loop before it hands the
 * collected errors back. The tests check results by reading the files and single pixels again.
 */
#include "UIKit/PhotoAlbum.h"
#include "UIKit/UIImage.h"

#include "Foundation/Base64.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A new QImage holds undefined pixels, so the fill is what makes later comparisons meaningful.
QImage filled(int width, int height, const QColor& colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// Gathers one entry for each callback, an empty string standing for success. The callback writes
// into a local vector by reference, so it has to come while the run loop runs here, before the
// return.
std::vector<QString> saveAndCollect(const std::shared_ptr<UIImage>& image) {
  std::vector<QString> errors;
  UIImageWriteToSavedPhotosAlbum(image, [&](const QString& error) { errors.push_back(error); });
  RunLoop::main().runFor(0.01);
  return errors;
}

TEST(PhotoAlbum, SavedPicturesAppearInTheAlbumTheSettingNames) {
  QTemporaryDir pictures;
  // The temporary folder exists but Pictures below it does not: listing must cope with that, and
  // the save must create it.
  Settings::setValue("photoAlbumFolder", QString(pictures.path() + "/Pictures"));
  EXPECT_TRUE(PhotoAlbum::picturePaths().isEmpty());  // no folder yet
  const auto errors = saveAndCollect(UIImage::imageWithQImage(filled(20, 10, Qt::red)));
  // Comparing the whole vector checks two things at once: a single callback came, and its error
  // was empty.
  ASSERT_EQ(errors, std::vector<QString>{QString()});
  const QStringList paths = PhotoAlbum::picturePaths();
  ASSERT_EQ(paths.size(), 1);
  EXPECT_TRUE(paths[0].startsWith(pictures.path() + "/Pictures/IMG_"));
  EXPECT_EQ(QImage(paths[0]).size(), QSize(20, 10));
  EXPECT_EQ(UIImageSavedPhotosDirectory(), PhotoAlbum::directory());
}

// Root ignores permissions, so a folder on the kernel's read-only /proc stands in for a read-only one there.
TEST(PhotoAlbum, AFailedSaveReportsAnErrorAndLeavesNoFile) {
  QTemporaryDir parent;
  const QString readOnly = parent.path() + "/ReadOnly";
  QDir().mkpath(readOnly);
  QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
  // A plain file in the place of a folder: no folder Photos can be made beneath it, whatever the
  // user's permissions.
  QFile blocker(parent.path() + "/blocker");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString unwritable = QFileInfo(readOnly).isWritable() ? QStringLiteral("/proc/self") : readOnly;
  for (const QString& folder : {unwritable, QString(parent.path() + "/blocker/Photos")}) {
    Settings::setValue("photoAlbumFolder", folder);
    const auto errors = saveAndCollect(UIImage::imageWithQImage(filled(8, 8, Qt::blue)));
    ASSERT_EQ(errors.size(), 1u) << folder.toStdString();
    EXPECT_FALSE(errors[0].isEmpty()) << folder.toStdString();
    EXPECT_TRUE(PhotoAlbum::picturePaths().isEmpty()) << folder.toStdString();
  }
  // Hidden files are listed too, so a partly written file under a dotted name would also be
  // noticed.
  EXPECT_TRUE(QDir(readOnly).entryList(QDir::Files | QDir::Hidden).isEmpty());
  // Gives write access back before the temporary folder is removed at the end of the scope; an
  // ordinary user could not delete a file left inside without it.
  QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(PhotoAlbum, ThumbnailsCoverTheirSquareAndFollowAChangedPicture) {
  const QString dir = PhotoAlbum::directory();
  QDir().mkpath(dir);
  const QString path = dir + "/wide.png";
  // Left third red, the rest green: the square cut keeps the middle, so green.
  QImage wide = filled(300, 100, Qt::green);
  // The temporary painter is destroyed at the end of this statement, so painting is finished
  // before the picture is saved. The middle square spans x 100 to 200, and the thumbnail's pixel
  // (25, 25) comes from about (150, 50).
  QPainter(&wide).fillRect(0, 0, 100, 100, Qt::red);
  ASSERT_TRUE(wide.save(path));
  auto thumbnail = PhotoAlbum::thumbnail(path, 50);
  ASSERT_NE(thumbnail, nullptr);
  EXPECT_EQ(thumbnail->qImage().size(), QSize(50, 50));
  EXPECT_EQ(thumbnail->qImage().pixelColor(25, 25), QColor(Qt::green));
  EXPECT_EQ(QDir(Sandbox::cachesDirectory() + "/PhotoThumbnails").entryList(QDir::Files).size(), 1);

  // Rewritten later: a new version, a new thumbnail.
  ASSERT_TRUE(filled(100, 100, Qt::blue).save(path));
  // ReadWrite opens the file without emptying it, and the time can be set only while it is open.
  // Moving it 60 seconds ahead makes the modification time differ even when both saves fall within
  // one tick of the file system's clock.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
  file.close();
  EXPECT_EQ(PhotoAlbum::thumbnail(path, 50)->qImage().pixelColor(25, 25), QColor(Qt::blue));

  QFile damaged(dir + "/damaged.jpg");
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("not a picture");
  damaged.close();
  EXPECT_EQ(PhotoAlbum::thumbnail(damaged.fileName(), 50), nullptr);
}

// What the profile and feedback screens send: a picture redrawn to 80 x 80 at scale 1, its PNG in Base64 with
// 64-character lines; decoding gives the same pixels back.
TEST(PhotoAlbum, RedrawnPicturesRoundTripThroughPNGAndBase64Lines) {
  QImage source = filled(300, 200, Qt::white);
  QPainter(&source).fillRect(0, 0, 150, 200, QColor(15, 86, 208));
  // At scale 2 the 300 x 200 pixels measure 150 x 100 points; redrawn at scale 1, 80 points are 80
  // pixels.
  auto picture = UIImage::imageWithQImage(source, 2.0);
  auto small = picture->imageRedrawnAtSize(CGSizeMake(80, 80), 1.0);
  EXPECT_EQ(small->qImage().size(), QSize(80, 80));
  EXPECT_EQ(small->scale(), 1.0);

  const QString text = Base64::encode(UIImagePNGRepresentation(small), Base64::LineLength::Length64);
  const QStringList lines = text.split("\r\n");
  ASSERT_GT(lines.size(), 1);
  for (qsizetype i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 64);
  EXPECT_LE(lines.last().size(), 64);
  const auto bytes = Base64::decode(text);
  ASSERT_TRUE(bytes);
  auto back = UIImage::imageWithData(*bytes);
  ASSERT_NE(back, nullptr);
  // QImage's comparison also takes the pixel format into account, so both sides are brought to one
  // format first.
  EXPECT_EQ(back->qImage().convertToFormat(QImage::Format_RGB32),
            small->qImage().convertToFormat(QImage::Format_RGB32));
  // The colour edge at half the width, 150 of 300, lands near 40 of 80, so x 10 and x 70 lie well
  // clear of blended pixels.
  EXPECT_EQ(back->qImage().pixelColor(10, 40), QColor(15, 86, 208));
  EXPECT_EQ(back->qImage().pixelColor(70, 40), QColor(Qt::white));
}

}  // namespace
