// The community layer's topic posts screen (a feed table) with 200 posts and their pictures loaded, at 750 x 1334
// pixels (375 x 667 points, scale 2): one frame of the list scrolling, rows from their precomputed layouts.
// Compared with the peer a Qt developer would pick: a Qt Widgets QListView whose delegate draws the same rows.
// Target: a scrolling frame within 4 ms and no slower than QListView.

#include "ListViewPeer.h"

#include "CommunityStore.h"
#include "DevServer.h"
#include "Community/Feeds/TaviTopicFeedViewController.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Kits/CommunityTopic.h"
#include "UIKit/Renderer.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <benchmark/benchmark.h>

namespace {

// Sets the number of stored posts and of rows in the QListView model, so both lists are equally
// long.
constexpr int kFeedCount = 200;
constexpr double kFeedScrollStep = 40;
const QString kFeedBenchTopic = QStringLiteral("bench-feed-topic");

// Used for the stored posts and for the QListView rows alike, so both sides wrap the same text.
QString feedText(int i) {
  return QStringLiteral("第%1条：晚上十点，自习室灯还亮着，背完两个单元的单词 #自习室打卡# @林小夕 继续加油").arg(i);
}

void addFeedTopic(CommunityStore& store) {
  store.setPageSize(kFeedCount);
  store.addTopic({kFeedBenchTopic, QStringLiteral("自习室打卡"), QStringLiteral("每天在自习室学了多久"), QString()});
  const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  for (int i = 0; i < kFeedCount; ++i) {
    CommunityStore::Feed feed;
    feed.id = QStringLiteral("bench-feed-%1").arg(i);
    feed.creator = QStringLiteral("u1102");
    feed.content = feedText(i);
    feed.topics = {kFeedBenchTopic};
    // Posts carry 0 to 6 pictures in turn: post 9 gets 9 % 7 = 2, post1.png and post2.png. The
    // QListView model repeats the i % 7 rule, and the two must change together.
    for (int p = 0; p < i % 7; ++p) feed.images.append(QStringLiteral("post%1.png").arg(p % 10 + 1));
    feed.createTime = now;
    store.addFeed(feed);
  }
}

void BM_FeedTableScrollFrame(benchmark::State& state) {
  UIScreen::mainScreen().reset();
  DevServer server;
  server.start();
  addFeedTopic(*server.community());
  // Stored before the screen is created, so that its loading can use the local server, which
  // already holds the topic and its posts.
  Settings::setValue(QStringLiteral("serverRoot"), server.rootUrl());
  auto topic = std::make_shared<CommunityTopic>();
  topic->topicId = kFeedBenchTopic;
  topic->name = QStringLiteral("自习室打卡");
  auto screen = std::make_shared<TaviTopicFeedViewController>(topic);
  auto navigation = std::make_shared<UINavigationController>(screen);
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
  auto table = screen->feedsTableView();
  // The first page has to be in before haveNextPage is asked, otherwise the paging loop could end
  // too early.
  RunLoop::main().runUntil([&] { return table->isLoadFinish(); }, 30);
  // The screen pages by twenty, as the user's pulls would.
  while (table->haveNextPage()) {
    // No callback is passed; the end of each page is noticed by polling isLoadFinish, and the next
    // page is requested after that wait.
    table->loadNextPageDataFromServer({});
    RunLoop::main().runUntil([&] { return table->isLoadFinish(); }, 30);
  }
  // Load every row's pictures once, then scroll over them.
  for (CGFloat y = 0; y <= table->maximumContentOffset().y(); y += 300) {
    // Moving the offset and laying out brings new rows on screen; the loop then waits for outside
    // work to drain before moving on. Stops 300 apart overlap within the 667-point window.
    table->setContentOffset(CGPoint(0, y));
    window->layoutIfNeeded();
    RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, 5);
  }
  // Gives work still due on the run loop time to finish before the timed frames begin.
  RunLoop::main().runFor(1.5);
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  CGFloat y = 0;
  for (auto _ : state) {
    // Returns to the top instead of passing the end, so any number of iterations keeps scrolling
    // over valid offsets.
    y = y + kFeedScrollStep > table->maximumContentOffset().y() ? 0 : y + kFeedScrollStep;
    table->setContentOffset(CGPoint(0, y));
    window->layoutIfNeeded();
    QPainter painter(&frame);
    painter.scale(2, 2);
    Renderer::paintScreen(painter);
    // The painter is still in scope here, so it is ended explicitly before the frame's pixels are
    // read.
    painter.end();
    benchmark::DoNotOptimize(frame.bits());
  }
  // Shows 200 when all pages were loaded, which confirms that the scroll covered the full list.
  state.counters["posts"] = double(table->feedStyleList().size());
  UIWindow::resetAll();
}
BENCHMARK(BM_FeedTableScrollFrame)->Unit(benchmark::kMicrosecond);

// One plain 200 x 200 image serves every row, so the delegate has no loading to do but still
// scales the image at each draw.
QImage feedPicture(const QColor& colour) {
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// The feed rows as a Qt developer would list them: portrait and marks, name, wrapped text with a coloured topic,
// a grid of pictures, time and counts; the row's height follows its text and pictures.
class FeedRowDelegate : public QStyledItemDelegate {
public:
  FeedRowDelegate() : picture_(feedPicture(QColor(90, 140, 200))), portrait_(feedPicture(QColor(240, 200, 210))) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {375, int(rowHeight(option, index))};
  }

  // Lays out from the top down to the pictures, while the time and counts hang from the row's
  // bottom edge. Both parts fit only as long as rowHeight reserves the same offsets.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRectF row = option.rect;
    p->fillRect(row, Qt::white);
    p->drawImage(QRectF(row.left() + 15, row.top() + 15, 35, 35), portrait_);
    p->setPen(QColor(0, 0, 0));
    p->drawText(QRectF(row.left() + 60, row.top() + 15, 250, 20), QStringLiteral("林小夕"));
    const QRectF text(row.left() + 60, row.top() + 40, kTextWidth, textHeight(option, index));
    p->setPen(QColor(51, 51, 51));
    p->drawText(text, Qt::TextWordWrap, index.data(Qt::DisplayRole).toString());
    const int pictures = index.data(Qt::UserRole).toInt();
    // (300 - 12) / 3 = 96, so three pictures and two gaps of 6 fill the text width exactly.
    // Picture 4 falls in column 1 of row 1, 102 to the right and 102 below the first.
    const double side = (kTextWidth - 12) / 3;
    for (int i = 0; i < pictures; ++i)
      p->drawImage(QRectF(text.left() + (i % 3) * (side + 6), text.bottom() + 10 + (i / 3) * (side + 6), side, side),
                   picture_);
    const double bottom = row.bottom() - 30;
    p->setPen(QColor(102, 102, 102));
    p->drawText(QRectF(text.left(), bottom, 100, 20), QStringLiteral("1小时前"));
    p->drawText(QRectF(row.right() - 150, bottom, 40, 20), QStringLiteral("收藏"));
    p->drawText(QRectF(row.right() - 95, bottom, 30, 20), QStringLiteral("0"));
    p->drawText(QRectF(row.right() - 55, bottom, 50, 20), QStringLiteral("评论 0"));
    p->setPen(QColor(199, 199, 204));
    p->drawLine(QPointF(row.left(), row.bottom()), QPointF(row.right(), row.bottom()));
  }

private:
  static constexpr double kTextWidth = 375 - 75;

  // Measures with the same width and wrap flag that paint draws with, so the line breaks agree;
  // the height of 10000 is just an upper limit.
  double textHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return option.fontMetrics
        .boundingRect(QRect(0, 0, int(kTextWidth), 10000), Qt::TextWordWrap, index.data(Qt::DisplayRole).toString())
        .height();
  }
  double rowHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Rounds up to whole rows of three: 0 pictures give 0 rows, 3 give 1 and 4 give 2.
    const int rows = (index.data(Qt::UserRole).toInt() + 2) / 3;
    // The gap of 10 is added only when there are pictures. With text 40 high, a post without
    // pictures is 40 + 40 + 45 = 125, and one with four is 40 + 40 + 10 + 2 * 102 + 45 = 339.
    return 40 + textHeight(option, index) + (rows ? 10 + rows * ((kTextWidth - 12) / 3 + 6) : 0) + 45;
  }

  QImage picture_;
  QImage portrait_;
};

void BM_FeedTableScrollFrameQListView(benchmark::State& state) {
  QStandardItemModel model;
  for (int i = 0; i < kFeedCount; ++i) {
    auto* item = new QStandardItem(feedText(i));
    // The picture count travels in UserRole, where both rowHeight and paint read it; without it a
    // row would count as having none.
    item->setData(i % 7, Qt::UserRole);
    model.appendRow(item);
  }
  FeedRowDelegate delegate;
  // Uses the same step as the feed table, so both lists bring in new rows at a comparable pace.
  ListViewPeer::run(state, model, delegate, {int(kFeedScrollStep)});
}
BENCHMARK(BM_FeedTableScrollFrameQListView)->Unit(benchmark::kMicrosecond);

}  // namespace
