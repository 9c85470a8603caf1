// What another user's long text costs the main thread, each next to what a Qt developer would write for it.
// - The conversation list's read of ten conversations, one of whose last message is a text of 4 MiB (as 会话 reads
//   them when it opens): the kit's store reads a last message past its bound only to the start of its text; the
//   peer selects each last message with bare sqlite3 and parses it with QJsonDocument, keeping the first 1,000
//   characters for the row.
// - The chat's read of its first page of that conversation (the long text newest): the store reads it only to the
//   start the bubble shows; the peer selects the page with bare sqlite3 and parses each message.
// - A member card whose name is 10 MB, from the content server's answer to the card on the main thread (the
//   discussion settings ask for each member's card): the chat's look-up reads the answer on a background thread;
//   the peer is a QNetworkAccessManager GET whose reply is parsed with QJsonDocument and cut to 64 characters.
//   Both count the longest the main thread went without turning its event loop between the request and the card
//   (a 1 ms timer's longest gap), the block a user feels: the wire and the background thread do not count.
// Target: neither over a frame or two (the main thread never blocks 200 ms), whatever the text's length.

#include "Chat/ZelHttpTool.h"
#include "DevServer.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Shared/MessagingJsonText.h"
#include "Kits/MessagingStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kConversations = 10;
constexpr int kChatPage = 20;
constexpr qsizetype kLongTextBytes = 4 << 20;
constexpr qsizetype kLongNameBytes = 10 * 1000 * 1000;
constexpr qsizetype kRowCharacters = 1000;
constexpr qsizetype kNameCharacters = 64;

// The longest gap between the turns of the main thread's event loop while it lives, in seconds.
class LongestBlock {
public:
  LongestBlock() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    clock_.start();
    timer_.start(1);
  }
  double seconds() {
    tick();
    return double(longest_) * 1e-9;
  }

private:
  void tick() {
    const qint64 now = clock_.nsecsElapsed();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
  }
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

QString longText(qsizetype bytes) {
  const QString piece = QStringLiteral("很长的一条消息 with words, ");
  return piece.repeated(int(bytes / piece.toUtf8().size()));
}

// A store of ten conversations whose first has the long last text, the others a line each.
struct StoreWithALongLastText {
  QTemporaryDir folder;
  MessagingStore store;
  QString path = folder.path() + QStringLiteral("/1001.sqlite");

  StoreWithALongLastText() {
    store.open(path);
    for (int i = 0; i < kConversations; ++i) {
      MessagingMessage message;
      message.targetId = message.senderUserId = QString::number(1101 + i);
      message.messageId = i + 1;
      message.sentTime = 1700000000000 + i;
      const QString text = i == 0 ? longText(kLongTextBytes) : QStringLiteral("明天早上八点教三见");
      QByteArray json = "{\"text\":";
      MessagingJsonText::appendQuoted(json, text);
      store.add(message, false, json + '}');
    }
    store.conversations({1});  // written and settled
  }
};

void BM_ConversationListWithALongLastText(benchmark::State& state) {
  StoreWithALongLastText fixture;
  for (auto _ : state) {
    const auto rows = fixture.store.conversations({1});
    qsizetype shown = 0;
    for (const auto& row : rows) shown += row.lastestMessage.summary().left(kRowCharacters).size();
    benchmark::DoNotOptimize(shown);
  }
}
BENCHMARK(BM_ConversationListWithALongLastText)->Unit(benchmark::kMillisecond);

void BM_ConversationListWithALongLastTextBareSqlite(benchmark::State& state) {
  StoreWithALongLastText fixture;
  sqlite3* db = nullptr;
  sqlite3_open(QFile::encodeName(fixture.path).constData(), &db);
  sqlite3_stmt* last = nullptr;
  sqlite3_prepare_v2(db, "SELECT content FROM messages m WHERE m.type = 1 AND m.target = ? ORDER BY sent DESC LIMIT 1",
                     -1, &last, nullptr);
  for (auto _ : state) {
    qsizetype shown = 0;
    for (int i = 0; i < kConversations; ++i) {
      const QByteArray target = QByteArray::number(1101 + i);
      sqlite3_bind_text(last, 1, target.constData(), int(target.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(last) == SQLITE_ROW) {
        const QByteArray content(static_cast<const char*>(sqlite3_column_blob(last, 0)), sqlite3_column_bytes(last, 0));
        shown += QJsonDocument::fromJson(content).object().value(u"text").toString().left(kRowCharacters).size();
      }
      sqlite3_reset(last);
    }
    benchmark::DoNotOptimize(shown);
  }
  sqlite3_finalize(last);
  sqlite3_close(db);
}
BENCHMARK(BM_ConversationListWithALongLastTextBareSqlite)->Unit(benchmark::kMillisecond);

// The chat's read when it opens the conversation whose newest message is the long text: its page of messages, each
// text as its bubble shows it.
void BM_ChatPageWithALongText(benchmark::State& state) {
  StoreWithALongLastText fixture;
  for (auto _ : state) {
    qsizetype shown = 0;
    for (const auto& message : fixture.store.latestShownMessages(1, QStringLiteral("1101"), kChatPage))
      shown += message.text().left(kRowCharacters).size();
    benchmark::DoNotOptimize(shown);
  }
}
BENCHMARK(BM_ChatPageWithALongText)->Unit(benchmark::kMillisecond);

void BM_ChatPageWithALongTextBareSqlite(benchmark::State& state) {
  StoreWithALongLastText fixture;
  sqlite3* db = nullptr;
  sqlite3_open(QFile::encodeName(fixture.path).constData(), &db);
  sqlite3_stmt* page = nullptr;
  sqlite3_prepare_v2(db, "SELECT content FROM messages WHERE type = 1 AND target = '1101' ORDER BY sent DESC LIMIT ?",
                     -1, &page, nullptr);
  for (auto _ : state) {
    qsizetype shown = 0;
    sqlite3_bind_int(page, 1, kChatPage);
    while (sqlite3_step(page) == SQLITE_ROW) {
      const QByteArray content(static_cast<const char*>(sqlite3_column_blob(page, 0)), sqlite3_column_bytes(page, 0));
      shown += QJsonDocument::fromJson(content).object().value(u"text").toString().left(kRowCharacters).size();
    }
    sqlite3_reset(page);
    benchmark::DoNotOptimize(shown);
  }
  sqlite3_finalize(page);
  sqlite3_close(db);
}
BENCHMARK(BM_ChatPageWithALongTextBareSqlite)->Unit(benchmark::kMillisecond);

// The content server, its card answers overridden with a 10 MB name.
DevServer& cardServer() {
  static DevServer* instance = [] {
    auto* started = new DevServer;
    started->start();
    started->setOverrideHandler(
        "GET", DevServer::longBasePath() + "/thirdPart/user/getUserInfo/%d", [](const DevServerRequest&) {
          return DevServerReply(
              QJsonObject{{"code", 1}, {"userName", QString(kLongNameBytes, u'x')}, {"userPhoto", ""}});
        });
    Settings::setValue(QStringLiteral("serverRoot"), started->rootUrl());
    return started;
  }();
  return *instance;
}

void BM_MemberCardWithALongName(benchmark::State& state) {
  cardServer();
  qint64 id = 5000;
  for (auto _ : state) {
    LongestBlock block;
    bool done = false;
    qsizetype shown = 0;
    ZelHttpTool::shareInstance().lookUpUser(++id, [&](const std::optional<QJsonValue>& reply) {
      shown = reply ? reply->toObject().value(u"userName").toString().size() : -1;
      done = true;
    });
    RunLoop::main().runUntil([&] { return done; }, 30.0);
    state.SetIterationTime(block.seconds());
    if (shown != kNameCharacters) state.SkipWithError("no card");
  }
}
BENCHMARK(BM_MemberCardWithALongName)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MemberCardWithALongNameBareQNetworkAccessManager(benchmark::State& state) {
  const QString base = cardServer().baseUrl() + QStringLiteral("/thirdPart/user/getUserInfo/");
  QNetworkAccessManager manager;
  qint64 id = 9000;
  for (auto _ : state) {
    LongestBlock block;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(base + QString::number(++id))));
    qsizetype shown = -1;
    QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply] {
      const QJsonObject card = QJsonDocument::fromJson(reply->readAll()).object();
      shown = card.value(u"userName").toString().left(kNameCharacters).size();
      reply->deleteLater();
    });
    RunLoop::main().beginExternalWork();
    RunLoop::main().runUntil([&] { return shown >= 0; }, 30.0);
    RunLoop::main().endExternalWork();
    state.SetIterationTime(block.seconds());
    if (shown != kNameCharacters) state.SkipWithError("no card");
  }
}
BENCHMARK(BM_MemberCardWithALongNameBareQNetworkAccessManager)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
