#pragma once
// A row per text in a file made with the messaging store's schema (WAL, synchronous=NORMAL, both indexes), written
// on a thread of its own with one kept statement: the rows go to the thread in runs of 64 and what has come in when
// it wakes is one transaction, as in the kit's writer. No checkpoint is ever run, which the kit cannot skip, so
// what it measures stays below what the kit's store can do.

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class BareRowWriter {
public:
  explicit BareRowWriter(const QString& path);
  ~BareRowWriter();
  BareRowWriter(const BareRowWriter&) = delete;
  BareRowWriter& operator=(const BareRowWriter&) = delete;

  bool isValid() const { return insert_ != nullptr; }
  // Main thread: adds a row, handing the run to the writer once it holds 64.
  void add(QByteArray text);
  // Main thread: hands what is added and not yet handed.
  void hand();
  // Blocks until `rows` rows are committed, all told.
  void waitFor(int rows);

private:
  void loop();
  void write(const std::vector<QByteArray>& batch);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  std::vector<QByteArray> run_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable written_;
  std::vector<QByteArray> queued_;
  int committed_ = 0;
  qint64 lastId_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};
