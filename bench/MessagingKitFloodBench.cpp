// What other users' texts cost the chat screen, at 750 x 1334 pixels (375 x 667 points, scale 2).
// - A bubble's layout against the text's length (100 characters to 4 MiB): a bubble lays out at most what it
//   shows, so the cost stays flat; the peer is Qt laying out the same text in the bubble's width with
//   QFontMetrics, as a Qt developer's delegate would, up to the lengths it can take in a run (its cost grows with
//   the text: a text of 4 MiB took minutes).
// - Texts a second the open chat takes while drawing: each iteration is one frame in which 200 texts arrive (as
//   the kit posts them), are added and the screen is drawn; the peer appends the same texts to a QListView's
//   model (keeping as many rows as the chat) and renders it, scrolled to the end. Items per second are the texts taken.
// Target: a bubble of any length within a millisecond or two; the chat keeps up with thousands of texts a second.

#include "ListViewPeer.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Kits/MessagingKit.h"
#include "Kits/MessagingKitConversationViewController.h"
#include "Kits/MessagingKitMessageLayout.h"
#include "UIKit/Renderer.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIWindow.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <map>

namespace {

constexpr int kTextsPerFrame = 200;

QString floodText(qint64 length) {
  const QString piece = QStringLiteral("晚上一起去图书馆自习吗？ see you at eight, ");
  return piece.repeated(length / piece.size() + 1).left(length);
}

MessagingKitMessageModel floodTextModel(const QString& text, qint64 id) {
  MessagingMessage message;
  message.conversationType = 1;
  message.targetId = QStringLiteral("1101");
  message.senderUserId = QStringLiteral("1101");
  message.messageId = id;
  message.objectName = MessagingMessage::kText;
  message.content = {{QStringLiteral("text"), text}};
  message.sentTime = QDateTime::currentMSecsSinceEpoch();
  return {message, MessagingKitSentStatus::Received};
}

void BM_MessagingKitBubbleLayout(benchmark::State& state) {
  const auto model = floodTextModel(floodText(state.range(0)), 1);
  MessagingKitPicture pictures;
  for (auto _ : state) {
    auto layout = MessagingKitMessageLayout::make(model, 375, false, pictures);
    benchmark::DoNotOptimize(layout.height);
  }
  state.counters["characters"] = double(state.range(0));
}
BENCHMARK(BM_MessagingKitBubbleLayout)->Arg(100)->Arg(1000)->Arg(10000)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);

void BM_MessagingKitBubbleLayoutQFontMetrics(benchmark::State& state) {
  const QString text = floodText(state.range(0));
  const QFontMetrics metrics(MessagingKitMessageLayout::textFont().toQFont());
  for (auto _ : state) {
    const QRect box = metrics.boundingRect(QRect(0, 0, 232, 1 << 30), Qt::TextWordWrap, text);
    benchmark::DoNotOptimize(box);
  }
  state.counters["characters"] = double(state.range(0));
}
BENCHMARK(BM_MessagingKitBubbleLayoutQFontMetrics)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void paintFloodFrame(QImage& frame) {
  QPainter painter(&frame);
  painter.scale(2, 2);
  Renderer::paintScreen(painter);
}

void postArrivedText(const MessagingMessage& message) {
  std::map<QString, QVariant> userInfo;
  userInfo.emplace(QStringLiteral("left"), 0);
  userInfo.emplace(QStringLiteral("message"), QVariant::fromValue(message));
  NotificationCenter::defaultCenter().postNotificationName(MessagingKit::dispatchMessageNotification, nullptr,
                                                           QVariantMap(std::move(userInfo)));
}

void BM_MessagingKitChatFloodFrame(benchmark::State& state) {
  UIScreen::mainScreen().reset();
  auto chat = std::make_shared<MessagingKitConversationViewController>();
  chat->setTargetId(QStringLiteral("1101"));
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  window->setRootViewController(std::make_shared<UINavigationController>(chat));
  window->makeKeyAndVisible();
  RunLoop::main().runFor(1);
  QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
  qint64 id = 0;
  for (auto _ : state) {
    for (int i = 0; i < kTextsPerFrame; ++i) {
      ++id;
      postArrivedText(floodTextModel(floodText(10 + id % 40), id).message);
    }
    RunLoop::main().runFor(MessagingKitConversationViewController::kArrivalInterval);
    window->layoutIfNeeded();
    paintFloodFrame(frame);
    benchmark::DoNotOptimize(frame.bits());
  }
  state.SetItemsProcessed(state.iterations() * kTextsPerFrame);
  state.counters["rows"] = double(chat->conversationDataRepository().size());
  UIWindow::resetAll();
}
BENCHMARK(BM_MessagingKitChatFloodFrame)->Unit(benchmark::kMicrosecond);

void BM_MessagingKitChatFloodFrameQListView(benchmark::State& state) {
  QStandardItemModel model;
  QListView view;
  view.setWordWrap(true);
  ListViewPeer::show(view, model);
  QImage frame = ListViewPeer::frameImage();
  qint64 id = 0;
  for (auto _ : state) {
    for (int i = 0; i < kTextsPerFrame; ++i) model.appendRow(new QStandardItem(floodText(10 + ++id % 40)));
    // As many rows as the chat keeps.
    const int over = model.rowCount() - MessagingKitConversationViewController::kMaximumShownMessages;
    if (over > 0) model.removeRows(0, over);
    view.scrollToBottom();
    view.render(&frame);
    benchmark::DoNotOptimize(frame.bits());
  }
  state.SetItemsProcessed(state.iterations() * kTextsPerFrame);
  state.counters["rows"] = double(model.rowCount());
}
BENCHMARK(BM_MessagingKitChatFloodFrameQListView)->Unit(benchmark::kMicrosecond);

}  // namespace
