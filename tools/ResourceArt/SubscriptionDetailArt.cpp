#include "SubscriptionDetailArt.h"

#include <QPainter>

namespace {

// The subscription yellow (255, 209, 69) darkened to read at 3:1 on white: the plus ring on a white row, and the
// disc under the white minus.
const QColor kFollowAccent(179, 134, 0);
constexpr int kFollowSide = 40;  // 20 points at scale 2
constexpr double kFollowStroke = 3;

// A square transparent picture with antialiased drawing in its own pixels.
QImage followCanvas() {
  QImage image(kFollowSide, kFollowSide, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

QPen followPen(const QColor& colour) {
  QPen pen(colour, kFollowStroke);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

QRectF followDisc() {
  const double inset = kFollowStroke / 2 + 1;
  return QRectF(inset, inset, kFollowSide - 2 * inset, kFollowSide - 2 * inset);
}

QImage followIcon() {
  QImage image = followCanvas();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(followPen(kFollowAccent));
  p.drawEllipse(followDisc());
  const double c = kFollowSide / 2.0;
  const double arm = kFollowSide * 0.22;
  p.drawLine(QPointF(c - arm, c), QPointF(c + arm, c));
  p.drawLine(QPointF(c, c - arm), QPointF(c, c + arm));
  return image;
}

// "取消关注" names the action: the same picture is the subscribed row's button and the grid's delete badge, so it
// shows a minus on the filled disc.
QImage unfollowIcon() {
  QImage image = followCanvas();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kFollowAccent);
  p.drawEllipse(followDisc());
  const double c = kFollowSide / 2.0;
  const double arm = kFollowSide * 0.22;
  p.setPen(followPen(Qt::white));
  p.drawLine(QPointF(c - arm, c), QPointF(c + arm, c));
  return image;
}

}  // namespace

std::vector<std::pair<QString, QImage>> SubscriptionDetailArt::all() {
  return {{QStringLiteral("关注"), followIcon()}, {QStringLiteral("取消关注"), unfollowIcon()}};
}
