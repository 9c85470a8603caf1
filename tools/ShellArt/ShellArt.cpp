// Draws the shell's pictures at scale 2 into the folder given as the only argument: the four tab icons in the
// selected yellow and the normal light grey, the subscribe button, the four first-use guide pages, the
// pictures of the first-use overlays (white and yellow strokes and text on transparent ground), the two
// placeholders that lists and banners show until their picture arrives and the banners' bottom shadow.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

const QColor kYellow(255, 209, 69);
const QColor kGrey(238, 238, 238);
const QColor kDark(51, 51, 51);
const QColor kDeepYellow(245, 184, 0);
constexpr int kScale = 2;

QString outputDir;

// Sizes in points: the painter already draws in points.
QFont cjkFont(double pointSize, bool bold = false) {
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(qRound(pointSize));
  font.setBold(bold);
  return font;
}

// A transparent canvas of `w` x `h` points with a painter in point coordinates.
void draw(const QString& fileName, double w, double h, const std::function<void(QPainter&)>& paint,
          const QColor& ground = Qt::transparent) {
  const bool jpeg = fileName.endsWith(QLatin1String(".jpg"));
  QImage image(qRound(w * kScale), qRound(h * kScale),
               jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  image.fill(ground);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(kScale, kScale);
    paint(painter);
  }
  const QString path = QDir(outputDir).filePath(fileName);
  if (!image.save(path, nullptr, jpeg ? 90 : -1)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

QPen stroke(const QColor& color, double width) {
  QPen pen(color, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// Icons are drawn in a 25 x 25 box; `box` maps them anywhere.
using Icon = std::function<void(QPainter&, const QColor&)>;

void star(QPainter& p, const QColor& c) {
  QPainterPath path;
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 ? 4.9 : 11.0;
    const double angle = -M_PI / 2 + i * M_PI / 5;
    const QPointF point(12.5 + radius * std::cos(angle), 13.2 + radius * std::sin(angle));
    i ? path.lineTo(point) : path.moveTo(point);
  }
  path.closeSubpath();
  p.setPen(stroke(c, 1.8));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

void bubble(QPainter& p, const QColor& c) {
  QPainterPath path;
  path.addRoundedRect(QRectF(2.5, 3.5, 20, 14.5), 4, 4);
  QPainterPath tail;
  tail.moveTo(7, 17.5);
  tail.lineTo(6, 22.5);
  tail.lineTo(12, 17.5);
  p.setPen(stroke(c, 1.8));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path.united(tail));
  p.setPen(stroke(c, 1.4));
  p.drawLine(QPointF(10.5, 7), QPointF(9.5, 15));
  p.drawLine(QPointF(15.5, 7), QPointF(14.5, 15));
  p.drawLine(QPointF(7.5, 9.3), QPointF(18, 9.3));
  p.drawLine(QPointF(7, 12.8), QPointF(17.5, 12.8));
}

void vorlaPlus(QPainter& p, const QColor& c) {
  p.setPen(stroke(c, 1.8));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(2, 2, 21, 21));
  p.setPen(stroke(c, 2.2));
  p.drawPolyline(QPolygonF({QPointF(6.5, 8), QPointF(10.5, 18), QPointF(14.5, 8)}));
  p.setPen(stroke(c, 1.6));
  p.drawLine(QPointF(18, 8.5), QPointF(18, 13.5));
  p.drawLine(QPointF(15.5, 11), QPointF(20.5, 11));
}

void person(QPainter& p, const QColor& c) {
  p.setPen(stroke(c, 1.8));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(8, 2.5, 9, 9));
  QPainterPath body;
  body.moveTo(3.5, 23);
  body.cubicTo(3.5, 16, 8, 13.5, 12.5, 13.5);
  body.cubicTo(17, 13.5, 21.5, 16, 21.5, 23);
  body.closeSubpath();
  p.drawPath(body);
}

void subscribeMark(QPainter& p, const QColor& c) {
  p.setPen(stroke(c, 1.8));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(2.5, 2.5, 8.5, 8.5), 2, 2);
  p.drawRoundedRect(QRectF(14, 2.5, 8.5, 8.5), 2, 2);
  p.drawRoundedRect(QRectF(2.5, 14, 8.5, 8.5), 2, 2);
  p.drawLine(QPointF(18.25, 14), QPointF(18.25, 22.5));
  p.drawLine(QPointF(14, 18.25), QPointF(22.5, 18.25));
}

void icon(QPainter& p, const Icon& what, const QColor& c, const QRectF& box) {
  p.save();
  p.translate(box.topLeft());
  p.scale(box.width() / 25.0, box.height() / 25.0);
  what(p, c);
  p.restore();
}

void tabIcons() {
  const std::pair<const char*, Icon> icons[] = {
      {"select", star}, {"topic", bubble}, {"vorlaAdd", vorlaPlus}, {"my", person}};
  for (const auto& [name, what] : icons) {
    draw(QStringLiteral("%1_yellow@2x.png").arg(QLatin1String(name)), 25, 25,
         [what = what](QPainter& p) { icon(p, what, kYellow, QRectF(0, 0, 25, 25)); });
    draw(QStringLiteral("%1_gray@2x.png").arg(QLatin1String(name)), 25, 25,
         [what = what](QPainter& p) { icon(p, what, kGrey, QRectF(0, 0, 25, 25)); });
  }
  draw(QStringLiteral("subscribe@2x.png"), 22, 22,
       [](QPainter& p) { icon(p, subscribeMark, kYellow, QRectF(0, 0, 22, 22)); });
}

void text(QPainter& p, const QRectF& rect, const QString& s, double size, const QColor& c, bool bold = false,
          int flags = Qt::AlignCenter) {
  p.setFont(cjkFont(size, bold));
  p.setPen(c);
  p.drawText(rect, flags | Qt::TextWordWrap, s);
}

// The guide pages are drawn for a 375 x 667 screen and stretched to others.
constexpr double W = 375;
constexpr double H = 667;

void upHint(QPainter& p, const QColor& c) {
  // Lies in the tap area of the lower middle (W / 2 - 75, H - 150, 150, 150).
  p.setPen(stroke(c, 2.5));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({QPointF(W / 2 - 12, H - 78), QPointF(W / 2, H - 90), QPointF(W / 2 + 12, H - 78)}));
  p.drawPolyline(QPolygonF({QPointF(W / 2 - 12, H - 66), QPointF(W / 2, H - 78), QPointF(W / 2 + 12, H - 66)}));
  text(p, QRectF(W / 2 - 75, H - 60, 150, 24), QStringLiteral("向上滑动"), 13, c);
}

void featurePage(int number, const Icon& what, const QString& title, const QString& line1, const QString& line2) {
  draw(
      QStringLiteral("引导%1@2x.jpg").arg(number), W, H,
      [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kYellow);
        p.drawEllipse(QPointF(W / 2, 250), 105, 105);
        p.setBrush(QColor(255, 228, 150));
        p.drawEllipse(QPointF(W / 2 + 92, 170), 18, 18);
        p.drawEllipse(QPointF(W / 2 - 100, 330), 10, 10);
        icon(p, what, Qt::white, QRectF(W / 2 - 62, 188, 124, 124));
        text(p, QRectF(0, 395, W, 50), title, 30, kDark, true);
        text(p, QRectF(40, 450, W - 80, 28), line1, 16, QColor(102, 102, 102));
        text(p, QRectF(40, 480, W - 80, 28), line2, 16, QColor(102, 102, 102));
        for (int dot = 1; dot <= 4; ++dot) {
          p.setPen(Qt::NoPen);
          p.setBrush(dot == number ? kDeepYellow : QColor(220, 220, 220));
          p.drawEllipse(QPointF(W / 2 + (dot - 2.5) * 16, 545), 4, 4);
        }
        upHint(p, kDeepYellow);
      },
      Qt::white);
}

void lastPage() {
  draw(
      QStringLiteral("引导4@2x.jpg"), W, H,
      [](QPainter& p) {
        text(p, QRectF(0, 170, W, 80), QStringLiteral("Vorla"), 56, kDark, true);
        p.setPen(stroke(kDark, 3));
        p.drawLine(QPointF(W / 2 - 40, 262), QPointF(W / 2 + 40, 262));
        text(p, QRectF(0, 290, W, 36), QStringLiteral("上大学，下Vorla！"), 22, kDark, true);
        text(p, QRectF(40, 340, W - 80, 60), QStringLiteral("新鲜资讯话题活动\n让你的大学活出彩"), 16,
             QColor(90, 70, 0));
        // Enter: over (W - 100, H - 170, 100, 50).
        text(p, QRectF(W - 100, H - 170, 92, 50), QStringLiteral("立即体验 ›"), 16, kDark, true,
             Qt::AlignRight | Qt::AlignVCenter);
        // Register and log in: over (W / 2 - 150, H - 80, 130, 50) and (W / 2 + 30, H - 80, 130, 50).
        p.setPen(stroke(kDark, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(W / 2 - 145, H - 75, 120, 40), 20, 20);
        text(p, QRectF(W / 2 - 145, H - 75, 120, 40), QStringLiteral("注册"), 17, kDark);
        p.setPen(Qt::NoPen);
        p.setBrush(kDark);
        p.drawRoundedRect(QRectF(W / 2 + 35, H - 75, 120, 40), 20, 20);
        text(p, QRectF(W / 2 + 35, H - 75, 120, 40), QStringLiteral("登录"), 17, kYellow);
      },
      kYellow);
}

void dashedCurve(QPainter& p, const QPointF& from, const QPointF& c1, const QPointF& c2, const QPointF& to) {
  QPen pen = stroke(Qt::white, 2);
  pen.setDashPattern({3, 3});
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  QPainterPath path(from);
  path.cubicTo(c1, c2, to);
  p.drawPath(path);
  p.setPen(Qt::NoPen);
  p.setBrush(kYellow);
  p.drawEllipse(from, 4, 4);
  p.setBrush(Qt::white);
  p.drawEllipse(to, 3, 3);
}

void frameBox(const QString& name, double w, double h) {
  draw(name, w, h, [=](QPainter& p) {
    QPen pen = stroke(kYellow, 2);
    pen.setDashPattern({4, 3});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 3, w - 6, h - 6), 8, 8);
  });
}

void overlayPictures() {
  frameBox(QStringLiteral("引导主界面分类框@2x.png"), W, 45);
  frameBox(QStringLiteral("引导订阅分类方框@2x.png"), W, 55);
  // Channel bar down to the text on its right.
  draw(QStringLiteral("引导主界面线条@2x.png"), 112.5, 120,
       [](QPainter& p) { dashedCurve(p, QPointF(12, 8), QPointF(8, 80), QPointF(60, 112), QPointF(108, 100)); });
  draw(QStringLiteral("引导订阅一级分类线条@2x.png"), 150, 120,
       [](QPainter& p) { dashedCurve(p, QPointF(14, 8), QPointF(10, 80), QPointF(80, 112), QPointF(145, 96)); });
  // Subscribe button (top right) down to the text at the lower left.
  draw(QStringLiteral("引导主界面线条2@2x.png"), 90, 120,
       [](QPainter& p) { dashedCurve(p, QPointF(78, 6), QPointF(84, 70), QPointF(40, 104), QPointF(4, 114)); });
  draw(QStringLiteral("引导主界面点击右滑@2x.png"), 150, 46.7, [](QPainter& p) {
    text(p, QRectF(0, 0, 150, 46.7), QStringLiteral("点击频道名称\n或左右滑动切换频道"), 13, Qt::white, false,
         Qt::AlignLeft | Qt::AlignVCenter);
  });
  draw(QStringLiteral("引导订阅一级分类文字@2x.png"), 150, 46.7, [](QPainter& p) {
    text(p, QRectF(0, 0, 150, 46.7), QStringLiteral("点击分组名称\n或左右滑动切换分组"), 13, Qt::white, false,
         Qt::AlignLeft | Qt::AlignVCenter);
  });
  draw(QStringLiteral("引导主界面文字@2x.png"), 130, 50, [](QPainter& p) {
    text(p, QRectF(0, 0, 130, 50), QStringLiteral("点这里\n订阅你感兴趣的分类"), 13, Qt::white, false,
         Qt::AlignRight | Qt::AlignVCenter);
  });
  // A finger mark and an arrow to the right.
  draw(QStringLiteral("引导右滑@2x.png"), 100, 60, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 209, 69, 90));
    p.drawEllipse(QPointF(24, 30), 16, 16);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(24, 30), 8, 8);
    p.setPen(stroke(Qt::white, 2.5));
    p.drawLine(QPointF(44, 30), QPointF(90, 30));
    p.drawPolyline(QPolygonF({QPointF(80, 21), QPointF(90, 30), QPointF(80, 39)}));
  });
  draw(QStringLiteral("引导发现@2x.png"), 25, 25, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 209, 69, 70));
    p.drawEllipse(QRectF(0, 0, 25, 25));
    icon(p, subscribeMark, Qt::white, QRectF(3.5, 3.5, 18, 18));
  });
}

// A picture mark (frame, sun and two hills) in the middle of a `w` x `h` area, `size` points wide.
void pictureMark(QPainter& p, double w, double h, double size, const QColor& c) {
  const QRectF frame(w / 2 - size / 2, h / 2 - size * 0.4, size, size * 0.8);
  const double line = size / 16;
  p.setPen(stroke(c, line));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(frame, size / 10, size / 10);
  QPainterPath hills(QPointF(frame.left() + line, frame.bottom() - line));
  hills.lineTo(frame.left() + size * 0.35, frame.top() + size * 0.42);
  hills.lineTo(frame.left() + size * 0.55, frame.top() + size * 0.6);
  hills.lineTo(frame.left() + size * 0.7, frame.top() + size * 0.48);
  hills.lineTo(frame.right() - line, frame.top() + size * 0.64);
  hills.lineTo(frame.right() - line, frame.bottom() - line);
  hills.closeSubpath();
  QPainterPath inside;
  inside.addRoundedRect(frame.adjusted(line, line, -line, -line), size / 16, size / 16);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPath(hills.intersected(inside));
  p.drawEllipse(QPointF(frame.right() - size * 0.27, frame.top() + size * 0.24), size * 0.08, size * 0.08);
}

// Lists and banners show these until their picture is loaded; they are stretched with aspect fill, so the mark
// stays in the middle and the ground is plain.
void loadingPlaceholders() {
  const QColor ground(240, 240, 240);
  const QColor mark(214, 214, 214);
  // Article rows (about 116 x 87 and 142.5 x 90) and small category icons.
  draw(
      QStringLiteral("载入中小图@2x.png"), 120, 90, [&](QPainter& p) { pictureMark(p, 120, 90, 40, mark); }, ground);
  // Banners: the screen width by nine sixteenths of it.
  draw(
      QStringLiteral("载入中大图@2x.png"), 375, 211,
      [&](QPainter& p) {
        pictureMark(p, 375, 211, 72, mark);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 209, 69, 150));
        for (int dot = 0; dot < 3; ++dot) p.drawEllipse(QPointF(375 / 2.0 + (dot - 1) * 12, 211 / 2.0 + 48), 2.5, 2.5);
      },
      ground);
}

// Darkens the lower part of a 16:9 banner so that the white title over it stays readable.
void bannerShadow() {
  constexpr double w = 375;
  constexpr double h = 211;
  draw(QStringLiteral("16比9阴影@2x.png"), w, h, [](QPainter& p) {
    QLinearGradient shade(0, 0, 0, h);
    shade.setColorAt(0.0, QColor(0, 0, 0, 0));
    shade.setColorAt(0.35, QColor(0, 0, 0, 0));
    shade.setColorAt(0.7, QColor(0, 0, 0, 70));
    shade.setColorAt(1.0, QColor(0, 0, 0, 160));
    p.fillRect(QRectF(0, 0, w, h), shade);
  });
}

}  // namespace

// The empty states of the category channels, named by their texts: the subscribe mark of the navigation bar
// with a dashed arrow up to the right, where that button sits. And the small read-count eye of the lists.
void channelEmptyStates() {
  const QColor grey(200, 200, 200);
  for (const QString& name : {QStringLiteral("点击右上角订阅分类哦"), QStringLiteral("点击右上角获得超能力"),
                              QStringLiteral("天空飘来五个字 点击右上角"), QStringLiteral("点击右上角有点意思哦")}) {
    draw(name + QStringLiteral("@2x.png"), 160, 200, [&](QPainter& p) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(245, 245, 245));
      p.drawEllipse(QPointF(70, 120), 62, 62);
      icon(p, subscribeMark, kYellow, QRectF(40, 90, 60, 60));
      QPen dashed = stroke(grey, 2);
      dashed.setDashPattern({3, 3});
      p.setPen(dashed);
      p.setBrush(Qt::NoBrush);
      QPainterPath path(QPointF(95, 70));
      path.cubicTo(QPointF(110, 40), QPointF(130, 30), QPointF(150, 10));
      p.drawPath(path);
      p.setPen(stroke(grey, 2));
      p.drawPolyline(QPolygonF({QPointF(138, 10), QPointF(150, 10), QPointF(148, 22)}));
    });
  }
}

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: shell_art <Resources folder>\n");
    return 2;
  }
  outputDir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(outputDir);
  tabIcons();
  featurePage(1, star, QStringLiteral("精选"), QStringLiteral("价值资讯，每日精选"),
              QStringLiteral("订阅你感兴趣的分类"));
  featurePage(2, bubble, QStringLiteral("话题"), QStringLiteral("新鲜话题，畅所欲言"),
              QStringLiteral("结识同校的小伙伴"));
  featurePage(3, vorlaPlus, QStringLiteral("Vorla+"), QStringLiteral("公益跑步、骑行打卡"),
              QStringLiteral("独家活动，赢取积分"));
  lastPage();
  overlayPictures();
  loadingPlaceholders();
  bannerShadow();
  channelEmptyStates();
  return 0;
}
