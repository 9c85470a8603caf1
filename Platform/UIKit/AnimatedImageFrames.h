#pragma once
// The frames of an animated picture decoded one at a time as they are asked for: it keeps the file's bytes, a
// reader and the frame last read, never every frame. A frame is read after the one before it (a GIF frame is
// drawn over its predecessor); asking for an earlier frame reads again from the start.

#include "UIImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <memory>

class AnimatedImageFrames {
public:
  // Counts the frames and decodes the first.
  explicit AnimatedImageFrames(const QByteArray& data);
  AnimatedImageFrames(const AnimatedImageFrames&) = delete;
  AnimatedImageFrames& operator=(const AnimatedImageFrames&) = delete;

  // 0 for bytes whose first frame does not decode. A later frame that does not decode ends the sequence there:
  // the count drops to its index.
  int count() const { return count_; }
  // Frame `index` of the sequence; nullptr past its end.
  std::shared_ptr<UIImage> frame(int index);
  // Seconds the file asks frame 0 to stay.
  double firstDelay() const { return firstDelay_; }

private:
  void restart();
  std::shared_ptr<UIImage> readNext();

  QByteArray data_;
  QBuffer buffer_;
  std::unique_ptr<QImageReader> reader_;
  int count_ = 0;
  double firstDelay_ = 0;
  // The frame last read and its index; the reader stands before frame current_ + 1.
  std::shared_ptr<UIImage> frame_;
  int current_ = -1;
};
