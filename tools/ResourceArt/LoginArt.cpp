/*
 * Paints a fixed set of pictures in code and returns them paired with their file names. Each
 * picture has its own function, which makes a canvas, draws on it in raw pixels and returns it;
 * all() calls them and sets the names. Apart from the opaque background, the pictures start out
 * transparent, so whatever is not painted lets the screen behind show through.
 */
#include "LoginArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kLoginAccent(255, 209, 69);

QImage loginCanvas(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// Round caps and joins soften the line ends, and let phone() draw a dot as a single point.
QPen whitePen(double width) { return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Uses a format without alpha, since the picture is stored as a JPEG, which cannot hold
// transparency.
QImage background() {
  QImage image(750, 1334, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, 0, image.height());
  gradient.setColorAt(0, QColor(38, 50, 72));
  gradient.setColorAt(1, QColor(20, 24, 36));
  painter.fillRect(image.rect(), gradient);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // An alpha of 28 out of 255 tints the gradient by about 11 percent.
  painter.setBrush(QColor(255, 209, 69, 28));
  // Both circles run over the edges on purpose and are cut by the image: this one reaches x = 880
  // on a width of 750.
  painter.drawEllipse(QPointF(620, 180), 260, 260);
  painter.drawEllipse(QPointF(90, 1180), 220, 220);
  return image;
}

QImage logo() {
  QImage image = loginCanvas(260, 260);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kLoginAccent);
  painter.drawEllipse(QRectF(10, 10, 240, 240));
  QFont font;
  font.setPixelSize(150);
  font.setBold(true);
  painter.setFont(font);
  // Text is drawn with the pen, so the NoPen set for the disc has to be replaced here.
  painter.setPen(QColor(51, 51, 51));
  painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("V"));
  return image;
}

QImage phone() {
  QImage image = loginCanvas(40, 40);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(whitePen(3));
  painter.drawRoundedRect(QRectF(10, 3, 20, 34), 4, 4);
  // With the round cap a point becomes a dot as wide as the pen, 3 pixels.
  painter.drawPoint(QPointF(20, 31));
  return image;
}

QImage lock() {
  QImage image = loginCanvas(40, 40);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(whitePen(3));
  painter.drawRoundedRect(QRectF(7, 17, 26, 20), 3, 3);
  QPainterPath shackle;
  shackle.moveTo(12, 17);
  // Angles count anticlockwise from three o'clock, so a sweep of -180 from 180 goes over the top.
  // arcTo first joins (12, 17) to the arc's start at (12, 14), which draws the left leg.
  shackle.arcTo(QRectF(12, 4, 16, 20), 180, -180);
  painter.drawPath(shackle);
  return image;
}

// A grey head and shoulders on a light disc with a soft shadow: the avatar before one is chosen.
QImage defaultAvatar() {
  QImage image = loginCanvas(200, 200);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 50));
  // Lies 4 pixels right of and 8 below the disc painted over it, so only a rim at the lower right
  // stays visible.
  painter.drawEllipse(QRectF(8, 12, 186, 186));
  painter.setBrush(QColor(236, 238, 242));
  painter.drawEllipse(QRectF(4, 4, 186, 186));
  // Set after the disc and before the figure: the shoulders' ellipse reaches down to y = 238, past
  // the disc's edge at 190, and the clip trims it to the round outline.
  painter.setClipPath([] {
    QPainterPath disc;
    disc.addEllipse(QRectF(4, 4, 186, 186));
    return disc;
  }());
  painter.setBrush(QColor(170, 176, 188));
  painter.drawEllipse(QRectF(62, 38, 70, 70));
  painter.drawEllipse(QRectF(30, 118, 134, 120));
  return image;
}

// The sex buttons' symbols, white: a circle with an arrow (male) or a cross (female) below or beside it.
QImage genderSymbol(bool male) {
  QImage image = loginCanvas(40, 60);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(whitePen(3.5));
  if (male) {
    painter.drawEllipse(QRectF(5, 22, 22, 22));
    // Starts just inside the ring's line, whose centre is (16, 33) and radius 11, so shaft and
    // ring join without a gap. The two short lines after it form the arrowhead at (35, 14).
    painter.drawLine(QPointF(23, 26), QPointF(35, 14));
    painter.drawLine(QPointF(26, 14), QPointF(35, 14));
    painter.drawLine(QPointF(35, 14), QPointF(35, 23));
  } else {
    painter.drawEllipse(QRectF(9, 8, 22, 22));
    // Starts at the ring's lowest point, 8 + 22 = 30.
    painter.drawLine(QPointF(20, 30), QPointF(20, 50));
    painter.drawLine(QPointF(12, 42), QPointF(28, 42));
  }
  return image;
}

// The school list's mark for the chosen row: a yellow ring with a tick.
QImage chosenMark() {
  QImage image = loginCanvas(40, 40);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kLoginAccent, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawEllipse(QRectF(3, 3, 34, 34));
  painter.drawPolyline(QPolygonF{QPointF(12, 20), QPointF(18, 26), QPointF(28, 14)});
  return image;
}

}  // namespace

// Draws everything anew on each call. Names carry their full ending, and the background alone has
// no "@2x".
std::vector<std::pair<QString, QImage>> LoginArt::all() {
  return {{QStringLiteral("system_login_bg.jpg"), background()},
          {QStringLiteral("register_login_logo@2x.png"), logo()},
          {QStringLiteral("phone0@2x.png"), phone()},
          {QStringLiteral("lock0@2x.png"), lock()},
          {QStringLiteral("默认头像-大有阴影@2x.png"), defaultAvatar()},
          {QStringLiteral("gender male@2x.png"), genderSymbol(true)},
          {QStringLiteral("gender female@2x.png"), genderSymbol(false)},
          {QStringLiteral("chosen_hollow@2x.png"), chosenMark()}};
}
