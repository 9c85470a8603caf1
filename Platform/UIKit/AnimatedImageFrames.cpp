#include "AnimatedImageFrames.h"

#include "Foundation/PictureReader.h"

#include <algorithm>

AnimatedImageFrames::AnimatedImageFrames(const QByteArray& data) : data_(data) {
  restart();
  // The GIF reader counts by skipping over the frames' data, without decoding them.
  const int counted = reader_->imageCount();
  if (!readNext()) return;
  firstDelay_ = reader_->nextImageDelay() / 1000.0;
  count_ = std::max(counted, 1);
}

std::shared_ptr<UIImage> AnimatedImageFrames::frame(int index) {
  if (index < 0 || index >= count_) return nullptr;
  if (index < current_) restart();
  while (current_ < index) {
    if (!readNext()) {
      count_ = current_ + 1;
      return nullptr;
    }
  }
  return frame_;
}

void AnimatedImageFrames::restart() {
  reader_.reset();
  buffer_.close();
  buffer_.setBuffer(&data_);
  buffer_.open(QIODevice::ReadOnly);
  reader_ = std::make_unique<QImageReader>(&buffer_);
  frame_.reset();
  current_ = -1;
}

std::shared_ptr<UIImage> AnimatedImageFrames::readNext() {
  // Frames are read one at a time, each within one picture's bounds.
  const bool readable = reader_->canRead() && PictureReader::isAcceptable(reader_->size());
  QImage image = readable ? reader_->read() : QImage();
  if (image.isNull()) return nullptr;
  frame_ = UIImage::imageWithQImage(image);
  ++current_;
  return frame_;
}
