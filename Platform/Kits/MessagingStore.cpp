#include "Kits/MessagingStore.h"

#include "Foundation/RunLoop.h"
#include "Foundation/SQLiteConnection.h"
#include "Foundation/SQLiteStatement.h"
#include "Foundation/SystemLog.h"
#include "Kits/MessagingFrame.h"
#include "Kits/MessagingStoreWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStringDecoder>
#include <algorithm>
#include <sqlite3.h>
#include <string_view>

namespace {

const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS conversations (type INTEGER NOT NULL, target TEXT NOT NULL, pinned INTEGER NOT NULL "
    "DEFAULT 0, unread INTEGER NOT NULL DEFAULT 0, draft TEXT NOT NULL DEFAULT '', blocked INTEGER NOT NULL DEFAULT "
    "0, PRIMARY KEY (type, target))",
    // `local` orders the messages of one moment as they were added: a plain rowid does that without the sequence
    // table that AUTOINCREMENT writes at every insert. Files made with AUTOINCREMENT keep it and read the same.
    "CREATE TABLE IF NOT EXISTS messages (local INTEGER PRIMARY KEY, id INTEGER NOT NULL, type INTEGER "
    "NOT NULL, target TEXT NOT NULL, sender TEXT NOT NULL, object TEXT NOT NULL, content BLOB NOT NULL, sent "
    "INTEGER NOT NULL, direction INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS messages_by_conversation ON messages (type, target, sent)",
    "CREATE UNIQUE INDEX IF NOT EXISTS messages_by_id ON messages (id) WHERE id > 0",
    // Failed sends, under the negative ids the store hands out: the next one is found without reading the table.
    "CREATE INDEX IF NOT EXISTS messages_unsent ON messages (id) WHERE id < 0",
    "CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY, name TEXT NOT NULL, portrait TEXT NOT NULL)",
    // The id each failed send went to the hub under, by its negative id.
    "CREATE TABLE IF NOT EXISTS client_ids (id INTEGER PRIMARY KEY, client TEXT NOT NULL)",
    // The last name given for a discussion or a group, shown while the hub cannot be asked.
    "CREATE TABLE IF NOT EXISTS titles (type INTEGER NOT NULL, target TEXT NOT NULL, title TEXT NOT NULL, PRIMARY "
    "KEY (type, target))",
};

const QString kMessageColumns = QStringLiteral("id, type, target, sender, object, content, sent, direction");
const QString kEnsureConversation = QStringLiteral("INSERT OR IGNORE INTO conversations (type, target) VALUES (?, ?)");

constexpr std::size_t kMessagesGivenInATurn = 64;

// The UTF-8 of `text`, kept in `last` while the same text comes again.
const QByteArray& utf8Of(const QString& text, std::pair<QString, QByteArray>& last) {
  if (text != last.first || last.second.isNull()) last = {text, text.toUtf8()};
  return last.second;
}

// On the writer: the messages, then each conversation once with the count of its messages that were kept, all kept
// or undone together; a message that is refused (already stored) is left out.
bool insertMessages(MessagingStoreWriter& writer, const std::vector<MessagingStore::Unwritten>& messages) {
  static const QString insert =
      QStringLiteral("INSERT INTO messages (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)").arg(kMessageColumns);
  static const QString count = QStringLiteral(
      "INSERT INTO conversations (type, target, unread) VALUES (?, ?, ?) ON CONFLICT (type, target) DO UPDATE SET "
      "unread = unread + excluded.unread");
  if (!writer.execute(QStringLiteral("SAVEPOINT messages"), {})) return false;
  // One kept statement, its values bound without variants and without copies: every message pays this row. The
  // texts of a burst repeat (one conversation, one sender, one kind), so each is made UTF-8 once.
  SQLiteStatement* const row = writer.statement(insert);
  std::pair<QString, QByteArray> target;
  std::pair<QString, QByteArray> sender;
  std::pair<QString, QByteArray> objectName;
  std::map<std::pair<int, QString>, int> unread;
  for (const auto& [message, read, contentJson] : messages) {
    const bool sent = message.messageDirection == MessagingMessageDirection::Send;
    const QByteArray content = contentJson.isEmpty() ? MessagingFrame::compact(message.content) : contentJson;
    const bool bound = row && row->bindInteger(1, message.messageId) &&
                       row->bindInteger(2, message.conversationType) &&
                       row->bindKeptText(3, utf8Of(message.targetId, target)) &&
                       row->bindKeptText(4, utf8Of(message.senderUserId, sender)) &&
                       row->bindKeptText(5, utf8Of(message.objectName, objectName)) && row->bindKeptBlob(6, content) &&
                       row->bindInteger(7, message.sentTime) && row->bindInteger(8, sent ? 1 : 2);
    if (!row || !writer.step(*row, bound)) continue;
    unread[{message.conversationType, message.targetId}] += sent || read ? 0 : 1;
  }
  bool counted = true;
  for (const auto& [conversation, added] : unread)
    counted = counted && writer.execute(count, {conversation.first, conversation.second, added});
  if (!counted) writer.execute(QStringLiteral("ROLLBACK TO messages"), {});
  writer.execute(QStringLiteral("RELEASE messages"), {});
  return counted;
}

// The start of the "text" of a content's JSON cut after some bytes: what a conversation's row shows of a text too
// long to read whole. Empty when "text" is not the content's first member.
QString textHead(QByteArrayView json) {
  qsizetype at = 0;
  const auto skipSpace = [&] {
    while (at < json.size() && (json[at] == ' ' || json[at] == '\n' || json[at] == '\r' || json[at] == '\t')) ++at;
  };
  const auto take = [&](QByteArrayView expected) {
    skipSpace();
    if (!json.sliced(at).startsWith(expected)) return false;
    at += expected.size();
    return true;
  };
  if (!take("{") || !take("\"text\"") || !take(":") || !take("\"")) return {};
  QString head;
  // An unfinished character at the cut stays in the decoder.
  QStringDecoder utf8(QStringDecoder::Utf8);
  qsizetype plain = at;
  const auto flush = [&] { head += utf8.decode(json.sliced(plain, at - plain)); };
  bool cut = false;
  while (!cut && at < json.size() && json[at] != '"') {
    if (json[at] != '\\') {
      ++at;
      continue;
    }
    flush();
    const char escaped = at + 1 < json.size() ? json[at + 1] : 0;
    static constexpr std::string_view kFrom = "\"\\/bfnrt", kTo = "\"\\/\b\f\n\r\t";
    bool ok = escaped != 0 && kFrom.find(escaped) != std::string_view::npos;
    if (ok) {
      head += QChar(kTo[kFrom.find(escaped)]);
      at += 2;
    } else if (escaped == 'u' && at + 6 <= json.size()) {
      const ushort unit = json.sliced(at + 2, 4).toByteArray().toUShort(&ok, 16);
      if (ok) head += QChar(char16_t(unit));
      at += 6;
    }
    // A cut or broken escape ends what is read.
    cut = !ok;
    plain = at;
  }
  if (!cut) flush();
  // Never half a surrogate pair.
  if (!head.isEmpty() && head.back().isHighSurrogate()) head.chop(1);
  return head;
}

MessagingMessage messageAt(SQLiteStatement& row) {
  MessagingMessage message;
  message.messageId = row.integer(0);
  message.conversationType = int(row.integer(1));
  message.targetId = row.text(2);
  message.senderUserId = row.text(3);
  message.objectName = row.text(4);
  message.content = QJsonDocument::fromJson(row.blob(5)).object();
  message.sentTime = row.integer(6);
  message.messageDirection = row.integer(7) == 1 ? MessagingMessageDirection::Send : MessagingMessageDirection::Receive;
  return message;
}

// A run of a kept statement, which is made ready again when the run ends: a read left on a row would keep the
// file's read open, and the writer's checkpoints could not pass it.
class KeptRun {
public:
  explicit KeptRun(SQLiteStatement* statement) : statement_(statement) {}
  ~KeptRun() {
    if (statement_) statement_->reset();
  }
  KeptRun(const KeptRun&) = delete;
  KeptRun& operator=(const KeptRun&) = delete;
  explicit operator bool() const { return statement_ != nullptr; }
  SQLiteStatement* operator->() const { return statement_; }
  SQLiteStatement& operator*() const { return *statement_; }

private:
  SQLiteStatement* statement_;
};

QString typeList(const QList<int>& types) {
  QStringList numbers;
  for (int type : types) numbers.append(QString::number(type));
  return numbers.join(u',');
}

}  // namespace

MessagingStore::MessagingStore() = default;

MessagingStore::~MessagingStore() { close(); }

bool MessagingStore::open(const QString& path) {
  if (db_ && path_ == path) return true;
  close();
  QDir().mkpath(QFileInfo(path).absolutePath());
  bool opened = openFile(path);
  if (!opened) {
    // A file that does not read is kept aside and the store starts afresh.
    NSLog(QStringLiteral("Messaging: the store %1 does not read; kept aside as .corrupt").arg(path));
    QFile::remove(path + QStringLiteral(".corrupt"));
    QFile::rename(path, path + QStringLiteral(".corrupt"));
    opened = openFile(path);
  }
  if (!opened) {
    NSLog(QStringLiteral("Messaging: the store cannot be opened; it counts as empty"));
    return false;
  }
  loadKnownIds();
  writer_ = std::make_unique<MessagingStoreWriter>(path);
  return true;
}

void MessagingStore::loadKnownIds() {
  knownIds_.clear();
  // In the order of the index on the hub id, so that each is appended.
  SQLiteStatement ids(db_, QStringLiteral("SELECT id FROM messages WHERE id > 0 ORDER BY id"));
  while (ids.step() == SQLITE_ROW) knownIds_.insert(ids.integer(0));
  SQLiteStatement lowest(db_, QStringLiteral("SELECT COALESCE(MIN(id), 0) FROM messages WHERE id < 0"));
  // Ids handed out for sends still on their way stay taken.
  if (lowest.step() == SQLITE_ROW) lowestUnsentId_ = std::min(lowestUnsentId_, lowest.integer(0));
}

qint64 MessagingStore::takeUnsentId() { return db_ ? --lowestUnsentId_ : 0; }

bool MessagingStore::numberUnsent(qint64 unsentId, qint64 messageId, qint64 sentTime) {
  if (!writer_ || unsentId >= 0) return false;
  writeMessages();  // the failed message may still be on its way to the file
  // A hub id stored already (a repeated answer) leaves nothing to number: the failed copy goes.
  if (messageId <= 0 || !knownIds_.insert(messageId)) {
    return writer_->run([unsentId](MessagingStoreWriter& writer) {
      writer.execute(QStringLiteral("DELETE FROM client_ids WHERE id = ?"), {unsentId});
      return writer.execute(QStringLiteral("DELETE FROM messages WHERE id = ?"), {unsentId});
    });
  }
  return writer_->run([unsentId, messageId, sentTime](MessagingStoreWriter& writer) {
    writer.execute(QStringLiteral("DELETE FROM client_ids WHERE id = ?"), {unsentId});
    return writer.execute(QStringLiteral("UPDATE messages SET id = ?, sent = ? WHERE id = ?"),
                          {messageId, sentTime, unsentId});
  });
}

void MessagingStore::keepClientMessageId(qint64 unsentId, const QString& clientMessageId) {
  if (!writer_ || unsentId >= 0) return;
  writeMessages();
  writer_->post([unsentId, clientMessageId](MessagingStoreWriter& writer) {
    // A negative id handed out again, after the failed messages were cleared, names its new message.
    return writer.execute(QStringLiteral("INSERT OR REPLACE INTO client_ids (id, client) VALUES (?, ?)"),
                          {unsentId, clientMessageId});
  });
}

QString MessagingStore::clientMessageId(qint64 unsentId) const {
  if (!db_) return {};
  settle();
  KeptRun row(prepared(QStringLiteral("SELECT client FROM client_ids WHERE id = ?")));
  return row && row->bindAll({unsentId}) && row->step() == SQLITE_ROW ? row->text(0) : QString();
}

bool MessagingStore::openFile(const QString& path) {
  sqlite3* handle = nullptr;
  bool ready = SQLiteConnection::open(path, &handle) == SQLITE_OK;
  db_ = handle;
  // A message arrives many times a second in a busy chat: the write-ahead log keeps each insert from syncing the
  // whole file, and a crash loses at most the last few, which the hub does not send again.
  ready = ready && sqlite3_exec(handle, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                                nullptr) == SQLITE_OK;
  ready = ready && sqlite3_busy_timeout(handle, 5000) == SQLITE_OK;
  for (const char* statement : kSchema) ready = ready && execute(QString::fromLatin1(statement), {});
  if (!ready) {
    statements_.clear();
    sqlite3_close(handle);
    db_ = nullptr;
    return false;
  }
  path_ = path;
  return true;
}

bool MessagingStore::contains(qint64 messageId) const {
  return db_ && messageId > 0 && knownIds_.contains(messageId);
}

void MessagingStore::close() {
  writeMessages();
  writer_.reset();  // writes what is queued
  knownIds_.clear();
  lowestUnsentId_ = 0;
  statements_.clear();  // a connection closes only once its statements are finalized
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  path_.clear();
}

SQLiteStatement* MessagingStore::prepared(const QString& sql) const {
  if (!db_) return nullptr;
  auto found = statements_.find(sql);
  if (found == statements_.end()) {
    auto statement = std::make_unique<SQLiteStatement>(db_, sql);
    if (!statement->isValid()) return nullptr;
    found = statements_.emplace(sql, std::move(statement)).first;
  }
  found->second->reset();
  return found->second.get();
}

bool MessagingStore::execute(const QString& sql, const QVariantList& values) const {
  KeptRun statement(prepared(sql));
  const bool done = statement && statement->bindAll(values) && statement->step() == SQLITE_DONE;
  if (!done && db_) NSLog(QStringLiteral("Messaging: a store statement failed"));
  return done;
}

void MessagingStore::settle() const {
  writeMessages();  // reads see every message added
  if (writer_) writer_->flush();
}

void MessagingStore::writeMessages() const {
  if (unwritten_.empty() || !writer_) return;
  writer_->post([messages = std::exchange(unwritten_, {})](MessagingStoreWriter& writer) {
    return insertMessages(writer, messages);
  });
  unwritten_.reserve(kMessagesGivenInATurn);  // a busy turn fills it without growing it step by step
}

bool MessagingStore::change(int type, const QString& targetId, const QString& sql, const QVariantList& values,
                            bool ensure) {
  if (!writer_) return false;
  writeMessages();  // in the order the calls came
  return writer_->run([type, targetId, sql, values, ensure](MessagingStoreWriter& writer) {
    return (!ensure || writer.execute(kEnsureConversation, {type, targetId})) && writer.execute(sql, values);
  });
}

bool MessagingStore::isEmpty() const {
  if (!db_) return true;
  settle();
  KeptRun count(prepared(QStringLiteral("SELECT COUNT(*) FROM messages")));
  return !count || count->step() != SQLITE_ROW || count->integer(0) == 0;
}

bool MessagingStore::add(const MessagingMessage& message, bool read, const QByteArray& contentJson) {
  if (!writer_) return false;
  if (message.messageId > 0 && !knownIds_.insert(message.messageId)) return false;
  unwritten_.push_back({message, read, contentJson});
  if (unwritten_.size() >= kMessagesGivenInATurn) {
    writeMessages();  // a long turn gives them as it goes, so that the writer works beside it
  } else if (unwritten_.size() == 1) {
    RunLoop::main().post([weak = weakFactory_.weakPtr()] {
      if (weak) weak->writeMessages();
    });
  }
  return true;
}

std::optional<MessagingConversation> MessagingStore::conversation(int type, const QString& targetId) const {
  if (!db_) return std::nullopt;
  settle();
  KeptRun row(prepared(QStringLiteral(
      "SELECT c.pinned, c.unread, c.draft, COALESCE(t.title, '') FROM conversations c LEFT JOIN titles t ON t.type = "
      "c.type AND t.target = c.target WHERE c.type = ? AND c.target = ?")));
  if (!row || !row->bindAll({type, targetId}) || row->step() != SQLITE_ROW) return std::nullopt;
  MessagingConversation conversation{type,         targetId, row->integer(0) != 0, int(row->integer(1)),
                                     row->text(2), {},       0,                    {}};
  conversation.conversationTitle = row->text(3);
  if (const auto last = lastMessage(type, targetId)) {
    conversation.lastestMessage = *last;
    conversation.sentTime = last->sentTime;
    conversation.senderUserId = last->senderUserId;
  }
  return conversation;
}

std::optional<MessagingMessage> MessagingStore::lastMessage(int type, const QString& targetId) const {
  const QList<MessagingMessage> last = latestShownMessages(type, targetId, 1);
  return last.isEmpty() ? std::nullopt : std::optional(last.first());
}

QList<MessagingMessage> MessagingStore::latestShownMessages(int type, const QString& targetId, int count) const {
  QList<MessagingMessage> found;
  if (!db_) return found;
  settle();
  // A content of more than the bound is not loaded: another user's text of megabytes is not read and parsed whole
  // each time the list or the chat is read. Its start is read through SQLite's blob handle, which reads only the
  // pages asked for.
  static const QString latest = QStringLiteral(
      "SELECT id, type, target, sender, object, CASE WHEN length(content) > ?1 THEN x'' ELSE content END, sent, "
      "direction, local, length(content) FROM messages WHERE type = ?2 AND target = ?3 ORDER BY sent DESC, local DESC "
      "LIMIT ?4");
  KeptRun rows(prepared(latest));
  if (!rows || !rows->bindAll({kWholeContentBytes, type, targetId, count})) return found;
  while (rows->step() == SQLITE_ROW) {
    MessagingMessage message = messageAt(*rows);
    if (rows->integer(9) > kWholeContentBytes) {
      const QString text = message.kind() == MessagingMessageKind::Text ? textHead(contentHead(rows->integer(8))) : QString();
      message.content = text.isEmpty() ? QJsonObject() : QJsonObject{{QStringLiteral("text"), text}};
    }
    found.prepend(message);
  }
  return found;
}

std::optional<MessagingMessage> MessagingStore::message(qint64 messageId) const {
  if (!db_ || messageId == 0) return std::nullopt;
  settle();
  static const QString byId = QStringLiteral("SELECT %1 FROM messages WHERE id = ?").arg(kMessageColumns);
  KeptRun row(prepared(byId));
  if (!row || !row->bindAll({messageId}) || row->step() != SQLITE_ROW) return std::nullopt;
  return messageAt(*row);
}

QByteArray MessagingStore::contentHead(qint64 local) const {
  sqlite3_blob* blob = nullptr;
  QByteArray head;
  if (sqlite3_blob_open(db_, "main", "messages", "content", local, 0, &blob) == SQLITE_OK) {
    head.resize(std::min<qint64>(kWholeContentBytes, sqlite3_blob_bytes(blob)));
    if (sqlite3_blob_read(blob, head.data(), int(head.size()), 0) != SQLITE_OK) head.clear();
  }
  sqlite3_blob_close(blob);
  return head;
}

QList<MessagingConversation> MessagingStore::conversations(const QList<int>& types) const {
  QList<MessagingConversation> found;
  if (!db_ || types.isEmpty()) return found;
  settle();
  KeptRun rows(prepared(
      QStringLiteral("SELECT c.type, c.target FROM conversations c LEFT JOIN messages m ON m.type = c.type AND "
                     "m.target = c.target WHERE c.type IN (%1) GROUP BY c.type, c.target ORDER BY c.pinned DESC, "
                     "MAX(m.sent) DESC")
          .arg(typeList(types))));
  while (rows && rows->step() == SQLITE_ROW) {
    if (auto one = conversation(int(rows->integer(0)), rows->text(1))) found.append(*one);
  }
  return found;
}

QList<MessagingMessage> MessagingStore::latestMessages(int type, const QString& targetId, int count) const {
  QList<MessagingMessage> found;
  if (!db_) return found;
  settle();
  static const QString latest =
      QStringLiteral("SELECT %1 FROM messages WHERE type = ? AND target = ? ORDER BY sent DESC, local DESC LIMIT ?")
          .arg(kMessageColumns);
  KeptRun rows(prepared(latest));
  if (!rows || !rows->bindAll({type, targetId, count})) return found;
  while (rows->step() == SQLITE_ROW) found.prepend(messageAt(*rows));
  return found;
}

int MessagingStore::unreadCount(const QList<int>& types) const {
  if (!db_ || types.isEmpty()) return 0;
  settle();
  KeptRun sum(prepared(
      QStringLiteral("SELECT COALESCE(SUM(unread), 0) FROM conversations WHERE type IN (%1)").arg(typeList(types))));
  return sum && sum->step() == SQLITE_ROW ? int(sum->integer(0)) : 0;
}

int MessagingStore::unreadCount(int type, const QString& targetId) const {
  if (!db_) return 0;
  settle();
  KeptRun row(prepared(QStringLiteral("SELECT unread FROM conversations WHERE type = ? AND target = ?")));
  return row && row->bindAll({type, targetId}) && row->step() == SQLITE_ROW ? int(row->integer(0)) : 0;
}

bool MessagingStore::clearUnread(int type, const QString& targetId) {
  return change(type, targetId, QStringLiteral("UPDATE conversations SET unread = 0 WHERE type = ? AND target = ?"),
                {type, targetId}, false);
}

bool MessagingStore::setTop(int type, const QString& targetId, bool isTop) {
  return change(type, targetId, QStringLiteral("UPDATE conversations SET pinned = ? WHERE type = ? AND target = ?"),
                {isTop ? 1 : 0, type, targetId}, true);
}

bool MessagingStore::setDraft(int type, const QString& targetId, const QString& draft) {
  return change(type, targetId, QStringLiteral("UPDATE conversations SET draft = ? WHERE type = ? AND target = ?"),
                {draft, type, targetId}, true);
}

bool MessagingStore::remove(int type, const QString& targetId) {
  return change(type, targetId, QStringLiteral("DELETE FROM conversations WHERE type = ? AND target = ?"),
                {type, targetId}, false);
}

bool MessagingStore::clearMessages(int type, const QString& targetId) {
  const bool cleared =
      change(type, targetId, QStringLiteral("DELETE FROM messages WHERE type = ? AND target = ?"), {type, targetId},
             false) &&
      clearUnread(type, targetId);
  if (db_) loadKnownIds();  // a cleared message delivered again is new again
  return cleared;
}

bool MessagingStore::setBlocked(int type, const QString& targetId, bool blocked) {
  return change(type, targetId, QStringLiteral("UPDATE conversations SET blocked = ? WHERE type = ? AND target = ?"),
                {blocked ? 1 : 0, type, targetId}, true);
}

bool MessagingStore::isBlocked(int type, const QString& targetId) const {
  settle();
  KeptRun row(prepared(QStringLiteral("SELECT blocked FROM conversations WHERE type = ? AND target = ?")));
  return row && row->bindAll({type, targetId}) && row->step() == SQLITE_ROW && row->integer(0) != 0;
}

void MessagingStore::saveTitle(int type, const QString& targetId, const QString& title) {
  if (!writer_) return;
  writeMessages();
  writer_->post([type, targetId, title](MessagingStoreWriter& writer) {
    return writer.execute(QStringLiteral("INSERT OR REPLACE INTO titles (type, target, title) VALUES (?, ?, ?)"),
                          {type, targetId, title});
  });
}

void MessagingStore::saveUser(const MessagingUserInfo& user) {
  if (!writer_) return;
  writeMessages();
  writer_->post([user](MessagingStoreWriter& writer) {
    return writer.execute(QStringLiteral("INSERT OR REPLACE INTO users (id, name, portrait) VALUES (?, ?, ?)"),
                          {user.userId, user.name, user.portraitUri});
  });
}

std::optional<MessagingUserInfo> MessagingStore::user(const QString& userId) const {
  if (!db_) return std::nullopt;
  settle();
  KeptRun row(prepared(QStringLiteral("SELECT name, portrait FROM users WHERE id = ?")));
  if (!row || !row->bindAll({userId}) || row->step() != SQLITE_ROW) return std::nullopt;
  return MessagingUserInfo{userId, row->text(0), row->text(1)};
}
