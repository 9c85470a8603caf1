#include "Foundation/Bundle.h"
#include "GifFixture.h"
#include "UIKit/AnimatedImageFrames.h"
#include "UIKit/AnimatedImageView.h"

#include <gtest/gtest.h>

namespace {

QByteArray loadingAnimation() { return Bundle::mainBundle().dataForResource("loading", "gif").value_or(QByteArray()); }

}  // namespace

TEST(AnimatedImageFrames, FramesAskedInAnyOrderAreTheFramesDecodedAtOnce) {
  struct Case {
    const char* what;
    QByteArray data;
  };
  // The loading animation's frames are drawn over their predecessors, so each depends on the ones before it.
  const Case cases[] = {
      {"the loading animation", loadingAnimation()},
      {"three colours", GifFixture::make({Qt::red, Qt::green, Qt::blue}, {10, 20, 30})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto all = AnimatedImageView::decodeFrames(c.data);
    ASSERT_GT(all.frames.size(), 2u);
    AnimatedImageFrames frames(c.data);
    ASSERT_EQ(frames.count(), int(all.frames.size()));
    EXPECT_DOUBLE_EQ(AnimatedImageView::playableDelay(frames.firstDelay()), all.delays.front());
    const int n = frames.count();
    // Two loops as a player shows them, then jumps back and forth.
    std::vector<int> order;
    for (int loop = 0; loop < 2; ++loop)
      for (int i = 0; i < n; ++i) order.push_back(i);
    for (int i : {n - 1, 1, 1, n / 2, 0, n - 1}) order.push_back(i);
    for (int index : order) {
      SCOPED_TRACE(index);
      const auto frame = frames.frame(index);
      ASSERT_NE(frame, nullptr);
      EXPECT_EQ(frame->qImage(), all.frames[size_t(index)]->qImage());
    }
    EXPECT_EQ(frames.frame(n), nullptr);
    EXPECT_EQ(frames.frame(-1), nullptr);
  }
}

TEST(AnimatedImageFrames, AFrameThatDoesNotDecodeEndsTheSequence) {
  const QByteArray whole = GifFixture::make({Qt::red, Qt::green, Qt::blue}, {10, 10, 10});
  // The last frame's control block, descriptor and code size without its data: the reader counts three frames,
  // the frames decoded at once are two.
  const QByteArray cut = whole.left(whole.lastIndexOf("\x21\xF9\x04") + 8 + 10 + 1);
  ASSERT_EQ(AnimatedImageView::decodeFrames(cut).frames.size(), 2u);
  AnimatedImageFrames frames(cut);
  ASSERT_EQ(frames.count(), 3);
  EXPECT_EQ(frames.frame(1)->qImage().pixel(0, 0), QColor(Qt::green).rgb());
  EXPECT_EQ(frames.frame(2), nullptr);
  EXPECT_EQ(frames.count(), 2);
  EXPECT_EQ(frames.frame(2), nullptr);
  EXPECT_EQ(frames.frame(0)->qImage().pixel(0, 0), QColor(Qt::red).rgb());
  EXPECT_EQ(frames.frame(1)->qImage().pixel(0, 0), QColor(Qt::green).rgb());

  for (const QByteArray& bytes : {QByteArray(), QByteArray("not an image"), whole.left(12)}) {
    AnimatedImageFrames none(bytes);
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(none.frame(0), nullptr);
  }
}
