/*
 * Draws the platform icons and a failure mark from plain QPainter shapes. platformIcon makes a
 * transparent canvas and picks a draw function from a table by index; that function paints a full
 * disc first and its emblem on top. Pen and brush carry over from one helper to the next, so the
 * order of settings matters: bubble outlines with the caller's pen, while eyes needs it off.
 * failedIcon works alone on a smaller canvas with its own centre.
 */
#include "ShareIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace {

// Emblem sizes are in pixels for a side of 120, so another kIconPixels would resize the disc but
// not the emblem.
constexpr double kShareSide = ShareIcons::kIconPixels;
constexpr double kCentre = kShareSide / 2;

QImage shareCanvas(int side) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

void disc(QPainter& painter, const QColor& color) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  // Radius 58 leaves 2 pixels free, so the smoothed edge is not cut off.
  painter.drawEllipse(QPointF(kCentre, kCentre), kCentre - 2, kCentre - 2);
}

// A speech bubble: an ellipse with a small tail under its left or right side.
void bubble(QPainter& painter, const QRectF& rect, bool tailLeft, const QColor& fill) {
  QPainterPath path;
  path.addEllipse(rect);
  const double x = tailLeft ? rect.left() + rect.width() * 0.22 : rect.right() - rect.width() * 0.22;
  const double dir = tailLeft ? -1 : 1;
  QPainterPath tail;
  tail.moveTo(x - 6, rect.bottom() - 8);
  // For the rectangle (22, 30, 54, 44) with a left tail, x is 33.88 and the tip lands at (25.88,
  // 82).
  tail.lineTo(x + dir * 8, rect.bottom() + 8);
  tail.lineTo(x + 6, rect.bottom() - 6);
  tail.closeSubpath();
  painter.setBrush(fill);
  // united makes one outline of both shapes, so a pen draws no line across the join.
  painter.drawPath(path.united(tail));
}

void eyes(QPainter& painter, const QRectF& rect, const QColor& color) {
  painter.setBrush(color);
  const double y = rect.center().y() - rect.height() * 0.08;
  const double r = rect.height() * 0.075;
  painter.drawEllipse(QPointF(rect.center().x() - rect.width() * 0.18, y), r, r);
  painter.drawEllipse(QPointF(rect.center().x() + rect.width() * 0.18, y), r, r);
}

void drawSina(QPainter& painter) {
  disc(painter, QColor(230, 22, 45));
  // A round face with one eye and the signal arcs above it.
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(24, 44, 62, 48));
  painter.setBrush(QColor(40, 40, 40));
  painter.drawEllipse(QPointF(50, 70), 9, 9);
  painter.setBrush(Qt::white);
  painter.drawEllipse(QPointF(53, 67), 3, 3);
  QPen arc(QColor(255, 190, 60), 6, Qt::SolidLine, Qt::RoundCap);
  painter.setPen(arc);
  painter.setBrush(Qt::NoBrush);
  // Both arcs share the centre (81, 45), with radii 17 and 25, and cover the upper right quarter.
  painter.drawArc(QRectF(64, 28, 34, 34), 0 * 16, 90 * 16);
  painter.drawArc(QRectF(56, 20, 50, 50), 0 * 16, 90 * 16);
  painter.setPen(Qt::NoPen);
}

void drawWeChatFriends(QPainter& painter) {
  disc(painter, QColor(45, 193, 0));
  painter.setPen(Qt::NoPen);
  const QRectF big(22, 30, 54, 44);
  bubble(painter, big, true, Qt::white);
  eyes(painter, big, QColor(45, 193, 0));
  const QRectF small(52, 54, 46, 36);
  // A pen in the disc's green cuts a gap between the overlapping bubbles. It goes off again before
  // the eyes, which it would enlarge.
  painter.setPen(QPen(QColor(45, 193, 0), 3));
  bubble(painter, small, false, QColor(236, 250, 230));
  painter.setPen(Qt::NoPen);
  eyes(painter, small, QColor(45, 193, 0));
}

void drawWeChatMoments(QPainter& painter) {
  disc(painter, Qt::white);
  painter.setPen(QPen(QColor(225, 225, 225), 2));
  painter.setBrush(Qt::NoBrush);
  // The grey ring keeps the white disc visible on a white background.
  painter.drawEllipse(QPointF(kCentre, kCentre), kCentre - 3, kCentre - 3);
  // An aperture of six coloured blades.
  const QColor blades[6] = {QColor(244, 67, 54), QColor(255, 152, 0),  QColor(255, 209, 69),
                            QColor(76, 175, 80), QColor(33, 150, 243), QColor(156, 39, 176)};
  painter.setPen(Qt::NoPen);
  const QRectF ring(kCentre - 38, kCentre - 38, 76, 76);
  for (int i = 0; i < 6; ++i) {
    painter.setBrush(blades[i]);
    // The last blade ends at 375 degrees, which is the first one's start of 15, so the ring
    // closes.
    painter.drawPie(ring, (i * 60 + 15) * 16, 60 * 16);
  }
  painter.setBrush(Qt::white);
  painter.drawEllipse(QPointF(kCentre, kCentre), 14, 14);
}

void drawQQ(QPainter& painter) {
  disc(painter, QColor(18, 183, 245));
  painter.setPen(Qt::NoPen);
  // A penguin: black body, white belly, eyes and a red scarf.
  painter.setBrush(QColor(30, 30, 30));
  painter.drawEllipse(QRectF(38, 24, 44, 72));
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(45, 52, 30, 40));
  painter.drawEllipse(QPointF(52, 42), 5, 6);
  painter.drawEllipse(QPointF(68, 42), 5, 6);
  painter.setBrush(QColor(30, 30, 30));
  painter.drawEllipse(QPointF(53, 43), 2.5, 3);
  painter.drawEllipse(QPointF(67, 43), 2.5, 3);
  painter.setBrush(QColor(255, 180, 0));
  painter.drawEllipse(QRectF(53, 48, 14, 7));
  painter.setBrush(QColor(230, 40, 40));
  painter.drawRoundedRect(QRectF(40, 56, 40, 7), 3, 3);
  painter.setBrush(QColor(255, 180, 0));
  painter.drawEllipse(QRectF(38, 90, 18, 8));
  painter.drawEllipse(QRectF(64, 90, 18, 8));
}

void drawQzone(QPainter& painter) {
  disc(painter, QColor(254, 196, 0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  QPolygonF star;
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? 40 : 17;
    const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    // The first point is straight up at (60, 24), as y grows downwards. The lowest tips reach
    // about 96, so the shift by 4 centres the star by height.
    star << QPointF(kCentre + radius * std::cos(angle), kCentre + 4 + radius * std::sin(angle));
  }
  painter.drawPolygon(star);
}

}  // namespace

QImage ShareIcons::platformIcon(int index) {
  using Draw = void (*)(QPainter&);
  // The position here is the index callers pass, and main names files by it, so reordering would
  // swap the pictures.
  static constexpr Draw draws[] = {drawSina, drawWeChatFriends, drawWeChatMoments, drawQQ, drawQzone};
  if (index < 0 || index >= int(std::size(draws))) return {};
  QImage image = shareCanvas(kIconPixels);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  draws[index](painter);
  return image;
}

QImage ShareIcons::failedIcon() {
  QImage image = shareCanvas(kFailedIconPixels);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const double c = kFailedIconPixels / 2.0;
  painter.setPen(QPen(Qt::white, 5));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QPointF(c, c), c - 4, c - 4);
  painter.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
  // c is 37, so the cross reaches about 14 pixels each way and stays clear of the ring.
  const double arm = c * 0.38;
  painter.drawLine(QPointF(c - arm, c - arm), QPointF(c + arm, c + arm));
  painter.drawLine(QPointF(c + arm, c - arm), QPointF(c - arm, c + arm));
  return image;
}
