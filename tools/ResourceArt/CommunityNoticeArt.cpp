/*
 * Draws the reply bubble and the share panel's platform tiles, and returns them with their
 * resource names. The tiles share one routine that takes a colour and a mark, so a further
 * platform needs just another entry in all().
 */
#include "CommunityNoticeArt.h"

#include "ArtCanvas.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

const QString kNoticeBundle = QStringLiteral("TaviSDKResources.bundle/images/");

QImage picture(double side, const std::function<void(QPainter&)>& paint) {
  return ArtCanvas::picture(side, side, paint);
}

// A speech bubble with a tail at its lower left, outlined in the community's blue.
QImage replyButton() {
  return picture(16, [](QPainter& p) {
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(1.5, 1.5, 13, 10), 3, 3);
    QPainterPath tail;
    tail.moveTo(4, 11);
    tail.lineTo(3.5, 14.5);
    tail.lineTo(8, 11);
    p.setPen(QPen(QColor(74, 144, 226), 1.2));
    p.setBrush(Qt::white);
    // The tail starts at y 11, half a point inside the bubble's lower edge at 11.5, so the union
    // is a single outline and no line is stroked between the two.
    p.drawPath(bubble.united(tail));
    p.setBrush(QColor(74, 144, 226));
    p.setPen(Qt::NoPen);
    for (double x : {5.0, 8.0, 11.0}) p.drawEllipse(QPointF(x, 6.5), 1, 1);
  });
}

// A platform tile: a coloured disc with the platform's short mark in white.
QImage platformDisc(const QColor& colour, const QString& mark) {
  return picture(40, [colour, mark](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(1, 1, 38, 38));
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    // One character gets 18 pixels and longer marks 13, so that two fit across the disc: \"圈\" is
    // drawn at 18, \"微博\" at 13.
    font.setPixelSize(mark.size() > 1 ? 13 : 18);
    font.setBold(true);
    p.setFont(font);
    // Text is drawn with the pen, so the NoPen used for the disc has to be replaced first.
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 40, 40), Qt::AlignCenter, mark);
  });
}

}  // namespace

std::vector<std::pair<QString, QImage>> CommunityNoticeArt::all() {
  return {
      {kNoticeBundle + "tv_replyme", replyButton()},
      {kNoticeBundle + "tv_sina_logo", platformDisc(QColor(230, 22, 45), QStringLiteral("微博"))},
      {kNoticeBundle + "tv_friend_logo", platformDisc(QColor(106, 190, 70), QStringLiteral("圈"))},
      {kNoticeBundle + "tv_wechat_logo", platformDisc(QColor(26, 173, 25), QStringLiteral("微"))},
      {kNoticeBundle + "tv_qzone_logo", platformDisc(QColor(250, 190, 20), QStringLiteral("Q"))},
      {kNoticeBundle + "tv_qq_logo", platformDisc(QColor(18, 150, 219), QStringLiteral("QQ"))},
  };
}
