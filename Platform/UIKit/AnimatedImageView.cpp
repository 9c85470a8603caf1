#include "UIKit/AnimatedImageView.h"

#include "Network/HTTPClient.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

AnimatedImageView::AnimatedImageView(const CGRect& frame) : UIView(frame) {
  setContentMode(UIViewContentMode::ScaleToFill);
}

AnimatedImageView::~AnimatedImageView() { cancelNextFrame(); }

bool AnimatedImageView::setAnimatedImageData(const QByteArray& data) {
  ++loadGeneration_;
  stopAnimating();
  frames_.clear();
  delays_.clear();
  loopCount_ = 0;
  current_ = 0;
  completedLoops_ = 0;
  QByteArray bytes = data;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  while (reader.canRead()) {
    QImage image = reader.read();
    if (image.isNull()) break;
    const double delay = reader.nextImageDelay() / 1000.0;
    frames_.push_back(std::move(image));
    delays_.push_back(delay < kMinimumDelay ? kShortDelayReplacement : delay);
  }
  loopCount_ = reader.loopCount();
  setNeedsDisplay();
  if (frames_.empty()) return false;
  if (frames_.size() > 1) startAnimating();
  return true;
}

void AnimatedImageView::setAnimatedImageWithURL(const QUrl& url, std::function<void(bool)> completion) {
  const quint64 generation = ++loadGeneration_;
  auto weak = std::weak_ptr<UIResponder>(weak_from_this());
  auto client = HTTPClient::manager();
  client->setResponseSerialization(HTTPClient::ResponseSerialization::Raw);
  client->GET(
      url.toString(), std::nullopt,
      [weak, generation, completion](const QJsonValue&, const HTTPResponse& response) {
        auto self = std::static_pointer_cast<AnimatedImageView>(weak.lock());
        // A later load replaced this one: its bytes must not reach the view.
        if (!self || self->loadGeneration_ != generation) return;
        const bool loaded = self->setAnimatedImageData(response.data());
        if (completion) completion(loaded);
      },
      [weak, generation, completion](const NSError&, const HTTPResponse&) {
        auto self = std::static_pointer_cast<AnimatedImageView>(weak.lock());
        if (!self || self->loadGeneration_ != generation) return;
        if (completion) completion(false);
      });
}

void AnimatedImageView::setImage(const QImage& image) {
  ++loadGeneration_;
  stopAnimating();
  frames_.clear();
  delays_.clear();
  if (!image.isNull()) {
    frames_.push_back(image);
    delays_.push_back(0);
  }
  loopCount_ = 0;
  current_ = 0;
  completedLoops_ = 0;
  setNeedsDisplay();
}

double AnimatedImageView::frameDelay(int index) const {
  return index >= 0 && index < frameCount() ? delays_[size_t(index)] : 0;
}

QImage AnimatedImageView::currentFrame() const {
  return frames_.empty() ? QImage() : frames_[size_t(current_)];
}

void AnimatedImageView::startAnimating() {
  if (frames_.size() < 2) return;
  animating_ = true;
  scheduleNextFrame();
}

void AnimatedImageView::stopAnimating() {
  animating_ = false;
  cancelNextFrame();
}

void AnimatedImageView::didMoveToWindow() {
  if (window()) scheduleNextFrame();
  else cancelNextFrame();
}

void AnimatedImageView::scheduleNextFrame() {
  if (!animating_ || !window() || nextFrameTask_) return;
  auto weak = std::weak_ptr<UIResponder>(weak_from_this());
  nextFrameTask_ = RunLoop::main().schedule(frameDelay(current_), TimerModes::Default, [weak] {
    if (auto self = std::static_pointer_cast<AnimatedImageView>(weak.lock())) {
      self->nextFrameTask_ = 0;
      self->advance();
    }
  });
}

void AnimatedImageView::cancelNextFrame() {
  if (nextFrameTask_) RunLoop::main().cancel(nextFrameTask_);
  nextFrameTask_ = 0;
}

void AnimatedImageView::advance() {
  if (frames_.empty()) return;
  if (current_ + 1 < frameCount()) {
    ++current_;
  } else {
    ++completedLoops_;
    // Played once plus loopCount repeats: stay on the last frame.
    if (loopCount_ >= 0 && completedLoops_ > loopCount_) {
      animating_ = false;
      return;
    }
    current_ = 0;
  }
  setNeedsDisplay();
  scheduleNextFrame();
}

CGSize AnimatedImageView::sizeThatFits(const CGSize& size) const {
  if (frames_.empty()) return {0, 0};
  const QImage& image = frames_.front();
  const double scale = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1;
  return {image.width() / scale, image.height() / scale};
}

CGRect AnimatedImageView::frameRectForImage(const QImage& image) const {
  const CGRect b = bounds();
  const double w = image.width(), h = image.height();
  if (w <= 0 || h <= 0) return b;
  switch (contentMode()) {
    case UIViewContentMode::ScaleAspectFit:
    case UIViewContentMode::ScaleAspectFill: {
      const double sx = b.width() / w, sy = b.height() / h;
      const double s = contentMode() == UIViewContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
      return CGRect(b.center().x() - w * s / 2, b.center().y() - h * s / 2, w * s, h * s);
    }
    case UIViewContentMode::Center: return CGRect(b.center().x() - w / 2, b.center().y() - h / 2, w, h);
    default: return b;
  }
}

void AnimatedImageView::drawRect(QPainter& painter, const CGRect& rect) {
  const QImage frame = currentFrame();
  if (frame.isNull()) return;
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(frameRectForImage(frame), frame);
  painter.restore();
}
