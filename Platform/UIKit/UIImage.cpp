/*
 * Turns names, files, bytes and bare bitmaps into shared pictures, then derives new ones from
 * them, draws them and encodes them. A name goes through the cache and the bundle search to stored
 * pixels or, failing those, to decoding. Files and bytes meet in readImage, whose pixels are
 * turned upright once in imageWithStoredPixels; everything later works on upright pixels, and
 * orientation_ is only a note about the source. Derived pictures are mostly built by copyWith,
 * which carries scale, rendering mode and caps but not that note.
 */
#include "UIImage.h"

#include "DecodedPictureFile.h"
#include "ImageFormat.h"
#include "PhotoAlbum.h"
#include "SerialImageWork.h"

#include "Foundation/Bundle.h"
#include "Foundation/PictureReader.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <cmath>

namespace {

// Holds strong references, so a named picture stays in memory until clearNamedCache. The key is
// the name as asked for: "icon" and "icon.png" get separate entries even when both lead to the
// same file.
QHash<QString, std::shared_ptr<UIImage>>& namedCache() {
  static QHash<QString, std::shared_ptr<UIImage>> cache;
  return cache;
}

QString findNamed(const QString& name) {
  const Bundle& bundle = Bundle::mainBundle();
  const QFileInfo info(name);
  const QString extension = info.suffix().toLower();
  const bool hasExtension = extension == "png" || extension == "jpg" || extension == "jpeg" || extension == "gif";
  const QString base = hasExtension ? name.left(name.size() - extension.size() - 1) : name;
  QStringList candidates;
  if (hasExtension) {
    candidates << base + "@2x." + extension << name << base + "@3x." + extension;
  } else {
    for (const char* ext : {"png", "jpg", "gif"}) {
      candidates << base + "@2x." + ext << base + "." + ext << base + "@3x." + ext;
    }
  }
  for (const QString& candidate : candidates) {
    const QString path = bundle.pathForResource(candidate, QString());
    if (!path.isEmpty()) return path;
  }
  return {};
}

// A resource picture over the pixels the build stored for it, else decoded from its file.
std::shared_ptr<UIImage> readResource(const QString& path) {
  const double scale = DecodedPictureFile::scaleOfFileName(path);
  const QString pixelsPath = Bundle::mainBundle().storedPixelsPath(path);
  const QImage stored = pixelsPath.isEmpty() ? QImage() : DecodedPictureFile::map(pixelsPath, path, scale);
  // A picture built this way reports orientation Up, while the decoding below keeps the
  // orientation the file gave.
  if (!stored.isNull()) return UIImage::imageWithQImage(stored, scale);
  return UIImage::imageWithContentsOfFile(path);
}

// Reads a picture upright, noting the orientation its file gave; within PictureReader's bounds. First by the
// handler of the format the name or bytes give (ImageFormat); bytes that are not what that says are read again as
// whatever they are.
std::shared_ptr<UIImage> readImage(const QByteArray& bytes, const QByteArray& format, double scale) {
  PictureReader::Stored stored = PictureReader::readStored(bytes, format);
  // With an empty format the first read was already the open-ended one, so only a named format
  // earns a second try.
  if (stored.pixels.isNull() && !format.isEmpty()) stored = PictureReader::readStored(bytes);
  if (stored.pixels.isNull()) return nullptr;
  // Set while the pixels have one owner: on a shared image the ratio would copy them.
  stored.pixels.setDevicePixelRatio(1.0);
  return UIImage::imageWithStoredPixels(stored.pixels, scale, UIImageOrientationFromTransformation(stored.turn));
}

// One row of a table that is searched in both directions. Each orientation and each transformation
// must appear exactly once, or the two lookups stop being inverses and imageWithStoredPixels would
// turn pixels differently from what the reader reported.
struct OrientationTransformation {
  UIImageOrientation orientation;
  QImageIOHandler::Transformations transformation;
};

// EXIF 1 to 8 in the order the phone names them.
constexpr OrientationTransformation kOrientations[] = {
    {UIImageOrientation::Up, QImageIOHandler::TransformationNone},
    {UIImageOrientation::UpMirrored, QImageIOHandler::TransformationMirror},
    {UIImageOrientation::Down, QImageIOHandler::TransformationRotate180},
    {UIImageOrientation::DownMirrored, QImageIOHandler::TransformationFlip},
    {UIImageOrientation::LeftMirrored, QImageIOHandler::TransformationFlipAndRotate90},
    {UIImageOrientation::Right, QImageIOHandler::TransformationRotate90},
    {UIImageOrientation::RightMirrored, QImageIOHandler::TransformationMirrorAndRotate90},
    {UIImageOrientation::Left, QImageIOHandler::TransformationRotate270},
};

// Qt's order: mirror or flip first, then a quarter turn clockwise (a three-quarter turn on its own).
QImage uprightPixels(const QImage& pixels, QImageIOHandler::Transformations transformation) {
  if (transformation == QImageIOHandler::TransformationNone) return pixels;
  // This value has the mirror, flip and quarter-turn bits all set (1 + 2 + 4 = 7), so the steps
  // below would reach it too, as 180 plus 90 degrees; a single turn gets there in one pass.
  if (transformation == QImageIOHandler::TransformationRotate270) {
    return pixels.transformed(QTransform().rotate(270));
  }
  // A half turn needs no case of its own: it is the mirror and flip bits together, and mirroring
  // both ways rotates by 180 degrees.
  QImage upright = pixels.mirrored(transformation.testFlag(QImageIOHandler::TransformationMirror),
                                   transformation.testFlag(QImageIOHandler::TransformationFlip));
  if (transformation.testFlag(QImageIOHandler::TransformationRotate90)) {
    upright = upright.transformed(QTransform().rotate(90));
  }
  return upright;
}

}  // namespace

// The table covers all eight combinations of Qt's three bits, so the fallback to Up serves only a
// value outside them.
UIImageOrientation UIImageOrientationFromTransformation(QImageIOHandler::Transformations transformation) {
  for (const auto& entry : kOrientations) {
    if (entry.transformation == transformation) return entry.orientation;
  }
  return UIImageOrientation::Up;
}

QImageIOHandler::Transformations UIImageOrientationTransformation(UIImageOrientation orientation) {
  for (const auto& entry : kOrientations) {
    if (entry.orientation == orientation) return entry.transformation;
  }
  return QImageIOHandler::TransformationNone;
}

// A zero, negative or NaN scale becomes 1, because size() divides by it.
UIImage::UIImage(const QImage& image, double scale) : image_(image), scale_(scale > 0 ? scale : 1.0) {
  // Qt marks pictures read from "@2x" files as of ratio 2 and would then draw them at half size; the scale is ours.
  image_.setDevicePixelRatio(1.0);
}

// Callers asking for the same name share one object. A failed lookup is not remembered, so a
// missing name is searched for again on each call.
std::shared_ptr<UIImage> UIImage::imageNamed(const QString& name) {
  if (name.isEmpty()) return nullptr;
  auto& cache = namedCache();
  if (auto it = cache.find(name); it != cache.end()) return it.value();
  const QString path = findNamed(name);
  if (path.isEmpty()) return nullptr;
  auto image = readResource(path);
  if (image) cache.insert(name, image);
  return image;
}

// Pictures still held elsewhere live on; the next imageNamed reads the file again and returns a
// different object.
void UIImage::clearNamedCache() { namedCache().clear(); }

// The file name supplies both the first guess at the format and the scale, whereas imageWithData
// judges the format from the bytes and is told the scale.
std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  return readImage(file.readAll(), ImageFormat::ofFileName(path), DecodedPictureFile::scaleOfFileName(path));
}

std::shared_ptr<UIImage> UIImage::imageWithData(const QByteArray& data, double scale) {
  if (data.isEmpty()) return nullptr;
  return readImage(data, ImageFormat::ofData(data), scale);
}

std::shared_ptr<UIImage> UIImage::imageWithQImage(const QImage& image, double scale) {
  if (image.isNull()) return nullptr;
  return std::make_shared<UIImage>(image, scale);
}

// The turn is applied to the pixels here and then only recorded. A 4000 x 3000 bitmap with
// orientation Right is rotated by 90 degrees, so at scale 1 its size() is 3000 x 4000 and
// imageOrientation() still says Right.
std::shared_ptr<UIImage> UIImage::imageWithStoredPixels(const QImage& pixels, double scale,
                                                        UIImageOrientation orientation) {
  if (pixels.isNull()) return nullptr;
  auto image = std::make_shared<UIImage>(uprightPixels(pixels, UIImageOrientationTransformation(orientation)), scale);
  image->orientation_ = orientation;
  return image;
}

// The pixels are upright already, so only the orientation note has to go. The lock yields nothing
// when no shared_ptr owns this image, and then an Up image is copied as well.
std::shared_ptr<const UIImage> UIImage::imageRedrawnUpright() const {
  if (orientation_ == UIImageOrientation::Up) {
    if (auto self = weak_from_this().lock()) return self;
  }
  return copyWith(image_);
}

CGSize UIImage::size() const { return CGSize(image_.width() / scale_, image_.height() / scale_); }

// The orientation is left at Up because the bitmap passed in may be newly drawn. The cached tint
// is not carried either, since it was made from this image's pixels.
std::shared_ptr<UIImage> UIImage::copyWith(const QImage& image) const {
  auto copy = std::make_shared<UIImage>(image, scale_);
  copy->renderingMode_ = renderingMode_;
  copy->capInsets_ = capInsets_;
  return copy;
}

std::shared_ptr<UIImage> UIImage::restyledCopy() const {
  auto copy = copyWith(image_);
  copy->orientation_ = orientation_;
  return copy;
}

// Styles are set on a copy because the original may be shared, for example through the name cache,
// and its other holders must not see the change.
std::shared_ptr<UIImage> UIImage::imageWithRenderingMode(UIImageRenderingMode mode) const {
  auto copy = restyledCopy();
  copy->renderingMode_ = mode;
  return copy;
}

std::shared_ptr<UIImage> UIImage::resizableImageWithCapInsets(const UIEdgeInsets& capInsets) const {
  auto copy = restyledCopy();
  copy->capInsets_ = capInsets;
  return copy;
}

std::shared_ptr<UIImage> UIImage::stretchableImageWithLeftCapWidth(qint64 leftCapWidth, qint64 topCapHeight) const {
  // The phone's old form: the right and bottom caps are what is left after one stretchable point.
  const CGSize s = size();
  // A width of 21 with a left cap of 10 leaves 21 - 10 - 1 = 10 for the right cap and one point to
  // stretch. A cap of 0 makes the opposite cap 0 too, so the whole axis stretches; a cap wider
  // than the picture is held at 0 on the far side.
  const double right = leftCapWidth > 0 ? std::max(0.0, s.width() - leftCapWidth - 1) : 0;
  const double bottom = topCapHeight > 0 ? std::max(0.0, s.height() - topCapHeight - 1) : 0;
  return resizableImageWithCapInsets({double(topCapHeight), double(leftCapWidth), bottom, right});
}

std::shared_ptr<UIImage> UIImage::imageScaledToSize(const CGSize& size) const {
  // Sizes round to whole pixels, so 33.3 points at scale 2 become 67 pixels and size() then
  // reports 33.5. The minimum of 1 keeps a tiny size from producing a null bitmap.
  const QSize pixels(std::max(1, int(std::lround(size.width() * scale_))),
                     std::max(1, int(std::lround(size.height() * scale_))));
  // A stored shade is scaled as the picture it stands for (see DecodedPictureFile::compacted).
  return copyWith(DecodedPictureFile::expanded(image_).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

std::shared_ptr<UIImage> UIImage::imageRedrawnAtSize(const CGSize& size, double scale) const {
  // Wrapping the same pixels at the new scale makes imageScaledToSize count its pixels by that
  // scale. The wrapper starts with default style, so rendering mode and caps are not carried over.
  auto redrawn = UIImage::imageWithQImage(image_, scale);
  return redrawn->imageScaledToSize(size);
}

std::shared_ptr<UIImage> UIImage::imageCroppedToRect(const CGRect& rect) const {
  // The rectangle grows outward to whole pixels before it is clipped: at scale 1, x 10.4 with
  // width 5 covers 10.4 to 15.4 and yields the six pixels from 10 to 16.
  const QRect pixels = QRectF(rect.x() * scale_, rect.y() * scale_, rect.width() * scale_, rect.height() * scale_)
                           .toAlignedRect()
                           .intersected(image_.rect());
  if (pixels.isEmpty()) return nullptr;
  return copyWith(image_.copy(pixels));
}

std::shared_ptr<UIImage> UIImage::redrawnImage() const {
  QImage canvas(image_.size(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined contents, which would show through wherever the picture is not
  // opaque.
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  painter.drawImage(0, 0, image_);
  painter.end();
  return copyWith(canvas);
}

std::shared_ptr<UIImage> UIImage::imageTintedWithColor(const QColor& color) const {
  QImage canvas = image_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&canvas);
  // SourceIn replaces the colour and keeps the canvas's alpha: a half-transparent pixel becomes
  // the tint at half strength, and a fully opaque picture becomes a solid block.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(canvas.rect(), color);
  painter.end();
  return copyWith(canvas);
}

void UIImage::drawInRect(QPainter& painter, const CGRect& rect, const QColor& tint) const {
  if (image_.isNull() || rect.isEmpty()) return;
  const QImage* source = &image_;
  // Automatic counts as tintable here; only AlwaysOriginal ignores a valid tint.
  if (tint.isValid() && renderingMode_ != UIImageRenderingMode::AlwaysOriginal) {
    // One tinted bitmap is kept, for the last colour used. Repeated drawing in that colour reuses
    // it, while alternating between two colours rebuilds it each time.
    if (tinted_.isNull() || tintedColor_ != tint) {
      tinted_ = imageTintedWithColor(tint)->image_;
      tintedColor_ = tint;
    }
    source = &tinted_;
  }
  if (capInsets_ != UIEdgeInsetsZero) {
    drawNinePatch(painter, rect, *source);
    return;
  }
  SerialImageWork::drawStretched(painter, rect, *source);
}

void UIImage::drawAtPoint(QPainter& painter, const CGPoint& point) const { drawInRect(painter, CGRect(point, size())); }

// Cuts source and target into three columns and three rows at the caps. A picture 30 points wide
// with side caps of 10 is cut at 0, 10, 20, 30; drawn into a rect 100 wide from x 0 it lands at 0,
// 10, 90, 100, so the middle 10 points stretch to 80. The target stays in points, while source
// pieces are multiplied by the scale because drawImage reads them in bitmap pixels.
void UIImage::drawNinePatch(QPainter& painter, const CGRect& rect, const QImage& source) const {
  const double s = scale_;
  const UIEdgeInsets& c = capInsets_;
  const double xs[] = {0, c.left, size().width() - c.right, size().width()};
  const double ys[] = {0, c.top, size().height() - c.bottom, size().height()};
  const double xd[] = {rect.left(), rect.left() + c.left, rect.right() - c.right, rect.right()};
  const double yd[] = {rect.top(), rect.top() + c.top, rect.bottom() - c.bottom, rect.bottom()};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const QRectF from(xs[col] * s, ys[row] * s, (xs[col + 1] - xs[col]) * s, (ys[row + 1] - ys[row]) * s);
      const QRectF to(xd[col], yd[row], xd[col + 1] - xd[col], yd[row + 1] - yd[row]);
      // Pieces vanish where a cap is 0, and the middle turns negative when the target is smaller
      // than its two caps together.
      if (from.width() <= 0 || from.height() <= 0 || to.width() <= 0 || to.height() <= 0) continue;
      painter.drawImage(to, source, from);
    }
  }
}

// Only the upright pixels are written, not scale_ or the orientation: 200 pixels at scale 2 are
// 100 points here, but 200 points when read back by imageWithData at its default scale. A null
// picture or a failed save gives empty bytes.
QByteArray UIImagePNGRepresentation(const std::shared_ptr<UIImage>& image) {
  if (!image) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image->qImage().save(&buffer, "PNG")) return {};
  return bytes;
}

QByteArray UIImageJPEGRepresentation(const std::shared_ptr<UIImage>& image, double compressionQuality) {
  if (!image) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // JPEG has no alpha: flatten on white as the phone does for photos.
  QImage flat(image->qImage().size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, image->qImage());
  painter.end();
  // 0.8 becomes 80 and 1.5 becomes 100. The clamp also keeps out negative values, since Qt takes
  // -1 to mean its default quality.
  const int quality = int(std::lround(std::clamp(compressionQuality, 0.0, 1.0) * 100));
  if (!flat.save(&buffer, "JPEG", quality)) return {};
  return bytes;
}

QString UIImageSavedPhotosDirectory() { return PhotoAlbum::directory(); }

// The save itself runs before this returns; only the report is queued. The lambda therefore holds
// its own copies of the callback and the error, as the locals are gone by the time it runs.
void UIImageWriteToSavedPhotosAlbum(const std::shared_ptr<UIImage>& image,
                                    std::function<void(const QString& error)> completion) {
  const QString error = PhotoAlbum::saveImage(image);
  if (completion) dispatchAsyncMain([completion, error] { completion(error); });
}
