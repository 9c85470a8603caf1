#pragma once
// The instant-messaging kit's local store: conversations (pinned flag, unread count, draft, blocked flag, the last
// name given for a discussion or group), their messages and the cached user records, in one SQLite file per
// messaging user, with bound statements that are prepared once and kept. Writes run on the store's writer thread (MessagingStoreWriter), one transaction per
// batch: the messages added during a turn of the main run loop go to the writer together at its end (a long turn
// sends them every 64), written with one count per conversation; the other changes wait for their outcome. A crash
// loses at most the messages not yet given to the writer and those the writer has not committed. Reads see every write at once: they wait for the writer to catch up first, and a repeated delivery is
// known from the ids in memory. close() (a logout, another user, the end) writes everything queued. A file that
// does not read is kept aside (".corrupt") and replaced by a new one; one that cannot be made counts as empty and
// every write to it is dropped (logged). Main thread only.

#include "Foundation/WeakPtrFactory.h"
#include "Kits/MessagingConversation.h"
#include "Kits/MessagingMessage.h"
#include "Kits/MessagingMessageIds.h"
#include "Kits/MessagingUserInfo.h"

#include <QList>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class MessagingStoreWriter;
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

  // A message added and not yet written by the store's writer.
  struct Unwritten {
    MessagingMessage message;
    bool read = false;
    QByteArray contentJson;  // empty: written from message.content
  };
  // Adds the message to its conversation; a received one counts as unread unless `read`. False when the hub's
  // message id is already stored (a repeated delivery). `contentJson`, when given, is the content's JSON as it was
  // already written (a request's, the hub's), stored in place of `message.content`.
  bool add(const MessagingMessage& message, bool read = false, const QByteArray& contentJson = {});
  // Past this, a content is read for showing only to it (a record's last message, latestShownMessages), and a
  // text then holds only its start.
  static constexpr qint64 kWholeContentBytes = 64 * 1024;
  std::optional<MessagingConversation> conversation(int type, const QString& targetId) const;
  // Pinned first, then the newest.
  QList<MessagingConversation> conversations(const QList<int>& types) const;
  // The newest `count`, oldest first.
  QList<MessagingMessage> latestMessages(int type, const QString& targetId, int count) const;
  // The same for showing: a content past kWholeContentBytes read only to its start.
  QList<MessagingMessage> latestShownMessages(int type, const QString& targetId, int count) const;
  // The message the hub numbered so, or a failed send by its negative id, whole.
  std::optional<MessagingMessage> message(qint64 messageId) const;
  // A failed send is added under a negative id taken here, unique in the file (0 while none is open).
  qint64 takeUnsentId();
  // The failed send went through: it takes the hub's id and time. False when that could not be written.
  bool numberUnsent(qint64 unsentId, qint64 messageId, qint64 sentTime);
  // The id a failed send went to the hub under, kept with it so that sending it again names the same message;
  // empty for one kept without it.
  void keepClientMessageId(qint64 unsentId, const QString& clientMessageId);
  QString clientMessageId(qint64 unsentId) const;
  int unreadCount(const QList<int>& types) const;
  int unreadCount(int type, const QString& targetId) const;
  bool clearUnread(int type, const QString& targetId);
  bool setTop(int type, const QString& targetId, bool isTop);
  bool setDraft(int type, const QString& targetId, const QString& draft);
  bool remove(int type, const QString& targetId);
  bool clearMessages(int type, const QString& targetId);
  bool setBlocked(int type, const QString& targetId, bool blocked);
  bool isBlocked(int type, const QString& targetId) const;

  // The name of a discussion or a group, read back as its conversation's title.
  void saveTitle(int type, const QString& targetId, const QString& title);
  void saveUser(const MessagingUserInfo& user);
  std::optional<MessagingUserInfo> user(const QString& userId) const;

private:
  bool openFile(const QString& path);
  std::optional<MessagingMessage> lastMessage(int type, const QString& targetId) const;
  // The first kWholeContentBytes of a message's content, by its row.
  QByteArray contentHead(qint64 local) const;
  // The kept statement for `sql`, ready to bind; null when it does not prepare.
  SQLiteStatement* prepared(const QString& sql) const;
  bool execute(const QString& sql, const QVariantList& values) const;
  // Waits until the writer has written everything queued, so that a read sees it.
  void settle() const;
  // Runs the conversation's change on the writer, its row made first when `ensure`; answers its outcome.
  bool change(int type, const QString& targetId, const QString& sql, const QVariantList& values, bool ensure);
  void loadKnownIds();
  // Gives the messages added since the last time to the writer, as one job.
  void writeMessages() const;

  sqlite3* db_ = nullptr;  // reads and the schema; the writer has its own connection
  QString path_;
  mutable std::map<QString, std::unique_ptr<SQLiteStatement>> statements_;
  std::unique_ptr<MessagingStoreWriter> writer_;
  // Every hub id in the file or queued for it. Each received or sent message adds one.
  MessagingMessageIds knownIds_;
  // The lowest id a failed send holds in the file, or was handed out (0 when none).
  qint64 lowestUnsentId_ = 0;
  mutable std::vector<Unwritten> unwritten_;  // added, not yet given to the writer
  WeakPtrFactory<MessagingStore> weakFactory_{this};
};
