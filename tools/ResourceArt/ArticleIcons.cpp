/*
 * Draws the article screen's icons as strokes on clear canvases, measured in pixels, and
 * ArticleIcons::all() lists them under their resource names. The bubble and star outlines are
 * built as paths apart from the painting, so that one outline can serve several pictures: the
 * bubble appears in both the comment icon and the empty-table picture.
 */
#include "ArticleIcons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace {

const QColor kInk(51, 51, 51);
const QColor kAccent(255, 209, 69);
const QColor kGrey(170, 170, 170);

QImage canvas(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

QPen pen(const QColor& colour, double width) { return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// The tail starts 2 pixels above the bottom edge so that it overlaps the body; united() then
// merges them into one outline with no line between. The tail hangs below `rect` by 0.3 of its
// height: for the comment icon's 28 high bubble ending at 35, its tip is at 43.4, so the canvas
// needs that room.
QPainterPath bubble(const QRectF& rect) {
  QPainterPath path;
  path.addRoundedRect(rect, rect.height() * 0.3, rect.height() * 0.3);
  QPainterPath tail;
  tail.moveTo(rect.left() + rect.width() * 0.25, rect.bottom() - 2);
  tail.lineTo(rect.left() + rect.width() * 0.2, rect.bottom() + rect.height() * 0.3);
  tail.lineTo(rect.left() + rect.width() * 0.45, rect.bottom() - 2);
  return path.united(tail);
}

QImage comment() {
  QImage image = canvas(50, 50);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(pen(kInk, 3.5));
  painter.drawPath(bubble(QRectF(5, 7, 40, 28)));
  return image;
}

// Ten points, 36 degrees apart, alternate between the outer radius and 0.45 of it. The angle
// starts at -90 degrees because y grows downwards, which puts the first tip at the top.
QPainterPath star(const QPointF& centre, double outer) {
  QPainterPath path;
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? outer : outer * 0.45;
    const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
    if (i == 0) path.moveTo(point);
    else path.lineTo(point);
  }
  path.closeSubpath();
  return path;
}

// Hollow and filled share one outline and pen width, so the star does not change size when
// toggled.
QImage collect(bool filled) {
  QImage image = canvas(50, 50);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(pen(filled ? kAccent : kInk, 3.5));
  painter.setBrush(filled ? QBrush(kAccent) : Qt::NoBrush);
  // Centred 2 pixels low: the star reaches 21 up from its centre but only about 17 down.
  painter.drawPath(star(QPointF(25, 27), 21));
  return image;
}

QImage share() {
  QImage image = canvas(50, 50);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(pen(kInk, 3.5));
  // The path stays open between x = 17 and 33 at the top, which leaves a gap for the arrow's
  // shaft.
  QPainterPath box;
  box.moveTo(17, 18);
  box.lineTo(8, 18);
  box.lineTo(8, 45);
  box.lineTo(42, 45);
  box.lineTo(42, 18);
  box.lineTo(33, 18);
  painter.drawPath(box);
  painter.drawLine(QPointF(25, 31), QPointF(25, 5));
  painter.drawLine(QPointF(16, 13), QPointF(25, 5));
  painter.drawLine(QPointF(34, 13), QPointF(25, 5));
  return image;
}

QImage fontSize() {
  QImage image = canvas(50, 50);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(kInk);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  font.setPixelSize(30);
  painter.setFont(font);
  painter.drawText(QRectF(0, 0, 50, 50), Qt::AlignCenter, QStringLiteral("Aa"));
  return image;
}

// The arrow keeps to the left of a wider canvas, and the rest stays transparent.
QImage back() {
  QImage image = canvas(70, 40);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(pen(kInk, 4));
  painter.drawLine(QPointF(30, 6), QPointF(16, 20));
  painter.drawLine(QPointF(16, 20), QPointF(30, 34));
  return image;
}

QImage noMoreComments() {
  QImage image = canvas(400, 320);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(pen(kGrey, 6));
  painter.drawPath(bubble(QRectF(110, 60, 180, 110)));
  painter.setPen(Qt::NoPen);
  painter.setBrush(kGrey);
  // The dots at x = 160, 200 and 240 are centred in the bubble, whose middle is (200, 115).
  for (int i = 0; i < 3; ++i) painter.drawEllipse(QPointF(160 + i * 40, 115), 9, 9);
  return image;
}

}  // namespace

std::vector<std::pair<QString, QImage>> ArticleIcons::all() {
  return {{QStringLiteral("正文评论"), comment()},
          {QStringLiteral("收藏空心"), collect(false)},
          {QStringLiteral("收藏实心"), collect(true)},
          {QStringLiteral("share"), share()},
          {QStringLiteral("Aa"), fontSize()},
          {QStringLiteral("back article"), back()},
          {QStringLiteral("没有更多评论了"), noMoreComments()}};
}
