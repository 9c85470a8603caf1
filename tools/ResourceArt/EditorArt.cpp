/*
 * Draws the post editor's delete badge and the emoji keyboard's backspace key. It sets up its own
 * canvas in editorPicture, so the drawings work in points while the image has twice as many pixels
 * each way. ImkitArt also takes the backspace key from all(), finding it by the end of its name,
 * so a new name has to be changed there too.
 */
#include "EditorArt.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

constexpr double kEditorScale = 2;

QImage editorPicture(double w, double h, const std::function<void(QPainter&)>& paint) {
  QImage image(qRound(w * kEditorScale), qRound(h * kEditorScale), QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised memory, so it must be cleared before anything is painted.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // From here on one unit is one point: the 33 x 30 key fills 66 x 60 pixels.
  painter.scale(kEditorScale, kEditorScale);
  paint(painter);
  return image;
}

// A red disc with a white cross.
QImage deleteBadge() {
  return editorPicture(20, 20, [](QPainter& p) {
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(230, 60, 50));
    p.drawEllipse(QRectF(1, 1, 18, 18));
    // The round caps lengthen both strokes by 1 point at each end.
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6.5, 6.5), QPointF(13.5, 13.5));
    p.drawLine(QPointF(13.5, 6.5), QPointF(6.5, 13.5));
  });
}

// The keyboard's backspace: an outlined key pointing left with a cross in it.
QImage backspaceKey() {
  return editorPicture(33, 30, [](QPainter& p) {
    QPainterPath key;
    key.moveTo(3, 15);
    key.lineTo(11, 6);
    key.lineTo(30, 6);
    key.lineTo(30, 24);
    key.lineTo(11, 24);
    key.closeSubpath();
    const QColor grey(110, 110, 110);
    p.setPen(QPen(grey, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(key);
    p.drawLine(QPointF(15, 11), QPointF(23, 19));
    p.drawLine(QPointF(23, 11), QPointF(15, 19));
  });
}

}  // namespace

std::vector<std::pair<QString, QImage>> EditorArt::all() {
  return {
      {QStringLiteral("Imkit.bundle/delete_member_tip"), deleteBadge()},
      {QStringLiteral("TaviSDKResources.bundle/images/tv_emoji_delete"), backspaceKey()},
  };
}

std::vector<QString> EditorArt::folders() { return {QStringLiteral("Imkit.bundle")}; }
