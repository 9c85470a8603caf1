/*
 * Paints the discover menu's icons in code and hands them out as name and picture pairs. The list
 * in all() gives each entry icon a short drawing lambda; entryIcon sets the blue pen and an empty
 * brush before that lambda runs, and findPicture asks ArtCanvas for a square canvas. The bell
 * bypasses entryIcon because it is a filled shape with its own size and colour. Nothing is kept
 * between calls, so each call to all() draws the whole set again.
 */
#include "CommunityFindArt.h"

#include "ArtCanvas.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>

namespace {

// The entry drawings use fixed coordinates on this 22-point square, so a change here crops them or
// adds margin; it does not scale them.
constexpr double kSide = 22;
const QString kFindBundle = QStringLiteral("TaviSDKResources.bundle/images/");
const QColor kFindBlue(74, 144, 226);

QImage findPicture(double side, const std::function<void(QPainter&)>& paint) {
  return ArtCanvas::picture(side, side, paint);
}

// An entry icon: drawn with the blue pen, nothing filled unless the drawing says so.
QImage entryIcon(const std::function<void(QPainter&)>& paint) {
  return findPicture(kSide, [&paint](QPainter& p) {
    // The stroke reaches 0.8 points beyond a path on both sides, so outlines must stay at least
    // that far inside the canvas: the ring from 1 to 21 covers 0.2 to 21.8.
    p.setPen(QPen(kFindBlue, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    paint(p);
  });
}

void person(QPainter& p, double cx, double top, double scale) {
  p.drawEllipse(QPointF(cx, top + 3.5 * scale), 3.5 * scale, 3.5 * scale);
  QPainterPath body;
  body.moveTo(cx - 6.5 * scale, top + 15 * scale);
  body.cubicTo(cx - 6.5 * scale, top + 9 * scale, cx + 6.5 * scale, top + 9 * scale, cx + 6.5 * scale,
               top + 15 * scale);
  p.drawPath(body);
}

// Ten corners, 36 degrees apart, alternate between the outer and the inner radius. The start angle
// of -90 degrees points up because y grows downwards: for centre (11, 11.5) and radii 9.5 and 4,
// corner 0 is (11, 2) and corner 5, an inner one, is (11, 15.5).
QPainterPath star(QPointF centre, double outer, double inner) {
  QPainterPath path;
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 ? inner : outer;
    const double angle = -M_PI / 2 + i * M_PI / 5;
    const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
    // The first corner has to be a moveTo, or the outline would start with a line from (0, 0).
    i ? path.lineTo(point) : path.moveTo(point);
  }
  path.closeSubpath();
  return path;
}

QImage bell(double side, const QColor& colour) {
  return findPicture(side, [side, colour](QPainter& p) {
    // The shape is written on a 22-unit grid and fitted to `side` here; side 11 gives a factor of
    // 0.5, on top of any scaling the canvas has set.
    p.scale(side / 22, side / 22);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPainterPath body;
    body.moveTo(4, 16);
    body.cubicTo(5.5, 14, 5, 11, 5, 9);
    body.cubicTo(5, 5, 8, 3, 11, 3);
    body.cubicTo(14, 3, 17, 5, 17, 9);
    body.cubicTo(17, 11, 16.5, 14, 18, 16);
    body.closeSubpath();
    p.drawPath(body);
    p.drawEllipse(QPointF(11, 18.5), 2.2, 2.2);
    p.drawEllipse(QPointF(11, 2.5), 1.5, 1.5);
  });
}

}  // namespace

std::vector<std::pair<QString, QImage>> CommunityFindArt::all() {
  return {
      {kFindBundle + "tv_notification", bell(11, Qt::white)},
      {kFindBundle + "tv_friend", entryIcon([](QPainter& p) {
         person(p, 8, 3, 0.9);
         person(p, 14.5, 5, 0.9);
         p.drawEllipse(QRectF(1, 1, 20, 20));
       })},
      {kFindBundle + "tv_near", entryIcon([](QPainter& p) {
         // The outline starts and ends at the tip (11, 20), so it closes without closeSubpath().
         QPainterPath pin;
         pin.moveTo(11, 20);
         pin.cubicTo(6, 14, 4, 11, 4, 8.5);
         pin.cubicTo(4, 4.5, 7, 2, 11, 2);
         pin.cubicTo(15, 2, 18, 4.5, 18, 8.5);
         pin.cubicTo(18, 11, 16, 14, 11, 20);
         p.drawPath(pin);
         p.drawEllipse(QPointF(11, 8.5), 2.5, 2.5);
       })},
      {kFindBundle + "tv_newcontent", entryIcon([](QPainter& p) {
         p.drawEllipse(QRectF(2, 2, 18, 18));
         p.drawLine(QPointF(11, 11), QPointF(11, 5.5));
         p.drawLine(QPointF(11, 11), QPointF(15, 13));
       })},
      {kFindBundle + "user_recommend", entryIcon([](QPainter& p) {
         person(p, 9, 3, 1);
         p.drawPath(star(QPointF(17, 16), 4, 1.8));
       })},
      {kFindBundle + "topic_recommend", entryIcon([](QPainter& p) {
         // The uprights lean left by 2 points on their way down, and the lower bar starts half a
         // point further left to follow them.
         p.drawLine(QPointF(8, 3), QPointF(6, 19));
         p.drawLine(QPointF(15, 3), QPointF(13, 19));
         p.drawLine(QPointF(3, 8), QPointF(19, 8));
         p.drawLine(QPointF(2.5, 14), QPointF(18.5, 14));
       })},
      {kFindBundle + "tv_collection+", entryIcon([](QPainter& p) { p.drawPath(star(QPointF(11, 11.5), 9.5, 4)); })},
      {kFindBundle + "tv_notice_f", entryIcon([](QPainter& p) {
         p.drawRoundedRect(QRectF(2, 4, 18, 14), 2, 2);
         p.drawPolyline(QPolygonF({QPointF(2.5, 5), QPointF(11, 12), QPointF(19.5, 5)}));
       })},
      {kFindBundle + "user_center", entryIcon([](QPainter& p) {
         p.drawEllipse(QRectF(1.5, 1.5, 19, 19));
         person(p, 11, 5, 0.8);
       })},
      {kFindBundle + "setting", entryIcon([](QPainter& p) {
         // Eight teeth, 45 degrees apart, run from the ring's radius 6.5 out to 9; the first goes
         // from (17.5, 11) to (20, 11).
         for (int i = 0; i < 8; ++i) {
           const double angle = i * M_PI / 4;
           p.drawLine(QPointF(11 + 6.5 * std::cos(angle), 11 + 6.5 * std::sin(angle)),
                      QPointF(11 + 9 * std::cos(angle), 11 + 9 * std::sin(angle)));
         }
         p.drawEllipse(QPointF(11, 11), 6.5, 6.5);
         p.drawEllipse(QPointF(11, 11), 2.5, 2.5);
       })},
  };
}
