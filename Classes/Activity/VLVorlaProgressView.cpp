/*
 * Draws a ring-shaped progress gauge with its percentage in the middle. The setters store a value
 * and ask for a redraw, and drawRect paints from back to front: track disc, progress wedge, centre
 * disc, text. The centre disc covers the inner part of the wedge, which is what leaves a ring.
 */
#include "VLVorlaProgressView.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIFont.h"

#include <QPainter>
#include <QPainterPath>

namespace {

void fillDisc(QPainter& painter, const CGPoint& centre, double radius, const QColor& colour) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(centre, radius, radius);
}

}  // namespace

VLVorlaProgressView::VLVorlaProgressView(const CGRect& frame) : UIView(frame) { setOpaque(false); }

void VLVorlaProgressView::setPercent(float percent) {
  percent_ = percent;
  setNeedsDisplay();
}

void VLVorlaProgressView::setWidth(float width) {
  width_ = width;
  setNeedsDisplay();
}

void VLVorlaProgressView::setCenterColor(const QColor& colour) {
  centerColor_ = colour;
  setNeedsDisplay();
}

void VLVorlaProgressView::setArcBackColor(const QColor& colour) {
  arcBackColor_ = colour;
  setNeedsDisplay();
}

void VLVorlaProgressView::setArcFinishColor(const QColor& colour) {
  arcFinishColor_ = colour;
  setNeedsDisplay();
}

// Paints the progress made while it is below 1, not the part still to go, which shows the track
// colour.
void VLVorlaProgressView::setArcUnfinishColor(const QColor& colour) {
  arcUnfinishColor_ = colour;
  setNeedsDisplay();
}

// The value is a fraction, rounded to a whole percent: 0.256 gives "26%". Anything outside 0 to 1
// gives no text.
QString VLVorlaProgressView::percentText() const {
  if (percent_ == 1.0f) return QStringLiteral("100%");
  if (percent_ >= 0 && percent_ < 1) return QString::asprintf("%.f%%", double(percent_) * 100);
  return QString();
}

void VLVorlaProgressView::drawWedge(QPainter& painter, const CGPoint& centre, double radius) const {
  if (percent_ == 1.0f) {
    if (arcFinishColor_) fillDisc(painter, centre, radius, *arcFinishColor_);
    return;
  }
  // Zero, out-of-range values and NaN all fail this test and draw no wedge. A value of 0.25 sweeps
  // 90 degrees, from 12 to 3 o'clock.
  if (!(percent_ > 0 && percent_ < 1) || !arcUnfinishColor_) return;
  QPainterPath wedge(centre);
  const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  // Qt's angles run anticlockwise from 3 o'clock: start at 12 and sweep the other way.
  wedge.arcTo(box, 90, -360.0 * double(percent_));
  wedge.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(*arcUnfinishColor_);
  painter.drawPath(wedge);
}

void VLVorlaProgressView::drawRect(QPainter& painter, const CGRect&) {
  const CGRect box = bounds();
  const double w = box.width();
  const double h = box.height();
  const CGPoint centre(w / 2, h / 2);
  fillDisc(painter, centre, w / 2, arcBackColor_.value_or(VLPalette::kTrack));
  drawWedge(painter, centre, w / 2);
  // A width of 0 counts as 5, so a view 60 wide gets a centre disc of radius 25 inside the track's
  // 30.
  fillDisc(painter, centre, w / 2 - (width_ == 0 ? 5 : width_), centerColor_.value_or(Qt::white));
  painter.setFont(UIFont::boldSystemFontOfSize(VLFontScale::kCallout).toQFont());
  painter.setPen(percent_ == 1.0f ? arcFinishColor_.value_or(VLPalette::kText) : VLPalette::kText);
  painter.drawText(QRectF(5, (h - 15) / 2, w - 10, 15), Qt::AlignCenter, percentText());
}
