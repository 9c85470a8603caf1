// The topic page of the "话题" tab with 200 posts and their pictures loaded, at 750 x 1334 pixels (375 x 667
// points, scale 2): one frame of the page scrolling, rows measured by filling a cell as the page does. Compared
// with the peer a Qt developer would pick: a Qt Widgets QListView whose delegate draws the same cards.
// Target: a scrolling frame within 4 ms and no slower than QListView.

#include "ListViewPeer.h"

#include "CommunityStore.h"
#include "DevServer.h"
#include "Community/Feeds/VLTopicFeedViewController.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Kits/CommunityTopic.h"
#include "UIKit/Renderer.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "UIKit/UIWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPostCount = 200;
// Points moved per frame. Both benchmarks take this value, so the page and the list peer scroll by
// the same step.
constexpr double kTopicScrollStep = 40;
const QString kBenchTopic = QStringLiteral("bench-topic");

// Both sides use this text, so the page and the peer wrap the same words.
QString postText(int i) {
  return QStringLiteral("第%1条：食堂新出的糖醋排骨大家吃了吗，图书馆三楼靠窗的位置今天又被占了").arg(i);
}

void addBenchTopic(CommunityStore& store) {
  // One page of the store can hold the whole topic, matching the benchmark's wait for exactly
  // kPostCount rows.
  store.setPageSize(kPostCount);
  store.addTopic({kBenchTopic, QStringLiteral("校园生活"), QStringLiteral("食堂、宿舍和图书馆里的日常"), QString()});
  const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  for (int i = 0; i < kPostCount; ++i) {
    CommunityStore::Feed feed;
    feed.id = QStringLiteral("bench-%1").arg(i);
    feed.creator = QStringLiteral("u1102");
    feed.content = postText(i);
    feed.topics = {kBenchTopic};
    // Between 0 and 6 pictures, so row heights vary. Post 13 gets 13 % 7 = 6, post1.png to
    // post6.png; the peer uses the same i % 7.
    for (int p = 0; p < i % 7; ++p) feed.images.append(QStringLiteral("post%1.png").arg(p % 10 + 1));
    feed.createTime = now;
    for (int l = 0; l < i % 9; ++l) feed.likes.append({QStringLiteral("liker%1").arg(l), now});
    store.addFeed(feed);
  }
}

// Scaling by 2 maps the 375 x 667 point window onto the 750 x 1334 pixel image. The painter ends
// on return, before the caller touches the image's bits.
void paintTopicFrame(QImage& frame) {
  QPainter painter(&frame);
  painter.scale(2, 2);
  Renderer::paintScreen(painter);
}

void BM_TopicPageScrollFrame(benchmark::State& state) {
  UIScreen::mainScreen().reset();
  DevServer server;
  server.start();
  // The posts and the server address have to be in place before the page is created and starts
  // loading.
  addBenchTopic(*server.community());
  Settings::setValue(QStringLiteral("serverRoot"), server.rootUrl());
  auto topic = std::make_shared<CommunityTopic>();
  topic->topicId = kBenchTopic;
  topic->name = QStringLiteral("校园生活");
  auto page = VLTopicFeedViewController::initWithTopic(topic);
  auto navigation = std::make_shared<UINavigationController>(page);
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
  RunLoop::main().runUntil([&] { return page->dataSource().size() == kPostCount; }, 30);
  auto table = page->tableView();
  // Load every row's pictures once, then scroll over them.
  for (CGFloat y = 0; y <= table->maximumContentOffset().y(); y += 300) {
    // Stops are 300 points apart, less than the 667 point window, so neighbouring stops overlap
    // and no row between them is skipped.
    table->setContentOffset(CGPoint(0, y));
    // Layout comes before the wait, so that work started by the rows at this offset is counted in
    // externalWork().
    window->layoutIfNeeded();
    RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, 5);
  }
  RunLoop::main().runFor(1.5);
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  CGFloat y = 0;
  for (auto _ : state) {
    // Wraps to the top instead of passing the end: with a maximum of 100 the offsets run 40, 80,
    // 0, 40. The first timed frame is therefore at 40.
    y = y + kTopicScrollStep > table->maximumContentOffset().y() ? 0 : y + kTopicScrollStep;
    table->setContentOffset(CGPoint(0, y));
    window->layoutIfNeeded();
    paintTopicFrame(frame);
    benchmark::DoNotOptimize(frame.bits());
  }
  state.counters["posts"] = double(page->dataSource().size());
  // Windows are dropped while the server, a local of this function, is still alive.
  UIWindow::resetAll();
}
BENCHMARK(BM_TopicPageScrollFrame)->Unit(benchmark::kMicrosecond);

QImage topicPicture(const QColor& colour) {
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// The topic cards as a Qt developer would list them: portrait, name, wrapped text, a grid of pictures, time and
// counts on a white rounded card; the row's height follows its text and pictures.
class TopicCardDelegate : public QStyledItemDelegate {
public:
  TopicCardDelegate() : picture_(topicPicture(QColor(180, 90, 160))), portrait_(topicPicture(QColor(250, 180, 40))) {}

  // The extra 10 is the grey gap above the card, which paint() takes off again through adjusted().
  // Both go through cardHeight(), so the row and its drawing stay in step.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {375, int(cardHeight(option, index)) + 10};
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    p->fillRect(option.rect, QColor(238, 238, 238));
    const QRectF card = QRectF(option.rect).adjusted(10, 10, -10, 0);
    QPainterPath rounded;
    rounded.addRoundedRect(card, 8, 8);
    p->fillPath(rounded, Qt::white);
    p->drawImage(QRectF(card.left() + 20, card.top() + 20, 50, 50), portrait_);
    p->setPen(QColor(51, 51, 51));
    p->drawText(QRectF(card.left() + 75, card.top() + 20, 250, 20), QStringLiteral("林小夕"));
    const QRectF text(card.left() + 75, card.top() + 45, kTextWidth, textHeight(option, index));
    p->setPen(QColor(102, 102, 102));
    p->drawText(text, Qt::TextWordWrap, index.data(Qt::DisplayRole).toString());
    const int pictures = index.data(Qt::UserRole).toInt();
    const double side = 0.3 * kTextWidth;
    // Three pictures to a row, 81 points wide with 5 between them. Picture 4 lands in column 1,
    // row 1: 86 right of the text's left edge and 96 below its bottom.
    for (int i = 0; i < pictures; ++i)
      p->drawImage(QRectF(text.left() + (i % 3) * (side + 5), text.bottom() + 10 + (i / 3) * (side + 5), side, side),
                   picture_);
    // Measured from the card's top by its computed height, so the time and counts sit below the
    // text and pictures.
    const double timeTop = card.top() + cardHeight(option, index) - 30;
    p->setPen(QColor(153, 153, 153));
    p->drawText(QRectF(text.left(), timeTop, 200, 20), QStringLiteral("1小时前"));
    p->drawText(QRectF(card.right() - 100, timeTop + 5, 30, 15), QStringLiteral("3"));
    p->drawText(QRectF(card.right() - 45, timeTop + 5, 30, 15), QStringLiteral("9"));
  }

private:
  // 270 points: the text starts 85 into the row (10 margin, 75 indent) and stops 20 short of its
  // right edge.
  static constexpr double kTextWidth = 375 - 105;

  // The 10000 high rectangle leaves room for wrapping to decide the height. Width and wrap flag
  // must match those in paint(), or the text would no longer fit the space reserved for it.
  double textHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return option.fontMetrics
        .boundingRect(QRect(0, 0, int(kTextWidth), 10000), Qt::TextWordWrap, index.data(Qt::DisplayRole).toString())
        .height();
  }
  double cardHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Rounds up to whole picture rows: 0 gives 0, 3 gives 1, 4 gives 2. Four pictures make the
    // card 45 + text + 10 + 162 + 50 high; without pictures the 10 point gap goes too.
    const int rows = (index.data(Qt::UserRole).toInt() + 2) / 3;
    return 45 + textHeight(option, index) + (rows ? 10 + rows * 0.3 * kTextWidth : 0) + 50;
  }

  QImage picture_;
  QImage portrait_;
};

void BM_TopicPageScrollFrameQListView(benchmark::State& state) {
  QStandardItemModel model;
  for (int i = 0; i < kPostCount; ++i) {
    auto* item = new QStandardItem(postText(i));
    // The delegate reads the picture count back from this role, for both the height and the grid.
    item->setData(i % 7, Qt::UserRole);
    // The model takes ownership of the item, so nothing here deletes it.
    model.appendRow(item);
  }
  TopicCardDelegate delegate;
  ListViewPeer::run(state, model, delegate, {int(kTopicScrollStep)});
}
BENCHMARK(BM_TopicPageScrollFrameQListView)->Unit(benchmark::kMicrosecond);

}  // namespace
