#include "SubscriptionArt.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>

namespace {

const QColor kTabInk(51, 51, 51);
const QColor kTabYellow(255, 209, 69);
const QColor kTabOrange(245, 184, 0);

// A transparent `w` x `h` point picture at twice the size; `paint` works in points.
QImage tabArt(double w, double h, const std::function<void(QPainter&)>& paint) {
  QImage image(qRound(w * 2), qRound(h * 2), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(2, 2);
  paint(painter);
  return image;
}

QPen roundPen(const QColor& colour, double width) {
  QPen pen(colour, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// A small open book with a pencil, in the corner left of the name (which begins 22 points in), 50 x 30.
QImage studyUp() {
  return tabArt(50, 30, [](QPainter& p) {
    p.setPen(roundPen(kTabInk, 1.2));
    p.setBrush(Qt::white);
    QPainterPath book(QPointF(1, 8));
    book.quadTo(QPointF(5, 6), QPointF(10, 9));
    book.quadTo(QPointF(15, 6), QPointF(19, 8));
    book.lineTo(19, 17);
    book.quadTo(QPointF(15, 15), QPointF(10, 18));
    book.quadTo(QPointF(5, 15), QPointF(1, 17));
    book.closeSubpath();
    p.drawPath(book);
    p.drawLine(QPointF(10, 9), QPointF(10, 18));
    p.setPen(roundPen(kTabOrange, 2.5));
    p.drawLine(QPointF(13, 5), QPointF(20, 1));
  });
}

// A wavy underline across the whole tab, 93.75 x 10 (the width of a quarter of a 375-point screen).
QImage studyDown() {
  return tabArt(93.75, 10, [](QPainter& p) {
    p.setPen(roundPen(Qt::white, 2));
    QPainterPath wave(QPointF(4, 5));
    for (double x = 4; x < 88; x += 12) {
      wave.quadTo(QPointF(x + 3, 1), QPointF(x + 6, 5));
      wave.quadTo(QPointF(x + 9, 9), QPointF(x + 12, 5));
    }
    p.drawPath(wave);
  });
}

// A lightning bolt left of the name, 40 x 30.
QImage abilityUp() {
  return tabArt(40, 30, [](QPainter& p) {
    p.setPen(roundPen(kTabInk, 1.2));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(12, 1), QPointF(3, 13), QPointF(9, 13), QPointF(6, 23), QPointF(18, 9),
                             QPointF(12, 9), QPointF(16, 1)}));
  });
}

// A five-pointed star, 25 x 25.
QImage abilityDown() {
  return tabArt(25, 25, [](QPainter& p) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
      const double radius = i % 2 == 0 ? 11 : 4.5;
      const double angle = M_PI / 5 * i - M_PI / 2;
      star << QPointF(12.5 + radius * std::cos(angle), 13 + radius * std::sin(angle));
    }
    p.setPen(roundPen(kTabInk, 1.2));
    p.setBrush(Qt::white);
    p.drawPolygon(star);
  });
}

// A small flag on its pole left of the name, 50 x 40.
QImage planUp() {
  return tabArt(50, 40, [](QPainter& p) {
    p.setPen(roundPen(kTabInk, 1.8));
    p.drawLine(QPointF(4, 3), QPointF(4, 26));
    p.setPen(roundPen(kTabInk, 1.2));
    p.setBrush(Qt::white);
    QPainterPath flag(QPointF(4, 4));
    flag.quadTo(QPointF(11, 1), QPointF(19, 5));
    flag.lineTo(15, 9);
    flag.lineTo(19, 13);
    flag.quadTo(QPointF(11, 10), QPointF(4, 13));
    flag.closeSubpath();
    p.drawPath(flag);
  });
}

// A dotted path climbing to a target, 40 x 50.
QImage planDown() {
  return tabArt(40, 50, [](QPainter& p) {
    QPen dots = roundPen(Qt::white, 2.5);
    dots.setDashPattern({0.1, 2.5});
    p.setPen(dots);
    QPainterPath path(QPointF(6, 46));
    path.cubicTo(QPointF(30, 40), QPointF(4, 24), QPointF(26, 14));
    p.drawPath(path);
    p.setPen(roundPen(kTabInk, 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(30, 10), 7, 7);
    p.setBrush(kTabOrange);
    p.drawEllipse(QPointF(30, 10), 3, 3);
  });
}

// A music note left of the name, 30 x 30.
QImage interestUp() {
  return tabArt(30, 30, [](QPainter& p) {
    p.setPen(roundPen(kTabInk, 1.2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(5, 19), 3.5, 2.8);
    p.drawEllipse(QPointF(15, 17), 3.5, 2.8);
    p.setPen(roundPen(kTabInk, 1.5));
    p.drawPolyline(QPolygonF({QPointF(8.5, 19), QPointF(8.5, 5), QPointF(18.5, 3), QPointF(18.5, 17)}));
  });
}

// A small heart, 30 x 30.
QImage interestDown() {
  return tabArt(30, 30, [](QPainter& p) {
    QPainterPath heart(QPointF(15, 26));
    heart.cubicTo(QPointF(2, 17), QPointF(3, 5), QPointF(15, 10));
    heart.cubicTo(QPointF(27, 5), QPointF(28, 17), QPointF(15, 26));
    p.setPen(roundPen(kTabInk, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(heart);
  });
}

// The follow mark of a category row lit up: a yellow ring around a plus, 50 x 50.
QImage guideFollow() {
  return tabArt(50, 50, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 209, 69, 90));
    p.drawEllipse(QPointF(25, 25), 24, 24);
    p.setBrush(kTabYellow);
    p.drawEllipse(QPointF(25, 25), 15, 15);
    p.setPen(roundPen(Qt::white, 3));
    p.drawLine(QPointF(25, 18), QPointF(25, 32));
    p.drawLine(QPointF(18, 25), QPointF(32, 25));
  });
}

// A dashed curve from the follow mark (lower right) up to the text (upper left), 120 x 100.
QImage guideLine() {
  return tabArt(120, 100, [](QPainter& p) {
    QPen dashes = roundPen(Qt::white, 2);
    dashes.setDashPattern({3, 3});
    p.setPen(dashes);
    QPainterPath curve(QPointF(114, 92));
    curve.cubicTo(QPointF(70, 96), QPointF(30, 60), QPointF(12, 10));
    p.drawPath(curve);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 8), 3, 3);
  });
}

// "点击订阅" over "你感兴趣的分类", 100 x 50.
QImage guideText() {
  return tabArt(100, 50, [](QPainter& p) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 100, 50), Qt::AlignCenter, QStringLiteral("点击订阅\n你感兴趣的分类"));
  });
}

}  // namespace

std::vector<std::pair<QString, QImage>> SubscriptionArt::all() {
  return {
      {QStringLiteral("studyup"), studyUp()},
      {QStringLiteral("studydown"), studyDown()},
      {QStringLiteral("Abilityup"), abilityUp()},
      {QStringLiteral("Abilitydown"), abilityDown()},
      {QStringLiteral("planup"), planUp()},
      {QStringLiteral("plandown"), planDown()},
      {QStringLiteral("interestup"), interestUp()},
      {QStringLiteral("interestdown"), interestDown()},
      {QStringLiteral("引导订阅"), guideFollow()},
      {QStringLiteral("引导线条"), guideLine()},
      {QStringLiteral("引导点击订阅文字"), guideText()},
  };
}
