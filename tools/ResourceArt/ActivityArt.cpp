/*
 * Paints the activity screens' pictures in code, so a change of shape or colour is a change of
 * numbers here. The small functions paint in raw pixels on a clear canvas and return the image,
 * and ActivityArt::all() pairs the results with the resource names. Pixels are twice the points,
 * so the 160 by 132 title mark takes 80 by 66 points on screen. The functions share no state
 * beyond the colour constants and can run in any order, but those that write text need a
 * QGuiApplication to exist for its fonts. runnerFrames() stands apart, because it yields the
 * frames of an animation instead of named pictures.
 */
#include "ActivityArt.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace {

// ArticleIcons.cpp holds the same value as its own kAccent, so a new accent has to be set in both
// places.
const QColor kActivityAccent(255, 209, 69);
const QColor kActivityOrange(255, 92, 42);
// The yellow and the orange of the glyphs that are controls, darkened to read at 3:1 on white.
const QColor kControlYellow(179, 134, 0);
const QColor kControlOrange(200, 105, 52);

// A new QImage holds uninitialised pixels, so it must be cleared before painting: what a picture
// leaves unpainted has to stay transparent. The sizes are pixels, with no scaling applied.
QImage activityCanvas(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// Bold text of `pixelSize` pixels, centred in `box`.
void drawActivityText(QPainter& painter, const QRect& box, const QString& text, int pixelSize, const QColor& colour) {
  QFont font;
  // Set in pixels and not points, so that the text keeps its proportion to the picture whatever
  // resolution the platform reports. The painter keeps this font and pen afterwards, so shapes
  // drawn later need a pen of their own.
  font.setPixelSize(pixelSize);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(box, Qt::AlignCenter, text);
}
QImage titleMark() {
  QImage image = activityCanvas(160, 132);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  drawActivityText(painter, image.rect(), QStringLiteral("V+"), 64, kActivityAccent);
  return image;
}

// A ring with a check inside. A pen straddles its path, so the 12 pixel stroke on an ellipse from
// 16 to 184 covers 10 to 190 and stays clear of the canvas edge at 200. No brush is set, which
// leaves the ring hollow.
QImage tick() {
  QImage image = activityCanvas(200, 200);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kActivityAccent, 12));
  painter.drawEllipse(QRectF(16, 16, 168, 168));
  // Thicker than the ring, with round caps and joins so that the two strokes of the check meet
  // without a spike.
  painter.setPen(QPen(kActivityAccent, 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(QPolygonF{QPointF(58, 102), QPointF(88, 132), QPointF(144, 72)});
  return image;
}

// `shade` is how far the accent is darkened, in percent: darker(100) returns the colour as it is,
// while dot(20) asks for darker(120), which divides the brightness by 1.2, from 255 to about 212.
// A negative shade would lighten the dot.
QImage dot(int shade) {
  QImage image = activityCanvas(16, 16);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kActivityAccent.darker(100 + shade));
  painter.drawEllipse(QRectF(1, 1, 14, 14));
  return image;
}

// Two curves make the outline: from the tip at the bottom up the left side to the notch at (150,
// 80), and back down the right side.
QImage heart() {
  QImage image = activityCanvas(300, 300);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.moveTo(150, 270);
  path.cubicTo(-40, 140, 40, -20, 150, 80);
  // Mirrors the left curve about x = 150: each control point's x becomes 300 minus x, so -40
  // becomes 340 and 40 becomes 260. Moving a point on one side needs the same move on the other,
  // or the heart turns lopsided. The control points may lie outside the canvas because they only
  // pull the curve, which at its middle reaches no further left than x = 37.5.
  path.cubicTo(260, -20, 340, 140, 150, 270);
  painter.setPen(QPen(kActivityOrange, 8));
  painter.setBrush(QColor(255, 236, 224));
  painter.drawPath(path);
  return image;
}

// A round badge with one character, for the rows of the user's activities.
QImage badge(const QColor& colour, const QString& text) {
  QImage image = activityCanvas(100, 100);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(QRectF(4, 4, 92, 92));
  // Drawn after the disc, or the disc would cover it. The text box is the whole canvas, whose
  // centre (50, 50) is also the disc's.
  drawActivityText(painter, image.rect(), text, 44, Qt::white);
  return image;
}

// Line art in a single colour, so the grey and the yellow version come from the same strokes. The
// wheels stay hollow because no brush is set.
QImage bicycle(const QColor& colour) {
  QImage image = activityCanvas(200, 200);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawEllipse(QPointF(52, 130), 36, 36);
  painter.drawEllipse(QPointF(148, 130), 36, 36);
  // Runs from the rear hub up along the frame and down to the front hub, so its ends must match
  // the two wheel centres above.
  painter.drawPolyline(QPolygonF{QPointF(52, 130), QPointF(88, 70), QPointF(130, 70), QPointF(148, 130)});
  painter.drawPolyline(QPolygonF{QPointF(88, 70), QPointF(100, 130), QPointF(130, 70)});
  // The two short strokes above the frame are the saddle and the handlebar.
  painter.drawLine(QPointF(78, 52), QPointF(100, 52));
  painter.drawLine(QPointF(124, 56), QPointF(144, 50));
  return image;
}

// A tray open at the top with an arrow rising out of it. The arrow's head and shaft meet at (25,
// 6), so both have to move together.
QImage shareArrow() {
  QImage image = activityCanvas(50, 50);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kControlYellow, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(QPolygonF{QPointF(10, 22), QPointF(10, 42), QPointF(40, 42), QPointF(40, 22)});
  painter.drawLine(QPointF(25, 6), QPointF(25, 30));
  painter.drawPolyline(QPolygonF{QPointF(16, 14), QPointF(25, 6), QPointF(34, 14)});
  return image;
}

// Covers its whole canvas, unlike its neighbours: a white sheet under an orange header of 36
// pixels. The sheet is left blank below the header.
QImage calendar() {
  QImage image = activityCanvas(120, 120);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(QRectF(0, 0, 120, 120), Qt::white);
  painter.fillRect(QRectF(0, 0, 120, 36), kActivityOrange);
  painter.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
  // The binding strokes sit 34 pixels from either side. With their round caps they end at y = 27,
  // inside the header; on the sheet below, white would not show.
  painter.drawLine(QPointF(34, 6), QPointF(34, 24));
  painter.drawLine(QPointF(86, 6), QPointF(86, 24));
  return image;
}

// Shrunk from the large heart so the two keep one shape. The outline shrinks with it, from 8
// pixels to 8 × 24 / 300 = 0.64, so the small heart shows mostly its pale fill.
QImage smallHeart() {
  QImage image = heart();
  return image.scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The check is white whatever the disc's colour, so `colour` has to be dark enough for white to
// show on it.
QImage checkMark(const QColor& colour) {
  QImage image = activityCanvas(40, 40);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(QRectF(2, 2, 36, 36));
  painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(QPolygonF{QPointF(11, 21), QPointF(18, 28), QPointF(30, 14)});
  return image;
}

// Symmetrical about y = 10, the middle of the canvas, so the arrow lines up with whatever it is
// centred beside.
QImage rightArrow() {
  QImage image = activityCanvas(20, 20);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kControlOrange, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(QPolygonF{QPointF(7, 3), QPointF(14, 10), QPointF(7, 17)});
  return image;
}

// A badge reduced from 100 to 30 pixels, which brings its 44 pixel character down to about 13.
// Smooth scaling keeps the strokes of a Chinese character readable at that size.
QImage taskIcon(const QColor& colour, const QString& text) {
  return badge(colour, text).scaled(30, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Three footprints climbing to the right, for the start panel.
QImage threeSteps() {
  QImage image = activityCanvas(160, 120);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(245, 184, 0));
  for (int i = 0; i < 3; ++i) {
    // Each step goes 50 right and 30 up: (24, 90), (74, 60), (124, 30). The first print's heel
    // ends at 90 + 16 + 12 = 118, just inside the height of 120, so there is no room to move the
    // row down.
    const QPointF at(24 + i * 50, 90 - i * 30);
    painter.drawEllipse(QRectF(at.x() - 12, at.y() - 20, 24, 34));
    painter.drawEllipse(QRectF(at.x() - 8, at.y() + 16, 16, 12));
  }
  return image;
}

// A running track seen from the side: sky, grass and the red lane with its white lines, for the treadmill strip.
QImage stepBackground() {
  // Not cleared, because the three bands below cover it completely: 200 + 60 + 100 = 360 rows. A
  // band made shorter would leave uninitialised pixels showing.
  QImage image(640, 360, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  painter.fillRect(QRectF(0, 0, 640, 200), QColor(186, 224, 250));
  painter.fillRect(QRectF(0, 200, 640, 60), QColor(120, 190, 90));
  painter.fillRect(QRectF(0, 260, 640, 100), QColor(196, 82, 58));
  painter.setPen(QPen(Qt::white, 4));
  painter.drawLine(QPointF(0, 290), QPointF(640, 290));
  painter.drawLine(QPointF(0, 330), QPointF(640, 330));
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  // Four clouds 160 apart, at x = 40, 200, 360 and 520, with tops alternating between 40 and 70.
  // The last ends at 610, inside the width of 640.
  for (int i = 0; i < 4; ++i) painter.drawEllipse(QRectF(40 + i * 160, 40 + (i % 2) * 30, 90, 34));
  return image;
}

// One footprint in the accent colour, over "今日步数".
QImage todayStepCount() {
  QImage image = activityCanvas(48, 48);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(245, 184, 0));
  // The sole, with the heel below it; both are centred on x = 24, the middle of the canvas.
  painter.drawEllipse(QRectF(14, 4, 20, 28));
  painter.drawEllipse(QRectF(17, 34, 14, 10));
  return image;
}

// The small white arrow beside the fitness screen's title.
QImage pullDownArrow() {
  QImage image = activityCanvas(30, 30);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawPolygon(QPolygonF{QPointF(6, 10), QPointF(24, 10), QPointF(15, 21)});
  return image;
}

// The countdown's ring, drawn at the size it grows to.
QImage countDownRing() {
  QImage image = activityCanvas(400, 400);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The stroke reaches 9 pixels beyond its path, from 20 out to 11, so the ring is not cut off at
  // the canvas edge.
  painter.setPen(QPen(QColor(245, 184, 0), 18));
  painter.drawEllipse(QRectF(20, 20, 360, 360));
  // A fainter ring inside the first: an alpha of 90 out of 255 lets about two thirds of what lies
  // behind show through.
  painter.setPen(QPen(QColor(255, 255, 255, 90), 4));
  painter.drawEllipse(QRectF(46, 46, 308, 308));
  return image;
}

// A big white figure or word of the countdown.
QImage countDownText(const QString& text, int pixelSize) {
  // The canvas is the same for a figure and for a word, so they can replace each other in place;
  // the caller picks a size that fits. Two Chinese characters at 110 pixels take about 220 of the
  // 300.
  QImage image = activityCanvas(300, 300);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  drawActivityText(painter, image.rect(), text, pixelSize, Qt::white);
  return image;
}

// The plank's clock face: a ring with twelve marks, grey at rest and yellow while timing.
QImage clockFace(const QColor& colour) {
  QImage image = activityCanvas(300, 300);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour, 10));
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(10, 10, 280, 280));
  // Moves the origin to the centre, so that each mark can be drawn as if at twelve o'clock and
  // then turned into place.
  painter.translate(150, 150);
  for (int mark = 0; mark < 12; ++mark) {
    // Marks 0, 3, 6 and 9 are the quarter hours: 8 wide and 18 long, against 4 wide and 10 long
    // for the rest.
    painter.setPen(QPen(colour, mark % 3 == 0 ? 8 : 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0, -118), QPointF(0, mark % 3 == 0 ? -100 : -108));
    // The turns add up, so 12 marks of 30 degrees make the full circle. A different number of
    // marks needs a different angle.
    painter.rotate(30);
  }
  return image;
}

// The dot that circles the clock face.
QImage clockDot() {
  QImage image = activityCanvas(24, 24);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(232, 99, 41));
  painter.drawEllipse(QRectF(2, 2, 20, 20));
  return image;
}

// The group-size button: three stacked bars with a dot each.
QImage groupSizes() {
  QImage image = activityCanvas(36, 36);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kControlYellow);
  for (int row = 0; row < 3; ++row) {
    // Dot and bar share a middle line: in the first row the dot spans 5 to 11 and the bar 6 to 10,
    // both centred on 8. Rows are 11 apart, so the last dot ends at 33 of 36.
    painter.drawEllipse(QRectF(2, 5 + row * 11, 6, 6));
    painter.drawRoundedRect(QRectF(12, 6 + row * 11, 22, 4), 2, 2);
  }
  return image;
}

}  // namespace

std::vector<QImage> ActivityArt::runnerFrames() {
  std::vector<QImage> frames;
  for (int frame = 0; frame < kRunnerFrameCount; ++frame) {
    // Transparent around the figure: it runs over the track picture.
    QImage image(160, 160, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(245, 184, 0), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The sign changes from frame to frame: +22 in frame 0 and -22 in frame 1.
    const double swing = (frame % 2 == 0 ? 1 : -1) * 22.0;
    const QPointF hip(80, 92);
    painter.drawLine(QPointF(84, 50), hip);
    painter.drawLine(hip, QPointF(80 + swing, 140));
    painter.drawLine(hip, QPointF(80 - swing, 140));
    // The arms hang from one shoulder and end at different heights. The lower hand, at y = 86, is
    // at x = 61 in frame 0 and at x = 105 in frame 1, with the other hand opposite, which gives
    // the swing.
    painter.drawLine(QPointF(83, 62), QPointF(83 - swing, 86));
    painter.drawLine(QPointF(83, 62), QPointF(83 + swing, 80));
    // The head is a plain filled disc; with the 9 pixel limb pen still set it would grow by 4.5
    // pixels all round.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(245, 184, 0));
    painter.drawEllipse(QPointF(86, 34), 13, 13);
    frames.push_back(image);
  }
  return frames;
}

// Screens find a picture by its name here, so the spelling must stay as it is, "mutipleSelection"
// and the Chinese names included. Some pictures appear under two names, such as "publicRun" and
// "Vorla公益跑", or "topic hot" and "task_0_1"; a change to one of a pair has to be made to the other
// as well.
std::vector<std::pair<QString, QImage>> ActivityArt::all() {
  return {{QStringLiteral("vorla+Title"), titleMark()},
          {QStringLiteral("applySucceed"), tick()},
          {QStringLiteral("firstDot"), dot(0)},
          {QStringLiteral("secondDot"), dot(20)},
          {QStringLiteral("thirdDot"), dot(40)},
          {QStringLiteral("donate"), heart()},
          {QStringLiteral("publicRun"), badge(QColor(255, 140, 60), QStringLiteral("跑"))},
          {QStringLiteral("Vorla公益跑"), badge(QColor(255, 140, 60), QStringLiteral("跑"))},
          {QStringLiteral("cycle"), badge(QColor(58, 134, 255), QStringLiteral("骑"))},
          {QStringLiteral("plank"), badge(QColor(46, 170, 110), QStringLiteral("撑"))},
          {QStringLiteral("sitUp"), badge(QColor(142, 80, 200), QStringLiteral("仰"))},
          {QStringLiteral("pushUp"), badge(QColor(233, 84, 62), QStringLiteral("俯"))},
          {QStringLiteral("cycling_gray"), bicycle(QColor(190, 190, 190))},
          {QStringLiteral("cycling_yellow"), bicycle(QColor(245, 184, 0))},
          {QStringLiteral("activityShare_yellow"), shareArrow()},
          {QStringLiteral("date"), calendar()},
          {QStringLiteral("love"), smallHeart()},
          {QStringLiteral("launchImage_yellow"), checkMark(QColor(245, 184, 0))},
          {QStringLiteral("launchImage_gray"), checkMark(QColor(210, 210, 210))},
          {QStringLiteral("threeStep"), threeSteps()},
          {QStringLiteral("stepBackground"), stepBackground()},
          {QStringLiteral("todayStepCount_yellow"), todayStepCount()},
          {QStringLiteral("pullDown"), pullDownArrow()},
          {QStringLiteral("countDownRing"), countDownRing()},
          {QStringLiteral("countDown3"), countDownText(QStringLiteral("3"), 220)},
          {QStringLiteral("countDown2"), countDownText(QStringLiteral("2"), 220)},
          {QStringLiteral("countDown1"), countDownText(QStringLiteral("1"), 220)},
          {QStringLiteral("start"), countDownText(QStringLiteral("开始"), 110)},
          {QStringLiteral("time_gray"), clockFace(QColor(200, 200, 200))},
          {QStringLiteral("time_yellow"), clockFace(QColor(245, 184, 0))},
          {QStringLiteral("countDown"), clockDot()},
          {QStringLiteral("mutipleSelection"), groupSizes()},
          {QStringLiteral("右"), rightArrow()},
          {QStringLiteral("topic hot"), taskIcon(QColor(233, 84, 62), QStringLiteral("邀"))},
          {QStringLiteral("task_0_1"), taskIcon(QColor(233, 84, 62), QStringLiteral("邀"))},
          {QStringLiteral("task_0_2"), taskIcon(QColor(58, 134, 255), QStringLiteral("登"))},
          {QStringLiteral("task_0_3"), taskIcon(QColor(46, 170, 110), QStringLiteral("信"))},
          {QStringLiteral("task_1_1"), taskIcon(QColor(255, 140, 60), QStringLiteral("读"))},
          {QStringLiteral("task_1_2"), taskIcon(QColor(142, 80, 200), QStringLiteral("藏"))},
          {QStringLiteral("task_1_3"), taskIcon(QColor(58, 134, 255), QStringLiteral("评"))},
          {QStringLiteral("task_1_4"), taskIcon(QColor(46, 170, 110), QStringLiteral("享"))},
          {QStringLiteral("task_1_5"), taskIcon(QColor(233, 84, 62), QStringLiteral("赞"))},
          {QStringLiteral("task_2_1"), taskIcon(QColor(255, 140, 60), QStringLiteral("报"))},
          {QStringLiteral("task_2_2"), taskIcon(QColor(255, 140, 60), QStringLiteral("跑"))},
          {QStringLiteral("task_2_3"), taskIcon(QColor(46, 170, 110), QStringLiteral("卡"))},
          {QStringLiteral("task_2_4"), taskIcon(QColor(58, 134, 255), QStringLiteral("享"))}};
}
