#pragma once
// The plank panel of the public fitness screen: "平板支撑", "分享", the clock face with the time in hundredths of
// a second and the dot that circles it once a minute while timing, the rest hint and the best time. Times are
// integer hundredths of a second, written minutes:seconds:hundredths with whole hours dropped.

#include "VLVorlaMyPublicFitnessBehindViewDelegate.h"

#include "UIKit/UIView.h"

#include <memory>

class UIButton;
class UIImageView;
class UILabel;

class VLVorlaMyPublicFitnessBehindView : public UIView {
public:
  // The dot's steps in one turn (one a hundredth, so a turn a minute) and its place at the start: 12 o'clock.
  static constexpr double kStepsPerTurn = 6000;
  static constexpr double kStartAngle = 750;
  // The longest time the "mm:ss:hh" labels can show, in hundredths of a second.
  static constexpr qint64 kLongestShownTime = 359999;

  explicit VLVorlaMyPublicFitnessBehindView(const CGRect& frame);

  // "%02li:%02li:%02li" of minutes (hours dropped), seconds and hundredths.
  static QString timeText(qint64 hundredths);

  void setDelegate(std::weak_ptr<VLVorlaMyPublicFitnessBehindViewDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  // The best time: "最高纪录 <time>".
  void setBehindViewData(double topRecord);
  // Timing: the yellow face, the dot at 12 o'clock, the time at zero; at rest: the grey face, no dot.
  void startTiming();
  void stopTiming();
  // Shows `hundredths` in the face and puts the dot where that time stands.
  void showTime(qint64 hundredths);
  // The panel of screens 480 points high: a smaller face, dot and texts.
  void compactLayout();

  double angle() const { return angle_; }
  std::shared_ptr<UILabel> plankLabel() const { return plankLabel_; }
  std::shared_ptr<UIButton> shareButton() const { return shareButton_; }
  std::shared_ptr<UIImageView> timeView() const { return timeView_; }
  std::shared_ptr<UIImageView> rotationView() const { return rotationView_; }
  std::shared_ptr<UILabel> timeLabel() const { return timeLabel_; }
  std::shared_ptr<UILabel> heighestRecordLabel() const { return heighestRecordLabel_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLVorlaMyPublicFitnessBehindView"); }

private:
  void layOutFace(CGFloat side, const CGSize& timeSize, CGFloat dotSide);
  void layOutTexts(CGFloat gap);
  void startAnimation();

  double angle_ = kStartAngle;
  std::shared_ptr<UILabel> plankLabel_;
  std::shared_ptr<UIButton> shareButton_;
  std::shared_ptr<UIImageView> timeView_;
  std::shared_ptr<UIImageView> rotationView_;
  std::shared_ptr<UILabel> timeLabel_;
  std::shared_ptr<UILabel> restLabel_;
  std::shared_ptr<UILabel> heighestRecordLabel_;
  std::weak_ptr<VLVorlaMyPublicFitnessBehindViewDelegate> delegate_;
};
