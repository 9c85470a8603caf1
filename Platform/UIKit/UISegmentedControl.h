#pragma once
// A row of equal-width segments with titles; tapping an enabled segment selects it and sends value-changed
// (a momentary control sends it without keeping the selection). Setting the selection in code sends nothing.

#include "UIControl.h"
#include "UIFont.h"

#include <QStringList>

inline constexpr qint64 UISegmentedControlNoSegment = -1;

class UISegmentedControl : public UIControl {
public:
  explicit UISegmentedControl(const QStringList& items = {});
  explicit UISegmentedControl(const CGRect& frame);

  qint64 numberOfSegments() const { return qint64(segments_.size()); }
  qint64 selectedSegmentIndex() const { return selected_; }
  // An index outside the segments clears the selection.
  void setSelectedSegmentIndex(qint64 index);
  bool isMomentary() const { return momentary_; }
  void setMomentary(bool momentary) { momentary_ = momentary; }

  void insertSegmentWithTitle(const QString& title, qint64 atIndex, bool animated = false);
  void removeSegmentAtIndex(qint64 index, bool animated = false);
  void removeAllSegments();
  void setTitle(const QString& title, qint64 forSegmentAtIndex);
  QString titleForSegmentAtIndex(qint64 index) const;
  void setEnabled(bool enabled, qint64 forSegmentAtIndex);
  bool isEnabledForSegmentAtIndex(qint64 index) const;
  using UIControl::setEnabled;

  // Selected segments are filled with the tint colour; titles are drawn in it (the selected one white, or black
  // on a light tint).
  QColor segmentTintColor() const { return tint_; }
  void setSegmentTintColor(const QColor& color);
  UIFont font() const { return font_; }
  void setFont(const UIFont& font);

  // The segment under a point in bounds coordinates, or NoSegment.
  qint64 segmentAtPoint(const CGPoint& point) const;
  CGRect rectForSegmentAtIndex(qint64 index) const;

  // UIControl:
  QString className() const override { return QStringLiteral("UISegmentedControl"); }
  QString accessibilityText() const override;
  CGSize sizeThatFits(const CGSize& size) const override;
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;
  void endTrackingWithTouch(const UITouch* touch, UIEvent* event) override;

protected:
  // A tap picks a segment.
  bool actsOnTap() const override { return true; }

private:
  struct Segment {
    QString title;
    bool enabled = true;
  };

  std::vector<Segment> segments_;
  qint64 selected_ = UISegmentedControlNoSegment;
  bool momentary_ = false;
  QColor tint_ = QColor(0, 122, 255);
  UIFont font_ = UIFont::systemFontOfSize(13);
};
