#include "BareRowWriter.h"

#include "Kits/MessagingStore.h"

#include <sqlite3.h>

namespace {

constexpr std::size_t kRun = 64;

}  // namespace

BareRowWriter::BareRowWriter(const QString& path) {
  MessagingStore store;
  store.open(path);
  store.close();
  if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
          SQLITE_OK &&
      sqlite3_exec(db_, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr) ==
          SQLITE_OK)
    sqlite3_prepare_v2(db_,
                       "INSERT INTO messages (id, type, target, sender, object, content, sent, direction) "
                       "VALUES (?, 1, '1106', '1105', 'RC:TxtMsg', ?, ?, 1)",
                       -1, &insert_, nullptr);
  thread_ = std::thread([this] { loop(); });
}

BareRowWriter::~BareRowWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
  sqlite3_finalize(insert_);
  sqlite3_close(db_);
}

void BareRowWriter::add(QByteArray text) {
  run_.push_back(std::move(text));
  if (run_.size() == kRun) hand();
}

void BareRowWriter::hand() {
  if (run_.empty()) return;
  {
    std::lock_guard lock(mutex_);
    queued_.insert(queued_.end(), std::make_move_iterator(run_.begin()), std::make_move_iterator(run_.end()));
  }
  run_.clear();
  wake_.notify_one();
}

void BareRowWriter::waitFor(int rows) {
  std::unique_lock lock(mutex_);
  written_.wait(lock, [&] { return committed_ >= rows; });
}

void BareRowWriter::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
    if (queued_.empty()) return;
    std::vector<QByteArray> batch;
    batch.swap(queued_);
    lock.unlock();
    write(batch);
    lock.lock();
    committed_ += int(batch.size());
    written_.notify_all();
  }
}

void BareRowWriter::write(const std::vector<QByteArray>& batch) {
  if (!insert_) return;
  sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
  for (const QByteArray& text : batch) {
    sqlite3_bind_int64(insert_, 1, ++lastId_);
    sqlite3_bind_blob(insert_, 2, text.constData(), int(text.size()), SQLITE_STATIC);
    sqlite3_bind_int64(insert_, 3, lastId_);
    sqlite3_step(insert_);
    sqlite3_reset(insert_);
  }
  sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
}
