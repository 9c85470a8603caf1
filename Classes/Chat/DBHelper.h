#pragma once
// The chat cache's database queue: one SQLite file per messaging user, "ImkitIMDemoDB" + the user's id in
// Documents. It follows the kit's current user from any thread: while there is none it answers nothing; when
// another user becomes current it opens that user's file (never going on writing into the previous one). The
// cache's tables are created in the turn that opens a file, so every file a queue is opened on has them.

#include "Foundation/DatabaseQueue.h"
#include "Foundation/TestResetKey.h"

#include <QString>
#include <memory>

class DBHelper {
public:
  DBHelper() = delete;

  static inline const QString kFilePrefix = QStringLiteral("ImkitIMDemoDB");

  static std::shared_ptr<DatabaseQueue> getDatabaseQueue();
  static bool isTableOK(const QString& tableName, Database& db);

  // Closes the held queue.
  static void reset(TestResetKey);
};
