/*
 * Lets threads take turns at one database by numbered tickets. Every access to the connection,
 * closing and reopening included, passes through turn(), which blocks the caller until its number
 * is served.
 */
#include "DatabaseQueue.h"

#include "DebugCheck.h"

namespace {
thread_local const DatabaseQueue* queueInTurn = nullptr;
}

DatabaseQueue::DatabaseQueue(const QString& path) : path_(path), database_(std::make_unique<Database>(path)) {}

DatabaseQueue::~DatabaseQueue() = default;

void DatabaseQueue::turn(const std::function<void()>& work) {
  VL_DCHECK(queueInTurn != this);
  std::unique_lock lock(mutex_);
  const quint64 ticket = nextTicket_++;
  turnChanged_.wait(lock, [this, ticket] { return serving_ == ticket; });
  // The mutex guards only the counters; the ticket keeps others out while the work runs, and they
  // can still draw theirs.
  lock.unlock();
  const DatabaseQueue* outer = queueInTurn;
  queueInTurn = this;
  // A destructor ends the turn, so an exception from the work cannot leave the waiting threads
  // stuck.
  struct EndTurn {
    DatabaseQueue& queue;
    const DatabaseQueue* outer;
    ~EndTurn() {
      queueInTurn = outer;
      std::lock_guard lock(queue.mutex_);
      ++queue.serving_;
      queue.turnChanged_.notify_all();
    }
  } endTurn{*this, outer};
  work();
}

bool DatabaseQueue::isOpen() {
  bool open = false;
  turn([&] { open = database_->isOpen(); });
  return open;
}

void DatabaseQueue::inDatabase(const std::function<void(Database& db)>& block) {
  turn([&] { block(*database_); });
}

bool DatabaseQueue::inTransaction(const std::function<bool(Database& db)>& block) {
  bool committed = false;
  inDatabase([&](Database& db) {
    if (!db.beginTransaction()) return;
    if (block(db)) committed = db.commit();
    // Reached also when the commit itself fails, so no transaction stays open for the next block.
    if (!committed) db.rollback();
  });
  return committed;
}

void DatabaseQueue::close() {
  turn([this] { database_ = std::make_unique<Database>(QString()); });
}

bool DatabaseQueue::reopen() {
  bool open = false;
  turn([&] {
    database_ = std::make_unique<Database>(path_);
    open = database_->isOpen();
  });
  return open;
}
