/*
 * Draws the title control's frame and the three fills for its current item, all at the same
 * height. One routine makes the left, middle and right fills by choosing which sides keep their
 * round corners.
 */
#include "CommunityNoticeCentreArt.h"

#include "ArtCanvas.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

constexpr double kHeight = 28;
constexpr double kItemWidth = 67;
constexpr double kRadius = 5;
const QString kCentreBundle = QStringLiteral("TaviSDKResources.bundle/images/");
const QColor kCentreBlue(74, 144, 226);

QImage centrePicture(double width, const std::function<void(QPainter&)>& paint) {
  return ArtCanvas::picture(width, kHeight, paint);
}

// The box is inset by half a point so that its 1-point edge lies wholly inside the 200 x 28
// canvas.
QImage frameBox() {
  return centrePicture(200, [](QPainter& p) {
    p.setPen(QPen(kCentreBlue, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.5, 0.5, 199, kHeight - 1), kRadius, kRadius);
  });
}

// A filled segment; `roundLeft` / `roundRight` round that side's corners as the frame's are.
QImage segment(bool roundLeft, bool roundRight) {
  return centrePicture(kItemWidth, [roundLeft, roundRight](QPainter& p) {
    const QRectF area(0, 0, kItemWidth, kHeight);
    QPainterPath path;
    // The squares added below overlap the rounded box; under the default odd-even rule the overlap
    // would become a hole.
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(area, kRadius, kRadius);
    // Square off the inner sides.
    if (!roundLeft) path.addRect(QRectF(0, 0, kItemWidth / 2, kHeight));
    // For the left segment this covers x 33.5 to 67, filling in both right corners and leaving the
    // left ones round.
    if (!roundRight) path.addRect(QRectF(kItemWidth / 2, 0, kItemWidth / 2, kHeight));
    p.setPen(Qt::NoPen);
    p.setBrush(kCentreBlue);
    p.drawPath(path.simplified());
  });
}

}  // namespace

std::vector<std::pair<QString, QImage>> CommunityNoticeCentreArt::all() {
  return {
      {kCentreBundle + "kuang", frameBox()},
      {kCentreBundle + "left_frame", segment(true, false)},
      {kCentreBundle + "midle_frame", segment(false, false)},
      {kCentreBundle + "right_item", segment(false, true)},
  };
}
