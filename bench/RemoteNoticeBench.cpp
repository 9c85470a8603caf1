// The administrator notices: a page of 20 notices from the service's answer to the first frame of the list (each
// notice laid out as rich text, the rows made and drawn), next to the same texts laid out with a bare QTextLayout
// and drawn with QPainter under the same name and time in the same run (target: within 2x).

#include "Community/Feeds/TaviLayerFont.h"
#include "Community/Users/TaviRemoteNoticeViewController.h"
#include "Kits/CommunityIdentityMap.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIWindow.h"

#include <QJsonObject>
#include <QPainter>
#include <QTextLayout>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRemoteNoticeCount = 20;
constexpr double kRemoteNoticeWidth = 375;
constexpr double kRemoteNoticeHeight = 667;

// One to five lines at the phone's width, some with a mention or a link.
QString remoteNoticeText(int seed) {
  const QString sentence = QStringLiteral("本周六上午九点图书馆三楼报告厅有新生交流会，欢迎参加。");
  QString text = sentence.repeated(1 + seed % 5);
  if (seed % 3 == 0) text += QStringLiteral(" @社团管理员");
  if (seed % 4 == 1) text += QStringLiteral(" 详情见 http://vorla.example.com/notice");
  return text;
}

CommunityList remoteNoticePage() {
  CommunityList page;
  for (int i = 0; i < kRemoteNoticeCount; ++i)
    page.append(CommunityIdentityMap::notification(
        QJsonObject{{"id", QStringLiteral("bn%1").arg(i)},
                    {"sender", QJsonObject{{"uid", "u1106"}, {"name", "社团管理员"}}},
                    {"content", remoteNoticeText(i)},
                    {"create_time", "2026-03-02 13:05:00"}}));
  return page;
}

void paintRemoteNoticeFrame(QImage& frame) {
  QPainter painter(&frame);
  painter.scale(2, 2);
  Renderer::paintScreen(painter);
}

void BM_RemoteNoticePageToFirstFrame(benchmark::State& state) {
  UIScreen::mainScreen().reset();
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, kRemoteNoticeWidth, kRemoteNoticeHeight));
  auto notices = std::make_shared<TaviRemoteNoticeViewController>();
  window->setRootViewController(notices);
  window->makeKeyAndVisible();
  window->layoutIfNeeded();
  const CommunityList page = remoteNoticePage();
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    notices->handleServerDataWithData(page, NSError(), {});
    window->layoutIfNeeded();
    paintRemoteNoticeFrame(frame);
    benchmark::DoNotOptimize(frame.bits());
  }
  state.counters["layouts"] = double(notices->styleViewList().size());
  UIWindow::resetAll();
}
BENCHMARK(BM_RemoteNoticePageToFirstFrame)->Unit(benchmark::kMicrosecond);

// The same rows as a Qt developer would draw them: each text laid out for the column and drawn below the name and
// the time, until the screen is full.
void BM_RemoteNoticePageToFirstFrameBareQt(benchmark::State& state) {
  QStringList texts;
  for (int i = 0; i < kRemoteNoticeCount; ++i) texts.append(remoteNoticeText(i));
  const QFont font = taviLayerFont(15).toQFont();
  const QFont timeFont = taviLayerFont(14).toQFont();
  const double column = kRemoteNoticeWidth - 60;
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  for (auto _ : state) {
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    for (const QString& text : texts) {
      auto layout = std::make_unique<QTextLayout>(text, font);
      layout->setTextOption(option);
      layout->beginLayout();
      double height = 0;
      for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(column);
        line.setPosition(QPointF(0, height));
        height += line.height() + 2;
      }
      layout->endLayout();
      layouts.push_back(std::move(layout));
    }
    QPainter painter(&frame);
    painter.scale(2, 2);
    painter.fillRect(QRectF(0, 0, kRemoteNoticeWidth, kRemoteNoticeHeight), Qt::white);
    double y = 0;
    for (const auto& layout : layouts) {
      if (y > kRemoteNoticeHeight) break;
      painter.setBrush(QColor(240, 200, 210));
      painter.setPen(Qt::NoPen);
      painter.drawEllipse(QRectF(10, y + 15, 30, 30));
      painter.setPen(Qt::black);
      painter.setFont(font);
      painter.drawText(QRectF(50, y + 7.5, kRemoteNoticeWidth - 170, 30), Qt::AlignVCenter, QStringLiteral("社团管理员"));
      painter.setFont(timeFont);
      painter.setPen(QColor(102, 102, 102));
      painter.drawText(QRectF(kRemoteNoticeWidth - 130, y + 7.5, 120, 30), Qt::AlignRight | Qt::AlignVCenter,
                       QStringLiteral("1小时前"));
      painter.setPen(Qt::black);
      layout->draw(&painter, QPointF(50, y + 37.5));
      y += layout->boundingRect().height() + 52.5;
    }
    painter.end();
    benchmark::DoNotOptimize(frame.bits());
  }
}
BENCHMARK(BM_RemoteNoticePageToFirstFrameBareQt)->Unit(benchmark::kMicrosecond);

}  // namespace
