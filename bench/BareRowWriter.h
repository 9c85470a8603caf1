#pragma once
// A row per text in a file made with the messaging store's schema, written by the store's own writer (its thread,
// connection, transactions and checkpoints) with one kept statement and nothing else: no JSON, no conversation
// counts, no known ids. The rows go to the writer in runs of 64, as the kit gives its messages.

#include "Kits/MessagingStoreWriter.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class BareRowWriter {
public:
  explicit BareRowWriter(const QString& path);

  // Main thread: adds a row, handing the run to the writer once it holds 64.
  void add(QByteArray text);
  // Main thread: hands what is added and not yet handed.
  void hand();
  // Blocks until every handed row is committed.
  void flush() { writer_->flush(); }

private:
  std::unique_ptr<MessagingStoreWriter> writer_;
  std::vector<QByteArray> run_;
  qint64 lastId_ = 0;
};
