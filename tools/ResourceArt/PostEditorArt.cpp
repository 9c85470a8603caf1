/*
 * Builds a list of small icons for one resource bundle, each drawn by code. A drawing function
 * hands its width, height and a painting lambda to ArtCanvas::picture and returns the resulting
 * image, and all() pairs these images with their paths in the bundle. The colours and the pen
 * helper at the top are shared, so a change there alters several icons at once.
 */
#include "PostEditorArt.h"

#include "ArtCanvas.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

const QColor kEditorGrey(102, 102, 102);
const QColor kEditorBlue(74, 144, 226);
// Ends in a slash because all() appends the bare picture names directly.
const QString kEditorBundle = QStringLiteral("TaviSDKResources.bundle/images/");

// The default width suits the tool-bar icons; callers pass another where a heavier line is wanted.
QPen editorStroke(const QColor& colour, double width = 1.8) {
  return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QImage cross() {
  return ArtCanvas::picture(22, 22, [](QPainter& p) {
    p.setPen(editorStroke(kEditorGrey, 2));
    p.drawLine(QPointF(5, 5), QPointF(17, 17));
    p.drawLine(QPointF(17, 5), QPointF(5, 17));
  });
}

QImage paperPlane() {
  return ArtCanvas::picture(24, 22, [](QPainter& p) {
    QPainterPath plane;
    plane.moveTo(2, 10);
    plane.lineTo(22, 2);
    plane.lineTo(15, 20);
    // The notch between the two wings, from which the fold line is drawn to the nose at (22, 2).
    plane.lineTo(11, 13);
    plane.closeSubpath();
    p.setPen(editorStroke(kEditorBlue));
    p.setBrush(kEditorBlue.lighter(150));
    p.drawPath(plane);
    // Drawn after the path, as the fill would otherwise cover the fold.
    p.drawLine(QPointF(11, 13), QPointF(22, 2));
  });
}

QImage photoPlaceholder() {
  return ArtCanvas::picture(70, 70, [](QPainter& p) {
    p.fillRect(QRectF(0, 0, 70, 70), QColor(230, 230, 232));
    p.setPen(editorStroke(QColor(170, 170, 175), 2));
    // The body spans 17 to 53 across and 22 to 48 down, so its centre, like the lens's, is that of
    // the tile, (35, 35).
    p.drawRoundedRect(QRectF(17, 22, 36, 26), 3, 3);
    p.drawEllipse(QPointF(35, 35), 7, 7);
  });
}

QImage hash() {
  return ArtCanvas::picture(24, 24, [](QPainter& p) {
    p.setPen(editorStroke(kEditorGrey));
    p.drawLine(QPointF(9, 4), QPointF(7, 20));
    p.drawLine(QPointF(16, 4), QPointF(14, 20));
    // The two bars are offset by one unit to follow the slant of the uprights, which lean two
    // units to the left on their way down.
    p.drawLine(QPointF(4, 9), QPointF(20, 9));
    p.drawLine(QPointF(3, 15), QPointF(19, 15));
  });
}

QImage camera() {
  return ArtCanvas::picture(24, 24, [](QPainter& p) {
    p.setPen(editorStroke(kEditorGrey));
    p.drawRoundedRect(QRectF(3, 7, 18, 13), 2, 2);
    // Its lower edge lies on the body's top line at y = 7, so the two outlines touch.
    p.drawRect(QRectF(8, 4, 8, 3));
    p.drawEllipse(QPointF(12, 13.5), 4, 4);
  });
}

QImage album() {
  return ArtCanvas::picture(24, 24, [](QPainter& p) {
    p.setPen(editorStroke(kEditorGrey));
    p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
    // The ridge of two hills, 11 and 13 being the heights of their peaks; the small circle above
    // it is the sun.
    p.drawPolyline(QPolygonF({QPointF(4, 17), QPointF(10, 11), QPointF(14, 15), QPointF(16, 13), QPointF(20, 17)}));
    p.drawEllipse(QPointF(16, 9), 1.5, 1.5);
  });
}

QImage pin() {
  return ArtCanvas::picture(24, 24, [](QPainter& p) {
    QPainterPath marker;
    marker.moveTo(12, 21);
    marker.cubicTo(6, 14, 5, 11, 5, 9);
    // The arc's box has its leftmost point at (5, 9), just where the curve before it ends, so no
    // joining line appears. It passes over the top to (19, 9), and the last curve mirrors the
    // first about x = 12; move the control points of both together.
    marker.arcTo(QRectF(5, 2, 14, 14), 180, -180);
    marker.cubicTo(19, 11, 18, 14, 12, 21);
    p.setPen(editorStroke(kEditorGrey));
    p.drawPath(marker);
    p.drawEllipse(QPointF(12, 9), 2.5, 2.5);
  });
}

QImage at() {
  return ArtCanvas::picture(24, 24, [](QPainter& p) {
    // No family is named, so the sign's shape depends on the default font of the machine that
    // draws it.
    QFont font;
    font.setPixelSize(19);
    p.setFont(font);
    p.setPen(kEditorGrey);
    p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("@"));
  });
}

// A blue speech bubble whose tail points down at the topic button.
QImage topicBubble() {
  return ArtCanvas::picture(170, 30, [](QPainter& p) {
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(0, 0, 170, 25), 5, 5);
    QPainterPath tail;
    // The tail starts at y = 24, one unit inside the body that ends at 25. The overlap lets
    // united() merge both into a single outline, without a seam between them.
    tail.moveTo(6, 24);
    tail.lineTo(12, 30);
    tail.lineTo(18, 24);
    tail.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kEditorBlue);
    p.drawPath(bubble.united(tail));
  });
}

}  // namespace

// A new icon needs an entry here besides its drawing function. Every call draws the whole set
// again.
std::vector<std::pair<QString, QImage>> PostEditorArt::all() {
  return {
      {kEditorBundle + "cancelx", cross()},           {kEditorBundle + "sendx", paperPlane()},
      {kEditorBundle + "photox", photoPlaceholder()}, {kEditorBundle + "edit_topic", hash()},
      {kEditorBundle + "edit_camera", camera()},      {kEditorBundle + "edit_album", album()},
      {kEditorBundle + "edit_location", pin()},       {kEditorBundle + "edit_at", at()},
      {kEditorBundle + "topic_notice_bg", topicBubble()},
  };
}
