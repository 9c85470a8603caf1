#include "Tour/ScreenTourPictureWriter.h"

#include <QStringList>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A picture of its own for each index, so that a file written from the wrong picture shows.
QImage numberedPicture(int index) {
  QImage picture(120, 200, QImage::Format_ARGB32_Premultiplied);
  picture.fill(QColor::fromHsv(index * 23 % 360, 200, 220));
  QPainter painter(&picture);
  painter.fillRect(index % 100, index % 180, 20, 20, Qt::white);
  return picture;
}

}  // namespace

TEST(ScreenTourPictureWriterTest, EveryPictureIsCompleteWhenFinishReturns) {
  QTemporaryDir folder;
  ScreenTourPictureWriter writer;
  // More than wait at once, so that writing waits for the workers too.
  const int count = ScreenTourPictureWriter::kQueueLimit * 3;
  for (int index = 0; index < count; ++index)
    ASSERT_TRUE(writer.write(numberedPicture(index), folder.filePath(QStringLiteral("%1.png").arg(index))));
  EXPECT_TRUE(writer.finish().isEmpty());
  for (int index = 0; index < count; ++index) {
    const QImage written(folder.filePath(QStringLiteral("%1.png").arg(index)));
    ASSERT_FALSE(written.isNull()) << index;
    EXPECT_EQ(written.convertToFormat(QImage::Format_ARGB32_Premultiplied), numberedPicture(index)) << index;
  }
}

TEST(ScreenTourPictureWriterTest, FailuresAreToldAtOnceOrByFinish) {
  QTemporaryDir folder;
  ScreenTourPictureWriter writer;
  // A missing folder fails the write itself, and nothing is queued.
  EXPECT_FALSE(writer.write(numberedPicture(1), folder.filePath(QStringLiteral("missing/1.png"))));
  EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("missing"))));
  // A picture the encoder refuses is only known once written; the others still are.
  const QString refused = folder.filePath(QStringLiteral("refused.png"));
  const QString kept = folder.filePath(QStringLiteral("kept.png"));
  ASSERT_TRUE(writer.write(QImage(), refused));
  ASSERT_TRUE(writer.write(numberedPicture(2), kept));
  EXPECT_EQ(writer.finish(), QStringList{refused});
  EXPECT_FALSE(QImage(kept).isNull());
  EXPECT_TRUE(writer.finish().isEmpty()) << "a failure is told once";
}
