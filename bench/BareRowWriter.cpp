/*
 * Collects texts into runs and posts each run to the writer as one job, which inserts its rows in
 * order. Ids are assigned when a run is handed over, so they count up from 1 without gaps.
 */
#include "BareRowWriter.h"

#include "Foundation/SQLiteStatement.h"
#include "Kits/MessagingStore.h"

namespace {

constexpr std::size_t kRun = 64;

// The file and its schema as the kit makes them.
QString madeStore(const QString& path) {
  // This store is gone before the writer is constructed with the path, leaving only the file
  // behind.
  MessagingStore store;
  store.open(path);
  return path;
}

}  // namespace

BareRowWriter::BareRowWriter(const QString& path)
    : writer_(std::make_unique<MessagingStoreWriter>(madeStore(path))) {}

void BareRowWriter::add(QByteArray text) {
  run_.push_back(std::move(text));
  if (run_.size() == kRun) hand();
}

void BareRowWriter::hand() {
  if (run_.empty()) return;
  // After one full run lastId_ is 64, so the next run starts at 65.
  const qint64 firstId = lastId_ + 1;
  lastId_ += qint64(run_.size());
  writer_->post([run = std::move(run_), firstId](MessagingStoreWriter& writer) {
    static const QString insert = QStringLiteral(
        "INSERT INTO messages (id, type, target, sender, object, content, sent, direction) "
        "VALUES (?, 1, '1106', '1105', 'RC:TxtMsg', ?, ?, 1)");
    SQLiteStatement* const row = writer.statement(insert);
    qint64 id = firstId;
    for (const QByteArray& text : run) {
      const bool bound = row && row->bindInteger(1, id) && row->bindKeptBlob(2, text) && row->bindInteger(3, id);
      if (!row || !writer.step(*row, bound)) return false;
      ++id;
    }
    return true;
  });
  run_ = {};
}
