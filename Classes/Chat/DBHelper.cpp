/*
 * Keeps one database queue open for the current messaging user and replaces it when the user's
 * path changes. Callers should ask for the queue each time instead of keeping it, because a kept
 * one stays on the earlier user's file.
 */
#include "DBHelper.h"

#include "ZeDataBaseManager.h"

#include "Foundation/OutsideName.h"
#include "Foundation/Sandbox.h"
#include "Kits/MessagingKit.h"

#include <mutex>

namespace {

std::mutex& queueMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<DatabaseQueue>& heldQueue() {
  static std::shared_ptr<DatabaseQueue> queue;
  return queue;
}

QString pathForUser(const QString& userId) {
  return Sandbox::documentsDirectory() + u'/' + DBHelper::kFilePrefix + OutsideName::segment(userId);
}

}  // namespace

std::shared_ptr<DatabaseQueue> DBHelper::getDatabaseQueue() {
  const QString userId = MessagingKit::sharedKit().currentUserIdFromAnyThread();
  if (userId.isEmpty()) return nullptr;
  const QString path = pathForUser(userId);
  // Held through comparing, opening and creating the tables, so two threads cannot open the same
  // file twice or receive a queue without tables.
  std::lock_guard lock(queueMutex());
  auto& queue = heldQueue();
  if (queue && queue->path() == path) return queue;
  queue = std::make_shared<DatabaseQueue>(path);
  queue->inDatabase([](Database& db) { ZeDataBaseManager::CreateUserTable(db); });
  return queue;
}

bool DBHelper::isTableOK(const QString& tableName, Database& db) { return db.tableExists(tableName); }

void DBHelper::reset(TestResetKey) {
  std::lock_guard lock(queueMutex());
  heldQueue().reset();
}
