/*
 * Inserts and deletes article rows in two SQLite tables, Footer and Collection. Each operation
 * picks the given article or the shared record, opens a connection of its own, prepares one
 * statement, binds the values and steps it once. The inserts create their table first, while the
 * deletes share deleteRows() and expect the table to exist. The result is true only when the step
 * reports SQLITE_DONE.
 */
#include "VLWebviewFootAndCollectModel.h"

#include "Foundation/SQLiteConnection.h"
#include "Foundation/SQLiteStatement.h"
#include "VLDataBase.h"
#include "VLWebviewInfoModel.h"

#include "Foundation/DateFormatter.h"
#include "Foundation/JSON.h"
#include "Foundation/SystemLog.h"

#include <sqlite3.h>

namespace {

// secondType is the last column here but comes right after type in Collection, so code reading by
// position needs different indexes for the two tables. IF NOT EXISTS leaves an existing table as
// it is: editing this text does not change databases already created.
const char* kCreateFooter =
    "CREATE TABLE IF NOT EXISTS Footer(ID INTEGER PRIMARY KEY AUTOINCREMENT,pageid INTEGER  , title TEXT, type TEXT, "
    "time TEXT,imagestr TEXT,imagedata TEXT,secondType TEXT)";
const char* kCreateCollection =
    "CREATE TABLE IF NOT EXISTS Collection(ID INTEGER PRIMARY KEY AUTOINCREMENT,pageid INTEGER , title TEXT, type "
    "TEXT, secondType TEXT,time TEXT,imagestr TEXT,imagedata TEXT)";

// One connection from open to close.
class Connection {
public:
  Connection() {
    SQLiteConnection::open(VLDataBase::kbPath(), &db_);
  }
  // Statements are declared after their Connection and therefore destroyed before it. The order
  // matters because sqlite3_close refuses to close while a statement is unfinalised. Closing a
  // null handle does nothing.
  ~Connection() { sqlite3_close(db_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  sqlite3* handle() const { return db_; }
  bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
  sqlite3* db_ = nullptr;
};

// Only a null string becomes an invalid QVariant; an empty but non-null one is passed on as empty
// text.
QVariant textOrNull(const QString& text) { return text.isNull() ? QVariant() : QVariant(text); }

QVariant bytesOrNull(const QByteArray& bytes) { return bytes.isEmpty() ? QVariant() : QVariant(bytes); }

// What "%@" gives for the second-level id: its decimal text, or "(null)" when there is none.
QString secondTypeText(const QJsonValue& secondType) { return jsonDescription(secondType); }

// The pattern has no year or seconds, so this text cannot order rows by itself; the
// autoincremented ID follows insertion order.
QString now() { return DateFormatter(QStringLiteral("hh:mm  MM-dd")).stringFromNow(); }

std::optional<Connection*> openAndCreate(Connection& connection, const char* createStatement) {
  if (!connection.handle()) {
    NSLog(QStringLiteral("数据库打开失败"));
    return std::nullopt;
  }
  if (!connection.exec(createStatement)) {
    NSLog(QStringLiteral("数据库操作数据失败!"));
    return std::nullopt;
  }
  // The pointer is the caller's own connection, still owned by the caller, who needs only to test
  // whether a value came back.
  return &connection;
}

std::shared_ptr<const VLWebviewInfoModel> articleOrShared(const std::shared_ptr<const VLWebviewInfoModel>& article) {
  return article ? article : VLWebviewInfoModel::newinstance();
}

// Deletes the article's rows; logs the given texts.
bool deleteRows(qint64 pageId, const QString& sql, const QString& prepareFailure, const QString& done,
                const QString& failed) {
  Connection connection;
  if (!connection.handle()) {
    NSLog(QStringLiteral("数据库打开失败"));
    return false;
  }
  SQLiteStatement statement(connection.handle(), sql);
  // No table is created here, so deleting before the first insert fails at this point, because
  // SQLite cannot prepare a statement on a missing table.
  if (!statement.isValid()) {
    if (!prepareFailure.isEmpty()) NSLog(prepareFailure);
    return false;
  }
  statement.bind(1, QVariant::fromValue<qint64>(pageId));
  // A DELETE that matches no row also ends in SQLITE_DONE, so true means the statement ran, not
  // that something was removed.
  const bool completed = statement.step() == SQLITE_DONE;
  if (completed && !done.isEmpty()) NSLog(done);
  if (!completed && !failed.isEmpty()) NSLog(failed);
  return completed;
}

}  // namespace

bool VLWebviewFootAndCollectModel::insertFootMaskSQL(const std::shared_ptr<const VLWebviewInfoModel>& given) {
  const auto article = articleOrShared(given);
  Connection connection;
  if (!openAndCreate(connection, kCreateFooter)) return false;
  SQLiteStatement statement(connection.handle(),
                            "insert into Footer(pageid,title,type,time,imagestr,imagedata,secondType) "
                            "values(?,?,?,?,?,?,?);");
  if (!statement.isValid()) {
    NSLog(QStringLiteral("插入SQL语句有问题"));
    return false;
  }
  NSLog(QStringLiteral("插入SQL语句语法没有问题"));
  // The values must follow the column list of the statement, with secondType last. pageid is not
  // unique, so inserting an article twice leaves two rows, and deleteFooter() removes both. If the
  // image has not been downloaded yet, the row is written without its bytes.
  statement.bindAll({QVariant::fromValue<qint64>(article->pageId), textOrNull(article->textString),
                     textOrNull(article->classString), now(), textOrNull(article->imagestr),
                     bytesOrNull(article->currentImageData()), secondTypeText(article->secondType)});
  const bool completed = statement.step() == SQLITE_DONE;
  NSLog(completed ? QStringLiteral("插入成功") : QStringLiteral("插入失败"));
  return completed;
}

bool VLWebviewFootAndCollectModel::insertCollect(const std::shared_ptr<const VLWebviewInfoModel>& given) {
  const auto article = articleOrShared(given);
  Connection connection;
  if (!openAndCreate(connection, kCreateCollection)) return false;
  SQLiteStatement statement(connection.handle(),
                            "insert into Collection(pageid,title,type,secondType,time,imagestr,imagedata) "
                            "values(?,?,?,?,?,?,?);");
  if (!statement.isValid()) return false;
  // Same values as the Footer insert but in another order: secondType is fourth here, before the
  // time.
  statement.bindAll({QVariant::fromValue<qint64>(article->pageId), textOrNull(article->textString),
                     textOrNull(article->classString), secondTypeText(article->secondType), now(),
                     textOrNull(article->imagestr), bytesOrNull(article->currentImageData())});
  return statement.step() == SQLITE_DONE;
}

bool VLWebviewFootAndCollectModel::deleteFooter(const std::shared_ptr<const VLWebviewInfoModel>& article) {
  return deleteRows(articleOrShared(article)->pageId, QStringLiteral("DELETE FROM Footer WHERE pageid =?"),
                    QStringLiteral("Error: failed to delete:testTable"), QStringLiteral("删除done!!!!"),
                    QStringLiteral("删除SQL语句有问题"));
}

bool VLWebviewFootAndCollectModel::deleteHavecollect(const std::shared_ptr<const VLWebviewInfoModel>& article) {
  return deleteRows(articleOrShared(article)->pageId, QStringLiteral("DELETE FROM Collection WHERE pageid =?"),
                    QStringLiteral("Error: failed to delete:testTable"), QStringLiteral("done!!!!"),
                    QStringLiteral("删除SQL语句有问题"));
}

bool VLWebviewFootAndCollectModel::deleteCollect(const std::shared_ptr<const VLWebviewInfoModel>& article) {
  // Removes the same rows as deleteHavecollect(); the empty texts keep a failed prepare, a success
  // and a failed step out of the log.
  return deleteRows(articleOrShared(article)->pageId, QStringLiteral("delete from Collection   where pageid=?"),
                    QString(), QString(), QString());
}
