#include "CommentIcons.h"

#include "ShareIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace {

// The vote and feedback glyphs are controls: grey dark enough to read at 3:1 on white, and once marked the deep
// yellow of the marked buttons' titles, which reads at 3:1 as well.
const QColor kThumbGrey(128, 128, 128);
const QColor kThumbYellow(179, 134, 0);

QImage blankCanvas(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// A thumb up in a 30 × 30 square: the cuff at the left, the hand with the thumb raised.
QPainterPath thumbPath() {
  QPainterPath path;
  path.addRoundedRect(QRectF(2, 12, 6, 16), 1.5, 1.5);
  QPainterPath hand;
  hand.moveTo(10, 13);
  hand.lineTo(15, 3);
  hand.cubicTo(18, 2, 20, 4, 19, 8);
  hand.lineTo(18, 12);
  hand.lineTo(26, 12);
  hand.cubicTo(29, 12, 29, 16, 27, 17);
  hand.cubicTo(29, 19, 28, 22, 26, 22);
  hand.cubicTo(27, 24, 26, 27, 23, 28);
  hand.lineTo(10, 28);
  hand.closeSubpath();
  return path.united(hand);
}

QImage thumbIcon(const QColor& colour, bool down) {
  QImage image = blankCanvas(30, 30);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  if (down) painter.setTransform(QTransform(1, 0, 0, -1, 0, 30));
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPath(thumbPath());
  return image;
}

// A pencil over a line, for the feedback button.
QImage pencil(const QColor& colour) {
  QImage image = blankCanvas(80, 80);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawEllipse(QRectF(4, 4, 72, 72));
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  QPainterPath body;
  body.moveTo(50, 18);
  body.lineTo(60, 28);
  body.lineTo(32, 56);
  body.lineTo(20, 60);
  body.lineTo(24, 48);
  body.closeSubpath();
  painter.drawPath(body);
  return image;
}

}  // namespace

std::vector<std::pair<QString, QImage>> CommentIcons::all() {
  return {
      {QStringLiteral("点赞"), thumbIcon(kThumbGrey, false)},
      {QStringLiteral("已点赞"), thumbIcon(kThumbYellow, false)},
      {QStringLiteral("点赞水文"), thumbIcon(kThumbGrey, true)},
      {QStringLiteral("已点赞水文"), thumbIcon(kThumbYellow, true)},
      {QStringLiteral("feedback_gray"), pencil(kThumbGrey)},
      {QStringLiteral("feedback_yellow"), pencil(kThumbYellow)},
      {QStringLiteral("friend"), ShareIcons::platformIcon(2)},
      {QStringLiteral("weibo"), ShareIcons::platformIcon(0)},
      {QStringLiteral("Qzone"), ShareIcons::platformIcon(4)},
  };
}
