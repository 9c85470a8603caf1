// The serial database queue: blocks from many threads run one at a time in call order, transactions commit or
// leave the rows, queries read by column name, and a closed queue fails its statements until it is reopened.
#include "Foundation/DatabaseQueue.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Gives each test a new database file with an empty table t, reached only through the queue.
class DatabaseQueueTest : public ::testing::Test {
protected:
  void SetUp() override {
    queue_ = std::make_unique<DatabaseQueue>(folder_.filePath("queue.db"));
    // The ASSERT returns from the block, not from SetUp, so a failure here is recorded but does
    // not skip the rest of SetUp.
    queue_->inDatabase([](Database& db) { ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (n integer, name text)")); });
  }
  // Relies on inDatabase returning only after its block has run, because the block fills a local
  // list by reference. The result set lives inside the block, so it is finished before the queue
  // moves on. With no rows deleted, rowid order is insertion order.
  QStringList names() {
    QStringList list;
    queue_->inDatabase([&](Database& db) {
      ResultSet rows = db.executeQuery("SELECT * FROM t ORDER BY rowid");
      while (rows.next()) list.append(rows.stringForColumn("name"));
    });
    return list;
  }

  // Declared before the queue, so the queue is destroyed first and the folder is removed after it.
  QTemporaryDir folder_;
  std::unique_ptr<DatabaseQueue> queue_;
};

}  // namespace

TEST_F(DatabaseQueueTest, BlocksFromManyThreadsRunAloneAndTheCallerWaits) {
  // Both counters are atomic so that the test still counts properly if blocks were to overlap.
  std::atomic<int> inside = 0;
  std::atomic<int> overlaps = 0;
  std::vector<std::thread> threads;
  for (int thread = 0; thread < 8; ++thread) {
    // The thread number is captured by value because the loop changes it while earlier threads
    // run. The rest is captured by reference, which holds because the threads are joined before
    // those locals go away.
    threads.emplace_back([&, thread] {
      for (int step = 0; step < 25; ++step) {
        queue_->inDatabase([&](Database& db) {
          // A value above 1 means another block is between its own increment and decrement at this
          // moment.
          if (++inside > 1) ++overlaps;
          db.executeUpdate("INSERT INTO t (n, name) VALUES (?, ?)", {thread, QString::number(step)});
          --inside;
        });
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(overlaps, 0);
  // 8 threads with 25 inserts each give 200 rows, so no insert was lost.
  EXPECT_EQ(names().size(), 200);
}

TEST_F(DatabaseQueueTest, CallsFromOneThreadRunInTheirOrder) {
  for (const QString name : {"a", "b", "c"})
    queue_->inDatabase([&](Database& db) { db.executeUpdate("INSERT INTO t (name) VALUES (?)", {name}); });
  EXPECT_EQ(names(), QStringList({"a", "b", "c"}));
}

TEST_F(DatabaseQueueTest, ATransactionCommitsOnlyWhenTheBlockSaysSo) {
  EXPECT_TRUE(queue_->inTransaction([](Database& db) { return db.executeUpdate("INSERT INTO t (name) VALUES ('kept')"); }));
  EXPECT_FALSE(queue_->inTransaction([](Database& db) {
    // This insert succeeds by itself. The next one names a table that does not exist, and
    // returning its false result takes this row back too.
    db.executeUpdate("INSERT INTO t (name) VALUES ('dropped')");
    return db.executeUpdate("INSERT INTO missing VALUES (1)");
  }));
  EXPECT_EQ(names(), QStringList({"kept"}));
}

TEST_F(DatabaseQueueTest, ValuesAreBoundByTypeAndReadByColumnName) {
  queue_->inDatabase([](Database& db) {
    // 1 << 40 does not fit in 32 bits, so it shows that the whole 64-bit value is stored. The
    // empty QVariant becomes SQL NULL.
    EXPECT_TRUE(db.executeUpdate("INSERT INTO t (n, name) VALUES (?, ?)", {qint64(1) << 40, QVariant()}));
    // The text is bound as data, so its quote and DROP TABLE are never run. Its n of 0 keeps the
    // row out of the query below, which therefore finds one row.
    EXPECT_TRUE(db.executeUpdate("INSERT INTO t (n, name) VALUES (?, ?)", {0, "x'); DROP TABLE t; --"}));
    ResultSet rows = db.executeQuery("SELECT n, name FROM t WHERE n > ?", {0});
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.longLongForColumn("n"), qint64(1) << 40);
    EXPECT_TRUE(rows.columnIsNull("name"));
    EXPECT_TRUE(rows.stringForColumn("absent").isEmpty());
    EXPECT_FALSE(rows.next());
    EXPECT_TRUE(db.tableExists("t"));
    EXPECT_FALSE(db.tableExists("t2"));
    EXPECT_FALSE(db.executeUpdate("NOT SQL"));
    EXPECT_FALSE(db.executeQuery("SELECT * FROM nowhere").next());
  });
}

TEST_F(DatabaseQueueTest, AClosedQueueFailsItsStatementsUntilReopened) {
  queue_->inDatabase([](Database& db) { db.executeUpdate("INSERT INTO t (name) VALUES ('before')"); });
  queue_->close();
  EXPECT_FALSE(queue_->isOpen());
  queue_->inDatabase([](Database& db) { EXPECT_FALSE(db.executeUpdate("INSERT INTO t (name) VALUES ('lost')")); });
  ASSERT_TRUE(queue_->reopen());
  // The row tried while the queue was closed is gone for good; it was not kept back for the
  // reopening.
  EXPECT_EQ(names(), QStringList({"before"}));
}
