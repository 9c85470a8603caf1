#include "UIKit/FrameBitmap.h"

#include <gtest/gtest.h>

// A frame let go lends its pixels to the next frame of its size; frames alive together, or of another size, each
// have their own.
TEST(FrameBitmap, AFrameLetGoIsTheNextFramesAndLiveFramesNeverShare) {
  const QSize size(750, 1334);
  const uchar* first = nullptr;
  {
    QImage frame = FrameBitmap::make(size);
    ASSERT_EQ(frame.size(), size);
    ASSERT_EQ(frame.format(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::red);
    EXPECT_EQ(frame.pixel(749, 1333), QColor(Qt::red).rgba());
    first = frame.constBits();
  }
  QImage next = FrameBitmap::make(size);
  EXPECT_EQ(next.constBits(), first);
  QImage alongside = FrameBitmap::make(size);
  EXPECT_NE(alongside.constBits(), next.constBits());
  alongside.fill(Qt::blue);
  next.fill(Qt::green);
  EXPECT_EQ(alongside.pixel(0, 0), QColor(Qt::blue).rgba());

  // A copy made for a change keeps the frame's pixels as they were.
  QImage kept = next;
  kept.setPixel(0, 0, qRgb(1, 2, 3));
  EXPECT_EQ(next.pixel(0, 0), QColor(Qt::green).rgba());

  const QImage smaller = FrameBitmap::make(QSize(640, 480));
  EXPECT_EQ(smaller.size(), QSize(640, 480));
  EXPECT_TRUE(FrameBitmap::make(QSize()).isNull());
}
