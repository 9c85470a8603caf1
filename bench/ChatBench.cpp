// The chat's contacts: grouping 5,000 and 50,000 friends into the address book's sections (linear: the counter
// per friend stays flat), next to bare Qt grouping the same names by their first character; writing 1,000 friends
// in one transaction through the database queue, next to the bare SQLite C interface doing the same in the same
// run (target: within 1.5 times). The first letters' table is made before timing (its one-off cost is
// BM_HanZiTableFirstUse, run in a process of its own by --benchmark_filter).
#include "Chat/ZelAddressBookViewController.h"
#include "Chat/hanZiFirstLetter.h"
#include "Foundation/DatabaseQueue.h"

#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr const char* kCreate =
    "CREATE TABLE FRIENDTABLE (id integer PRIMARY KEY autoincrement, userid text,name text, portraitUri text)";
constexpr const char* kIndex = "CREATE unique INDEX idx_friendId ON FRIENDTABLE(userid);";
// The unique index on userid is what makes REPLACE overwrite a friend instead of adding a second
// row. Both write benchmarks empty the table first and use distinct ids, so here each REPLACE is a
// plain insert that still maintains the index.
constexpr const char* kReplace = "REPLACE INTO FRIENDTABLE (userid, name, portraitUri) VALUES (?, ?, ?)";

QList<MessagingUserInfo> friends(qint64 count) {
  static const QString surnames = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武戴莫孔向汤");
  QList<MessagingUserInfo> list;
  list.reserve(count);
  for (qint64 i = 0; i < count; ++i) {
    // Every 17th name starts with a digit, such as "17号" for 17, and the rest start with a surname
    // taken in turn: 1 gives "李同学1" with user id 10001. The groupings therefore meet both kinds of
    // first character.
    const QString name = i % 17 == 0 ? QStringLiteral("%1号").arg(i) : surnames.at(i % surnames.size()) + QStringLiteral("同学%1").arg(i);
    list.append({QString::number(10000 + i), name, QStringLiteral("http://127.0.0.1/p/%1.png").arg(i)});
  }
  return list;
}

void perFriend(benchmark::State& state) {
  // The rate flag multiplies the friend count by the iterations and divides by the time; kInvert
  // turns that into time per friend. At 5,000 friends, an iteration of 10 ms reads as 2
  // microseconds.
  state.counters["per_friend"] = benchmark::Counter(
      double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AddressBookGrouping(benchmark::State& state) {
  const auto list = friends(state.range(0));
  benchmark::DoNotOptimize(hanZiFirstLetter(0x4E00));
  for (auto _ : state) benchmark::DoNotOptimize(ZelAddressBookViewController::groupFriends(list).allKeys.size());
  perFriend(state);
}
BENCHMARK(BM_AddressBookGrouping)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_AddressBookGroupingBareQt(benchmark::State& state) {
  const auto list = friends(state.range(0));
  for (auto _ : state) {
    QHash<QString, QList<MessagingUserInfo>> sections;
    // The key is the first character itself, with no letter lookup, so two surnames never share a
    // section even if they begin with the same Latin letter.
    for (const auto& person : list) sections[person.name.left(1).toUpper()].append(person);
    QStringList keys = sections.keys();
    // QHash gives its keys in no defined order, so they are sorted to yield an ordered section
    // list.
    std::sort(keys.begin(), keys.end());
    benchmark::DoNotOptimize(keys.size());
  }
  perFriend(state);
}
BENCHMARK(BM_AddressBookGroupingBareQt)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_HanZiTableFirstUse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(hanZiFirstLetter(0x4E2D));
}
// A single iteration, because a second call would find the table made and pull the average down.
BENCHMARK(BM_HanZiTableFirstUse)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FriendsWrittenThroughTheQueue(benchmark::State& state) {
  // The folder is declared before the queue so that it is destroyed after it; the queue is gone
  // before its directory is deleted.
  QTemporaryDir folder;
  DatabaseQueue queue(folder.filePath("queue.db"));
  queue.inDatabase([](Database& db) {
    db.executeUpdate(QLatin1String(kCreate));
    db.executeUpdate(QLatin1String(kIndex));
  });
  const auto list = friends(1000);
  for (auto _ : state) {
    queue.inTransaction([&](Database& db) {
      // Clearing inside the transaction makes every iteration write the same 1,000 rows into an
      // empty table, and keeps the delete in the timing as in the bare peer.
      db.executeUpdate(QStringLiteral("DELETE FROM FRIENDTABLE"));
      for (const auto& person : list) db.executeUpdate(QLatin1String(kReplace), {person.userId, person.name, person.portraitUri});
      return true;
    });
  }
}
BENCHMARK(BM_FriendsWrittenThroughTheQueue)->Unit(benchmark::kMillisecond);

void BM_FriendsWrittenBareSQLite(benchmark::State& state) {
  QTemporaryDir folder;
  sqlite3* db = nullptr;
  sqlite3_open(folder.filePath("bare.db").toUtf8().constData(), &db);
  sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
  sqlite3_exec(db, kIndex, nullptr, nullptr, nullptr);
  const auto list = friends(1000);
  for (auto _ : state) {
    // One explicit transaction means one commit for the whole batch; without it SQLite would
    // commit after every statement.
    sqlite3_exec(db, "BEGIN EXCLUSIVE TRANSACTION", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "DELETE FROM FRIENDTABLE", nullptr, nullptr, nullptr);
    for (const auto& person : list) {
      sqlite3_stmt* statement = nullptr;
      // The statement is compiled and finalized for each friend, so an iteration includes 1,000
      // prepares.
      sqlite3_prepare_v2(db, kReplace, -1, &statement, nullptr);
      const QByteArray id = person.userId.toUtf8(), name = person.name.toUtf8(), portrait = person.portraitUri.toUtf8();
      // SQLITE_TRANSIENT makes SQLite take its own copy of each text while binding, so that
      // copying is part of the bare figure too.
      sqlite3_bind_text(statement, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(statement, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(statement, 3, portrait.constData(), int(portrait.size()), SQLITE_TRANSIENT);
      sqlite3_step(statement);
      sqlite3_finalize(statement);
    }
    sqlite3_exec(db, "COMMIT TRANSACTION", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
}
BENCHMARK(BM_FriendsWrittenBareSQLite)->Unit(benchmark::kMillisecond);

}  // namespace
