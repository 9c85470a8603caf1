/*
 * Draws the post detail's icons, each through a paint function handed to ArtCanvas::picture()
 * together with the picture's width and height. Line icons take their pen from stroke(), so caps
 * and joins are round throughout, and most share one dark grey. The list at the end puts the
 * bundle's path before each name, and one flag drawing serves two names.
 */
#include "CommunityDetailArt.h"

#include "ArtCanvas.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

const QString kDetailBundle = QStringLiteral("TaviSDKResources.bundle/images/");
const QColor kDetailGrey(102, 102, 102);
const QColor kLightGrey(170, 170, 170);
// The palest grey a control's glyph may take and still read on white.
const QColor kControlGrey(140, 140, 140);
const QColor kBlue(74, 144, 226);

// The default width suits the 18 and 20 unit icons; the input bar's keys pass 1.5 and the gender
// marks 1.4.
QPen stroke(const QColor& colour, double width = 1.6) {
  return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QImage threeDots() {
  return ArtCanvas::picture(22, 22, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (double x : {5.0, 11.0, 17.0}) p.drawEllipse(QPointF(x, 11), 2, 2);
  });
}

QImage flag() {
  return ArtCanvas::picture(20, 20, [](QPainter& p) {
    p.setPen(stroke(kDetailGrey));
    p.drawLine(QPointF(5, 3), QPointF(5, 18));
    // The lower edge is the upper wave moved down by 7 and drawn backwards, so the cloth has the
    // same height all along. The path stays open at the pole, whose line already closes that side.
    QPainterPath cloth;
    cloth.moveTo(5, 4);
    cloth.cubicTo(9, 2, 11, 6, 16, 4);
    cloth.lineTo(16, 11);
    cloth.cubicTo(11, 13, 9, 9, 5, 11);
    p.drawPath(cloth);
  });
}

QImage bin() {
  return ArtCanvas::picture(20, 20, [](QPainter& p) {
    p.setPen(stroke(kDetailGrey));
    // The lid's line lies on the top edge of the body, both at y = 5; the three short lines above
    // it form the handle.
    p.drawLine(QPointF(3, 5), QPointF(17, 5));
    p.drawLine(QPointF(8, 5), QPointF(8.5, 3));
    p.drawLine(QPointF(8.5, 3), QPointF(11.5, 3));
    p.drawLine(QPointF(11.5, 3), QPointF(12, 5));
    p.drawRoundedRect(QRectF(5, 5, 10, 12), 1.5, 1.5);
    p.drawLine(QPointF(8.5, 8), QPointF(8.5, 14));
    p.drawLine(QPointF(11.5, 8), QPointF(11.5, 14));
  });
}

QImage copySheets() {
  return ArtCanvas::picture(20, 20, [](QPainter& p) {
    p.setPen(stroke(kDetailGrey));
    // Two sheets of equal size, the second moved 4 to the right and 3 up.
    p.drawRoundedRect(QRectF(3, 6, 10, 11), 1.5, 1.5);
    p.drawRoundedRect(QRectF(7, 3, 10, 11), 1.5, 1.5);
  });
}

QImage forwardArrow() {
  return ArtCanvas::picture(18, 18, [](QPainter& p) {
    p.setPen(stroke(kDetailGrey));
    QPainterPath arrow;
    arrow.moveTo(3, 15);
    // The last control point has the same y as the end, so the curve arrives level at y = 7, in
    // line with the arrowhead's tip.
    arrow.cubicTo(4, 9, 8, 7, 14, 7);
    p.drawPath(arrow);
    p.drawPolyline(QPolygonF({QPointF(10, 3), QPointF(14.5, 7), QPointF(10, 11)}));
  });
}

QImage speechBubble() {
  return ArtCanvas::picture(18, 18, [](QPainter& p) {
    p.setPen(stroke(kDetailGrey));
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(2, 3, 14, 10), 3, 3);
    p.drawPath(bubble);
    // Both ends of the tail lie on the bubble's lower edge at y = 13, which closes it.
    p.drawPolyline(QPolygonF({QPointF(6, 13), QPointF(5, 16.5), QPointF(9.5, 13)}));
  });
}

QImage greyHeart() {
  return ArtCanvas::picture(14, 12, [](QPainter& p) {
    QPainterPath heart;
    heart.moveTo(7, 11);
    // The control points lie partly outside the 14 x 12 picture, but the curve only bends towards
    // them: the left half reaches about x = 2.1. The second curve is its mirror image around x =
    // 7.
    heart.cubicTo(-1, 5, 2, -1, 7, 3);
    heart.cubicTo(12, -1, 15, 5, 7, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(kControlGrey);
    p.drawPath(heart);
  });
}

QImage facePlaceholder() {
  return ArtCanvas::picture(20, 20, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 222, 226));
    p.drawEllipse(QRectF(0, 0, 20, 20));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(6.5, 4, 7, 7));
    // The upper half of an ellipse, closed by a flat edge at y = 17.5. Its corners, at x = 3.5 and
    // 16.5, lie just inside the disc, so no clip is needed.
    p.drawChord(QRectF(3.5, 11.5, 13, 12), 0, 180 * 16);
  });
}

QImage moreSlot() {
  return ArtCanvas::picture(23, 23, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 236, 238));
    p.drawEllipse(QRectF(0, 0, 23, 23));
    p.setBrush(kDetailGrey);
    // The middle dot sits at 11.5, the centre of the 23 unit slot.
    for (double x : {6.5, 11.5, 16.5}) p.drawEllipse(QPointF(x, 11.5), 1.6, 1.6);
  });
}

QImage smileyKey() {
  return ArtCanvas::picture(30, 30, [](QPainter& p) {
    p.setPen(stroke(kDetailGrey, 1.5));
    p.drawEllipse(QRectF(5, 5, 20, 20));
    p.setBrush(kDetailGrey);
    p.drawEllipse(QPointF(11.5, 12.5), 1, 1);
    p.drawEllipse(QPointF(18.5, 12.5), 1, 1);
    p.setBrush(Qt::NoBrush);
    // From 200 over 140 degrees the arc passes the bottom of its ellipse, which makes a smile.
    p.drawArc(QRectF(10, 12, 10, 8), 200 * 16, 140 * 16);
  });
}

QImage keyboardKey() {
  return ArtCanvas::picture(30, 30, [](QPainter& p) {
    p.setPen(stroke(kDetailGrey, 1.5));
    p.drawRoundedRect(QRectF(4, 8, 22, 14), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kDetailGrey);
    // The keys are 2 wide at steps of 3.5: the last column runs from 21 to 23, leaving the same 3
    // units to the case as the first. The bar below them is the space key.
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 5; ++col) p.drawRect(QRectF(7 + col * 3.5, 11 + row * 3.5, 2, 2));
    p.drawRect(QRectF(10, 18.5, 10, 1.5));
  });
}

QImage genderMark(bool male) {
  return ArtCanvas::picture(15, 15, [male](QPainter& p) {
    const QColor colour = male ? kBlue : QColor(240, 110, 150);
    p.setPen(stroke(colour, 1.4));
    // The male circle sits 3 units lower to leave room for the arrow at its upper right; the
    // female one sits higher, and its stem starts at the circle's lowest point, y = 8.5.
    p.drawEllipse(QRectF(2.5, male ? 4.5 : 1.5, 7, 7));
    if (male) {
      p.drawLine(QPointF(8.5, 5.5), QPointF(12.5, 1.5));
      p.drawPolyline(QPolygonF({QPointF(9.5, 1.5), QPointF(12.5, 1.5), QPointF(12.5, 4.5)}));
    } else {
      p.drawLine(QPointF(6, 8.5), QPointF(6, 14));
      p.drawLine(QPointF(3.5, 11.5), QPointF(8.5, 11.5));
    }
  });
}

}  // namespace

std::vector<std::pair<QString, QImage>> CommunityDetailArt::all() {
  // The last two names are the symbols themselves, decoded from UTF-8, so the text of these
  // literals must stay in that encoding.
  return {
      {kDetailBundle + "tv_diandiandian", threeDots()},
      {kDetailBundle + "tv_spam", flag()},
      {kDetailBundle + "spam", flag()},
      {kDetailBundle + "tv_delete", bin()},
      {kDetailBundle + "tv_copy", copySheets()},
      {kDetailBundle + "tv_forward", forwardArrow()},
      {kDetailBundle + "tv_comment", speechBubble()},
      {kDetailBundle + "tv_like-", greyHeart()},
      {kDetailBundle + "fale", facePlaceholder()},
      {kDetailBundle + "tv_more", moreSlot()},
      {kDetailBundle + "tv_emoji", smileyKey()},
      {kDetailBundle + "tv_keyboard", keyboardKey()},
      {kDetailBundle + QString::fromUtf8("♂"), genderMark(true)},
      {kDetailBundle + QString::fromUtf8("♀"), genderMark(false)},
  };
}
