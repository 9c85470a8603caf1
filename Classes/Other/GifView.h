#pragma once
// Plays an animated GIF frame by frame through its layer's contents: every frame stays up for the delay of
// frame 0 divided by 5. The frame timer runs in the default run-loop mode, so the animation pauses while the
// user drags a scroll view. Used by the loading animation. Frames are decoded as they are shown.

#include "Foundation/NSTimer.h"
#include "UIKit/AnimatedImageFrames.h"
#include "UIKit/UIView.h"

#include <QByteArray>
#include <QVariantMap>
#include <memory>

class GifView : public UIView {
public:
  explicit GifView(const CGRect& frame = {});
  GifView(const GifView&) = delete;
  GifView& operator=(const GifView&) = delete;
  ~GifView() override;

  // Decodes and starts playing; bytes that hold no image leave nothing shown and no timer running.
  void loadData(const QByteArray& data);
  // Shows the next frame (the frame timer's action).
  void play();
  // Stops the frame timer, then leaves the superview.
  void removeFromSuperview();
  // Stops the frame timer without leaving the view tree.
  void stopAnimating();

  QVariantMap gifProperties() const { return gifProperties_; }
  quint64 index() const { return index_; }
  // Frames in the sequence.
  quint64 count() const { return frames_ ? quint64(frames_->count()) : 0; }
  std::shared_ptr<NSTimer> timer() const { return timer_; }

  // Seconds between frames for a delay of frame 0 as the file gives it.
  static double framePeriod(double frameZeroDelay);
  static constexpr double kPeriodDivisor = 5.0;

  // UIView:
  QString className() const override { return QStringLiteral("GifView"); }
  void willMoveToSuperview(UIView* newSuperview) override;

private:
  std::unique_ptr<AnimatedImageFrames> frames_;
  QVariantMap gifProperties_;
  quint64 index_ = 0;
  std::shared_ptr<NSTimer> timer_;
};
