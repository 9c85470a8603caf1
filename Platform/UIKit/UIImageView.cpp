#include "UIImageView.h"

#include "DevicePixels.h"
#include "RoundedImageClip.h"
#include "SerialImageWork.h"
#include "UIScreen.h"

#include "Foundation/WeakSelf.h"

#include "Network/ImageDownloader.h"

#include <QPainterPath>
#include <cmath>

namespace {
constexpr double kFadeDuration = 0.25;
constexpr double kFadeStep = 1.0 / 60;
}  // namespace

UIImageView::UIImageView(const CGRect& frame) : UIView(frame) { setUserInteractionEnabled(false); }

UIImageView::UIImageView(const std::shared_ptr<UIImage>& image)
    : UIView(image ? CGRect(QPointF(0, 0), image->size()) : CGRect()), image_(image) {
  setUserInteractionEnabled(false);
}

void UIImageView::setImage(const std::shared_ptr<UIImage>& image) {
  image_ = image;
  setNeedsDisplay();
}

void UIImageView::setHighlightedImage(const std::shared_ptr<UIImage>& image) {
  highlightedImage_ = image;
  setNeedsDisplay();
}

void UIImageView::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  setNeedsDisplay();
}

std::shared_ptr<UIImage> UIImageView::displayedImage() const {
  if (animating_ && !animationImages_.empty()) return animationImages_[frameIndex_ % animationImages_.size()];
  if (highlighted_ && highlightedImage_) return highlightedImage_;
  return image_;
}

// Animation

void UIImageView::setAnimationImages(const std::vector<std::shared_ptr<UIImage>>& images) {
  std::vector<std::shared_ptr<UIImage>> frames;
  for (const auto& image : images) {
    if (image) frames.push_back(image);
  }
  animationImages_ = std::move(frames);
  if (animationImages_.empty()) stopAnimating();
  setNeedsDisplay();
}

void UIImageView::startAnimating() {
  if (animating_ || animationImages_.empty()) return;
  animating_ = true;
  frameIndex_ = 0;
  framesShown_ = 1;
  setNeedsDisplay();
  scheduleNextFrame();
}

void UIImageView::stopAnimating() {
  frameTask_.reset();
  if (!animating_) return;
  animating_ = false;
  setNeedsDisplay();
}

void UIImageView::scheduleNextFrame() {
  const size_t count = animationImages_.size();
  const double duration = animationDuration_ > 0 ? animationDuration_ : count / 30.0;
  const auto weak = weakSelf(this);
  frameTask_ = RunLoop::main().schedule(duration / double(count), TimerModes::Common, [weak] {
    auto self = weak.lock();
    if (self) self->showFrame();
  });
}

void UIImageView::showFrame() {
  frameTask_.reset();
  const qint64 count = qint64(animationImages_.size());
  if (!animating_ || count == 0) return;
  if (animationRepeatCount_ > 0 && framesShown_ >= count * animationRepeatCount_) {
    // The phone stops on the image, not on the last frame.
    stopAnimating();
    return;
  }
  frameIndex_ = size_t(framesShown_ % count);
  ++framesShown_;
  setNeedsDisplay();
  scheduleNextFrame();
}

void UIImageView::didMoveToWindow() { UIView::didMoveToWindow(); }

// Remote images

void UIImageView::cancelImageLoad() { imageLoad_.reset(); }

QSize UIImageView::pixelSizeShown() const {
  const UIScreen& screen = UIScreen::mainScreen();
  const CGSize points = bounds().size().isEmpty() ? screen.bounds().size() : bounds().size();
  return QSize(int(std::ceil(points.width() * screen.scale())), int(std::ceil(points.height() * screen.scale())));
}

void UIImageView::setImageWithURL(const QUrl& url, const std::shared_ptr<UIImage>& placeholder, Completion completion) {
  cancelImageLoad();
  imageURL_ = url;
  fadeTask_.reset();
  imageOpacity_ = 1.0;
  const QSize shown = pixelSizeShown();
  const QImage cached = url.isValid() ? ImageDownloader::shared().imageFromMemoryCache(url, shown) : QImage();
  if (!cached.isNull()) {
    auto image = UIImage::imageWithQImage(cached);
    setImage(image);
    if (completion) completion(image, image->size());
    return;
  }
  setImage(placeholder);
  if (!url.isValid() || url.isEmpty()) {
    if (completion) dispatchAsyncMain([completion] { completion(nullptr, CGSize()); });
    return;
  }
  const auto weak = weakSelf(this);
  const ImageDownloader::Token token = ImageDownloader::shared().loadImage(
      url, [weak, completion](const QImage& picture, const NSError& error, bool fromCache) {
        auto self = weak.lock();
        if (!self) return;
        self->imageLoad_.reset();
        auto image = UIImage::imageWithQImage(picture);
        if (image) {
          self->setImage(image);
          if (!fromCache) self->fadeIn(RunLoop::main().now());
        }
        if (completion) completion(image, image ? image->size() : CGSize());
      },
      {}, shown);
  // Ending it (a new load, or the view's end) keeps the old picture from reaching the view.
  imageLoad_ = Subscription([token] { ImageDownloader::shared().cancel(token); });
}

void UIImageView::fadeIn(double startTime) {
  const double progress = std::clamp((RunLoop::main().now() - startTime) / kFadeDuration, 0.0, 1.0);
  imageOpacity_ = progress;
  displayDidChange();
  if (progress >= 1.0) {
    fadeTask_.reset();
    return;
  }
  const auto weak = weakSelf(this);
  fadeTask_ = RunLoop::main().schedule(kFadeStep, TimerModes::Common, [weak, startTime] {
    auto self = weak.lock();
    if (self) self->fadeIn(startTime);
  });
}

// Placement

CGRect UIImageView::imageRectForContentMode(UIViewContentMode mode, const CGSize& imageSize, const CGRect& bounds) {
  const double iw = imageSize.width(), ih = imageSize.height();
  const double bw = bounds.width(), bh = bounds.height();
  if (iw <= 0 || ih <= 0) return bounds;
  switch (mode) {
    case UIViewContentMode::ScaleToFill:
    case UIViewContentMode::Redraw: return bounds;
    case UIViewContentMode::ScaleAspectFit:
    case UIViewContentMode::ScaleAspectFill: {
      const double sx = bw / iw, sy = bh / ih;
      const double s = mode == UIViewContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
      const CGSize size(iw * s, ih * s);
      return CGRect(bounds.x() + (bw - size.width()) / 2, bounds.y() + (bh - size.height()) / 2, size.width(),
                    size.height());
    }
    default: break;
  }
  double x = bounds.x() + (bw - iw) / 2;
  double y = bounds.y() + (bh - ih) / 2;
  switch (mode) {
    case UIViewContentMode::Top: y = bounds.y(); break;
    case UIViewContentMode::Bottom: y = bounds.y() + bh - ih; break;
    case UIViewContentMode::Left: x = bounds.x(); break;
    case UIViewContentMode::Right: x = bounds.x() + bw - iw; break;
    case UIViewContentMode::TopLeft:
      x = bounds.x();
      y = bounds.y();
      break;
    case UIViewContentMode::TopRight:
      x = bounds.x() + bw - iw;
      y = bounds.y();
      break;
    case UIViewContentMode::BottomLeft:
      x = bounds.x();
      y = bounds.y() + bh - ih;
      break;
    case UIViewContentMode::BottomRight:
      x = bounds.x() + bw - iw;
      y = bounds.y() + bh - ih;
      break;
    default: break;
  }
  return CGRect(x, y, iw, ih);
}

namespace {
// Area averaging is needed only to shrink a picture a lot (bilinear sampling would alias); otherwise drawing it
// bilinearly into the new size looks the same and costs a fraction.
bool shrinksPastHalf(const QImage& source, const QSize& size) {
  return size.width() * 2 < source.width() || size.height() * 2 < source.height();
}
}  // namespace

QImage UIImageView::deviceSizedImage(const QImage& source, const QSize& size) {
  // An opaque picture stays opaque: it is then copied onto the frame rather than blended pixel by pixel.
  const QImage::Format format = SerialImageWork::copyFormat(source);
  if (source.size() == size) return SerialImageWork::converted(source, format);
  if (shrinksPastHalf(source, size))
    return SerialImageWork::converted(source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), format);
  return SerialImageWork::drawnToSize(source, size);
}

void UIImageView::drawAtDeviceSize(QPainter& painter, const QPoint& at, const QImage& source, const QSize& size) {
  const bool devicePixels = !painter.device() || painter.device()->devicePixelRatio() == 1.0;
  // A scaled picture is drawn from a copy let go at once: the painter's own bilinear scaling onto the frame rounds
  // a step off the copy's at some pixels, and a painter that scales on its own needs the copy's geometry.
  if (source.size() != size && devicePixels && !shrinksPastHalf(source, size)) {
    // The copy's bands go to the frame as they are drawn: a banner's copy is larger than its picture.
    SerialImageWork::drawToSizeInBands(
        source, size, [&](const QImage& band, int top) { DevicePixels::draw(painter, at + QPoint(0, top), band); });
    return;
  }
  if (source.size() != size || !devicePixels) {
    DevicePixels::draw(painter, at, deviceSizedImage(source, size));
    return;
  }
  // In the copy's format already, the copy would be the picture itself.
  if (source.format() == SerialImageWork::copyFormat(source)) {
    DevicePixels::draw(painter, at, source);
    return;
  }
  // As DevicePixels::draw blits the copy, but in bands: an unconverted format goes through Qt's span filler.
  const QTransform saved = painter.transform();
  const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
  painter.resetTransform();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  SerialImageWork::paintInBands(painter, QRectF(at, size), [&] { painter.drawImage(at, source); });
  painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  painter.setTransform(saved);
}

bool UIImageView::drawnBefore(const std::shared_ptr<UIImage>& image, const QSize& size) {
  const bool before = drawnSource_.lock() == image && drawnSize_ == size;
  drawnSource_ = image;
  drawnSize_ = size;
  return before;
}

namespace {
// The device-sized picture cut to the view's rounded bounds, for the bounds' size, the picture's place in them
// and the radius it was cut for.
struct RoundedPicture : UIView::RenderCache {
  std::weak_ptr<UIImage> source;
  QSize scaledSize;
  QSize size;
  QPoint offset;
  double radius = 0;
  QImage image;

  bool fits(const std::shared_ptr<UIImage>& picture, const QImage& scaled, const QSize& bounds, const QPoint& at,
            double pixelRadius) const {
    return source.lock() == picture && scaledSize == scaled.size() && size == bounds && offset == at &&
           radius == pixelRadius;
  }
};

QImage cutToRoundedRect(const QImage& scaled, const QPoint& offset, const QSize& size, double radius) {
  QImage cut(size, QImage::Format_ARGB32_Premultiplied);
  cut.fill(Qt::transparent);
  // The same clip the renderer would set, paid once per picture instead of once per frame.
  QPainterPath rounded;
  rounded.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
  QPainter painter(&cut);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipPath(rounded);
  painter.drawImage(offset, scaled);
  return cut;
}
}  // namespace

void UIImageView::drawRect(QPainter& painter, const CGRect& rect) {
  auto image = displayedImage();
  if (!image) return;
  const CGRect target = imageRectForContentMode(contentMode(), image->size(), bounds());
  const bool template_ = image->renderingMode() == UIImageRenderingMode::AlwaysTemplate;
  if (imageOpacity_ < 1.0) painter.setOpacity(painter.opacity() * imageOpacity_);
  const QTransform device = DevicePixels::transform(painter);
  if (RoundedImageClip::blitsAtDeviceSize(*image) && DevicePixels::isUpright(device)) {
    // Scaling a picture every frame costs more than the rest of a row: keep it at device size and blit it.
    const QRectF pixels = device.mapRect(target);
    const QSize size(qRound(pixels.width()), qRound(pixels.height()));
    if (size.isEmpty()) return;
    const QPoint at(qRound(pixels.x()), qRound(pixels.y()));
    const bool cutByView = RoundedImageClip::leftToView(*this, device);
    if (scaledSource_.lock() != image || scaled_.size() != size) {
      scaled_ = QImage();
      // A copy pays only from the second draw: drawn once, the picture goes straight to the frame.
      if (!cutByView && !drawnBefore(image, size)) {
        drawAtDeviceSize(painter, at, image->qImage(), size);
        return;
      }
      scaled_ = deviceSizedImage(image->qImage(), size);
      scaledSource_ = image;
    }
    if (!cutByView) {
      DevicePixels::draw(painter, at, scaled_);
      return;
    }
    // The renderer left the rounded clip to this view: copy the picture already cut to the rounded bounds.
    const QRect frame = device.mapRect(bounds()).toAlignedRect();
    const QPoint offset(at.x() - frame.x(), at.y() - frame.y());
    const double radius = layer().cornerRadius() * device.m11();
    auto* cache = dynamic_cast<RoundedPicture*>(renderCache());
    if (!cache || !cache->fits(image, scaled_, frame.size(), offset, radius)) {
      auto fresh = std::make_unique<RoundedPicture>();
      fresh->source = image;
      fresh->scaledSize = scaled_.size();
      fresh->size = frame.size();
      fresh->offset = offset;
      fresh->radius = radius;
      fresh->image = cutToRoundedRect(scaled_, offset, frame.size(), radius);
      cache = fresh.get();
      setRenderCache(std::move(fresh));
    }
    DevicePixels::draw(painter, frame.topLeft(), cache->image);
    return;
  }
  image->drawInRect(painter, target, template_ ? tintColor() : QColor());
}

CGSize UIImageView::sizeThatFits(const CGSize& size) const {
  auto image = displayedImage();
  return image ? image->size() : CGSize(0, 0);
}

CGSize UIImageView::intrinsicContentSize() const {
  auto image = displayedImage();
  return image ? image->size() : CGSize(-1, -1);
}
