#pragma once
// An image view that plays animated GIFs: every frame with its own delay, looping as the file asks (the
// NETSCAPE loop count: forever, or played once and repeated n times). Frames advance on the run loop's clock in
// its default mode, so playback pauses while the user drags, and only while the view is in a window. A delay
// under 0.02 s plays as 0.1 s, the browsers' rule, so that a zero delay never becomes a busy timer.
// It is an image view: still pictures and URLs load as in any image view (stop the animation first).

#include "Foundation/RunLoop.h"
#include "UIImageView.h"

#include <QByteArray>
#include <QImage>
#include <QUrl>
#include <functional>
#include <vector>

class AnimatedImageView : public UIImageView {
public:
  explicit AnimatedImageView(const CGRect& frame = {});

  // Decodes and starts playing; data that holds no image clears the view and answers false.
  bool setAnimatedImageData(const QByteArray& data);
  // Downloads the bytes and plays them; `completion` gets whether they decoded (on the main queue).
  void setAnimatedImageWithURL(const QUrl& url, std::function<void(bool loaded)> completion = {});

  int frameCount() const { return int(frames_.size()); }
  // Seconds frame `index` stays on screen.
  double frameDelay(int index) const;
  // -1 forever, 0 play once, n: play once and repeat n times.
  int loopCount() const { return loopCount_; }
  int currentFrameIndex() const { return current_; }
  QImage currentFrame() const;
  int completedLoops() const { return completedLoops_; }

  void startAnimating();
  void stopAnimating();
  // Wanted to play (it advances only while in a window).
  bool isAnimating() const { return animating_; }

  static constexpr double kMinimumDelay = 0.02;
  static constexpr double kShortDelayReplacement = 0.1;
  // The one rule for a frame's delay in seconds as the file gives it.
  static double playableDelay(double fileDelay) {
    return fileDelay < kMinimumDelay ? kShortDelayReplacement : fileDelay;
  }

  // Every frame of an image file with its playable delay; empty frames for bytes that hold no image.
  struct DecodedFrames {
    std::vector<std::shared_ptr<UIImage>> frames;
    std::vector<double> delays;
    int loopCount = 0;
  };
  static DecodedFrames decodeFrames(const QByteArray& data);

  // UIImageView:
  QString className() const override { return QStringLiteral("AnimatedImageView"); }
  void didMoveToWindow() override;

private:
  void scheduleNextFrame();
  void cancelNextFrame();
  void advance();
  void showCurrentFrame();

  std::vector<std::shared_ptr<UIImage>> frames_;
  std::vector<double> delays_;
  int loopCount_ = 0;
  int current_ = 0;
  int completedLoops_ = 0;
  bool animating_ = false;
  Subscription nextFrameTask_;
  quint64 loadGeneration_ = 0;
};
