#pragma once
// A picture with a scale: size() is in points (pixels / scale). Named images come from the application's
// resources as the phone finds them ("name", "name@2x.png", "name.jpg"...); a missing name gives nullptr. Their
// pixels are mapped from what the build stored (DecodedPictureFile) when it matches the file, else decoded.
// Images are immutable and shared; the scaling, cropping and tinting helpers make new ones.
//
// A picture keeps the orientation its file (the EXIF orientation) or the camera gave as `imageOrientation`; the
// bitmap, `size`, drawing and encoding are always the upright picture, so only code that asks for the
// orientation sees it. The bitmaps the helpers draw anew are upright (UIImageOrientation::Up).

#include "UIGeometry.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageIOHandler>
#include <QPainter>
#include <QString>
#include <functional>
#include <memory>

enum class UIImageRenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };
// How the stored pixels are turned to show the picture upright, in the phone's order (its raw values 0 to 7).
enum class UIImageOrientation { Up, Down, Left, Right, UpMirrored, DownMirrored, LeftMirrored, RightMirrored };

// The orientation of an EXIF transformation as Qt's image reader reports it, and back.
UIImageOrientation UIImageOrientationFromTransformation(QImageIOHandler::Transformations transformation);
QImageIOHandler::Transformations UIImageOrientationTransformation(UIImageOrientation orientation);

class UIImage : public std::enable_shared_from_this<UIImage> {
public:
  explicit UIImage(const QImage& image, double scale = 1.0);
  UIImage(const UIImage&) = delete;
  UIImage& operator=(const UIImage&) = delete;

  static std::shared_ptr<UIImage> imageNamed(const QString& name);
  static std::shared_ptr<UIImage> imageWithContentsOfFile(const QString& path);
  // PNG, JPEG, GIF (its first frame) and whatever else Qt reads; nullptr for bytes that are not an image.
  static std::shared_ptr<UIImage> imageWithData(const QByteArray& data, double scale = 1.0);
  static std::shared_ptr<UIImage> imageWithQImage(const QImage& image, double scale = 1.0);
  // Pixels as a sensor or a file stores them, shown turned by `orientation` (a camera's shot).
  static std::shared_ptr<UIImage> imageWithStoredPixels(const QImage& pixels, double scale,
                                                        UIImageOrientation orientation);
  static void clearNamedCache();

  CGSize size() const;
  double scale() const { return scale_; }
  const QImage& qImage() const { return image_; }
  UIImageRenderingMode renderingMode() const { return renderingMode_; }
  UIImageOrientation imageOrientation() const { return orientation_; }
  // The same upright picture as a bitmap of orientation Up (this image when it is Up already).
  std::shared_ptr<const UIImage> imageRedrawnUpright() const;
  std::shared_ptr<UIImage> imageWithRenderingMode(UIImageRenderingMode mode) const;

  // Stretchable images: the caps keep their size, the middle stretches.
  UIEdgeInsets capInsets() const { return capInsets_; }
  std::shared_ptr<UIImage> resizableImageWithCapInsets(const UIEdgeInsets& capInsets) const;
  std::shared_ptr<UIImage> stretchableImageWithLeftCapWidth(qint64 leftCapWidth, qint64 topCapHeight) const;

  // A new bitmap of `size` points at this image's scale, the picture stretched over it.
  std::shared_ptr<UIImage> imageScaledToSize(const CGSize& size) const;
  // The picture drawn into a bitmap of `size` points at `scale` (80 x 80 at scale 1 is 80 x 80 pixels).
  std::shared_ptr<UIImage> imageRedrawnAtSize(const CGSize& size, double scale) const;
  // `rect` in points; parts outside the image are dropped; nullptr when nothing is left.
  std::shared_ptr<UIImage> imageCroppedToRect(const CGRect& rect) const;
  // The same picture redrawn into a fresh opaque-or-alpha bitmap (what saving code does before encoding).
  std::shared_ptr<UIImage> redrawnImage() const;
  std::shared_ptr<UIImage> imageTintedWithColor(const QColor& color) const;

  // A valid `tint` paints template images (and Automatic ones asked to) in that colour through their alpha.
  void drawInRect(QPainter& painter, const CGRect& rect, const QColor& tint = QColor()) const;
  void drawAtPoint(QPainter& painter, const CGPoint& point) const;

private:
  void drawNinePatch(QPainter& painter, const CGRect& rect, const QImage& source) const;
  std::shared_ptr<UIImage> copyWith(const QImage& image) const;
  // The same picture with its style: the orientation goes with it.
  std::shared_ptr<UIImage> restyledCopy() const;

  QImage image_;
  double scale_ = 1.0;
  UIImageRenderingMode renderingMode_ = UIImageRenderingMode::Automatic;
  UIImageOrientation orientation_ = UIImageOrientation::Up;
  UIEdgeInsets capInsets_;
  mutable QImage tinted_;
  mutable QColor tintedColor_;
};

QByteArray UIImagePNGRepresentation(const std::shared_ptr<UIImage>& image);
// `compressionQuality` from 0 (smallest) to 1 (best).
QByteArray UIImageJPEGRepresentation(const std::shared_ptr<UIImage>& image, double compressionQuality);
// Saves into the photo album (see PhotoAlbum), all or nothing; `completion` (on the main queue) gets an empty
// error on success and what went wrong otherwise.
void UIImageWriteToSavedPhotosAlbum(const std::shared_ptr<UIImage>& image,
                                    std::function<void(const QString& error)> completion = {});
// Where saved photos go: the album folder.
QString UIImageSavedPhotosDirectory();
