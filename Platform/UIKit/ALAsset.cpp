#include "ALAsset.h"

#include "PhotoAlbum.h"
#include "UIScreen.h"

#include "Foundation/PictureReader.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>

namespace {

ALAssetType typeOfFile(const QString& path) {
  const QString mime = QMimeDatabase().mimeTypeForFile(path).name();
  if (mime.startsWith(QLatin1String("image/"))) return ALAssetType::Photo;
  if (mime.startsWith(QLatin1String("video/"))) return ALAssetType::Video;
  return ALAssetType::Unknown;
}

}  // namespace

QString ALAssetRepresentation::filename() const { return QFileInfo(path_).fileName(); }

ALAssetOrientation ALAssetRepresentation::orientation() const {
  QImageReader reader(path_);
  // The same numbering as the picture's own orientation.
  return ALAssetOrientation(int(UIImageOrientationFromTransformation(reader.transformation())));
}

std::shared_ptr<UIImage> ALAssetRepresentation::fullScreenImage() const {
  QImageReader reader(path_);
  const CGSize screen = UIScreen::mainScreen().bounds().size() * UIScreen::mainScreen().scale();
  const QSize size = reader.size();
  if (!PictureReader::isAcceptable(size)) return nullptr;
  // Read by the picture reader, which keeps the colours of a picture it makes smaller. The box is square, so the
  // picture fits it whichever way it is turned; the size the reader is given is the upright picture's.
  QSize shown;
  if (size.width() > screen.width() || size.height() > screen.height()) {
    shown = size.scaled(screen.toSize().expandedTo(screen.toSize().transposed()), Qt::KeepAspectRatio);
    if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)) shown.transpose();
  }
  const QImage image = PictureReader::readFile(path_, shown);
  return image.isNull() ? nullptr : UIImage::imageWithQImage(image);
}

ALAsset::ALAsset(QString path) : path_(std::move(path)), type_(typeOfFile(path_)) {}

std::shared_ptr<UIImage> ALAsset::thumbnail() const {
  return type_ == ALAssetType::Photo ? PhotoAlbum::thumbnail(path_, kThumbnailPixels) : nullptr;
}

void ALAsset::prefetchThumbnails(const QList<std::shared_ptr<ALAsset>>& assets) {
  QStringList photos;
  for (const auto& asset : assets) {
    if (asset && asset->type_ == ALAssetType::Photo) photos.append(asset->path_);
  }
  PhotoAlbum::prefetchThumbnails(photos, kThumbnailPixels);
}
