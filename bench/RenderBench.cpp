// One frame of a list screen: ten rows, each a thumbnail and two lines of Chinese text over a rule, at
// 375 x 667 points and scale 2. Drawn through the view tree and the renderer, and, as the floor to compare
// with, by bare QPainter calls that draw the same things.

#include "UIKit/Renderer.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIWindow.h"

#include <QFont>
#include <benchmark/benchmark.h>

namespace {

// Ten rows of 66 points fill 660 of the screen's 667, so every row is wholly visible and counts
// towards the frame. More or taller rows would run off the bottom.
constexpr int kRows = 10;
constexpr double kRowHeight = 66;

const QString kTitle = QStringLiteral("图书馆期末延长开放时间通知");
// Thirty full-width characters at 13 points need about 390 points, more than the 295 of the line,
// so this text overflows, while the 13-character title (about 208) fits.
const QString kSummary = QStringLiteral("期末考试期间，图书馆每天开放到晚上十一点，欢迎同学们前来自习");

QImage thumbnail() {
  QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
  // A QImage made from a size starts with undefined pixels, so the fill has to come before the
  // inner square.
  image.fill(QColor(70, 130, 180));
  QPainter p(&image);
  p.fillRect(40, 40, 120, 120, QColor(240, 200, 80));
  return image;
}

std::shared_ptr<UIWindow> listWindow() {
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  window->setBackgroundColor(Qt::white);
  // All ten rows share this one image. At scale 2 its 200 pixels are 100 points, shown in a
  // 50-point view, so drawing it includes scaling down by half.
  auto image = UIImage::imageWithQImage(thumbnail(), 2);
  for (int i = 0; i < kRows; ++i) {
    auto row = std::make_shared<UIView>(CGRectMake(0, i * kRowHeight, 375, kRowHeight));
    row->setBackgroundColor(Qt::white);
    auto thumb = std::make_shared<UIImageView>(CGRectMake(10, 8, 50, 50));
    thumb->setImage(image);
    thumb->setContentMode(UIViewContentMode::ScaleAspectFill);
    thumb->setClipsToBounds(true);
    row->addSubview(thumb);
    auto title = std::make_shared<UILabel>(CGRectMake(70, 10, 295, 22));
    title->setFont(UIFont::systemFontOfSize(16));
    title->setText(kTitle);
    row->addSubview(title);
    auto summary = std::make_shared<UILabel>(CGRectMake(70, 36, 295, 18));
    summary->setFont(UIFont::systemFontOfSize(13));
    summary->setTextColor(Qt::gray);
    summary->setText(kSummary);
    row->addSubview(summary);
    // Half a point is one device pixel at scale 2, on the row's last pixel line.
    auto rule = std::make_shared<UIView>(CGRectMake(10, kRowHeight - 0.5, 365, 0.5));
    rule->setBackgroundColor(QColor(220, 220, 220));
    row->addSubview(rule);
    window->addSubview(row);
  }
  window->makeKeyAndVisible();
  return window;
}

void BM_RenderListScreen(benchmark::State& state) {
  UIScreen::mainScreen().reset();
  // Built before the loop, so making the views is not timed.
  auto window = listWindow();
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&frame);
    painter.scale(2, 2);
    Renderer::paintScreen(painter);
    // Ending the painter inside the loop keeps its setup and finish in the measured time, as in
    // the bare version.
    painter.end();
    benchmark::DoNotOptimize(frame.bits());
  }
  UIWindow::resetAll();
}
BENCHMARK(BM_RenderListScreen)->Unit(benchmark::kMicrosecond);

void BM_RenderListScreenBareQPainter(benchmark::State& state) {
  const QImage thumb = thumbnail();
  QFont titleFont(UIFont::cjkFamily());
  // No painter scale here: sizes and positions are in device pixels, twice the points, so 16
  // becomes 32 and 13 becomes 26.
  titleFont.setPixelSize(32);
  QFont summaryFont(UIFont::cjkFamily());
  summaryFont.setPixelSize(26);
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(frame.rect(), Qt::white);
    for (int i = 0; i < kRows; ++i) {
      // Row 3 starts at 3 * 66 * 2 = 396 and its rule lies at 396 + 132 - 1 = 527.
      const int top = int(i * kRowHeight * 2);
      p.drawImage(QRect(20, top + 16, 100, 100), thumb);
      // Pen and font carry over between rows, so without this reset titles after the first row
      // would be gray and small.
      p.setPen(Qt::black);
      p.setFont(titleFont);
      p.drawText(QRectF(140, top + 20, 590, 44), Qt::AlignLeft | Qt::AlignVCenter, kTitle);
      p.setPen(Qt::gray);
      p.setFont(summaryFont);
      p.drawText(QRectF(140, top + 72, 590, 36), Qt::AlignLeft | Qt::AlignVCenter, kSummary);
      p.fillRect(QRectF(20, top + kRowHeight * 2 - 1, 730, 1), QColor(220, 220, 220));
    }
    p.end();
    benchmark::DoNotOptimize(frame.bits());
  }
}
BENCHMARK(BM_RenderListScreenBareQPainter)->Unit(benchmark::kMicrosecond);

}  // namespace
