/*
 * Paints the community's pictures in point coordinates. Each drawing function passes its size and
 * a paint function to communityPicture(), which creates the image at twice that size, scales the
 * painter and runs the function at once. Two results keep plain application names, the others get
 * the bundle's path as prefix. One picture contains text, so a QGuiApplication must exist before
 * the list is built.
 */
#include "CommunityArt.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

constexpr double kCommunityScale = 2;
const QColor kCommunityYellow(255, 209, 69);
const QColor kCommunityBlue(74, 144, 226);
const QString kBundle = QStringLiteral("TaviSDKResources.bundle/images/");

// Sizes are in points: 40 x 30 gives an image of 80 x 60 pixels.
QImage communityPicture(double w, double h, const std::function<void(QPainter&)>& paint) {
  QImage image(qRound(w * kCommunityScale), qRound(h * kCommunityScale), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Scaling before paint() runs enlarges pen widths and font sizes along with the coordinates, so
  // a 2.2 wide line covers 4.4 pixels.
  painter.scale(kCommunityScale, kCommunityScale);
  paint(painter);
  return image;
}

// "话题" in the accent yellow for the dark bar, shown aspect-fit in 40 x 30 points.
QImage topicTitle() {
  return communityPicture(40, 30, [](QPainter& p) {
    // If this family is not installed, Qt substitutes another font and the title's shape changes.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(17);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kCommunityYellow);
    p.drawText(QRectF(0, 0, 40, 30), Qt::AlignCenter, QStringLiteral("话题"));
  });
}

// A white speech bubble with three dots, 20 x 20 points, for the dark bar.
QImage messageIcon() {
  return communityPicture(20, 20, [](QPainter& p) {
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(1.5, 2.5, 17, 12), 3, 3);
    QPainterPath tail;
    tail.moveTo(5, 14);
    tail.lineTo(4.5, 18.5);
    tail.lineTo(9.5, 14);
    tail.closeSubpath();
    p.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The tail starts at y = 14, just inside the bubble's lower edge at 14.5, so the union is a
    // single outline with no line across the joint.
    p.drawPath(bubble.united(tail));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (double x : {6.0, 10.0, 14.0}) p.drawEllipse(QPointF(x, 8.5), 1.2, 1.2);
  });
}

// A chevron pointing left with its tip at (6, 10). The colour is a parameter because the normal
// and the pressed arrow differ only in that.
QImage backArrow(const QColor& colour) {
  return communityPicture(20, 20, [colour](QPainter& p) {
    p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(13, 3), QPointF(6, 10), QPointF(13, 17)}));
  });
}

// A round portrait: head and shoulders on a pale disc, blue for "male", pink for "female".
QImage portrait(const QColor& disc, const QColor& figure) {
  return communityPicture(40, 40, [disc, figure](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QRectF(0, 0, 40, 40));
    QPainterPath clip;
    clip.addEllipse(QRectF(0, 0, 40, 40));
    // The shoulders end in corners at (5, 40) and (35, 40), outside the disc; the clip trims them
    // to its edge.
    p.setClipPath(clip);
    p.setBrush(figure);
    p.drawEllipse(QRectF(13, 7, 14, 14));
    QPainterPath shoulders;
    shoulders.moveTo(5, 40);
    shoulders.cubicTo(8, 24, 32, 24, 35, 40);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
  });
}

QImage redDot() {
  return communityPicture(10, 10, [](QPainter& p) {
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(QColor(240, 60, 50));
    // The outline is centred on the circle's edge, so the half-point inset lets the 1 point pen
    // end exactly at the picture's border.
    p.drawEllipse(QRectF(0.5, 0.5, 9, 9));
  });
}

}  // namespace

std::vector<std::pair<QString, QImage>> CommunityArt::all() {
  // darker(150) divides the colour's brightness by 1.5, which takes the blue channel from 226 to
  // about 151 for the pressed arrow.
  return {
      {QStringLiteral("topicTitle"), topicTitle()},
      {QStringLiteral("system_topic_message"), messageIcon()},
      {kBundle + "Backx", backArrow(kCommunityBlue)},
      {kBundle + "Back+x", backArrow(kCommunityBlue.darker(150))},
      {kBundle + "male", portrait(QColor(214, 230, 248), QColor(120, 160, 210))},
      {kBundle + "female", portrait(QColor(250, 222, 230), QColor(222, 130, 160))},
      {kBundle + "tv_red", redDot()},
  };
}
