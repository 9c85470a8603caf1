#pragma once
// A serial queue over one SQLite file: every block runs alone, in the order the calls came, from any thread; the
// caller waits until its block has run. A block must not call its own queue again (checked). Closing drops the
// connection: blocks then run with a database that is not open, whose statements fail and are logged; reopen()
// opens the same path again.

#include "Database.h"

#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class DatabaseQueue {
public:
  explicit DatabaseQueue(const QString& path);
  ~DatabaseQueue();
  DatabaseQueue(const DatabaseQueue&) = delete;
  DatabaseQueue& operator=(const DatabaseQueue&) = delete;

  const QString& path() const { return path_; }
  bool isOpen();

  void inDatabase(const std::function<void(Database& db)>& block);
  // Runs the block inside one transaction: committed when the block answers true, rolled back otherwise. Answers
  // whether the commit happened.
  bool inTransaction(const std::function<bool(Database& db)>& block);
  void close();
  bool reopen();

private:
  // Waits for this call's turn (tickets keep the order of the calls) and runs the work in it.
  void turn(const std::function<void()>& work);

  QString path_;
  std::unique_ptr<Database> database_;
  std::mutex mutex_;
  std::condition_variable turnChanged_;
  quint64 nextTicket_ = 0;
  quint64 serving_ = 0;
};
