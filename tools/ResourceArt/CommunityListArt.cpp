/*
 * Draws the post lists' arrow and their floating button, and returns them with their resource
 * names. Both states of the button come from newPostButton and differ in the disc colour alone, so
 * the picture does not shift when one replaces the other.
 */
#include "CommunityListArt.h"

#include "ArtCanvas.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

const QString kListBundle = QStringLiteral("TaviSDKResources.bundle/images/");

// A downward arrow 15 x 35 points: a shaft and an open head.
QImage grayArrow() {
  return ArtCanvas::picture(15, 35, [](QPainter& p) {
    p.setPen(QPen(QColor(150, 150, 150), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(7.5, 3), QPointF(7.5, 31));
    // The head's tip is the shaft's lower end, (7.5, 31), so the two strokes meet in one point.
    p.drawPolyline(QPolygonF({QPointF(2, 25), QPointF(7.5, 31), QPointF(13, 25)}));
  });
}

// A round 50-point button with a pen over a line; pressed, its disc is darker.
QImage newPostButton(const QColor& disc) {
  return ArtCanvas::picture(50, 50, [disc](QPainter& p) {
    p.setPen(Qt::NoPen);
    // A faint black disc lies 2 points lower than the coloured one, which leaves a thin shadow
    // showing below it.
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QRectF(3, 4, 44, 44));
    p.setBrush(disc);
    p.drawEllipse(QRectF(3, 2, 44, 44));
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath pen;
    pen.moveTo(18, 31);
    pen.lineTo(19.5, 25.5);
    pen.lineTo(30, 15);
    pen.lineTo(34, 19);
    pen.lineTo(23.5, 29.5);
    pen.closeSubpath();
    p.setBrush(Qt::NoBrush);
    p.drawPath(pen);
    p.drawLine(QPointF(17, 34), QPointF(33, 34));
  });
}

}  // namespace

std::vector<std::pair<QString, QImage>> CommunityListArt::all() {
  return {
      {kListBundle + "grayArrow1", grayArrow()},
      {kListBundle + "new", newPostButton(QColor(74, 144, 226))},
      {kListBundle + "new+", newPostButton(QColor(52, 110, 180))},
  };
}
