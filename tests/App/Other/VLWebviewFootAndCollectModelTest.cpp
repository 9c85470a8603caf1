/*
 * Runs the article footprint and collection code against a real SQLite file and then reads that
 * file back. The state passes through one shared article record: open() fills it, and the delete
 * and insert calls take no article of their own but work on what the record holds. rowsOf() opens
 * the file with plain SQLite, so the column order and the stored types are checked apart from the
 * program's own wrapper. The cases count rows from zero, so each needs a store without rows from
 * another case. Further cases cover the JSON store, the wrapper's select and the record's derived
 * fields.
 */
#include "Other/VLAllTypeInfoModel.h"
#include "Other/VLDataBase.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLScenceDataManager.h"
#include "Other/VLWebviewFootAndCollectModel.h"
#include "Other/VLWebviewInfoModel.h"
#include "Other/VLServerBase.h"
#include "Home/VLColumnModel.h"

#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Foundation/SystemLog.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// One Footer row, cut to what the cases compare. footerRows() fills it from columns 0, 1, 2, 4, 6
// and 7 of "select *", so a change in the table's column order breaks the mapping there. hasImage
// is true only for a value stored as a blob; NULL or text gives false.
struct Row {
  qint64 id;
  qint64 pageId;
  QString title;
  QString time;
  bool hasImage;
  QString secondType;
};

// The rows of a table as the history and collection screens read them: each column by its position.
QList<QVariantList> rowsOf(const char* select) {
  // Stays empty when the statement cannot be prepared, for example because the table does not
  // exist, so an empty result does not prove that the table is there.
  QList<QVariantList> rows;
  sqlite3* db = nullptr;
  sqlite3_open(VLDataBase::kbPath().toUtf8().constData(), &db);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, select, -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      QVariantList row;
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        // Switches on the type SQLite stored in this row, not on the declared column type, so a
        // number written as text arrives as a QString and fails a comparison with a number.
        switch (sqlite3_column_type(statement, column)) {
          case SQLITE_INTEGER: row.append(qint64(sqlite3_column_int64(statement, column))); break;
          case SQLITE_TEXT:
            row.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column))));
            break;
          case SQLITE_BLOB:
            // The length is passed along because picture bytes may hold zeros, at which a plain C
            // string would end.
            row.append(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                                  sqlite3_column_bytes(statement, column)));
            break;
          // NULL becomes an invalid QVariant and a floating-point value does too. The entry is
          // still appended, so later columns keep their positions.
          default: row.append(QVariant());
        }
      }
      rows.append(row);
    }
  }
  // The statement has to go before the connection: sqlite3_close refuses to close while a
  // statement is still open. Finalizing a null statement, as after a failed prepare, does nothing.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

// The history screen's reading, newest first.
QList<Row> footerRows() {
  QList<Row> rows;
  for (const QVariantList& row : rowsOf("select * from Footer order by ID desc"))
    rows.append({row[0].toLongLong(), row[1].toLongLong(), row[2].toString(), row[4].toString(),
                 row[6].typeId() == QMetaType::QByteArray, row[7].toString()});
  return rows;
}

// Takes the steps of opening an article: fill the shared record, drop the article's earlier
// footprint, insert a new one. Deleting first is what keeps an article to one row and gives it a
// fresh, higher ID.
void open(qint64 pageId, const QString& title) {
  VLColumnModel item(QJsonObject{{"pageId", pageId}, {"pageTitle", title}, {"secondType", 5}});
  VLWebviewInfoModel::newinstance()->setWebviewInfoColumnModel(item);
  VLWebviewFootAndCollectModel::deleteFooter();
  VLWebviewFootAndCollectModel::insertFootMaskSQL();
}

}  // namespace

// Traces the replacement: 112 is written, then 7, then the first row of 112 is deleted and written
// again above 7. Read by descending ID this gives 112, 7. The minute run in between shows in the
// time, 02:06, where a row written without waiting reads 02:05.
TEST(VLWebviewFootAndCollectModel, HistoryHoldsEachArticleOnceNewestLast) {
  open(112, "第一篇");
  open(7, "第二篇");
  RunLoop::main().runFor(60.0);
  open(112, "第一篇");
  const auto rows = footerRows();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].pageId, 112);
  EXPECT_EQ(rows[1].pageId, 7);
  EXPECT_GT(rows[0].id, rows[1].id);
  EXPECT_EQ(rows[0].time, "02:06  03-02");
  EXPECT_EQ(rows[0].secondType, "5");
}

TEST(VLWebviewFootAndCollectModel, CollectingTwiceLeavesOneRowAndDeletesReportTheirOutcome) {
  // A fresh installation: no file, no table.
  {
    // The capture lives only in this block, so the message must come from these two deletes. With
    // no table, deleteCollect() answers false and the failure is logged.
    SystemLog::Capture log;
    EXPECT_FALSE(VLWebviewFootAndCollectModel::deleteCollect());
    VLWebviewFootAndCollectModel::deleteHavecollect();
    EXPECT_TRUE(log.contains("Error: failed to delete:testTable"));
  }
  open(3, "收藏");
  // The second round's delete removes the first round's row, so two successful inserts leave one
  // row.
  for (int i = 0; i < 2; ++i) {
    VLWebviewFootAndCollectModel::deleteHavecollect();
    EXPECT_TRUE(VLWebviewFootAndCollectModel::insertCollect());
  }
  auto db = VLDataBase::shareInstance();
  ASSERT_TRUE(db->openDb());
  // Five columns are asked for and the size is 1, so the result counts rows, not values.
  EXPECT_EQ(db->selectAllDataWithName("Collection", {"ID", "pageid", "title", "type", "secondType"}).size(), 1);
  EXPECT_TRUE(VLWebviewFootAndCollectModel::deleteCollect());
  EXPECT_TRUE(db->selectAllDataWithName("Collection", {"ID"}).isEmpty());
  db->closeDb();
}

TEST(VLWebviewFootAndCollectModel, CollectionRowsHoldEachColumnAtItsPosition) {
  VLColumnModel item(QJsonObject{{"pageId", 31},
                                 {"pageTitle", "收藏的文章"},
                                 {"thirdTypeName", "计算机"},
                                 {"secondType", 5},
                                 {"imageSrc", "http://127.0.0.1:1/c.png"}});
  auto article = VLWebviewInfoModel::newinstance();
  article->setWebviewInfoColumnModel(item);
  // Picture bytes count for an article only while imageDataURL names the same address as imagestr;
  // without the next line the imagedata column would not receive them.
  article->imageData = "picture bytes";
  article->imageDataURL = article->imagestr;
  ASSERT_TRUE(VLWebviewFootAndCollectModel::insertCollect());

  const auto rows = rowsOf("select * from Collection");
  ASSERT_EQ(rows.size(), 1);
  const QVariantList& row = rows[0];
  ASSERT_EQ(row.size(), 8);
  EXPECT_GT(row[0].toLongLong(), 0);                                 // ID
  EXPECT_EQ(row[1], QVariant(qint64(31)));                           // pageid
  EXPECT_EQ(row[2], QVariant(QString("收藏的文章")));                // title
  EXPECT_EQ(row[3], QVariant(QString("计算机")));                    // type
  // secondType went in as the number 5 and is kept as text. QVariant does not hold a number equal
  // to a string, so this check also fixes the storage type.
  EXPECT_EQ(row[4], QVariant(QString("5")));                         // secondType
  EXPECT_EQ(row[5], QVariant(QString("02:05  03-02")));              // time
  EXPECT_EQ(row[6], QVariant(QString("http://127.0.0.1:1/c.png")));  // imagestr
  EXPECT_EQ(row[7], QVariant(QByteArray("picture bytes")));          // imagedata
}

TEST(VLWebviewFootAndCollectModel, ACorruptStoreIsReportedAndLeftAsItWas) {
  // 4096 bytes without SQLite's file header: SQLite opens such a file but refuses the first
  // statement that reads it.
  const QByteArray garbage(4096, 'x');
  QFile file(VLDataBase::kbPath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(garbage);
  // Closing flushes the bytes before the model opens the path, and lets the same QFile be opened
  // again for reading below.
  file.close();
  open(1, "x");
  EXPECT_FALSE(VLWebviewFootAndCollectModel::insertFootMaskSQL());
  EXPECT_FALSE(VLWebviewFootAndCollectModel::insertCollect());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // A byte-for-byte comparison, so quietly recreating the store after the failure would be
  // noticed.
  EXPECT_EQ(file.readAll(), garbage);
}

TEST(VLWebviewFootAndCollectModel, AFootprintNeverTakesThePreviousArticlesImage) {
  // newinstance() hands back the record that the footprint calls read, so the old picture set here
  // is what a careless insert would store with the next article.
  auto record = VLWebviewInfoModel::newinstance();
  record->imagestr = "http://old/a.png";
  record->imageData = "old bytes";
  record->imageDataURL = "http://old/a.png";
  VLColumnModel next(QJsonObject{{"pageId", 9}, {"imageSrc", "http://127.0.0.1:1/new.png"}});
  record->setWebviewInfoColumnModel(next);
  // The old bytes may still be in the record, but their address differs from the new article's, so
  // they do not count as its picture.
  EXPECT_TRUE(record->currentImageData().isEmpty());
  VLWebviewFootAndCollectModel::insertFootMaskSQL();
  ASSERT_EQ(footerRows().size(), 1);
  EXPECT_FALSE(footerRows()[0].hasImage);
}

TEST(VLScenceDataManager, StoresOneJsonTextPerTableWithQuotesIntact) {
  auto store = VLScenceDataManager::shareInstance();
  // The apostrophe would end an SQL literal early if the text were pasted into the statement
  // unescaped.
  ASSERT_TRUE(store->saveObjectWith(R"({"title":"It's 周一"})", "homeCache"));
  ASSERT_TRUE(store->saveObjectWith(R"({"title":"第二次"})", "homeCache"));
  const auto value = store->getAllData("homeCache");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->toObject().value("title").toString(), "第二次");
  // SQLite cannot bind a table name as a parameter, so the name itself has to be checked; one with
  // spaces or a semicolon is refused for saving and for reading.
  EXPECT_FALSE(store->saveObjectWith("{}", "bad name; drop table Footer"));
  EXPECT_FALSE(store->getAllData("bad name"));
  EXPECT_TRUE(store->deleteAllData("homeCache"));
  EXPECT_FALSE(store->getAllData("homeCache"));
  VLDataBase::shareInstance()->closeDb();
}

// The table has a single column, so a row has nothing at index 1 and the answer is "1", although
// the stored value is "x". Without a row there is no answer.
TEST(VLDataBase, SelectAnswersColumnOneOrOne) {
  auto db = VLDataBase::shareInstance();
  ASSERT_TRUE(db->openDb());
  ASSERT_TRUE(db->createWithString("create table if not exists single(pageId)"));
  EXPECT_FALSE(db->selectewithsql("select * from single"));
  ASSERT_TRUE(db->insert("insert into single(pageId) values(?)", {"x"}));
  EXPECT_EQ(db->selectewithsql("select * from single"), QString("1"));
  db->closeDb();
}

TEST(VLWebviewInfoModel, ShareUrlNewsFlagAndPushPayload) {
  Settings::setValue("serverRoot", "http://server");
  // Starts from a session without a user, which is why the first share address ends in -1.
  VLLoginSingle::newinstanceWith(nullptr);
  auto session = VLLoginSingle::newinstance();
  session->userAllTypeArray = VLAllTypeInfoModel::resetinstance()->allTypeArray;
  auto record = VLWebviewInfoModel::newinstance();

  // A push payload carries its numbers as strings: "112" has to become the page number 112, and
  // "2" has to be recognised as a home type.
  record->setWebviewInfo(QJsonObject{{"pageId", "112"}, {"secondType", "2"}, {"pageTitle", "推送"}});
  EXPECT_EQ(record->pageId, 112);
  EXPECT_EQ(record->shareURL, "http://server/vorlaversion1/version1_3/page/getPageInfo/112/-1");
  EXPECT_TRUE(record->isHomeTypeClass);

  VLColumnModel subject(QJsonObject{{"pageId", 5}, {"secondType", 5}});
  record->setWebviewInfoColumnModel(subject);
  EXPECT_FALSE(record->isHomeTypeClass);
  session->userID = 42;
  // shareURL is a plain field built when the record takes an article, so the record is set again
  // after the user ID changes.
  record->setWebviewInfoColumnModel(subject);
  EXPECT_TRUE(record->shareURL.endsWith("/getPageInfo/5/42"));
  // The setting outlives the case unless it is removed. The checks above are EXPECT, which carry
  // on after a failure, so this line is still reached.
  Settings::removeValue("serverRoot");
}
