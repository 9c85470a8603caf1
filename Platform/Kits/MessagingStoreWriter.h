#pragma once
// The writes of the messaging store, on a thread of their own with their own SQLite connection to the store's
// file, so that a busy chat does not write on the main thread. Jobs come from the main thread and run in the
// order they came; everything queued by the time the writer wakes runs in one transaction, so a burst is a few
// commits, not one a job. A crash loses at most the jobs queued since the writer's last commit. flush() waits
// until everything posted is committed, run() until one job has run and answers its outcome (false when its batch
// did not commit). A file that does not open leaves every job failing (logged). close() writes what is posted
// first. The log's checkpoints run on a thread and connection of their own: SQLite's automatic one runs inside the
// commit that passes its threshold, and every read waiting for that commit would wait for the copy too.

#include <QString>
#include <QVariantList>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class SQLiteStatement;
struct sqlite3;

class MessagingStoreWriter {
public:
  // Runs on the writer's thread; answers whether its writes were done.
  using Job = std::function<bool(MessagingStoreWriter& writer)>;

  explicit MessagingStoreWriter(const QString& path);
  ~MessagingStoreWriter();
  MessagingStoreWriter(const MessagingStoreWriter&) = delete;
  MessagingStoreWriter& operator=(const MessagingStoreWriter&) = delete;

  // Main thread.
  void post(Job job);
  bool run(Job job);
  void flush();
  void close();

  // Writer thread, inside a job: one statement with kept preparation; false when it fails (logged).
  bool execute(const QString& sql, const QVariantList& values);
  // The kept statement for `sql`, to bind once per row and run with `step`; null when it does not prepare (logged).
  SQLiteStatement* statement(const QString& sql);
  // Runs the bound statement and makes it ready again; false when it fails (logged).
  bool step(SQLiteStatement& statement, bool bound);

private:
  struct Queued {
    Job job;
    std::shared_ptr<bool> outcome;  // set for run(): the job's answer once its batch committed
  };

  // Answers the job's sequence number.
  quint64 enqueue(Queued queued);
  void waitFor(quint64 sequence);
  void loop();
  void writeBatch(std::vector<Queued>& batch);
  bool open(const QString& path);
  void checkpointLoop(const QString& path);
  // SQLite's hook after each commit, with the pages its log holds.
  static int committed(void* writer, sqlite3* db, const char* name, int pages);

  sqlite3* db_ = nullptr;
  std::map<QString, std::unique_ptr<SQLiteStatement>> statements_;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::condition_variable written_;
  std::vector<Queued> jobs_;
  quint64 lastQueued_ = 0;
  quint64 lastWritten_ = 0;
  bool stopping_ = false;
  bool checkpointDue_ = false;
  std::condition_variable checkpointWanted_;
  std::thread thread_;
  std::thread checkpointer_;
};
