/*
 * Paints cartoon faces from nothing but a user id and a sex, so a rerun gives the same pictures.
 * pick turns the id into an index for each feature, and the draw helpers use those choices on one
 * shared QPainter. They expect the pen to be off and have to run from back to front, since later
 * layers cover earlier ones.
 */
#include "SamplePortraitArt.h"

#include "AccountRoutes.h"
#include "AccountStore.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kPortraitSide = 120;

const QColor kSkins[] = {QColor(255, 224, 196), QColor(241, 194, 160), QColor(224, 172, 135), QColor(250, 208, 178)};
const QColor kHairs[] = {QColor(34, 30, 28), QColor(66, 44, 32), QColor(102, 70, 46), QColor(20, 20, 30)};
const QColor kShirts[] = {QColor(74, 144, 226), QColor(238, 104, 92), QColor(92, 184, 120), QColor(250, 186, 60),
                          QColor(150, 110, 210), QColor(60, 60, 72)};

// A small deterministic mix of the id, so neighbours in the list look different. The mix can be negative: it is
// brought into range, since it indexes the colour tables.
int pick(qint64 userId, int salt, int count) {
  // The salt gives each feature its own draw from the same id. For id 1, salt 1 and count 3, the
  // sum 2654476264 shifted by 7 is 20738095, and the result is 1.
  const int mixed = int((userId * 2654435761u + salt * 40503u) >> 7);
  // % keeps the sign of its left side: with count 4, -7 gives -3, and adding 4 makes it 1.
  return (mixed % count + count) % count;
}

void drawShirt(QPainter& p, const QColor& colour) {
  QPainterPath shirt;
  shirt.moveTo(18, kPortraitSide);
  shirt.cubicTo(20, 92, 38, 84, 60, 84);
  shirt.cubicTo(82, 84, 100, 92, 102, kPortraitSide);
  shirt.closeSubpath();
  p.setBrush(colour);
  p.drawPath(shirt);
}

void drawBackHair(QPainter& p, const QColor& hair, bool female, int style) {
  p.setBrush(hair);
  // Style 0 reaches down to y 98, over the shirt, whose top is at 84.
  if (female) p.drawRoundedRect(QRectF(30, 28, 60, style == 0 ? 70 : 56), 26, 26);
}

void drawFace(QPainter& p, const QColor& skin) {
  p.setBrush(skin);
  p.drawRect(QRectF(52, 70, 16, 16));  // neck
  p.drawEllipse(QRectF(36, 30, 48, 54));
  p.drawEllipse(QRectF(32, 52, 8, 12));  // ears
  p.drawEllipse(QRectF(80, 52, 8, 12));
}

void drawFrontHair(QPainter& p, const QColor& hair, bool female, int style) {
  QPainterPath fringe;
  fringe.moveTo(35, 56);
  // This curve passes over the head and the next one returns below it. Halfway, the return lies at
  // y 47 for style 1, 41 for style 2 and 44 otherwise.
  fringe.cubicTo(32, 26, 88, 22, 85, 56);
  if (style == 1) fringe.cubicTo(74, 42, 52, 46, 35, 56);
  else if (style == 2) fringe.cubicTo(66, 36, 44, 36, 35, 56);
  else fringe.cubicTo(78, 40, 40, 40, 35, 56);
  p.setBrush(hair);
  p.drawPath(fringe);
  if (female && style == 2) p.drawEllipse(QRectF(50, 12, 20, 18));  // a bun
}

void drawFeatures(QPainter& p, int mood, bool glasses) {
  p.setBrush(QColor(40, 36, 34));
  p.drawEllipse(QPointF(50, 60), 3, 3.5);
  p.drawEllipse(QPointF(70, 60), 3, 3.5);
  p.setBrush(QColor(255, 150, 150, 110));
  p.drawEllipse(QPointF(45, 69), 4, 2.5);
  p.drawEllipse(QPointF(75, 69), 4, 2.5);
  // Without this the glasses would be filled and hide the eyes.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(150, 70, 60), 2, Qt::SolidLine, Qt::RoundCap));
  // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: 200 to 340 passes
  // the bottom, a smile.
  if (mood == 0) p.drawArc(QRectF(52, 64, 16, 10), 200 * 16, 140 * 16);
  else p.drawLine(QPointF(55, 73), QPointF(65, 73));
  if (glasses) {
    p.setPen(QPen(QColor(50, 50, 60), 1.8));
    p.drawEllipse(QPointF(50, 60), 7, 6);
    p.drawEllipse(QPointF(70, 60), 7, 6);
    p.drawLine(QPointF(57, 60), QPointF(63, 60));
  }
  p.setPen(Qt::NoPen);
}

}  // namespace

QImage SamplePortraitArt::portrait(qint64 userId, bool female) {
  QImage image(kPortraitSide, kPortraitSide, QImage::Format_ARGB32_Premultiplied);
  // Neighbouring ids lie 47 degrees of hue apart: id 10 gives 470 % 360 = 110.
  image.fill(QColor::fromHsv(int(userId * 47 % 360), 60, 240));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const int style = pick(userId, 1, 3);
  const QColor hair = kHairs[pick(userId, 2, int(std::size(kHairs)))];
  drawShirt(p, kShirts[pick(userId, 3, int(std::size(kShirts)))]);
  drawBackHair(p, hair, female, style);
  drawFace(p, kSkins[pick(userId, 4, int(std::size(kSkins)))]);
  drawFrontHair(p, hair, female, style);
  drawFeatures(p, pick(userId, 5, 3) == 0 ? 1 : 0, pick(userId, 6, 4) == 0);
  return image;
}

std::vector<std::pair<QString, QImage>> SamplePortraitArt::all() {
  std::vector<std::pair<QString, QImage>> pictures;
  auto add = [&pictures](qint64 userId, bool female) {
    pictures.emplace_back(QStringLiteral("SamplePortraits/%1.png").arg(userId), portrait(userId, female));
  };
  add(AccountRoutes::kSampleUserId, true);  // "小薇"
  for (const AccountStore::SampleMember& member : AccountStore::sampleMembers()) add(member.userId, member.sex == u"女");
  return pictures;
}
