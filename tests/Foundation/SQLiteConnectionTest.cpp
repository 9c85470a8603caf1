// Where SQLite's temporary files go: savepoints that each write a large row within one transaction make SQLite keep
// pages aside in files of its temporary folder (unlinked at once, so only a watch sees them), which lies outside
// the sandbox. The program's connections keep them in memory; a bare connection is the control that shows the
// watch sees what it would make.
#include "Foundation/Database.h"
#include "Foundation/SQLiteConnection.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// SQLite's temporary folder pointed at a new folder while it lives, with a watch on the files made in it.
class WatchedTemporaryFolder {
public:
  WatchedTemporaryFolder() {
    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ >= 0) inotify_add_watch(watch_, QFile::encodeName(folder_.path()).constData(), IN_CREATE);
    sqlite3_temp_directory = sqlite3_mprintf("%s", QFile::encodeName(folder_.path()).constData());
  }
  ~WatchedTemporaryFolder() {
    sqlite3_free(sqlite3_temp_directory);
    sqlite3_temp_directory = nullptr;
    if (watch_ >= 0) ::close(watch_);
  }
  WatchedTemporaryFolder(const WatchedTemporaryFolder&) = delete;
  WatchedTemporaryFolder& operator=(const WatchedTemporaryFolder&) = delete;

  bool isWatched() const { return watch_ >= 0 && folder_.isValid(); }
  // Whether a file was made in the folder since the last look.
  bool fileMade() {
    char events[4096];
    return ::read(watch_, events, sizeof events) > 0;
  }

private:
  QTemporaryDir folder_;
  int watch_ = -1;
};

// One connection to a store file: runs a statement, or an insert of one blob.
struct Connection {
  std::function<bool(const char* sql)> execute;
  std::function<bool(const QByteArray& blob)> insert;
};

// The transaction of a busy batch: two savepoints, each a picture of 1.4 MB.
bool writeLargeBatch(Connection& store) {
  const QByteArray picture(1400 * 1000, 'p');
  bool done = store.execute("PRAGMA journal_mode=WAL") && store.execute("CREATE TABLE pictures (content BLOB)") &&
              store.execute("BEGIN");
  for (int job = 0; job < 2; ++job)
    done = done && store.execute("SAVEPOINT job") && store.insert(picture) && store.execute("RELEASE job");
  return done && store.execute("COMMIT");
}

Connection overHandle(sqlite3* handle) {
  return {[handle](const char* sql) { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK; },
          [handle](const QByteArray& blob) {
            sqlite3_stmt* statement = nullptr;
            const bool done =
                sqlite3_prepare_v2(handle, "INSERT INTO pictures VALUES (?)", -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_bind_blob(statement, 1, blob.constData(), int(blob.size()), SQLITE_STATIC) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_DONE;
            sqlite3_finalize(statement);
            return done;
          }};
}

}  // namespace

TEST(SQLiteConnectionTest, ALargeTransactionSpillsNoFileIntoTheSystemsTemporaryFolder) {
  QTemporaryDir stores;
  const struct {
    const char* opener;
    bool filesMade;
  } cases[] = {{"bare sqlite3_open", true}, {"SQLiteConnection::open", false}, {"Database", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opener);
    WatchedTemporaryFolder temporary;
    ASSERT_TRUE(temporary.isWatched());
    const QString path = stores.filePath(QString::fromLatin1(c.opener).remove(u' ').remove(u':') + ".sqlite");
    if (QString::fromLatin1(c.opener) == u"Database") {
      Database database(path);
      ASSERT_TRUE(database.isOpen());
      Connection store{[&](const char* sql) { return database.executeUpdate(QString::fromLatin1(sql)); },
                       [&](const QByteArray& blob) {
                         return database.executeUpdate(QStringLiteral("INSERT INTO pictures VALUES (?)"), {blob});
                       }};
      EXPECT_TRUE(writeLargeBatch(store));
    } else {
      sqlite3* handle = nullptr;
      const bool bare = c.filesMade;
      ASSERT_EQ(bare ? sqlite3_open(QFile::encodeName(path).constData(), &handle) : SQLiteConnection::open(path, &handle),
                SQLITE_OK);
      std::unique_ptr<sqlite3, decltype(&sqlite3_close)> closing(handle, &sqlite3_close);
      Connection store = overHandle(handle);
      EXPECT_TRUE(writeLargeBatch(store));
    }
    EXPECT_EQ(temporary.fileMade(), c.filesMade);
  }
}

TEST(SQLiteConnectionTest, AFileThatCannotBeOpenedGivesItsErrorAndNoHandle) {
  sqlite3* handle = reinterpret_cast<sqlite3*>(1);
  EXPECT_NE(SQLiteConnection::open(QStringLiteral("/nonexistent-folder/store.sqlite"), &handle), SQLITE_OK);
  EXPECT_EQ(handle, nullptr);
}
