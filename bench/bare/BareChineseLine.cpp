// The reference for the launch benchmark: a bare Qt program that starts and draws one line of Chinese text
// offscreen, the least any Qt program showing our screens must do.

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  frame.fill(Qt::white);
  QPainter painter(&frame);
  QFont font = painter.font();
  font.setPixelSize(32);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPointF(40, 120), QStringLiteral("上大学，下Vorla！新鲜资讯话题活动"));
  painter.end();
  // Looking at the line's pixels shows the drawing happened.
  int inked = 0;
  for (int y = 80; y < 130; ++y) {
    for (int x = 40; x < 600; ++x) inked += frame.pixel(x, y) != QColor(Qt::white).rgb() ? 1 : 0;
  }
  std::printf("drawn %d\n", inked > 0 ? 1 : 0);
  // The launch bench times the first frame by this line, as it does the program's.
  std::fflush(stdout);
  return 0;
}
