/*
 * Paints the chat's pictures with QPainter and hands them out as pairs of resource name and image.
 * Each drawing function takes a transparent square from canvas(), paints antialiased shapes on it
 * in final pixels and returns it by value. The functions share nothing but the two colours below,
 * so their order in the list has no effect on the drawing.
 */
#include "ChatArt.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kChatAccent(15, 86, 208);
const QColor kChatGrey(190, 190, 195);

QImage canvas(int side) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so without this fill the unpainted parts would show
  // garbage.
  image.fill(Qt::transparent);
  return image;
}

// A cog of eight teeth around a hole, white for the dark navigation bar.
QImage config() {
  QImage image = canvas(44);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // With the origin at the centre, rotate() swings the teeth around the cog's own axis.
  painter.translate(22, 22);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  // A tooth reaches from 19 down to 10 pixels from the centre and the ring's radius is 13, so they
  // overlap by 3 and leave no gap. Eight turns of 45 degrees add up to a full circle.
  for (int tooth = 0; tooth < 8; ++tooth) {
    painter.drawRoundedRect(QRectF(-3.5, -19, 7, 9), 1.5, 1.5);
    painter.rotate(45);
  }
  QPainterPath ring;
  ring.addEllipse(QPointF(0, 0), 13, 13);
  QPainterPath hole;
  hole.addEllipse(QPointF(0, 0), 5.5, 5.5);
  // Cutting the hole out of the path keeps it transparent, so the bar shows through it.
  painter.drawPath(ring.subtracted(hole));
  return image;
}

// A head and shoulders on a rounded square.
QImage person(const QColor& background, int side) {
  QImage image = canvas(side);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(background);
  painter.drawRoundedRect(QRectF(0, 0, side, side), side * 0.16, side * 0.16);
  painter.setBrush(Qt::white);
  // Coordinates are hundredths of the side: at side 120 a unit is 1.2 pixels and the head's centre
  // lies at (60, 45.6).
  const double unit = side / 100.0;
  painter.drawEllipse(QPointF(50 * unit, 38 * unit), 17 * unit, 17 * unit);
  QPainterPath shoulders;
  shoulders.moveTo(18 * unit, 88 * unit);
  shoulders.cubicTo(20 * unit, 62 * unit, 80 * unit, 62 * unit, 82 * unit, 88 * unit);
  shoulders.closeSubpath();
  painter.drawPath(shoulders);
  return image;
}

// Both states have the same outer edge, so the mark does not change size when toggled: the 3 pixel
// pen widens the ring's 4 to 40 into 2.5 to 41.5, which is just what the filled disc covers.
QImage mark(bool selected) {
  QImage image = canvas(44);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!selected) {
    painter.setPen(QPen(kChatGrey, 3));
    painter.drawEllipse(QRectF(4, 4, 36, 36));
    return image;
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(kChatAccent);
  painter.drawEllipse(QRectF(2.5, 2.5, 39, 39));
  painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath tick;
  tick.moveTo(12, 23);
  tick.lineTo(19, 30);
  tick.lineTo(32, 15);
  painter.drawPath(tick);
  return image;
}

// Three dots in a ring: the settings of a conversation, light grey on the dark bar.
QImage conversationSettings() {
  QImage image = canvas(50);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor lightGrey(215, 218, 225);
  painter.setPen(QPen(lightGrey, 3));
  // The same ring as in discover(), so the two settings buttons match in size.
  painter.drawEllipse(QRectF(4, 4, 42, 42));
  painter.setPen(Qt::NoPen);
  painter.setBrush(lightGrey);
  for (const double x : {15.0, 25.0, 35.0}) painter.drawEllipse(QPointF(x, 25), 3.2, 3.2);
  return image;
}

// A compass in a ring, white for the dark bar: the settings of a private chat.
QImage discover() {
  QImage image = canvas(50);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 3));
  painter.drawEllipse(QRectF(4, 4, 42, 42));
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  // The needle is symmetric about the centre (25, 25): its tips are (34, 16) and (16, 34), its
  // waist (28, 28) and (22, 22).
  QPainterPath needle;
  needle.moveTo(34, 16);
  needle.lineTo(28, 28);
  needle.lineTo(16, 34);
  needle.lineTo(22, 22);
  needle.closeSubpath();
  painter.drawPath(needle);
  return image;
}

}  // namespace

std::vector<std::pair<QString, QImage>> ChatArt::all() {
  return {{QStringLiteral("config"), config()},
          {QStringLiteral("icon_person"), person(QColor(170, 185, 205), 120)},
          {QStringLiteral("contact"), person(QColor(120, 170, 230), 100)},
          {QStringLiteral("select"), mark(true)},
          {QStringLiteral("unselect"), mark(false)},
          {QStringLiteral("删除小灰"), conversationSettings()},
          {QStringLiteral("发现"), discover()}};
}
