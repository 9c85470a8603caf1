/*
 * Sizes and paints a pill around a short text. Setting a value measures the text, builds the pill
 * path from it, fits the bounds to that path and asks for a redraw; painting then builds the same
 * path again from the stored value and font. The font, pad and place fields are plain members that
 * trigger nothing when changed, so they belong before the value.
 */
#include "DorvBadgeView.h"

#include "VLPalette.h"

#include "UIKit/TextMeasure.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

DorvBadgeView::DorvBadgeView(const CGRect& frame) : UIView(frame) {
  setOpaque(false);
  setBackgroundColor(Qt::transparent);
}

// Half circles of radius r close both ends, and e is the x of the right one's centre. For a 20 by
// 15 text with pad 1, r is 8, stretch 12.5 and e 20.5, so the pill measures 28.5 by 16. A text no
// wider than half its height gives e equal to r, a plain circle.
QPainterPath DorvBadgeView::createBadgePathForTextSize(const CGSize& size) const {
  const double r = std::ceil((size.height() + double(pad)) * 0.5);
  const double stretch = size.width() - size.height() * 0.5;
  const double e = (stretch > 0 ? stretch + 2 * r : 2 * r) - r;
  QPainterPath path(CGPoint(r, 0));
  path.arcTo(QRectF(0, 0, 2 * r, 2 * r), 90, 180);
  path.lineTo(e, 2 * r);
  path.arcTo(QRectF(e - r, 0, 2 * r, 2 * r), 270, 180);
  path.lineTo(r, 0);
  return path;
}

CGSize DorvBadgeView::badgeSize() const {
  const QRectF box = createBadgePathForTextSize(TextMeasure::sizeWithAttributes(value_, font)).boundingRect();
  return CGSize(std::ceil(box.width()), std::ceil(box.height()));
}

void DorvBadgeView::setValue(const QString& value) {
  if (value == value_) return;
  value_ = value;
  const CGSize size = badgeSize();
  // The 4 extra points leave 2 on each side, room for the 2-wide outline, half of which falls
  // outside the path.
  setBounds(CGRect(0, 0, size.width() + 4, size.height() + 4));
  // The corner is worked out from the superview's width at this moment, so a top-right badge has
  // to be added to its superview first.
  const double superWidth = superview() ? superview()->bounds().width() : 0;
  setCenter(place == TopRight ? CGPoint(superWidth, 0) : CGPoint(0, 0));
  setNeedsDisplay();
}

void DorvBadgeView::setNumber(quint64 number) {
  if (number != 0) {
    setValue(QString::number(number));
    return;
  }
  setFrame(CGRect());
  setNeedsLayout();
}

void DorvBadgeView::drawRect(QPainter& painter, const CGRect&) {
  const CGSize textSize = TextMeasure::sizeWithAttributes(value_, font);
  const QPainterPath pill = createBadgePathForTextSize(textSize);
  const double pw = std::ceil(pill.boundingRect().width());
  const double ph = std::ceil(pill.boundingRect().height());
  const double width = bounds().width();
  const double x = alignment == 0 ? 0 : alignment == 2 ? width - pw : std::round((width - pw) / 2);
  const double y = std::round((bounds().height() - ph) / 2);

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(x, y);
  painter.setPen(QPen(strokeColor, 2));
  painter.setBrush(fillColor);
  painter.drawPath(pill);
  if (shine) {
    QPainterPath gloss(CGPoint(0, 0));
    gloss.lineTo(0, ph / 4);
    // The lower edge sags in the middle: for a ph of 16 it runs from 4 at the sides down to 8.8.
    gloss.cubicTo(CGPoint(0, 0.65 * ph), CGPoint(pw, 0.65 * ph), CGPoint(pw, ph / 4));
    gloss.lineTo(pw, 0);
    gloss.closeSubpath();
    QLinearGradient gradient(CGPoint(pw / 2, 0), CGPoint(pw / 2, 0.65 * ph));
    gradient.setColorAt(0, VLPalette::kGloss);
    gradient.setColorAt(1, VLPalette::kGlossEnd);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    // Intersecting with the pill keeps the gloss, drawn as a full-width band, inside the rounded
    // ends.
    painter.drawPath(pill.intersected(gloss));
  }
  painter.setPen(textColor);
  painter.setFont(font.toQFont());
  const CGRect textRect((pw - textSize.width()) / 2, (ph - textSize.height()) / 2, textSize.width(), textSize.height());
  painter.drawText(textRect, Qt::AlignCenter, value_);
  painter.restore();
}
