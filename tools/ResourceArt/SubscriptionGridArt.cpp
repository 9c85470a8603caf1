#include "SubscriptionGridArt.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

const QColor kTrayGrey(200, 200, 200);
const QColor kFaceGrey(170, 170, 170);
const QColor kGridAccent(255, 209, 69);
// The slide buttons' pictures are square, drawn at this many pixels a side (the buttons are about 55 points).
constexpr int kTileSide = 120;

// An opaque or transparent canvas of `w` x `h` units drawn at `scale` pixels a unit.
QImage canvas(double w, double h, double scale, const QColor& fill, const std::function<void(QPainter&)>& paint) {
  QImage image(qRound(w * scale), qRound(h * scale), QImage::Format_ARGB32_Premultiplied);
  image.fill(fill);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  paint(painter);
  return image;
}

// An open tray seen from the front with nothing in it, a sleepy face on its side and a few dust marks above.
QImage emptyTray() {
  return canvas(160, 180, 2, Qt::transparent, [](QPainter& p) {
    QPainterPath tray(QPointF(20, 95));
    tray.lineTo(140, 95);
    tray.lineTo(128, 160);
    tray.lineTo(32, 160);
    tray.closeSubpath();
    p.setPen(QPen(kTrayGrey, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(245, 245, 245));
    p.drawPath(tray);
    p.drawLine(QPointF(10, 95), QPointF(150, 95));
    // Closed eyes and a small round mouth.
    p.setPen(QPen(kFaceGrey, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(56, 116, 14, 10), 200 * 16, 140 * 16);
    p.drawArc(QRectF(90, 116, 14, 10), 200 * 16, 140 * 16);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(80, 140), 4, 4);
    // Dust rising from the empty tray, in the accent yellow.
    p.setPen(QPen(kGridAccent, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(60, 70), QPointF(55, 50));
    p.drawLine(QPointF(80, 66), QPointF(80, 40));
    p.drawLine(QPointF(100, 70), QPointF(105, 50));
  });
}

// A pale square with a sign drawn in a deeper shade of the same colour, in a 100-unit box.
QImage slideTile(const QColor& base, const std::function<void(QPainter&)>& sign) {
  return canvas(100, 100, kTileSide / 100.0, base.lighter(160), [&](QPainter& p) {
    p.setPen(QPen(base, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    sign(p);
  });
}

void flame(QPainter& p) {
  QPainterPath path(QPointF(50, 85));
  path.cubicTo(QPointF(20, 80), QPointF(22, 45), QPointF(45, 18));
  path.cubicTo(QPointF(48, 40), QPointF(62, 40), QPointF(60, 28));
  path.cubicTo(QPointF(82, 50), QPointF(80, 82), QPointF(50, 85));
  p.drawPath(path);
}

void book(QPainter& p) {
  p.drawLine(QPointF(50, 28), QPointF(50, 80));
  p.drawPolyline(QPolygonF({QPointF(50, 28), QPointF(20, 22), QPointF(20, 74), QPointF(50, 80), QPointF(80, 74),
                            QPointF(80, 22), QPointF(50, 28)}));
}

void lightning(QPainter& p) {
  p.drawPolyline(QPolygonF({QPointF(58, 15), QPointF(32, 55), QPointF(52, 55), QPointF(42, 88), QPointF(70, 45),
                            QPointF(50, 45), QPointF(58, 15)}));
}

void compass(QPainter& p) {
  p.drawEllipse(QPointF(50, 50), 34, 34);
  p.drawPolyline(QPolygonF({QPointF(62, 38), QPointF(44, 44), QPointF(38, 62), QPointF(56, 56), QPointF(62, 38)}));
}

void interestHeart(QPainter& p) {
  QPainterPath path(QPointF(50, 82));
  path.cubicTo(QPointF(10, 55), QPointF(18, 18), QPointF(50, 36));
  path.cubicTo(QPointF(82, 18), QPointF(90, 55), QPointF(50, 82));
  p.drawPath(path);
}

}  // namespace

std::vector<std::pair<QString, QImage>> SubscriptionGridArt::all() {
  return {{QStringLiteral("你还没有订阅呐@2x.png"), emptyTray()},
          {QStringLiteral("热点.jpg"), slideTile(QColor(232, 96, 76), flame)},
          {QStringLiteral("学科.jpg"), slideTile(QColor(76, 150, 220), book)},
          {QStringLiteral("能力.jpg"), slideTile(QColor(240, 170, 40), lightning)},
          {QStringLiteral("规划.jpg"), slideTile(QColor(80, 180, 120), compass)},
          {QStringLiteral("兴趣.jpg"), slideTile(QColor(200, 100, 190), interestHeart)}};
}
