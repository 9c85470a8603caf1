/*
 * Draws a progress ring and its percentage from one stored fraction. The constructor derives the
 * ring, track and text colours from the scheme colour, and drawRect paints track, arc and then
 * text. Changing the scheme colour later leaves the three derived colours as they are.
 */
#include "TaviProgressView.h"

#include "Other/VLFontScale.h"
#include "UIKit/UIFont.h"

#include <QPainterPath>
#include <cmath>

namespace {

QColor withAlpha(QColor color, double alpha) {
  color.setAlphaF(alpha);
  return color;
}

}  // namespace

TaviProgressView::TaviProgressView(const QColor& schemeColor)
    : UIView(CGRect(0, 0, kSide, kSide)),
      schemeColor_(schemeColor),
      progressColor_(withAlpha(schemeColor, 1.0)),
      trackColor_(withAlpha(schemeColor, 0.1)),
      textColor_(withAlpha(schemeColor, 1.0)) {
  // The corners and the middle are left unpainted, so what lies behind has to show through.
  setOpaque(false);
}

QString TaviProgressView::percentText() const { return QStringLiteral("%1%").arg(int(progress_ * 100)); }

void TaviProgressView::drawRect(QPainter& painter, const CGRect& rect) {
  // The radius runs to the middle of the stroke: (37 - 5) / 2 = 16, so the outer edge at 18.5 just
  // touches the bounds.
  const double radius = (bounds().width() - kLineWidth) / 2;
  const CGRect circle(bounds().width() / 2 - radius, bounds().height() / 2 - radius, 2 * radius, 2 * radius);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(trackColor_, kLineWidth, Qt::SolidLine, Qt::RoundCap));
  painter.drawEllipse(circle);
  // Qt's angles run counter-clockwise from three o'clock in sixteenths of a degree.
  painter.setPen(QPen(progressColor_, kLineWidth, Qt::SolidLine, Qt::RoundCap));
  // Starts at the top; the minus sign makes it clockwise. Progress 0.25 gives -1440, a quarter
  // turn.
  painter.drawArc(circle, 90 * 16, -int(std::lround(360.0 * 16 * progress_)));
  painter.restore();
  drawTextInContext(painter);
}

void TaviProgressView::drawTextInContext(QPainter& painter) {
  const UIFont font = UIFont::systemFontOfSize(VLFontScale::kSmallCaption);
  const QString text = percentText();
  const double textWidth = font.metrics().boundingRect(QRectF(0, 0, 30000, 13), Qt::AlignLeft, text).width();
  painter.save();
  painter.setFont(font.toQFont());
  painter.setPen(textColor_);
  const double left = std::floor(bounds().width() / 2) + 3 - textWidth / 2;
  // For a side of 37 this is 18 - 6 = 12, so the 13 point line spans 12 to 25.
  const double top = std::floor(bounds().height() / 2) - 6;
  painter.drawText(QRectF(left, top, textWidth + 1, 13), Qt::AlignLeft | Qt::AlignTop, text);
  painter.restore();
}
