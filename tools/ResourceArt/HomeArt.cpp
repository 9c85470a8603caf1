#include "HomeArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

const QColor kYellow(255, 209, 69);
const QColor kHomeInk(51, 51, 51);
const QColor kEyeGrey(153, 153, 153);
// The grey of a row's glyph that is a control, dark enough to read at 3:1 on white.
const QColor kHomeControlGrey(128, 128, 128);
constexpr double kScale = 2;

// A transparent picture of `w` x `h` points; `paint` draws in points.
QImage picture(double w, double h, const std::function<void(QPainter&)>& paint) {
  QImage image(qRound(w * kScale), qRound(h * kScale), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(image.width() / w, image.height() / h);
  paint(painter);
  return image;
}

QFont font(const QString& family, double pixels, bool bold, bool italic = false) {
  QFont f(family);
  f.setPixelSize(qRound(pixels));
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

void label(QPainter& p, const QRectF& rect, const QString& text, double pixels) {
  p.setFont(font(QStringLiteral("Noto Sans CJK SC"), pixels, true));
  p.setPen(kHomeInk);
  p.drawText(rect, Qt::AlignCenter, text);
}

// A yellow ribbon hanging from the wide tile's top edge, notched at its foot; the views stretch it to
// 49.3 x 40 points.
QImage headlineRibbon() {
  constexpr double w = 3600.0 / 73;
  constexpr double h = 40;
  return picture(w, h, [](QPainter& p) {
    QPainterPath ribbon(QPointF(0, 0));
    ribbon.lineTo(w, 0);
    ribbon.lineTo(w, h);
    ribbon.lineTo(w / 2, h - 8);
    ribbon.lineTo(0, h);
    ribbon.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawPath(ribbon);
    label(p, QRectF(0, 4, w, 22), QStringLiteral("头条"), 14);
  });
}

// A yellow tab standing on a small tile's bottom edge with the category's name; 45.8 x 30 points.
QImage categoryTab(const QString& name) {
  constexpr double w = 870.0 / 19;
  constexpr double h = 30;
  return picture(w, h, [&](QPainter& p) {
    // Rounded at the top only: the lower corners fall below the picture.
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawRoundedRect(QRectF(0, 0, w, h + 6), 5, 5);
    label(p, QRectF(0, 0, w, h), name, 14);
  });
}

// Clear at the top, darkening from `from` (a fraction of the height) down to `alpha` at the bottom edge.
QImage bottomShade(double w, double h, double from, int alpha) {
  return picture(w, h, [=](QPainter& p) {
    QLinearGradient shade(0, 0, 0, h);
    shade.setColorAt(0.0, QColor(0, 0, 0, 0));
    shade.setColorAt(from, QColor(0, 0, 0, 0));
    shade.setColorAt((from + 1) / 2, QColor(0, 0, 0, alpha / 2));
    shade.setColorAt(1.0, QColor(0, 0, 0, alpha));
    p.fillRect(QRectF(0, 0, w, h), shade);
  });
}

// An open eye: two arcs meeting at the corners and a round pupil; 20 x 10 points beside read counts.
QImage readCountEye() {
  return picture(20, 10, [](QPainter& p) {
    QPainterPath eye(QPointF(1.5, 5));
    eye.quadTo(QPointF(10, -2.2), QPointF(18.5, 5));
    eye.quadTo(QPointF(10, 12.2), QPointF(1.5, 5));
    p.setPen(QPen(kEyeGrey, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(eye);
    p.setPen(Qt::NoPen);
    p.setBrush(kEyeGrey);
    p.drawEllipse(QPointF(10, 5), 2.3, 2.3);
  });
}

// A white chevron pointing left for the dark navigation bars; shown aspect-fit in 11 x 19 points.
QImage backChevron() {
  return picture(11, 19, [](QPainter& p) {
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(9.5, 1.5), QPointF(1.8, 9.5), QPointF(9.5, 17.5)}));
  });
}

// "Vorla" in the accent yellow for the dark navigation bar; shown aspect-fit in 40 x 20 points.
QImage homeTitleMark() {
  return picture(40, 20, [](QPainter& p) {
    p.setFont(font(QStringLiteral("DejaVu Sans"), 15, true, true));
    p.setPen(kYellow);
    p.drawText(QRectF(0, 0, 40, 20), Qt::AlignCenter, QStringLiteral("Vorla"));
  });
}

// The subject cards' pin mark: a bar over an upward arrow, grey while unpinned, yellow once pinned; shown
// aspect-fit in 10 x 20 points.
QImage pinMark(const QColor& colour) {
  return picture(10, 20, [colour](QPainter& p) {
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(1.5, 5), QPointF(8.5, 5));
    p.drawLine(QPointF(5, 8), QPointF(5, 16));
    p.drawPolyline(QPolygonF({QPointF(1.8, 11), QPointF(5, 7.8), QPointF(8.2, 11)}));
  });
}

// An opening or closing quotation mark in white for the category description.
QImage quoteMark(bool opening) {
  return picture(25, 25, [&](QPainter& p) {
    p.setFont(font(QStringLiteral("DejaVu Serif"), 34, true));
    p.setPen(Qt::white);
    const QString mark = opening ? QStringLiteral("\u201C") : QStringLiteral("\u201D");
    p.drawText(QRectF(0, opening ? 4 : -2, 25, 30), Qt::AlignCenter, mark);
  });
}

}  // namespace

std::vector<std::pair<QString, QImage>> HomeArt::all() {
  std::vector<std::pair<QString, QImage>> pictures = {{QStringLiteral("头条"), headlineRibbon()}};
  for (const char* name : {"娱乐", "体育", "科技", "商业"}) {
    const QString category = QString::fromUtf8(name);
    pictures.emplace_back(category, categoryTab(category));
  }
  // Overlays are stretched with aspect fill over their views, so each is drawn in its view's proportions:
  // landscape and portrait tiles of the three-tile row, the mosaic's small tiles and the 16:9 section headers.
  pictures.emplace_back(QStringLiteral("横"), bottomShade(217.5, 120.8, 0.35, 150));
  pictures.emplace_back(QStringLiteral("竖"), bottomShade(155.5, 243.7, 0.5, 150));
  pictures.emplace_back(QStringLiteral("小图阴影"), bottomShade(186.5, 124.3, 0.55, 70));
  pictures.emplace_back(QStringLiteral("夏洛克"), bottomShade(375, 216, 0.4, 160));
  pictures.emplace_back(QStringLiteral("浏览量"), readCountEye());
  pictures.emplace_back(QStringLiteral("返回"), backChevron());
  pictures.emplace_back(QStringLiteral("vorlaTitle"), homeTitleMark());
  pictures.emplace_back(QStringLiteral("置顶"), pinMark(kHomeControlGrey));
  pictures.emplace_back(QStringLiteral("置顶后"), pinMark(kYellow));
  pictures.emplace_back(QStringLiteral("引号左"), quoteMark(true));
  pictures.emplace_back(QStringLiteral("引号右"), quoteMark(false));
  return pictures;
}
