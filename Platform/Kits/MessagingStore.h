#pragma once
// The instant-messaging kit's local store: conversations (pinned flag, unread count, draft, blocked flag), their
// messages and the cached user records, in one SQLite file per messaging user, with bound statements that are
// prepared once and kept. Writes go into one transaction per turn of the main run loop, committed on the next
// turn and at close: a busy chat writes the file once per turn, not once per message. Reads see every write at
// once. A file that does not read is kept aside (".corrupt") and replaced by a new one; one that cannot be made
// counts as empty and every write to it is dropped (logged). Main thread only.

#include "Foundation/WeakPtrFactory.h"
#include "Kits/MessagingConversation.h"
#include "Kits/MessagingMessage.h"
#include "Kits/MessagingUserInfo.h"

#include <QList>
#include <QString>
#include <map>
#include <memory>
#include <optional>

class SQLiteStatement;
struct sqlite3;

class MessagingStore {
public:
  MessagingStore();
  ~MessagingStore();
  MessagingStore(const MessagingStore&) = delete;
  MessagingStore& operator=(const MessagingStore&) = delete;

  // Opens (or creates) the file; closes any other first. False when it cannot be used.
  bool open(const QString& path);
  void close();
  bool isOpen() const { return db_ != nullptr; }
  QString path() const { return path_; }
  bool isEmpty() const;
  // The hub's message id is stored already.
  bool contains(qint64 messageId) const;

  // Adds the message to its conversation; a received one counts as unread unless `read`. False when the hub's
  // message id is already stored (a repeated delivery).
  bool add(const MessagingMessage& message, bool read = false);
  std::optional<MessagingConversation> conversation(int type, const QString& targetId) const;
  // Pinned first, then the newest.
  QList<MessagingConversation> conversations(const QList<int>& types) const;
  // The newest `count`, oldest first.
  QList<MessagingMessage> latestMessages(int type, const QString& targetId, int count) const;
  int unreadCount(const QList<int>& types) const;
  int unreadCount(int type, const QString& targetId) const;
  bool clearUnread(int type, const QString& targetId);
  bool setTop(int type, const QString& targetId, bool isTop);
  bool setDraft(int type, const QString& targetId, const QString& draft);
  bool remove(int type, const QString& targetId);
  bool clearMessages(int type, const QString& targetId);
  bool setBlocked(int type, const QString& targetId, bool blocked);
  bool isBlocked(int type, const QString& targetId) const;

  void saveUser(const MessagingUserInfo& user);
  std::optional<MessagingUserInfo> user(const QString& userId) const;

private:
  bool openFile(const QString& path);
  // The kept statement for `sql`, ready to bind; null when it does not prepare.
  SQLiteStatement* prepared(const QString& sql) const;
  bool execute(const QString& sql, const QVariantList& values) const;
  // Opens this turn's transaction unless one is open; false when the file cannot be written.
  bool inTransaction();
  void commit();
  bool ensureConversation(int type, const QString& targetId);
  bool insert(const MessagingMessage& message, bool read);

  sqlite3* db_ = nullptr;
  QString path_;
  mutable std::map<QString, std::unique_ptr<SQLiteStatement>> statements_;
  bool transactionOpen_ = false;
  WeakPtrFactory<MessagingStore> weakFactory_{this};
};
