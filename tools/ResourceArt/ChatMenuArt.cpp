/*
 * Draws the menu's separator and its five row icons as white shapes on transparent images, in
 * final pixels. An icon function creates its canvas, wraps it in a Pen, whose constructor prepares
 * the painter, and then draws, partly through the shared helpers plus() and person(). The list at
 * the end ties the pictures to resource names, which do not always match the names of the
 * functions.
 */
#include "ChatMenuArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kMenuIconSide = 40;
constexpr double kStroke = 2.6;

QImage menuCanvas(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// A painter for white strokes with round ends.
struct Pen {
  // The painter keeps pointing at the image, so the image must outlive the Pen. Callers declare
  // the image first, and locals are destroyed in reverse order.
  explicit Pen(QImage& image) : painter(&image) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, kStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
  }
  QPainter painter;
};

QImage separator() {
  QImage image = menuCanvas(240, 2);
  QPainter painter(&image);
  // Opacity rises from 0 at the left end to 150 in the middle and falls back to 0; at x = 60 it is
  // 75.
  QLinearGradient fade(0, 0, image.width(), 0);
  fade.setColorAt(0, QColor(255, 255, 255, 0));
  fade.setColorAt(0.5, QColor(255, 255, 255, 150));
  fade.setColorAt(1, QColor(255, 255, 255, 0));
  painter.fillRect(image.rect(), fade);
  return image;
}

// The arm is half the length of a stroke: 4.5 around x = 31 runs from 26.5 to 35.5, plus the round
// ends.
void plus(QPainter& painter, const QPointF& centre, double arm) {
  painter.drawLine(centre - QPointF(arm, 0), centre + QPointF(arm, 0));
  painter.drawLine(centre - QPointF(0, arm), centre + QPointF(0, arm));
}

// Everything scales from the head's centre: size 16 gives a head of radius 5.12 and shoulders
// ending 16.8 below the centre. The path stays open, so no line is stroked along the bottom.
void person(QPainter& painter, const QPointF& head, double size) {
  painter.drawEllipse(head, size * 0.32, size * 0.32);
  QPainterPath shoulders;
  shoulders.moveTo(head + QPointF(-size * 0.62, size * 1.05));
  shoulders.cubicTo(head + QPointF(-size * 0.6, size * 0.45), head + QPointF(size * 0.6, size * 0.45),
                    head + QPointF(size * 0.62, size * 1.05));
  painter.drawPath(shoulders);
}

// A speech bubble with three dots: start a chat.
QImage chat() {
  QImage image = menuCanvas(kMenuIconSide, kMenuIconSide);
  Pen pen(image);
  QPainterPath bubble;
  bubble.addRoundedRect(QRectF(5, 7, 30, 21), 6, 6);
  QPainterPath tail;
  tail.moveTo(11, 27);
  tail.lineTo(9, 34);
  tail.lineTo(18, 27.5);
  // Uniting the shapes removes the edge between bubble and tail, which would otherwise be stroked
  // across the joint.
  pen.painter.drawPath(bubble.united(tail));
  pen.painter.setBrush(Qt::white);
  pen.painter.setPen(Qt::NoPen);
  for (const double x : {13.0, 20.0, 27.0}) pen.painter.drawEllipse(QPointF(x, 17.5), 1.8, 1.8);
  return image;
}

// Two people: a discussion.
QImage discussion() {
  QImage image = menuCanvas(kMenuIconSide, kMenuIconSide);
  Pen pen(image);
  person(pen.painter, QPointF(15, 13), 16);
  person(pen.painter, QPointF(27, 16), 13);
  return image;
}

// A person with a plus: add a friend.
QImage addFriend() {
  QImage image = menuCanvas(kMenuIconSide, kMenuIconSide);
  Pen pen(image);
  person(pen.painter, QPointF(16, 14), 17);
  plus(pen.painter, QPointF(31, 12), 4.5);
  return image;
}

// A loudspeaker: a public account.
QImage publicAccount() {
  QImage image = menuCanvas(kMenuIconSide, kMenuIconSide);
  Pen pen(image);
  QPainterPath horn;
  horn.moveTo(7, 16);
  horn.lineTo(13, 16);
  horn.lineTo(24, 8);
  horn.lineTo(24, 32);
  horn.lineTo(13, 24);
  horn.lineTo(7, 24);
  horn.closeSubpath();
  pen.painter.drawPath(horn);
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. From -60
  // over 120 degrees this is the right-hand side of the ellipse, a sound wave leaving the horn.
  pen.painter.drawArc(QRectF(22, 13, 10, 14), -60 * 16, 120 * 16);
  return image;
}

// A badge with a plus: follow a public account.
QImage addPublicAccount() {
  QImage image = menuCanvas(kMenuIconSide, kMenuIconSide);
  Pen pen(image);
  pen.painter.drawRoundedRect(QRectF(6, 6, 28, 28), 7, 7);
  plus(pen.painter, QPointF(20, 20), 7);
  return image;
}

}  // namespace

std::vector<std::pair<QString, QImage>> ChatMenuArt::all() {
  // "addfriend_icon" carries the two people and "contact_icon" the person with the plus.
  return {{QStringLiteral("line_x2"), separator()},
          {QStringLiteral("chat_icon"), chat()},
          {QStringLiteral("addfriend_icon"), discussion()},
          {QStringLiteral("contact_icon"), addFriend()},
          {QStringLiteral("public_account"), publicAccount()},
          {QStringLiteral("add_public_account"), addPublicAccount()}};
}
