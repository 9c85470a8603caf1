#pragma once
// The loading animation: a ring of twelve dots in the accent colour whose bright head runs round once per loop,
// its tail fading to grey. Frames carry 0.4 s each, which the player shows for a fifth of that.

#include <QByteArray>
#include <QImage>
#include <vector>

class LoadingGif {
public:
  LoadingGif() = delete;

  static constexpr int kSize = 160;
  static constexpr int kFrameCount = 12;
  static constexpr int kDelayHundredths = 40;

  static std::vector<QImage> frames();
  // GIF bytes of the frames, looping forever; empty when encoding fails.
  static QByteArray encode(const std::vector<QImage>& frames);
};
