// The recommend channel at 750 x 1334 pixels (375 x 667 points, scale 2): from the reply's bytes to the first
// frame (JSON, models, table layout with new cells, drawing), and one frame of the page scrolling with its
// pictures loaded. Compared with bare QPainter calls that parse the same bytes and draw the same first screen,
// and with the peer a Qt developer would pick: a Qt Widgets QListView with an item delegate, rendered offscreen.
// Targets: first frame within 2x of the bare floor; a scrolling frame within 4 ms and no slower than QListView.

#include "ListViewPeer.h"

#include "DevServer.h"
#include "HomeRoutes.h"
#include "Foundation/JSON.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Home/VLHomeAllData.h"
#include "Home/VLHomeMainTableViewController.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIWindow.h"

#include "UIKit/UIFont.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <benchmark/benchmark.h>

namespace {

constexpr double kRecommendScrollStep = 40;

QByteArray replyBytes(const QString& root) { return QJsonDocument(HomeRoutes::recommendPage(root)).toJson(); }

std::shared_ptr<UIWindow> pageWindow(const std::shared_ptr<VLHomeMainTableViewController>& page) {
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  window->setRootViewController(page);
  window->makeKeyAndVisible();
  return window;
}

void paintRecommendFrame(QImage& frame) {
  QPainter painter(&frame);
  painter.scale(2, 2);
  Renderer::paintScreen(painter);
}

void BM_RecommendFirstFrame(benchmark::State& state) {
  UIScreen::mainScreen().reset();
  // A silent root: the page's own request fails at once and changes nothing.
  Settings::setValue(QStringLiteral("serverRoot"), QStringLiteral("http://127.0.0.1:9"));
  const QByteArray bytes = replyBytes(QStringLiteral("http://127.0.0.1:9"));
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    state.PauseTiming();
    auto page = std::make_shared<VLHomeMainTableViewController>();
    auto window = pageWindow(page);
    RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, 2);
    state.ResumeTiming();
    VLHomeAllData::shareInstance()->setDataWithDictionary(JSON::parse(bytes).value.toObject());
    page->tableView()->reloadData();
    window->layoutIfNeeded();
    paintRecommendFrame(frame);
    benchmark::DoNotOptimize(frame.bits());
    state.PauseTiming();
    UIWindow::resetAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RecommendFirstFrame)->Unit(benchmark::kMicrosecond);

void BM_RecommendScrollFrame(benchmark::State& state) {
  UIScreen::mainScreen().reset();
  DevServer server;
  server.start();
  Settings::setValue(QStringLiteral("serverRoot"), server.rootUrl());
  auto page = std::make_shared<VLHomeMainTableViewController>();
  auto window = pageWindow(page);
  auto table = page->tableView();
  // Load every row's pictures once, then scroll over them.
  for (CGFloat y = 0; y <= table->maximumContentOffset().y(); y += 300) {
    table->setContentOffset(CGPoint(0, y));
    window->layoutIfNeeded();
    RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, 5);
  }
  RunLoop::main().runFor(0.5);
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  CGFloat y = 0;
  for (auto _ : state) {
    y = y + kRecommendScrollStep > table->maximumContentOffset().y() ? 0 : y + kRecommendScrollStep;
    table->setContentOffset(CGPoint(0, y));
    window->layoutIfNeeded();
    paintRecommendFrame(frame);
    benchmark::DoNotOptimize(frame.bits());
  }
  UIWindow::resetAll();
}
BENCHMARK(BM_RecommendScrollFrame)->Unit(benchmark::kMicrosecond);

QImage picture(int width, int height, const QColor& colour) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(colour);
  return image;
}

// The first screen by hand: banner, three tiles with titles over them, a break picture, the wide tile.
void BM_RecommendFirstFrameBareQt(benchmark::State& state) {
  const QByteArray bytes = replyBytes(QStringLiteral("http://127.0.0.1:9"));
  const QImage banner = picture(640, 360, QColor(233, 84, 62));
  const QImage tile = picture(320, 180, QColor(58, 134, 255));
  QFont font(UIFont::cjkFamily());
  font.setPixelSize(28);
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    const QJsonObject reply = QJsonDocument::fromJson(bytes).object();
    const QJsonArray chosen = reply.value("chosenList").toArray();
    QPainter p(&frame);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setFont(font);
    p.fillRect(frame.rect(), Qt::white);
    p.drawImage(QRect(0, 0, 750, 422), banner);
    const double iw = 750 * 0.58, ih = iw / 1.8;
    const QRectF tiles[] = {{0, 426, iw, ih}, {0, 430 + ih, iw, ih}, {iw + 4, 426, 750 - iw - 4, ih * 2 + 4}};
    for (int i = 0; i < 3; ++i) {
      p.drawImage(tiles[i], tile);
      p.setPen(Qt::white);
      p.drawText(tiles[i].adjusted(20, ih / 2, -20, -10), Qt::TextWordWrap,
                 chosen.at(i).toObject().value("pageTitle").toString());
    }
    const double top = 434 + ih * 2;
    p.drawImage(QRectF(10, top + 10, 730, 150), tile);
    p.drawImage(QRectF(0, top + 180, 750, 750 / 2.35), banner);
    p.drawText(QRectF(20, top + 180 + 750 / 2.35 * 0.6, 710, 100),
               reply.value("confirmList").toArray().at(0).toObject().value("pageTitle").toString());
    p.end();
    benchmark::DoNotOptimize(frame.bits());
  }
}
BENCHMARK(BM_RecommendFirstFrameBareQt)->Unit(benchmark::kMicrosecond);

// The article rows as a Qt developer would list them: picture, two-line title, category and read count.
class ArticleDelegate : public QStyledItemDelegate {
public:
  explicit ArticleDelegate(const QImage& image) : image_(image) {}
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {375, 95}; }
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect card = option.rect.adjusted(5, 5, -5, 0);
    p->fillRect(option.rect, QColor(235, 235, 235));
    p->fillRect(card, Qt::white);
    p->drawImage(QRect(card.topLeft(), QSize(142, card.height())), image_);
    p->setPen(QColor(51, 51, 51));
    p->drawText(QRect(card.left() + 149, card.top() + 10, card.width() - 159, 44), Qt::TextWordWrap,
                index.data(Qt::DisplayRole).toString());
    p->setPen(Qt::gray);
    p->drawText(QRect(card.left() + 149, card.bottom() - 25, 200, 15), index.data(Qt::UserRole).toString());
  }

private:
  QImage image_;
};

void BM_RecommendScrollFrameQListView(benchmark::State& state) {
  QStandardItemModel model;
  const QJsonObject reply = HomeRoutes::recommendPage(QStringLiteral("http://127.0.0.1:9"));
  for (int copy = 0; copy < 4; ++copy) {
    for (const auto& subject : reply.value("subjectList").toArray()) {
      for (const auto& article : subject.toObject().value("pageList").toArray()) {
        auto* item = new QStandardItem(article.toObject().value("pageTitle").toString());
        item->setData(article.toObject().value("thirdTypeName").toString(), Qt::UserRole);
        model.appendRow(item);
      }
    }
  }
  ArticleDelegate delegate(picture(284, 180, QColor(46, 170, 110)));
  ListViewPeer::run(state, model, delegate, {int(kRecommendScrollStep), ListViewPeer::Frame::Scroll, true});
}
BENCHMARK(BM_RecommendScrollFrameQListView)->Unit(benchmark::kMicrosecond);

}  // namespace
