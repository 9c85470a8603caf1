// The community kit's list path: 200 topic posts from the reply's bytes into the identity map and the stored
// results' SQLite file, then read back as at launch (file to records). Beside it a bare peer doing the same
// steps with QJsonDocument and sqlite3 alone: parse, insert, select, parse. Target: within 2x of the bare figure.

#include "CommunityStore.h"

#include "Foundation/JSON.h"
#include "Foundation/Sandbox.h"
#include "Kits/CommunityCache.h"
#include "Kits/CommunityIdentityMap.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Serves as the number of posts made, the page size asked for and the count both benchmarks check
// after reading back.
constexpr int kPosts = 200;
const QString kTopic = QStringLiteral("t1");

// The service's own answer for one topic's posts, with pictures, places, forwards and likes.
QByteArray topicReply() {
  CommunityStore store;
  store.addUser({QStringLiteral("u1"), QStringLiteral("小薇"), QStringLiteral("小薇"), 0, 15, QStringLiteral("1")});
  store.addUser({QStringLiteral("u2"), QStringLiteral("阿杰"), QStringLiteral("阿杰"), 1, 15, QStringLiteral("2")});
  store.addTopic({kTopic, QStringLiteral("校园生活"), QStringLiteral("食堂、宿舍和图书馆里的日常"), {}});
  for (int i = 0; i < kPosts; ++i) {
    CommunityStore::Feed feed;
    feed.id = QStringLiteral("f%1").arg(i + 1);
    feed.creator = i % 2 ? QStringLiteral("u1") : QStringLiteral("u2");
    feed.content = QStringLiteral("第%1条：今天在图书馆自习到很晚 @小薇 #校园生活# [smile] www.example.cn").arg(i);
    feed.topics = {kTopic};
    // Posts carry 0 to 8 pictures in a repeating cycle: for i = 13, 13 % 9 is 4, so post1.png to
    // post4.png are attached.
    for (int p = 0; p < i % 9; ++p) feed.images.append(QStringLiteral("post%1.png").arg(p + 1));
    if (i % 5 == 2) feed.place = CommunityStore::Place{116.31, 39.99, QStringLiteral("北京大学"), QStringLiteral("颐和园路5号")};
    // Twelve of the 200 posts (i = 3, 20, 37 and so on) forward f1. That post is made at i = 0, so
    // it is in the store before any forward names it and does not forward itself.
    if (i % 17 == 3) feed.origin = QStringLiteral("f1");
    feed.likes.append({QStringLiteral("u1"), QStringLiteral("2026-12-01 10:00:00")});
    // The minute wraps at 60, so posts 60 apart share a time: i = 5 and i = 65 are both 10:05:00.
    feed.createTime = QStringLiteral("2026-12-01 10:%1:00").arg(i % 60, 2, 10, QChar(u'0'));
    store.addFeed(feed);
  }
  // The page size and the requested count are both raised to kPosts so that a single answer holds
  // all the posts; a shorter page would fail the size checks in both benchmarks.
  store.setPageSize(kPosts);
  const CommunityStore::Result answer =
      store.topicFeeds(QStringLiteral("u1"), kTopic, true, {}, kPosts, QStringLiteral("http://127.0.0.1:8686"));
  // std::get throws if the answer holds something other than a JSON value, so a failed request
  // stops the run here instead of being measured.
  return QJsonDocument(std::get<QJsonValue>(answer).toObject()).toJson(QJsonDocument::Compact);
}

QJsonArray items(const QByteArray& reply) { return QJsonDocument::fromJson(reply).object().value(u"items").toArray(); }

void BM_CommunityPostsIntoMapAndStoreThenBack(benchmark::State& state) {
  QTemporaryDir dir;
  Sandbox::setRoot(dir.path());
  const QByteArray reply = topicReply();
  const QString key = QStringLiteral("/topic/feeds?{\"topic_id\":\"t1\"}");
  for (auto _ : state) {
    const QJsonArray list = jsonArray(JSON::parse(reply).value.toObject(), u"items");
    CommunityList posts = CommunityIdentityMap::records(list, CommunityIdentityMap::RecordKind::Feed);
    // Only the items array is stored, not the whole reply, which is why the read below takes the
    // parsed value as the list itself.
    CommunityCache::store(key, QStringLiteral("u1"), JSON::serialize(list));
    // A launch: nothing held yet, the file is all there is.
    CommunityIdentityMap::clear();
    const std::optional<QByteArray> stored = CommunityCache::stored(key, QStringLiteral("u1"));
    // A missing entry is not reported separately: empty bytes cannot give 200 posts, so the size
    // check catches it.
    posts = CommunityIdentityMap::records(jsonArray(JSON::parse(stored.value_or(QByteArray())).value),
                                          CommunityIdentityMap::RecordKind::Feed);
    if (posts.size() != kPosts) state.SkipWithError("posts lost on the way");
    benchmark::DoNotOptimize(posts);
  }
  // The cache is closed before the sandbox root is reset and before the temporary folder is
  // deleted on return.
  CommunityCache::close();
  CommunityIdentityMap::clear();
  Sandbox::setRoot(QString());
}
BENCHMARK(BM_CommunityPostsIntoMapAndStoreThenBack)->Unit(benchmark::kMillisecond);

void BM_CommunityPostsBareJsonAndSqlite(benchmark::State& state) {
  QTemporaryDir dir;
  const QByteArray reply = topicReply();
  sqlite3* db = nullptr;
  if (sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("bare.sqlite"))).constData(), &db) != SQLITE_OK) {
    state.SkipWithError("cannot open");
    return;
  }
  // The primary key lets INSERT OR REPLACE overwrite the same row in every iteration. Without it
  // the table would grow, and the select could return the row of an earlier pass.
  sqlite3_exec(db, "CREATE TABLE t (k TEXT, u TEXT, v BLOB, PRIMARY KEY (k, u))", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* select = nullptr;
  // Both statements are compiled once, outside the timing, and reused through sqlite3_reset().
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO t VALUES ('k', 'u1', ?)", -1, &insert, nullptr);
  sqlite3_prepare_v2(db, "SELECT v FROM t WHERE k = 'k' AND u = 'u1'", -1, &select, nullptr);
  for (auto _ : state) {
    const QByteArray bytes = QJsonDocument(items(reply)).toJson(QJsonDocument::Compact);
    sqlite3_bind_blob(insert, 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    sqlite3_step(insert);
    // A stepped statement refuses new bindings until it is reset, so the next iteration's bind
    // depends on this call.
    sqlite3_reset(insert);
    sqlite3_step(select);
    // SQLite's blob pointer is valid only until the statement is stepped again, reset or
    // finalized. QByteArray copies the bytes here, so this must come before the reset.
    const QByteArray back(static_cast<const char*>(sqlite3_column_blob(select, 0)), sqlite3_column_bytes(select, 0));
    sqlite3_reset(select);
    const QJsonArray posts = QJsonDocument::fromJson(back).array();
    if (posts.size() != kPosts) state.SkipWithError("posts lost on the way");
    benchmark::DoNotOptimize(posts);
  }
  // Both statements are finalized first, because sqlite3_close() refuses to close a connection
  // that still has any.
  sqlite3_finalize(insert);
  sqlite3_finalize(select);
  sqlite3_close(db);
}
BENCHMARK(BM_CommunityPostsBareJsonAndSqlite)->Unit(benchmark::kMillisecond);

}  // namespace
