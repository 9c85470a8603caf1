#pragma once
// The day's progress ring of the group exercises: a disc in the back colour, a clockwise wedge from 12 o'clock
// for the share done (the full disc in the finish colour at exactly 1, nothing for 0 or above 1), a centre disc
// that leaves a ring, and the share as a percentage ("100%" in the finish colour; "" above 1).

#include "UIKit/UIView.h"

#include <QColor>
#include <optional>

class VLVorlaProgressView : public UIView {
public:
  explicit VLVorlaProgressView(const CGRect& frame);

  float percent() const { return percent_; }
  void setPercent(float percent);
  // 0 means 5 points.
  void setWidth(float width);
  void setCenterColor(const QColor& colour);
  void setArcBackColor(const QColor& colour);
  void setArcFinishColor(const QColor& colour);
  void setArcUnfinishColor(const QColor& colour);
  // What the ring writes in its middle.
  QString percentText() const;

  // UIView:
  void drawRect(QPainter& painter, const CGRect& rect) override;
  bool drawsContent() const override { return true; }
  QString className() const override { return QStringLiteral("VLVorlaProgressView"); }

private:
  void drawWedge(QPainter& painter, const CGPoint& centre, double radius) const;

  float percent_ = 0;
  float width_ = 0;
  std::optional<QColor> centerColor_;
  std::optional<QColor> arcBackColor_;
  std::optional<QColor> arcFinishColor_;
  std::optional<QColor> arcUnfinishColor_;
};
