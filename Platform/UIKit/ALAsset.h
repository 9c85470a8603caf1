#pragma once
// One file of the photo library (ALAssetsLibrary): a photo or a video, told by its MIME type (QMimeDatabase). Its
// thumbnail is the album's square thumbnail; its default representation gives the full-screen picture, drawn
// upright, with its scale and the orientation the file declares. A file that does not decode gives no picture.

#include "UIImage.h"

#include <QList>
#include <QString>
#include <memory>

enum class ALAssetType { Photo, Video, Unknown };
// The phone's orientations, numbered as they are (EXIF 1 is Up, 6 is Right, 3 is Down, 8 is Left).
enum class ALAssetOrientation {
  Up = 0,
  Down = 1,
  Left = 2,
  Right = 3,
  UpMirrored = 4,
  DownMirrored = 5,
  LeftMirrored = 6,
  RightMirrored = 7
};

class ALAssetRepresentation {
public:
  explicit ALAssetRepresentation(QString path) : path_(std::move(path)) {}

  QString filename() const;
  // The picture drawn upright at most the screen's size in pixels; nullptr for a file that does not decode.
  std::shared_ptr<UIImage> fullScreenImage() const;
  double scale() const { return 1.0; }
  ALAssetOrientation orientation() const;

private:
  QString path_;
};

class ALAsset {
public:
  static constexpr int kThumbnailPixels = 150;

  explicit ALAsset(QString path);

  const QString& path() const { return path_; }
  ALAssetType type() const { return type_; }
  // nullptr for a video or a picture that does not decode.
  std::shared_ptr<UIImage> thumbnail() const;
  // Has the photos' thumbnails loaded on a worker thread, nearest first, so that `thumbnail` finds them in memory.
  static void prefetchThumbnails(const QList<std::shared_ptr<ALAsset>>& assets);
  ALAssetRepresentation defaultRepresentation() const { return ALAssetRepresentation(path_); }

private:
  QString path_;
  ALAssetType type_ = ALAssetType::Unknown;
};

using ALAssetRef = std::shared_ptr<ALAsset>;
