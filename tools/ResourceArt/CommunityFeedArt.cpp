/*
 * Draws the feed's pictures through ArtCanvas::picture(), which receives a width, a height and a
 * paint function. The three emoticons share face(), which paints the yellow disc and then calls
 * back for eyes and mouth; the two pills share mark(), and the two like states share one heart
 * outline. The list at the end prefixes each name with the bundle's path. The pills contain text,
 * so a QGuiApplication must exist first.
 */
#include "CommunityFeedArt.h"

#include "ArtCanvas.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

const QColor kFeedBlue(74, 144, 226);
const QColor kFace(255, 204, 77);
const QColor kFeedInk(90, 60, 20);
const QString kFeedBundle = QStringLiteral("TaviSDKResources.bundle/images/");

// A round yellow face, 20 x 20 points, whose mouth and eyes the caller draws.
QImage face(const std::function<void(QPainter&)>& features) {
  return ArtCanvas::picture(20, 20, [features](QPainter& p) {
    p.setPen(QPen(kFace.darker(130), 1));
    p.setBrush(kFace);
    p.drawEllipse(QRectF(1, 1, 18, 18));
    // The features start with this ink pen and the yellow brush still set, so a function that
    // wants dark eyes or a white mouth has to change the brush itself.
    p.setPen(QPen(kFeedInk, 1.5, Qt::SolidLine, Qt::RoundCap));
    features(p);
  });
}

QImage smile() {
  return face([](QPainter& p) {
    p.setBrush(kFeedInk);
    p.drawEllipse(QPointF(7, 8), 1, 1.3);
    p.drawEllipse(QPointF(13, 8), 1, 1.3);
    p.setBrush(Qt::NoBrush);
    // 200 to 340 degrees is the lower part of the ellipse, so the corners of the mouth turn up.
    p.drawArc(QRectF(5.5, 7, 9, 7), 200 * 16, 140 * 16);
  });
}

QImage cry() {
  return face([](QPainter& p) {
    p.drawLine(QPointF(5.5, 8), QPointF(8.5, 8.5));
    p.drawLine(QPointF(14.5, 8), QPointF(11.5, 8.5));
    // 20 to 160 degrees is the upper part of the ellipse, so the corners of the mouth turn down.
    p.drawArc(QRectF(6.5, 12.5, 7, 5), 20 * 16, 140 * 16);
    // The tears are filled without a pen, otherwise they would get the ink outline.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 170, 240));
    p.drawEllipse(QRectF(5.5, 9.5, 2.2, 3.5));
    p.drawEllipse(QRectF(12.3, 9.5, 2.2, 3.5));
  });
}

// "嘿": a wink and a grin.
QImage hei() {
  return face([](QPainter& p) {
    p.setBrush(kFeedInk);
    p.drawEllipse(QPointF(7, 8), 1, 1.3);
    p.drawLine(QPointF(11.5, 8), QPointF(14.5, 8));
    p.setBrush(Qt::white);
    QPainterPath grin;
    grin.moveTo(6, 12);
    // The curve goes only halfway to its control point, so the grin is deepest at y = 14.5;
    // closing the path adds the straight upper edge.
    grin.quadTo(10, 17, 14, 12);
    grin.closeSubpath();
    p.drawPath(grin);
  });
}

// The rectangle guides the shape and its control points may lie outside it. For (2, 3, 12, 11) the
// path starts at the tip (8, 14), bends by (0.8, 9.05) and (3.2, 1.9) to the dip at (8, 6.08), and
// returns mirrored on the right.
QPainterPath heart(const QRectF& r) {
  QPainterPath path;
  path.moveTo(r.center().x(), r.bottom());
  path.cubicTo(r.left() - r.width() * 0.1, r.top() + r.height() * 0.55, r.left() + r.width() * 0.1, r.top() - r.height() * 0.1,
               r.center().x(), r.top() + r.height() * 0.28);
  path.cubicTo(r.right() - r.width() * 0.1, r.top() - r.height() * 0.1, r.right() + r.width() * 0.1,
               r.top() + r.height() * 0.55, r.center().x(), r.bottom());
  return path;
}

QImage like(bool liked) {
  return ArtCanvas::picture(16, 16, [liked](QPainter& p) {
    const QColor colour = liked ? QColor(235, 80, 80) : QColor(140, 140, 140);  // grey that reads at 3:1 on white
    // Both states stroke the same outline, so the heart keeps its size when it is filled.
    p.setPen(QPen(colour, 1.3));
    p.setBrush(liked ? colour : Qt::transparent);
    p.drawPath(heart(QRectF(2, 3, 12, 11)));
  });
}

// A pale box with a small notch at its top left pointing at the author's name, 100 x 40 points; the rows stretch it
// from its top-left corner (caps: top 20, left 50).
QImage originBackground() {
  return ArtCanvas::picture(100, 40, [](QPainter& p) {
    QPainterPath box;
    // The notch spans x 14 to 24 and y 0 to 6, inside the fixed caps, so stretching affects
    // nothing but plain fill. Moving it past 50 or 20 would distort it.
    box.moveTo(0, 6);
    box.lineTo(14, 6);
    box.lineTo(19, 0);
    box.lineTo(24, 6);
    box.lineTo(100, 6);
    box.lineTo(100, 40);
    box.lineTo(0, 40);
    box.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(243, 244, 246));
    p.drawPath(box);
  });
}

// The underline of the selected tab of a two-tab control; stretched to the tab's width.
QImage tabUnderline() {
  return ArtCanvas::picture(60, 5, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kFeedBlue);
    // The bar ends at y = 5, flush with the picture's lower edge. The 8 units left free at each
    // side are stretched with it.
    p.drawRoundedRect(QRectF(8, 1.5, 44, 3.5), 1.5, 1.5);
  });
}

QImage placeholder() {
  return ArtCanvas::picture(60, 60, [](QPainter& p) {
    // The opaque fill covers the whole square, so nothing behind the placeholder shows through.
    p.fillRect(QRectF(0, 0, 60, 60), QColor(230, 232, 236));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 204, 212));
    QPainterPath hills;
    hills.moveTo(10, 44);
    hills.lineTo(24, 28);
    hills.lineTo(33, 38);
    hills.lineTo(39, 32);
    hills.lineTo(50, 44);
    hills.closeSubpath();
    p.drawPath(hills);
    p.drawEllipse(QPointF(41, 20), 4, 4);
  });
}

// A small pill under the portrait, 59 x 16 points, with its word centred.
QImage mark(const QString& word, const QColor& colour) {
  return ArtCanvas::picture(59, 16, [word, colour](QPainter& p) {
    // The pill is centred, with 14.5 units free left and right and 1.5 above and below. Its corner
    // radius of 6.5 is half its height, which makes the ends semicircles.
    const QRectF pill(14.5, 1.5, 30, 13);
    p.setPen(QPen(colour, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(pill, 6.5, 6.5);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(9);
    p.setFont(font);
    // The text takes the pen's colour, so word and outline match.
    p.drawText(pill, Qt::AlignCenter, word);
  });
}

}  // namespace

std::vector<std::pair<QString, QImage>> CommunityFeedArt::all() {
  return {
      {kFeedBundle + "[smile]", smile()},
      {kFeedBundle + "[cry]", cry()},
      {kFeedBundle + "[hei]", hei()},
      {kFeedBundle + "tv_like", like(false)},
      {kFeedBundle + "tv_like+", like(true)},
      {kFeedBundle + "origin_image_bg", originBackground()},
      {kFeedBundle + "selected", tabUnderline()},
      {kFeedBundle + "image-placeholder", placeholder()},
      {kFeedBundle + "tv_top", mark(QStringLiteral("置顶"), QColor(235, 120, 60))},
      {kFeedBundle + "tv_public", mark(QStringLiteral("公开"), kFeedBlue)},
  };
}
