#include "MineArt.h"

#include <QFont>
#include <cmath>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <functional>

namespace {

const QColor kMineYellow(255, 209, 69);
const QColor kMineInk(70, 70, 70);
constexpr double kMineScale = 2;

QImage minePicture(double w, double h, const std::function<void(QPainter&)>& paint) {
  QImage image(qRound(w * kMineScale), qRound(h * kMineScale), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(kMineScale, kMineScale);
  paint(painter);
  return image;
}

QFont mineFont(double pixels, bool bold) {
  QFont f(QStringLiteral("Noto Sans CJK SC"));
  f.setPixelSize(qRound(pixels));
  f.setBold(bold);
  return f;
}

QPen inkPen(const QColor& colour = kMineInk, double width = 1.5) {
  return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// "我的" in the accent yellow for the dark bar; shown aspect-fit in 40 x 30 points.
QImage myTitle() {
  return minePicture(40, 30, [](QPainter& p) {
    p.setFont(mineFont(17, true));
    p.setPen(kMineYellow);
    p.drawText(QRectF(0, 0, 40, 30), Qt::AlignCenter, QStringLiteral("我的"));
  });
}

QImage appIcon() {
  return minePicture(60, 60, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(16, 16, 16));
    p.drawRoundedRect(QRectF(0, 0, 60, 60), 13, 13);
    p.setBrush(kMineYellow);
    p.drawEllipse(QRectF(8, 8, 44, 44));
    p.setFont(mineFont(30, true));
    p.setPen(QColor(51, 51, 51));
    p.drawText(QRectF(0, 0, 60, 60), Qt::AlignCenter, QStringLiteral("V"));
  });
}

// A grey head and shoulders in a light circle with a soft shadow below.
QImage defaultMineAvatar() {
  return minePicture(80, 80, [](QPainter& p) {
    QRadialGradient shadow(QPointF(40, 43), 40);
    shadow.setColorAt(0.8, QColor(0, 0, 0, 60));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(QRectF(0, 3, 80, 77));
    p.setBrush(QColor(236, 236, 238));
    p.drawEllipse(QRectF(4, 2, 72, 72));
    p.setBrush(QColor(178, 178, 184));
    p.drawEllipse(QRectF(27, 14, 26, 26));
    QPainterPath shoulders;
    shoulders.moveTo(14, 66);
    shoulders.cubicTo(18, 44, 62, 44, 66, 66);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
  });
}

QImage rowIcon(const std::function<void(QPainter&)>& paint) {
  return minePicture(20, 20, [&paint](QPainter& p) {
    p.setPen(inkPen());
    p.setBrush(Qt::NoBrush);
    paint(p);
  });
}

std::vector<std::pair<QString, QImage>> rowIcons() {
  return {
      {QStringLiteral("my_1_0"), rowIcon([](QPainter& p) {  // subscriptions: a list
         for (double y : {5.0, 10.0, 15.0}) p.drawLine(QPointF(7, y), QPointF(17, y));
         p.setPen(inkPen(kMineYellow, 2.5));
         for (double y : {5.0, 10.0, 15.0}) p.drawPoint(QPointF(3, y));
       })},
      {QStringLiteral("my_1_1"), rowIcon([](QPainter& p) {  // collections: a star
         QPolygonF star;
         for (int i = 0; i < 10; ++i) {
           const double r = i % 2 ? 3.8 : 8.5;
           const double a = M_PI / 2 + i * M_PI / 5;
           star << QPointF(10 + r * std::cos(a), 10.5 - r * std::sin(a));
         }
         p.drawPolygon(star);
       })},
      {QStringLiteral("my_1_2"), rowIcon([](QPainter& p) {  // history: a clock
         p.drawEllipse(QRectF(2, 2, 16, 16));
         p.drawPolyline(QPolygonF({QPointF(10, 5.5), QPointF(10, 10), QPointF(13.5, 12)}));
       })},
      {QStringLiteral("my_2_0"), rowIcon([](QPainter& p) {  // daily points: a coin
         p.setPen(inkPen(kMineYellow, 1.8));
         p.drawEllipse(QRectF(2, 2, 16, 16));
         p.setFont(mineFont(10, true));
         p.drawText(QRectF(2, 2, 16, 16), Qt::AlignCenter, QStringLiteral("V"));
       })},
      {QStringLiteral("my_3_0"), rowIcon([](QPainter& p) {  // settings: a cog
         p.drawEllipse(QRectF(6.5, 6.5, 7, 7));
         for (int i = 0; i < 8; ++i) {
           const double a = i * M_PI / 4;
           p.drawLine(QPointF(10 + 5.5 * std::cos(a), 10 + 5.5 * std::sin(a)),
                      QPointF(10 + 8 * std::cos(a), 10 + 8 * std::sin(a)));
         }
       })},
      {QStringLiteral("my_3_1"), rowIcon([](QPainter& p) {  // share: an arrow out of a box
         p.drawPolyline(QPolygonF(
             {QPointF(7, 8), QPointF(3, 8), QPointF(3, 18), QPointF(17, 18), QPointF(17, 8), QPointF(13, 8)}));
         p.drawLine(QPointF(10, 13), QPointF(10, 2));
         p.drawPolyline(QPolygonF({QPointF(6.5, 5.5), QPointF(10, 2), QPointF(13.5, 5.5)}));
       })},
      {QStringLiteral("my_3_2"), rowIcon([](QPainter& p) {  // invitation: an envelope
         p.drawRect(QRectF(2, 4.5, 16, 11));
         p.drawPolyline(QPolygonF({QPointF(2, 4.5), QPointF(10, 11), QPointF(18, 4.5)}));
       })},
      {QStringLiteral("my_3_3"), rowIcon([](QPainter& p) {  // feedback: a speech bubble
         QPainterPath bubble;
         bubble.addRoundedRect(QRectF(2, 3, 16, 11), 3, 3);
         p.drawPath(bubble);
         p.drawPolyline(QPolygonF({QPointF(6, 14), QPointF(5, 18), QPointF(10, 14)}));
       })},
      {QStringLiteral("my_3_4"), rowIcon([](QPainter& p) {  // about: an "i" in a circle
         p.drawEllipse(QRectF(2, 2, 16, 16));
         p.drawLine(QPointF(10, 9), QPointF(10, 14.5));
         p.setPen(inkPen(kMineInk, 2.2));
         p.drawPoint(QPointF(10, 6));
       })},
  };
}

// A grey chevron for the light about pictures; shown aspect-fit in 11 x 19 points.
QImage greyBack() {
  return minePicture(11, 19, [](QPainter& p) {
    // Dark enough to read at 3:1 over the reply page's header picture, as on white.
    p.setPen(inkPen(QColor(51, 51, 51), 2.2));
    p.drawPolyline(QPolygonF({QPointF(9.5, 1.5), QPointF(1.8, 9.5), QPointF(9.5, 17.5)}));
  });
}

QImage mineTick() {
  return minePicture(37, 37, [](QPainter& p) {
    p.setPen(inkPen(Qt::white, 3.5));
    p.drawPolyline(QPolygonF({QPointF(6, 19), QPointF(15, 28), QPointF(31, 9)}));
  });
}

// The feedback form's add tile: a framed picture sign with a plus.
QImage addPictureTile() {
  return minePicture(60, 60, [](QPainter& p) {
    p.fillRect(QRectF(0, 0, 60, 60), QColor(238, 238, 238));
    p.setPen(QPen(QColor(170, 170, 170), 1.5, Qt::DashLine));
    p.drawRect(QRectF(4, 4, 52, 52));
    p.setPen(inkPen(QColor(150, 150, 150), 3));
    p.drawLine(QPointF(30, 18), QPointF(30, 42));
    p.drawLine(QPointF(18, 30), QPointF(42, 30));
  });
}

// The edit-mode check marks of the saved-article rows: an empty ring, and a filled one with a tick.
QImage checkMark(bool checked) {
  return minePicture(21, 21, [checked](QPainter& p) {
    p.setPen(inkPen(checked ? kMineYellow : QColor(190, 190, 190), 1.5));
    p.setBrush(checked ? kMineYellow : Qt::white);
    p.drawEllipse(QRectF(1, 1, 19, 19));
    if (!checked) return;
    p.setPen(inkPen(Qt::white, 2));
    p.drawPolyline(QPolygonF({QPointF(5.5, 10.5), QPointF(9, 14), QPointF(15.5, 7)}));
  });
}

// A bin: white for the dark bar's edit switch of the history, grey and yellow for the collections' tool bar.
QImage bin(const QColor& colour) {
  return minePicture(20, 20, [colour](QPainter& p) {
    p.setPen(inkPen(colour, 1.6));
    p.drawLine(QPointF(3, 5), QPointF(17, 5));
    p.drawPolyline(QPolygonF({QPointF(8, 5), QPointF(8, 2.5), QPointF(12, 2.5), QPointF(12, 5)}));
    p.drawPolyline(QPolygonF({QPointF(5, 5), QPointF(6, 18), QPointF(14, 18), QPointF(15, 5)}));
    p.drawLine(QPointF(8.5, 8), QPointF(8.7, 15));
    p.drawLine(QPointF(11.5, 8), QPointF(11.3, 15));
  });
}

// The collections' category filter: a grey funnel.
QImage funnel() {
  return minePicture(20, 20, [](QPainter& p) {
    p.setPen(inkPen(QColor(128, 128, 128), 1.6));
    p.drawPolygon(QPolygonF({QPointF(2.5, 3.5), QPointF(17.5, 3.5), QPointF(11.5, 10.5), QPointF(11.5, 17),
                             QPointF(8.5, 15.5), QPointF(8.5, 10.5)}));
  });
}

// The collections' refresh: a white circular arrow for the dark bar.
QImage refreshArrow() {
  return minePicture(20, 20, [](QPainter& p) {
    p.setPen(inkPen(Qt::white, 1.8));
    p.drawArc(QRectF(3, 3, 14, 14), 60 * 16, 290 * 16);
    p.drawPolyline(QPolygonF({QPointF(13.5, 1.5), QPointF(14.2, 5.2), QPointF(10.5, 5.8)}));
  });
}

}  // namespace

std::vector<std::pair<QString, QImage>> MineArt::all() {
  // The large default avatar and the hollow check mark are drawn with the login pictures.
  std::vector<std::pair<QString, QImage>> pictures = {{QStringLiteral("myTitle"), myTitle()},
                                                      {QStringLiteral("icon"), appIcon()},
                                                      // The avatar of a message whose sender has none.
                                                      {QStringLiteral("未登录"), defaultMineAvatar()},
                                                      {QStringLiteral("back_gray"), greyBack()},
                                                      {QStringLiteral("勾"), mineTick()},
                                                      {QStringLiteral("图片"), addPictureTile()},
                                                      {QStringLiteral("chosen_white"), checkMark(false)},
                                                      {QStringLiteral("删除"), bin(Qt::white)},
                                                      {QStringLiteral("delete_gray"), bin(QColor(128, 128, 128))},
                                                      {QStringLiteral("delete_yellow"), bin(QColor(179, 134, 0))},
                                                      {QStringLiteral("choose_gray"), funnel()},
                                                      {QStringLiteral("刷新"), refreshArrow()}};
  for (auto& icon : rowIcons()) pictures.push_back(std::move(icon));
  return pictures;
}
