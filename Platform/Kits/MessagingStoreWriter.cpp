#include "Kits/MessagingStoreWriter.h"

#include "Foundation/RunLoop.h"
#include "Foundation/SQLiteConnection.h"
#include "Foundation/SQLiteStatement.h"
#include "Foundation/SystemLog.h"

#include <algorithm>
#include <chrono>
#include <sqlite3.h>

namespace {

// The main thread's reads wait while a batch commits; a batch never waits long for them.
constexpr int kBusyMilliseconds = 5000;
// SQLite's own threshold for its automatic checkpoint.
constexpr int kCheckpointPages = 1000;

sqlite3* openConnection(const QString& path, const char* setup) {
  sqlite3* handle = nullptr;
  // Each connection is used by one thread alone (opened and closed while it does not run): SQLite's own lock
  // around every call is not needed.
  const bool opened = SQLiteConnection::open(path, &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX) == SQLITE_OK &&
                      sqlite3_busy_timeout(handle, kBusyMilliseconds) == SQLITE_OK &&
                      sqlite3_exec(handle, setup, nullptr, nullptr, nullptr) == SQLITE_OK;
  if (opened) return handle;
  sqlite3_close(handle);
  return nullptr;
}

// A checkpoint that a read held back is tried again after these pauses, doubling.
constexpr std::chrono::milliseconds kFirstCheckpointRetry{50};
constexpr std::chrono::milliseconds kLastCheckpointRetry{2000};

// Passive: the writer's commits go on meanwhile; the pages committed after its start wait for the next one.
// Answers whether it copied the whole log, or cannot do better by trying again.
bool checkpointed(sqlite3* handle) {
  int logFrames = 0;
  int copiedFrames = 0;
  const int result = sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
  if (result == SQLITE_BUSY) return false;
  return result != SQLITE_OK || copiedFrames >= logFrames;
}

// The log is the main thread's.
void logFromWriter(const QString& line) {
  RunLoop::main().post([line] { NSLog(line); });
}

}  // namespace

MessagingStoreWriter::MessagingStoreWriter(const QString& path) {
  if (!open(path)) NSLog(QStringLiteral("Messaging: the store's writer cannot open %1; its writes are dropped").arg(path));
  thread_ = std::thread([this] { loop(); });
  checkpointer_ = std::thread([this, path] { checkpointLoop(path); });
}

MessagingStoreWriter::~MessagingStoreWriter() { close(); }

bool MessagingStoreWriter::open(const QString& path) {
  db_ = openConnection(path, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;");
  if (!db_) return false;
  sqlite3_wal_hook(db_, &MessagingStoreWriter::committed, this);
  return true;
}

int MessagingStoreWriter::committed(void* writer, sqlite3*, const char*, int pages) {
  if (pages >= kCheckpointPages) {
    auto* self = static_cast<MessagingStoreWriter*>(writer);
    {
      std::lock_guard lock(self->mutex_);
      self->checkpointDue_ = true;
    }
    self->checkpointWanted_.notify_one();
  }
  return SQLITE_OK;
}

void MessagingStoreWriter::checkpointLoop(const QString& path) {
  sqlite3* handle = nullptr;
  // A read open on an older snapshot holds the copy back; with no commit to come, nothing would ask again.
  std::chrono::milliseconds retry{0};
  std::unique_lock lock(mutex_);
  for (;;) {
    const auto wanted = [this] { return stopping_ || checkpointDue_; };
    if (retry.count() == 0) checkpointWanted_.wait(lock, wanted);
    else checkpointWanted_.wait_for(lock, retry, wanted);
    if (stopping_) break;  // what is left waits for the next one, or for SQLite's own at the last close
    checkpointDue_ = false;
    lock.unlock();
    if (!handle) handle = openConnection(path, "PRAGMA synchronous=NORMAL;");
    retry = handle && !checkpointed(handle) ? std::clamp(retry * 2, kFirstCheckpointRetry, kLastCheckpointRetry)
                                            : std::chrono::milliseconds(0);
    lock.lock();
  }
  lock.unlock();
  sqlite3_close(handle);
}

void MessagingStoreWriter::close() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_one();
  checkpointWanted_.notify_one();
  thread_.join();  // the loop writes what is queued before it ends
  checkpointer_.join();
  statements_.clear();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

void MessagingStoreWriter::post(Job job) { enqueue({std::move(job), nullptr}); }

bool MessagingStoreWriter::run(Job job) {
  auto outcome = std::make_shared<bool>(false);
  waitFor(enqueue({std::move(job), outcome}));
  return *outcome;
}

void MessagingStoreWriter::flush() {
  quint64 last = 0;
  {
    std::lock_guard lock(mutex_);
    last = lastQueued_;
  }
  waitFor(last);
}

quint64 MessagingStoreWriter::enqueue(Queued queued) {
  quint64 sequence = 0;
  {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable() || stopping_) return lastQueued_;  // closed: nothing more is written
    jobs_.push_back(std::move(queued));
    sequence = ++lastQueued_;
  }
  queued_.notify_one();
  return sequence;
}

void MessagingStoreWriter::waitFor(quint64 sequence) {
  std::unique_lock lock(mutex_);
  written_.wait(lock, [&] { return lastWritten_ >= sequence || !thread_.joinable(); });
}

void MessagingStoreWriter::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    queued_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping with nothing left
    std::vector<Queued> batch;
    batch.swap(jobs_);
    const quint64 through = lastQueued_;
    lock.unlock();
    writeBatch(batch);
    lock.lock();
    lastWritten_ = through;
    written_.notify_all();
  }
}

void MessagingStoreWriter::writeBatch(std::vector<Queued>& batch) {
  const bool began = execute(QStringLiteral("BEGIN"), {});
  std::vector<std::pair<std::shared_ptr<bool>, bool>> outcomes;
  for (Queued& queued : batch) {
    const bool done = began && queued.job(*this);
    if (queued.outcome) outcomes.emplace_back(queued.outcome, done);
  }
  const bool committed = began && execute(QStringLiteral("COMMIT"), {});
  if (began && !committed) execute(QStringLiteral("ROLLBACK"), {});
  for (auto& [outcome, done] : outcomes) *outcome = done && committed;
}

bool MessagingStoreWriter::execute(const QString& sql, const QVariantList& values) {
  SQLiteStatement* kept = statement(sql);
  return kept && step(*kept, kept->bindAll(values));
}

SQLiteStatement* MessagingStoreWriter::statement(const QString& sql) {
  if (!db_) return nullptr;
  auto found = statements_.find(sql);
  if (found == statements_.end()) {
    auto statement = std::make_unique<SQLiteStatement>(db_, sql);
    if (!statement->isValid()) {
      logFromWriter(QStringLiteral("Messaging: a store statement does not prepare"));
      return nullptr;
    }
    found = statements_.emplace(sql, std::move(statement)).first;
  }
  return found->second.get();
}

bool MessagingStoreWriter::step(SQLiteStatement& statement, bool bound) {
  const bool done = bound && statement.step() == SQLITE_DONE;
  statement.reset();
  if (!done) logFromWriter(QStringLiteral("Messaging: a store statement failed"));
  return done;
}
