/*
 * Draws the chat screens' pictures and returns them under names in Imkit.bundle. Several routines
 * serve more than one entry through their parameters: portrait takes the number of people, pin a
 * size and colour, arrow a direction, and memberTile a plus or a minus. The backspace key is not
 * drawn here but taken from EditorArt, so both keyboards show the same one. Strokes mostly go
 * through line(), which gives them round ends and joins.
 */
#include "ImkitArt.h"

#include "ArtCanvas.h"

#include "EditorArt.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

const QColor kImkitGrey(125, 125, 130);
const QColor kImkitBlue(0, 122, 255);

QPen line(const QColor& color, double width) { return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A head and shoulders on a disc.
QImage portrait(const QColor& disc, int people) {
  // The lambda borrows `disc` and `people` by reference, so it has to run before portrait returns.
  return ArtCanvas::picture(46, 46, [&](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    // The colour fills the whole 46 x 46 square, corners included.
    p.drawRect(QRectF(0, 0, 46, 46));
    p.setBrush(QColor(255, 255, 255, 230));
    const double step = people > 1 ? 12 : 0;
    for (int i = 0; i < people; ++i) {
      // Spreads the figures evenly around x 23: one person stands at 23, three stand at 11, 23 and
      // 35. With heads 14 wide and 12 apart, neighbours overlap by 2 points.
      const double x = 23 + (i - (people - 1) / 2.0) * step;
      p.drawEllipse(QPointF(x, 18), 7, 7);
      // Angles are in sixteenths of a degree, so this is the upper half of the circle: shoulders
      // from y 27 down to a flat edge at y 40.
      p.drawChord(QRectF(x - 13, 27, 26, 26), 0, 180 * 16);
    }
  });
}

QImage sendFailed() {
  return ArtCanvas::picture(22, 22, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 70, 60));
    p.drawEllipse(QRectF(1, 1, 20, 20));
    p.setPen(line(Qt::white, 2.4));
    p.drawLine(QPointF(11, 6), QPointF(11, 12.5));
    // With a round cap a point becomes a dot as wide as the pen, 2.4 points. It starts at y 15,
    // clear of the bar, whose cap ends at 13.7.
    p.drawPoint(QPointF(11, 16.2));
  });
}

QImage pin(double side, const QColor& color) {
  return ArtCanvas::picture(side, side, [&](QPainter& p) {
    // The outline is written on a 28-unit grid; side 30 enlarges it by about 1.07.
    const double s = side / 28;
    p.scale(s, s);
    QPainterPath path;
    path.moveTo(14, 26);
    path.cubicTo(6, 17, 5, 13, 5, 10.5);
    // The arc begins at (5, 10.5), where the curve before it ended. The negative sweep takes it
    // clockwise over the top to (23, 10.5); a positive one would pass underneath.
    path.arcTo(QRectF(5, 1.5, 18, 18), 180, -180);
    path.cubicTo(23, 13, 22, 17, 14, 26);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(path);
    // The hole is painted white rather than cut out, so it stays white on a coloured background.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(14, 10.5), 3.6, 3.6);
  });
}

QImage smiley() {
  return ArtCanvas::picture(34, 34, [](QPainter& p) {
    p.setPen(line(kImkitGrey, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5, 5, 24, 24));
    p.setBrush(kImkitGrey);
    // The pen is still on and adds 0.8 to the radius, so each eye comes out 2.1 points in radius.
    p.drawEllipse(QPointF(13, 14), 1.3, 1.3);
    p.drawEllipse(QPointF(21, 14), 1.3, 1.3);
    p.setBrush(Qt::NoBrush);
    // Positive angles run anticlockwise from three o'clock, so 200 plus 140 degrees passes through
    // the bottom and makes a smile.
    p.drawArc(QRectF(11, 13, 12, 10), 200 * 16, 140 * 16);
  });
}

// `inset` is the gap between the canvas edge and the ends of the strokes: with side 34 and inset
// 11 they run from 11 to 23. The optional circle then spans 5 to 29, the same as the smiley's, so
// the two buttons match.
QImage plus(double side, double inset, const QColor& color, bool circled) {
  return ArtCanvas::picture(side, side, [&](QPainter& p) {
    p.setPen(line(color, 1.6));
    p.setBrush(Qt::NoBrush);
    if (circled) p.drawEllipse(QRectF(5, 5, side - 10, side - 10));
    p.drawLine(QPointF(side / 2, inset), QPointF(side / 2, side - inset));
    p.drawLine(QPointF(inset, side / 2), QPointF(side - inset, side / 2));
  });
}

// Both tiles share the dashed frame and the horizontal bar, which alone reads as a minus; `add`
// crosses it with an upright of the same length, 21 points.
QImage memberTile(bool add) {
  return ArtCanvas::picture(55, 55, [add](QPainter& p) {
    p.setPen(QPen(QColor(190, 190, 195), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1, 1, 53, 53), 4, 4);
    p.setPen(line(QColor(170, 170, 175), 2));
    p.drawLine(QPointF(17, 27.5), QPointF(38, 27.5));
    if (add) p.drawLine(QPointF(27.5, 17), QPointF(27.5, 38));
  });
}

QImage photoIcon() {
  return ArtCanvas::picture(30, 30, [](QPainter& p) {
    p.setPen(line(kImkitGrey, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 6, 24, 18), 2, 2);
    p.drawEllipse(QPointF(10, 12), 2, 2);
    p.drawPolyline(QPolygonF({QPointF(4, 22), QPointF(12, 15), QPointF(17, 19), QPointF(21, 16), QPointF(26, 21)}));
  });
}

QImage cameraIcon() {
  return ArtCanvas::picture(30, 30, [](QPainter& p) {
    p.setPen(line(kImkitGrey, 1.6));
    p.setBrush(Qt::NoBrush);
    QPainterPath body;
    body.addRoundedRect(QRectF(3, 9, 24, 16), 2, 2);
    p.drawPath(body);
    // The hump starts and ends at y 9, on the body's top edge, so it needs no base line of its
    // own.
    p.drawPolyline(QPolygonF({QPointF(10, 9), QPointF(12, 5.5), QPointF(18, 5.5), QPointF(20, 9)}));
    p.drawEllipse(QPointF(15, 17), 4.5, 4.5);
  });
}

QImage phoneIcon() {
  return ArtCanvas::picture(30, 30, [](QPainter& p) {
    QPainterPath handset;
    handset.moveTo(8, 5);
    handset.lineTo(12, 5);
    handset.lineTo(14, 10);
    handset.lineTo(11.5, 12.5);
    handset.cubicTo(13, 16, 14.5, 17.5, 17.5, 18.5);
    handset.lineTo(20, 16);
    handset.lineTo(25, 18);
    handset.lineTo(25, 22);
    handset.cubicTo(25, 24, 23, 25.5, 21, 25);
    handset.cubicTo(13, 23.5, 6.5, 17, 5, 9);
    // The last curve returns to the starting point (8, 5), which closes the handset's outline.
    handset.cubicTo(4.5, 7, 6, 5, 8, 5);
    p.setPen(line(kImkitGrey, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(handset);
  });
}

QImage arrow(bool down) {
  return ArtCanvas::picture(16, 16, [down](QPainter& p) {
    p.setPen(line(kImkitBlue, 1.8));
    if (!down) {
      // Turns the drawing half a circle about the centre (8, 8), so the tip at (8, 13) lands on
      // (8, 3). Both translations are needed, since rotate() turns about the origin.
      p.translate(8, 8);
      p.rotate(180);
      p.translate(-8, -8);
    }
    p.drawLine(QPointF(8, 3), QPointF(8, 13));
    p.drawPolyline(QPolygonF({QPointF(3.5, 8.5), QPointF(8, 13), QPointF(12.5, 8.5)}));
  });
}

QImage imkitBack() {
  return ArtCanvas::picture(12, 20, [](QPainter& p) {
    p.setPen(line(Qt::white, 2.4));
    p.drawPolyline(QPolygonF({QPointF(10, 2), QPointF(2, 10), QPointF(10, 18)}));
  });
}

// The emoji panel's backspace is the post editor's key.
QImage backspace() {
  // Each call makes EditorArt draw its whole set again. The slash in the suffix ties the match to
  // the complete file name.
  for (const auto& [name, image] : EditorArt::all())
    if (name.endsWith(QStringLiteral("/tv_emoji_delete"))) return image;
  // If EditorArt no longer has that name, the entry gets a null image and no error is raised here.
  return {};
}

// A quiet tile for chat backgrounds: dots on a warm grey.
QImage chatBackground() {
  return ArtCanvas::picture(40, 40, [](QPainter& p) {
    p.fillRect(QRectF(0, 0, 40, 40), QColor(232, 228, 220));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 214, 204));
    // The two dots sit half a tile apart in both directions, so repeated tiles form an even
    // staggered pattern. They stay 7.8 points from the edges, so no dot is cut at a seam.
    p.drawEllipse(QPointF(10, 10), 2.2, 2.2);
    p.drawEllipse(QPointF(30, 30), 2.2, 2.2);
  });
}

}  // namespace

std::vector<std::pair<QString, QImage>> ImkitArt::all() {
  return {
      {QStringLiteral("Imkit.bundle/default_portrait"), portrait(QColor(160, 190, 225), 1)},
      {QStringLiteral("Imkit.bundle/default_group_portrait"), portrait(QColor(120, 200, 170), 3)},
      {QStringLiteral("Imkit.bundle/message_send_fail"), sendFailed()},
      {QStringLiteral("Imkit.bundle/location_share"), pin(28, QColor(60, 160, 90))},
      {QStringLiteral("Imkit.bundle/emoji_delete"), backspace()},
      {QStringLiteral("Imkit.bundle/chat_emoji"), smiley()},
      {QStringLiteral("Imkit.bundle/chat_add"), plus(34, 11, kImkitGrey, true)},
      {QStringLiteral("Imkit.bundle/navigator_back"), imkitBack()},
      {QStringLiteral("Imkit.bundle/new_message_down"), arrow(true)},
      {QStringLiteral("Imkit.bundle/unread_message_up"), arrow(false)},
      {QStringLiteral("Imkit.bundle/actionbar_picture_icon"), photoIcon()},
      {QStringLiteral("Imkit.bundle/actionbar_camera_icon"), cameraIcon()},
      {QStringLiteral("Imkit.bundle/actionbar_location_icon"), pin(30, kImkitGrey)},
      {QStringLiteral("Imkit.bundle/actionbar_voip_icon"), phoneIcon()},
      {QStringLiteral("Imkit.bundle/add_members"), memberTile(true)},
      {QStringLiteral("Imkit.bundle/delete_members"), memberTile(false)},
      {QStringLiteral("Imkit.bundle/chat_background"), chatBackground()},
  };
}
