// Stores the decoded pixels of every PNG and JPEG picture under a resource folder (first argument) in a folder of
// the same layout (second argument), "<name>.pixels" for "<name>" (see Platform/UIKit/DecodedPictureFile.h), so
// that the program maps them instead of decoding them. A picture whose pixels are newer than it and this converter is
// skipped; a shade is stored as its alpha alone (DecodedPictureFile::compacted); one that does not decode, cannot be
// stored as it is (DecodedPictureFile::canStore) or asks to be turned (an EXIF orientation) gets no pixels, and the
// program decodes its file.

#include "UIKit/DecodedPictureFile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstdio>

namespace {

// Pixels written by this converter after the picture last changed; an older converter may have written another
// layout.
bool isUpToDate(const QFileInfo& picture, const QFileInfo& pixels) {
  static const QDateTime converterBuilt = QFileInfo(QStringLiteral("/proc/self/exe")).lastModified();
  return pixels.exists() && pixels.lastModified() >= picture.lastModified() && pixels.lastModified() >= converterBuilt;
}

// The reader's picture as the program reads it, or a null one when the program must decode the file itself.
QImage storablePicture(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(false);
  const QImage picture = reader.read();
  if (reader.transformation() != QImageIOHandler::TransformationNone || !DecodedPictureFile::canStore(picture))
    return {};
  return DecodedPictureFile::compacted(picture);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pixel_pack <resource folder> <pixel folder>\n");
    return 2;
  }
  const QDir resources(QFile::decodeName(argv[1]));
  const QDir output(QFile::decodeName(argv[2]));
  int written = 0, failed = 0;
  QDirIterator pictures(resources.path(), {QStringLiteral("*.png"), QStringLiteral("*.jpg")}, QDir::Files,
                        QDirIterator::Subdirectories);
  while (pictures.hasNext()) {
    const QFileInfo picture(pictures.next());
    const QString target = output.filePath(resources.relativeFilePath(picture.filePath()) + u".pixels");
    if (isUpToDate(picture, QFileInfo(target))) continue;
    QFile::remove(target);
    const QImage pixels = storablePicture(picture.filePath());
    if (pixels.isNull()) continue;
    QDir().mkpath(QFileInfo(target).path());
    if (DecodedPictureFile::write(target, pixels, DecodedPictureFile::scaleOfFileName(picture.fileName()))) {
      ++written;
    } else {
      ++failed;
      std::fprintf(stderr, "pixel_pack: cannot write %s\n", qPrintable(target));
    }
  }
  std::printf("pixel_pack: %d pictures stored\n", written);
  return failed == 0 ? 0 : 1;
}
