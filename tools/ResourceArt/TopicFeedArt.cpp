#include "TopicFeedArt.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

constexpr double kTopicScale = 2;
const QColor kTopicYellow(255, 209, 69);
constexpr int kRankCount = 15;

QImage topicPicture(double w, double h, const std::function<void(QPainter&)>& paint) {
  QImage image(qRound(w * kTopicScale), qRound(h * kTopicScale), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(kTopicScale, kTopicScale);
  paint(painter);
  return image;
}

QColor rankColour(int rank) {
  switch (rank) {
    case 1: return QColor(240, 80, 60);
    case 2: return QColor(250, 150, 40);
    case 3: return QColor(245, 190, 30);
    default: return QColor(150, 160, 175);
  }
}

// A ribbon with the rank's number in white.
QImage rankBadge(int rank) {
  return topicPicture(19, 16, [rank](QPainter& p) {
    QPainterPath ribbon;
    ribbon.moveTo(0, 0);
    ribbon.lineTo(19, 0);
    ribbon.lineTo(19, 16);
    ribbon.lineTo(9.5, 12.5);
    ribbon.lineTo(0, 16);
    ribbon.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(rankColour(rank));
    p.drawPath(ribbon);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(rank < 10 ? 10 : 8);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 19, 12), Qt::AlignCenter, QString::number(rank));
  });
}

// A yellow disc with a dark pen over a line, with a soft shadow. White would not read on the yellow.
QImage publishButton() {
  return topicPicture(70, 70, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QRectF(6, 8, 58, 58));
    p.setBrush(kTopicYellow);
    p.drawEllipse(QRectF(6, 5, 58, 58));
    p.setPen(QPen(QColor(51, 51, 51), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(27, 43), QPointF(43, 27));
    p.drawLine(QPointF(24, 46), QPointF(27, 43));
    p.drawLine(QPointF(23, 48), QPointF(47, 48));
  });
}

// A pale grey 16:9 field with a table drawn in lines, for a topic whose picture has not loaded.
QImage topicPlaceholder() {
  return topicPicture(320, 180, [](QPainter& p) {
    p.fillRect(QRectF(0, 0, 320, 180), QColor(228, 228, 228));
    p.setPen(QPen(QColor(200, 200, 200), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(100, 85), QPointF(220, 85));
    p.drawLine(QPointF(115, 85), QPointF(105, 130));
    p.drawLine(QPointF(205, 85), QPointF(215, 130));
  });
}

// A small yellow speech bubble for the line above the comments.
QImage commentMark() {
  return topicPicture(20, 20, [](QPainter& p) {
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(2, 3, 16, 11), 3, 3);
    QPainterPath tail;
    tail.moveTo(6, 13.5);
    tail.lineTo(5.5, 17.5);
    tail.lineTo(10, 13.5);
    tail.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kTopicYellow);
    p.drawPath(bubble.united(tail));
    p.setBrush(Qt::white);
    for (double x : {6.5, 10.0, 13.5}) p.drawEllipse(QPointF(x, 8.5), 1.1, 1.1);
  });
}

// A grey square with a mountain and a sun, for a post picture still loading.
}  // namespace

std::vector<std::pair<QString, QImage>> TopicFeedArt::all() {
  std::vector<std::pair<QString, QImage>> pictures;
  for (int rank = 1; rank <= kRankCount; ++rank)
    pictures.emplace_back(QStringLiteral("topic top%1").arg(rank), rankBadge(rank));
  pictures.emplace_back(QStringLiteral("publish"), publishButton());
  pictures.emplace_back(QStringLiteral("zhuozi"), topicPlaceholder());
  pictures.emplace_back(QStringLiteral("评论"), commentMark());
  return pictures;
}
