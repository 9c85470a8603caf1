// The application foundation's hot paths: building the category tree and deriving a user's subscriptions from
// a login reply (every login does both), and the history table written and read back at 1,000 rows.

#include "Foundation/Sandbox.h"
#include "Foundation/SystemLog.h"
#include "Other/VLAllTypeInfoModel.h"
#include "Other/VLDataBase.h"
#include "Other/VLWebviewFootAndCollectModel.h"
#include "Other/VLWebviewInfoModel.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// The reply carries four groups of four entries. isToped is the id modulo 2, so odd ids are marked
// and even ones are not: 15 gives 1, 26 gives 0.
QJsonArray sampleFocusList() {
  QJsonArray groups;
  const int ids[4][4] = {{15, 19, 26, 36}, {56, 61, 63, 70}, {73, 79, 86, 99}, {110, 113, 124, 134}};
  for (const auto& group : ids) {
    QJsonArray entries;
    for (int id : group) entries.append(QJsonObject{{"thirdTypeId", id}, {"isToped", id % 2}});
    groups.append(entries);
  }
  return groups;
}

void BM_CategoryTreeAndSubscriptions(benchmark::State& state) {
  const QJsonArray focus = sampleFocusList();
  for (auto _ : state) {
    // A new tree in each iteration puts its construction inside the timing, and no pass starts
    // from a list applied by an earlier one.
    VLAllTypeInfoModel tree;
    tree.useFocuArrayReturnInterestStruct(focus);
    benchmark::DoNotOptimize(tree.ReturnInterestNoStruct());
  }
}
BENCHMARK(BM_CategoryTreeAndSubscriptions);

void BM_HistoryInsertAndRead1000(benchmark::State& state) {
  QTemporaryDir root;
  Sandbox::setRoot(root.path());
  // A thousand "插入成功" lines would measure the terminal, not the store.
  SystemLog::setSink([](const QString&) {});
  // insertFootMaskSQL() takes no argument, so the row's values are set here, on the object
  // newinstance() returns, before the inserts. Only pageId changes from row to row, running from 0
  // to 999.
  auto record = VLWebviewInfoModel::newinstance();
  record->textString = QStringLiteral("校园里的一天");
  record->classString = QStringLiteral("计算机");
  record->imagestr = QStringLiteral("http://127.0.0.1/images/a.png");
  record->secondType = 5;
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration starts without the old file, as rows left from an earlier pass would upset
    // the count of 1000 below. The removal is kept out of the timing.
    QFile::remove(VLDataBase::kbPath());
    state.ResumeTiming();
    for (int i = 0; i < 1000; ++i) {
      record->pageId = i;
      VLWebviewFootAndCollectModel::insertFootMaskSQL();
    }
    sqlite3* db = nullptr;
    sqlite3_open(VLDataBase::kbPath().toUtf8().constData(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "select * from Footer order by ID desc", -1, &statement, nullptr);
    // The rows are stepped through and counted, but no column is read, so the read half measures
    // the query and the walk alone.
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) ++rows;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (rows != 1000) state.SkipWithError("history lost rows");
  }
  // Both settings outlive this function, while the temporary folder is deleted on return, so later
  // benchmarks must not inherit either.
  SystemLog::setSink(nullptr);
  Sandbox::setRoot(QString());
}
BENCHMARK(BM_HistoryInsertAndRead1000)->Unit(benchmark::kMillisecond);

}  // namespace
