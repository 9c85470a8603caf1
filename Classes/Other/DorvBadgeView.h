#pragma once
// A pill-shaped number badge pinned to a corner of its superview, with an optional shine.

#include "UIKit/UIFont.h"
#include "UIKit/UIView.h"
#include "VLFontScale.h"
#include "VLPalette.h"

#include <QPainterPath>

class DorvBadgeView : public UIView {
public:
  enum Place { TopRight = 0, TopLeft = 1 };

  explicit DorvBadgeView(const CGRect& frame = {});

  QString value() const { return value_; }
  // A new value resizes the badge around its pill and pins it to its corner.
  void setValue(const QString& value);
  // Zero collapses the badge.
  void setNumber(quint64 number);
  CGSize badgeSize() const;
  QPainterPath createBadgePathForTextSize(const CGSize& size) const;

  bool shine = true;
  UIFont font = UIFont::boldSystemFontOfSize(VLFontScale::kBody);
  QColor fillColor = VLPalette::kAlert;
  QColor strokeColor = Qt::white;
  QColor textColor = Qt::white;
  // 0 left, 1 centre, 2 right.
  qint64 alignment = 1;
  quint64 pad = 1;
  int place = TopRight;

  // UIView:
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;
  QString className() const override { return QStringLiteral("DorvBadgeView"); }

private:
  QString value_;
};
