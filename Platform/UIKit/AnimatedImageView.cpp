/*
 * Decodes a whole animation into memory and plays it with one pending timer at a time. New bytes
 * reset the playing state, show the first frame and start the timer if there are more; each firing
 * advances a frame and schedules the next by the new frame's delay. Wanting to play is kept apart
 * from being in a window, so leaving one cancels the timer and coming back resumes at the same
 * frame.
 */
#include "UIKit/AnimatedImageView.h"

#include "UIKit/ImageFormat.h"

#include "Foundation/PictureReader.h"
#include "Foundation/WeakSelf.h"

#include "Network/HTTPClient.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

AnimatedImageView::AnimatedImageView(const CGRect& frame) : UIImageView(frame) {}

bool AnimatedImageView::setAnimatedImageData(const QByteArray& data) {
  // Raised here too, so a download still under way cannot replace bytes set directly.
  ++loadGeneration_;
  // Also cancels the old timer; left active, it would keep the new animation from scheduling its
  // own first delay.
  stopAnimating();
  frames_.clear();
  delays_.clear();
  loopCount_ = 0;
  current_ = 0;
  completedLoops_ = 0;
  DecodedFrames decoded = decodeFrames(data);
  frames_ = std::move(decoded.frames);
  delays_ = std::move(decoded.delays);
  loopCount_ = decoded.loopCount;
  showCurrentFrame();
  if (frames_.empty()) return false;
  if (frames_.size() > 1) startAnimating();
  return true;
}

AnimatedImageView::DecodedFrames AnimatedImageView::decodeFrames(const QByteArray& data) {
  DecodedFrames decoded;
  QByteArray bytes = data;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // Named, a GIF goes to the GIF plugin alone (ImageFormat); other bytes are probed for as before.
  if (ImageFormat::ofData(bytes) == "gif") reader.setFormat("gif");
  // Tests the declared size before any frame is read, so a refused picture is returned empty
  // without decoding its frames.
  if (!PictureReader::isAcceptable(reader.size())) return decoded;
  // Every frame is kept: together they stay within what one picture may take once decoded.
  qint64 pixels = 0;
  while (reader.canRead()) {
    QImage image = reader.read();
    pixels += qint64(image.width()) * image.height();
    // The first frame is kept even when it alone passes the limit; a later one that does ends the
    // animation with the frames read so far.
    if (image.isNull() || (pixels > PictureReader::kMaxDecodedPixels && !decoded.frames.empty())) break;
    decoded.frames.push_back(UIImage::imageWithQImage(image));
    // The reader gives milliseconds: 40 becomes 0.04 s, while 0 becomes 0.1 s.
    decoded.delays.push_back(playableDelay(reader.nextImageDelay() / 1000.0));
  }
  decoded.loopCount = reader.loopCount();
  return decoded;
}

void AnimatedImageView::setAnimatedImageWithURL(const QUrl& url, std::function<void(bool)> completion) {
  // Of two loads numbered 1 and 2, the first finds the counter at 2 when it answers, and is
  // dropped without its completion being called.
  const quint64 generation = ++loadGeneration_;
  const auto weak = weakSelf(this);
  auto client = HTTPClient::manager();
  client->setResponseSerialization(HTTPClient::ResponseSerialization::Raw);
  client->GET(
      url.toString(), std::nullopt,
      [weak, generation, completion](const QJsonValue&, const HTTPResponse& response) {
        auto self = weak.lock();
        // A later load replaced this one: its bytes must not reach the view.
        if (!self || self->loadGeneration_ != generation) return;
        const bool loaded = self->setAnimatedImageData(response.data());
        if (completion) completion(loaded);
      },
      [weak, generation, completion](const NSError&, const HTTPResponse&) {
        auto self = weak.lock();
        if (!self || self->loadGeneration_ != generation) return;
        if (completion) completion(false);
      });
}

double AnimatedImageView::frameDelay(int index) const {
  return index >= 0 && index < frameCount() ? delays_[size_t(index)] : 0;
}

QImage AnimatedImageView::currentFrame() const {
  return frames_.empty() ? QImage() : frames_[size_t(current_)]->qImage();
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

void AnimatedImageView::showCurrentFrame() {
  UIImageView::setImage(frames_.empty() ? nullptr : frames_[size_t(current_)]);
}

void AnimatedImageView::didMoveToWindow() {
  UIImageView::didMoveToWindow();
  if (window()) scheduleNextFrame();
  else cancelNextFrame();
}

void AnimatedImageView::scheduleNextFrame() {
  // The test for an active task keeps a second `startAnimating` from adding a second timer.
  if (!animating_ || !window() || nextFrameTask_.isActive()) return;
  const auto weak = weakSelf(this);
  nextFrameTask_ = RunLoop::main().schedule(frameDelay(current_), TimerModes::Default, [weak] {
    if (auto self = weak.lock()) {
      // Cleared before advancing, because scheduling returns early while a task is active.
      self->nextFrameTask_.reset();
      self->advance();
    }
  });
}

void AnimatedImageView::cancelNextFrame() { nextFrameTask_.reset(); }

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
  showCurrentFrame();
  scheduleNextFrame();
}
