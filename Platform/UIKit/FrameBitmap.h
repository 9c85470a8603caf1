#pragma once

#include <QImage>
#include <QSize>

// The bitmaps of whole frames of the screen: a few megabytes, every byte written at each frame. They lie on huge
// pages where the system offers them, asked for all at once: the first frame of a launch writes them for a small
// part of what as many small pages cost it, each written for the first time. The bitmap of a frame let go is kept
// for the next frame of the same size, so that later frames map nothing.
class FrameBitmap {
public:
  FrameBitmap() = delete;

  // A premultiplied ARGB bitmap of `size` whose pixels are not set yet; an ordinary QImage where nothing can be
  // mapped.
  static QImage make(const QSize& size);
  // Gives back the bitmap kept for a next frame, when no frame is to follow.
  static void releaseKept();
};
