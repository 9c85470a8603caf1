// The messaging kit's own screens at 750 x 1334 pixels (375 x 667 points, scale 2): one scrolling frame of the
// conversation screen holding 500 messages (texts of varied length and every fifth a picture), and the first
// frame of the conversation list holding 500 conversations. Each is compared with the peer a Qt developer would
// pick: a Qt Widgets QListView whose delegate draws the same bubbles or rows.
// Target: a scrolling frame within 4 ms and no slower than QListView.

#include "ListViewPeer.h"

#include "Foundation/RunLoop.h"
#include "Kits/MessagingKitConversationListViewController.h"
#include "Kits/MessagingKitConversationViewController.h"
#include "UIKit/Renderer.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIWindow.h"

#include <QBuffer>
#include <QDateTime>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <benchmark/benchmark.h>

namespace {

// Both chat benchmarks use this count and cycle the same content by index: i % 5 == 4 is a picture
// and the others are texts, so 500 messages make 100 pictures and 400 texts. Change the modulus in
// one place and the two rows no longer measure the same chat.
constexpr int kMessageCount = 500;
constexpr int kConversationCount = 500;
// Points moved per frame. The peers receive it cast to int, so a fractional step would scroll the
// two sides by different amounts.
constexpr double kScrollStep = 40;

QString messageText(int i) {
  static const QString texts[] = {
      QStringLiteral("好的"),
      QStringLiteral("晚上一起去图书馆自习吗？三楼靠窗的位置"),
      QStringLiteral("明天早上八点教三见，别忘了带上实验报告和计算器，老师说要当堂检查"),
      QStringLiteral("哈哈哈哈哈"),
  };
  // The 4 must match the number of texts above, and i must not be negative.
  return texts[i % 4];
}

// One picture serves both sides: the kit gets it as a base64 JPEG thumbnail, while the peer's
// delegate paints this image directly.
QImage benchPicture() {
  QImage image(240, 180, QImage::Format_RGB32);
  image.fill(QColor(96, 160, 220));
  return image;
}

QString pictureBase64() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The buffer must already be open for writing here, since save() writes the JPEG through it into
  // bytes.
  benchPicture().save(&buffer, "JPEG", 80);
  return QString::fromLatin1(bytes.toBase64());
}

// Builds the chat's models oldest first, one minute apart. Odd indexes are own messages from 1001
// and even ones come from 1101, who is also the target. The picture is encoded once, before the
// loop, and every picture message carries that same string.
std::vector<MessagingKitMessageModel> benchMessages() {
  const QString picture = pictureBase64();
  // 500 minutes back is 30,000,000 ms, so message 0 is 8 h 20 min old and message 499 one minute
  // old; no message lies in the future.
  const qint64 start = QDateTime::currentMSecsSinceEpoch() - kMessageCount * 60 * 1000;
  std::vector<MessagingKitMessageModel> models;
  for (int i = 0; i < kMessageCount; ++i) {
    MessagingMessage message;
    message.conversationType = 1;
    message.targetId = QStringLiteral("1101");
    message.messageId = i + 1;
    message.senderUserId = i % 2 ? QStringLiteral("1001") : QStringLiteral("1101");
    message.messageDirection = i % 2 ? MessagingMessageDirection::Send : MessagingMessageDirection::Receive;
    message.sentTime = start + qint64(i) * 60 * 1000;
    // Picks 4, 9, 14 and so on. As 5 is odd, the pictures alternate between received (4) and own
    // (9), so both sides of the chat have some.
    if (i % 5 == 4) {
      message.objectName = MessagingMessage::kPicture;
      message.content = {{QStringLiteral("thumbnail"), picture}};
    } else {
      message.content = {{QStringLiteral("text"), messageText(i)}};
    }
    // The last value is true for 0, 10, 20 and so on, the same rows to which the peer gives a time
    // line. None of them is a picture.
    models.push_back({message, i % 2 ? MessagingKitSentStatus::Sent : MessagingKitSentStatus::Received, i % 10 == 0});
  }
  return models;
}

// Draws the whole screen, not just the list. The painter ends as this function returns, so callers
// read the pixels of a finished frame.
void paintFrame(QImage& frame) {
  QPainter painter(&frame);
  painter.scale(2, 2);
  Renderer::paintScreen(painter);
}

// Shows a controller in a fresh window and lets the run loop turn before anything is timed.
// Callers put in their rows after this returns, so whatever the controller loads during that run
// is replaced by the benchmark's data.
std::shared_ptr<UIWindow> showInWindow(const std::shared_ptr<UIViewController>& screen) {
  UIScreen::mainScreen().reset();
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  window->setRootViewController(std::make_shared<UINavigationController>(screen));
  window->makeKeyAndVisible();
  RunLoop::main().runFor(1);
  return window;
}

void BM_MessagingKitChatScrollFrame(benchmark::State& state) {
  auto chat = std::make_shared<MessagingKitConversationViewController>();
  chat->setTargetId(QStringLiteral("1101"));
  chat->setTitle(QStringLiteral("小伙伴"));
  auto window = showInWindow(chat);
  // Writes straight into the controller's own list of models, so the view knows nothing of them
  // until reloadData(). The layout must follow before contentSize() is read for the scroll range.
  chat->conversationDataRepository() = benchMessages();
  auto list = chat->conversationMessageCollectionView();
  list->reloadData();
  window->layoutIfNeeded();
  const CGFloat end = list->contentSize().height() - list->bounds().height();
  // Decode every picture once, then scroll over them.
  for (CGFloat y = 0; y <= end; y += 300) {
    // Steps of 300 points pass over no row as long as the list is taller than that.
    list->setContentOffset(CGPoint(0, y));
    window->layoutIfNeeded();
  }
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  CGFloat y = 0;
  for (auto _ : state) {
    // Goes back to the top once the next step would pass the end. With end = 100 the offsets run
    // 40, 80, 0, 40.
    y = y + kScrollStep > end ? 0 : y + kScrollStep;
    list->setContentOffset(CGPoint(0, y));
    // The new offset has to be laid out before painting, and that layout is part of the measured
    // frame.
    window->layoutIfNeeded();
    paintFrame(frame);
    benchmark::DoNotOptimize(frame.bits());
  }
  state.counters["messages"] = double(chat->conversationDataRepository().size());
  UIWindow::resetAll();
}
BENCHMARK(BM_MessagingKitChatScrollFrame)->Unit(benchmark::kMicrosecond);

// Both conversation list benchmarks build their rows here, so the kit and the peer show the same
// titles, texts and badges.
std::vector<MessagingKitConversationModel> benchConversations() {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  std::vector<MessagingKitConversationModel> rows;
  for (int i = 0; i < kConversationCount; ++i) {
    MessagingKitConversationModel row;
    row.conversationType = i % 7 == 3 ? 2 : 1;
    row.targetId = QString::number(2000 + i);
    row.conversationTitle = QStringLiteral("同学%1").arg(i);
    // Two rows in three have no unread messages. The rest cover empty, short and three-digit
    // badges: row 0 gives 0, row 3 gives 3, row 117 gives 117 and row 120 gives 0 again.
    row.unreadMessageCount = i % 3 ? 0 : i % 120;
    row.isTop = i < 3;
    row.lastestMessage.content = {{QStringLiteral("text"), messageText(i)}};
    // One hour between rows. The cast keeps the product out of int, which would overflow from row
    // 597 on if the count were raised.
    row.sentTime = now - qint64(i) * 3600 * 1000;
    rows.push_back(row);
  }
  return rows;
}

// The window and the rows are made before the loop, so an iteration measures filling, laying out
// and drawing a list that is already on screen, not the creation of the controller.
void BM_MessagingKitConversationListFirstFrame(benchmark::State& state) {
  auto list = std::make_shared<MessagingKitConversationListViewController>();
  auto window = showInWindow(list);
  const auto rows = benchConversations();
  auto table = list->conversationListTableView();
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // Copies all 500 rows, and that copy is inside the measured time.
    list->conversationListDataSource() = rows;
    table->reloadData();
    table->setContentOffset(CGPoint(0, 0));
    window->layoutIfNeeded();
    paintFrame(frame);
    benchmark::DoNotOptimize(frame.bits());
  }
  state.counters["rows"] = double(list->conversationListDataSource().size());
  UIWindow::resetAll();
}
BENCHMARK(BM_MessagingKitConversationListFirstFrame)->Unit(benchmark::kMicrosecond);

// The chat as a Qt developer would list it: a portrait and a rounded bubble of wrapped text or a picture, own
// messages on the right, a time line over some.
class BubbleDelegate : public QStyledItemDelegate {
public:
  // Must add up to what paint() uses: 5 above and 5 below the bubble, plus 34 for a time line. A
  // bubble 60 high takes 70, or 104 with the time line.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {375, int(bubbleSize(option, index).height() + (index.data(Qt::UserRole + 2).toBool() ? 34 : 0) + 10)};
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    p->fillRect(option.rect, QColor(235, 235, 235));
    double top = option.rect.top() + 5;
    if (index.data(Qt::UserRole + 2).toBool()) {
      p->setPen(QColor(150, 150, 150));
      p->drawText(QRectF(option.rect.left(), top, 375, 24), Qt::AlignCenter, QStringLiteral("12:30"));
      top += 34;
    }
    const bool own = index.data(Qt::UserRole + 1).toBool();
    const QSizeF bubble = bubbleSize(option, index);
    // Own portraits span 319 to 365 and the others 10 to 56, each 10 from its edge of the 375 wide
    // row.
    const QRectF portrait(own ? 375 - 56 : 10, top, 46, 46);
    p->setRenderHint(QPainter::Antialiasing);
    p->setBrush(QColor(160, 190, 225));
    p->setPen(Qt::NoPen);
    p->drawEllipse(portrait);
    // The bubble keeps 8 from the portrait, so it starts at 64 for others and ends at 311 for own
    // messages. An own picture, 130 wide, starts at 181.
    const QRectF box(own ? portrait.left() - 8 - bubble.width() : portrait.right() + 8, top, bubble.width(),
                     bubble.height());
    if (index.data(Qt::UserRole).toBool()) {
      QPainterPath clip;
      clip.addRoundedRect(box, 6, 6);
      // The rounded clip must not outlive this row, because the view goes on using the same
      // painter for the next ones.
      p->save();
      p->setClipPath(clip);
      p->drawImage(box, picture_);
      p->restore();
      return;
    }
    p->setBrush(own ? QColor(160, 231, 90) : QColor(Qt::white));
    p->drawRoundedRect(box, 6, 6);
    p->setPen(QColor(30, 30, 30));
    // These insets take away exactly the 24 and 20 that bubbleSize() adds, so the text wraps in
    // the width it was measured at.
    p->drawText(box.adjusted(12, 10, -12, -10), Qt::TextWordWrap, index.data(Qt::DisplayRole).toString());
  }

private:
  // Shared by sizeHint() and paint() so that row height and bubble agree. Text wraps at 232 and
  // gets padding: a text measuring 100 x 16 becomes 124 x 39, because its height is raised to 19
  // first. Pictures skip measuring and have a fixed size.
  QSizeF bubbleSize(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (index.data(Qt::UserRole).toBool()) return {130, 98};
    const QRect text = option.fontMetrics.boundingRect(QRect(0, 0, 232, 10000), Qt::TextWordWrap,
                                                       index.data(Qt::DisplayRole).toString());
    return {text.width() + 24.0, std::max(19, text.height()) + 20.0};
  }

  QImage picture_ = benchPicture();
};

// The conversation rows as a Qt developer would draw them: portrait, title, last message, time and badge.
class RowDelegate : public QStyledItemDelegate {
public:
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {375, 68}; }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRectF row(option.rect);
    p->fillRect(row, index.data(Qt::UserRole + 1).toBool() ? QColor(238, 242, 248) : QColor(Qt::white));
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(160, 190, 225));
    p->drawEllipse(QRectF(12, row.top() + 11, 46, 46));
    p->setPen(QColor(34, 34, 34));
    p->drawText(QRectF(68, row.top() + 11, 200, 22), index.data(Qt::DisplayRole).toString());
    p->setPen(QColor(140, 140, 140));
    p->drawText(QRectF(68, row.top() + 37, 260, 20), index.data(Qt::UserRole + 2).toString());
    p->setPen(QColor(170, 170, 170));
    p->drawText(QRectF(283, row.top() + 11, 80, 20), Qt::AlignRight, QStringLiteral("昨天"));
    // Drawn after the portrait because the badge, from 47 to 69, overlaps the portrait's right
    // edge at 58. A count of 0 draws none.
    const int unread = index.data(Qt::UserRole).toInt();
    if (unread > 0) {
      p->setPen(Qt::NoPen);
      p->setBrush(QColor(250, 60, 50));
      p->drawRoundedRect(QRectF(47, row.top() + 5, 22, 18), 9, 9);
      p->setPen(Qt::white);
      p->drawText(QRectF(47, row.top() + 5, 22, 18), Qt::AlignCenter, QString::number(unread));
    }
    p->setPen(QColor(220, 220, 220));
    p->drawLine(QPointF(68, row.bottom()), QPointF(375, row.bottom()));
  }
};

void BM_MessagingKitChatScrollFrameQListView(benchmark::State& state) {
  QStandardItemModel model;
  for (int i = 0; i < kMessageCount; ++i) {
    auto* item = new QStandardItem(messageText(i));
    // The roles are the delegate's contract: UserRole marks a picture, + 1 an own message, + 2 a
    // time line. The conditions repeat those in benchMessages(). Picture rows keep a text too,
    // which the delegate ignores.
    item->setData(i % 5 == 4, Qt::UserRole);
    item->setData(i % 2 == 1, Qt::UserRole + 1);
    item->setData(i % 10 == 0, Qt::UserRole + 2);
    model.appendRow(item);
  }
  BubbleDelegate delegate;
  ListViewPeer::run(state, model, delegate, {int(kScrollStep)});
}
BENCHMARK(BM_MessagingKitChatScrollFrameQListView)->Unit(benchmark::kMicrosecond);

void BM_MessagingKitConversationListFirstFrameQListView(benchmark::State& state) {
  QStandardItemModel model;
  for (const auto& row : benchConversations()) {
    auto* item = new QStandardItem(row.conversationTitle);
    item->setData(row.unreadMessageCount, Qt::UserRole);
    item->setData(row.isTop, Qt::UserRole + 1);
    item->setData(row.lastestMessage.text(), Qt::UserRole + 2);
    model.appendRow(item);
  }
  RowDelegate delegate;
  // Relayout is passed here but not for the chat; the kit's side of this comparison reloads its
  // table in every iteration.
  ListViewPeer::run(state, model, delegate, {int(kScrollStep), ListViewPeer::Frame::Relayout});
}
BENCHMARK(BM_MessagingKitConversationListFirstFrameQListView)->Unit(benchmark::kMicrosecond);

}  // namespace
