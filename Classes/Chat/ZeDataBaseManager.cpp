/*
 * Keeps users, friends, the blacklist and groups in four tables, turning records into bound
 * arguments on the way in and rows back into records on the way out. Single calls go through
 * update or select, which take one turn of DBHelper's queue; the replace calls go through
 * inTransaction, where a false from the block marks failure. A missing queue makes reads empty,
 * single writes do nothing and the replace calls false. The REPLACE statements rely on the unique
 * indexes that CreateUserTable makes beside the tables.
 */
#include "ZeDataBaseManager.h"

#include "DBHelper.h"

#include "Foundation/OutsideText.h"

#include <functional>

namespace {

struct TableDefinition {
  const char* name;
  const char* create;
  const char* index;
};

// The primary key is a plain row number; the unique index on userid or groupId is what gives a
// record its identity.
constexpr TableDefinition kTables[] = {
    {"USERTABLE", "CREATE TABLE USERTABLE (id integer PRIMARY KEY autoincrement, userid text,name text, portraitUri text)",
     "CREATE unique INDEX idx_userid ON USERTABLE(userid);"},
    {"GROUPTABLEV2",
     "CREATE TABLE GROUPTABLEV2 (id integer PRIMARY KEY autoincrement, groupId text,name text, portraitUri "
     "text,inNumber text,maxNumber text ,introduce text ,creatorId text,creatorTime text, isJoin text)",
     "CREATE unique INDEX idx_groupid ON GROUPTABLEV2(groupId);"},
    {"FRIENDTABLE",
     "CREATE TABLE FRIENDTABLE (id integer PRIMARY KEY autoincrement, userid text,name text, portraitUri text)",
     "CREATE unique INDEX idx_friendId ON FRIENDTABLE(userid);"},
    {"BLACKTABLE", "CREATE TABLE BLACKTABLE (id integer PRIMARY KEY autoincrement, userid text,name text, portraitUri text)",
     "CREATE unique INDEX idx_blackId ON BLACKTABLE(userid);"},
};

// REPLACE removes the row whose userid clashes in the unique index and inserts a fresh one, so a
// repeated user is updated rather than doubled and gets a new id. SQLite treats NULLs as distinct
// in such an index, so a null userid replaces nothing.
const QString kReplaceUser = QStringLiteral("REPLACE INTO USERTABLE (userid, name, portraitUri) VALUES (?, ?, ?)");
const QString kReplaceFriend = QStringLiteral("REPLACE INTO FRIENDTABLE (userid, name, portraitUri) VALUES (?, ?, ?)");
const QString kReplaceBlack = QStringLiteral("REPLACE INTO BLACKTABLE (userid, name, portraitUri) VALUES (?, ?, ?)");
// The nine columns stand in the order of groupArguments; change both together.
const QString kReplaceGroup = QStringLiteral(
    "REPLACE INTO GROUPTABLEV2 (groupId, name,portraitUri,inNumber,maxNumber,introduce,creatorId,creatorTime,isJoin) "
    "VALUES (?,?,?,?,?,?,?,?,?)");

// A missing value is stored as NULL, as the bound nil of the record was.
QVariant orNull(const QString& text) { return text.isNull() ? QVariant() : QVariant(text); }

QVariantList userArguments(const MessagingUserInfo& user) {
  return {orNull(user.userId), orNull(OutsideText::name(user.name)), orNull(user.portraitUri)};
}

QVariantList groupArguments(const ZelGroupInfo& group) {
  // isJoin goes in as the text 1 or 0, since its column is text.
  return {orNull(group.groupId),   orNull(OutsideText::title(group.groupName)), orNull(group.portraitUri),
          orNull(group.number),    orNull(group.maxNumber), orNull(group.introduce),
          orNull(group.creatorId), orNull(group.creatorTime), QString::number(group.isJoin ? 1 : 0)};
}

MessagingUserInfo userFromRow(const ResultSet& row) {
  // Rows written before names were bounded may hold a whole one.
  return {row.stringForColumn(QStringLiteral("userid")), OutsideText::name(row.stringForColumn(QStringLiteral("name"))),
          row.stringForColumn(QStringLiteral("portraitUri"))};
}

ZelGroupInfo groupFromRow(const ResultSet& row) {
  ZelGroupInfo group;
  group.groupId = row.stringForColumn(QStringLiteral("groupId"));
  group.groupName = OutsideText::title(row.stringForColumn(QStringLiteral("name")));
  group.portraitUri = row.stringForColumn(QStringLiteral("portraitUri"));
  group.number = row.stringForColumn(QStringLiteral("inNumber"));
  group.maxNumber = row.stringForColumn(QStringLiteral("maxNumber"));
  group.introduce = row.stringForColumn(QStringLiteral("introduce"));
  group.creatorId = row.stringForColumn(QStringLiteral("creatorId"));
  group.creatorTime = row.stringForColumn(QStringLiteral("creatorTime"));
  group.isJoin = row.boolForColumn(QStringLiteral("isJoin"));
  return group;
}

// The callers' blocks capture locals by reference, which works because inDatabase returns after
// the block has run.
void inQueue(const std::function<void(Database& db)>& block) {
  if (auto queue = DBHelper::getDatabaseQueue()) queue->inDatabase(block);
}

bool inTransaction(const std::function<bool(Database& db)>& block) {
  auto queue = DBHelper::getDatabaseQueue();
  // Without a queue the block is not run and the answer is false, the same as for a failed
  // statement.
  return queue && queue->inTransaction(block);
}

void update(const QString& sql, const QVariantList& arguments = {}) {
  inQueue([&](Database& db) { db.executeUpdate(sql, arguments); });
}

// Runs a query and turns its rows into records with read, whose type also fixes Record. The rows
// are read and closed inside the block, while it is still this call's turn on the database.
template <class Record>
QList<Record> select(const QString& sql, const QVariantList& arguments, Record (*read)(const ResultSet&)) {
  QList<Record> records;
  inQueue([&](Database& db) {
    ResultSet rows = db.executeQuery(sql, arguments);
    while (rows.next()) records.append(read(rows));
    rows.close();
  });
  return records;
}

// The look-ups by id use this; the unique index leaves them one row at most for a non-null id.
template <class Record>
std::optional<Record> last(const QList<Record>& records) {
  return records.isEmpty() ? std::nullopt : std::optional(records.last());
}

// Stops at the first failing row; its false must reach inTransaction so that the rows before it
// are undone.
bool insertAll(Database& db, const QString& sql, const QList<MessagingUserInfo>& users) {
  for (const MessagingUserInfo& user : users) {
    if (!db.executeUpdate(sql, userArguments(user))) return false;
  }
  return true;
}

}  // namespace

ZeDataBaseManager& ZeDataBaseManager::shareInstance() {
  static ZeDataBaseManager manager;
  return manager;
}

void ZeDataBaseManager::CreateUserTable(Database& db) {
  for (const TableDefinition& table : kTables) {
    // Tables are checked one by one, so a file that lacks just one gets that one and its index.
    if (DBHelper::isTableOK(QLatin1String(table.name), db)) continue;
    db.executeUpdate(QLatin1String(table.create));
    db.executeUpdate(QLatin1String(table.index));
  }
}

void ZeDataBaseManager::insertUserToDB(const MessagingUserInfo& user) { update(kReplaceUser, userArguments(user)); }

void ZeDataBaseManager::insertBlackListToDB(const MessagingUserInfo& user) {
  update(kReplaceBlack, userArguments(user));
}

QList<MessagingUserInfo> ZeDataBaseManager::getBlackList() {
  return select(QStringLiteral("SELECT * FROM BLACKTABLE"), {}, userFromRow);
}

void ZeDataBaseManager::removeBlackList(const QString& userId) {
  update(QStringLiteral("DELETE FROM BLACKTABLE WHERE userid=?"), {userId});
}

void ZeDataBaseManager::clearBlackListData() { update(QStringLiteral("DELETE FROM BLACKTABLE")); }

std::optional<MessagingUserInfo> ZeDataBaseManager::getUserByUserId(const QString& userId) {
  return last(select(QStringLiteral("SELECT * FROM USERTABLE where userid = ?"), {userId}, userFromRow));
}

QList<MessagingUserInfo> ZeDataBaseManager::getAllUserInfo() {
  return select(QStringLiteral("SELECT * FROM USERTABLE"), {}, userFromRow);
}

void ZeDataBaseManager::insertGroupToDB(const ZelGroupInfo& group) {
  // Groups with an empty id would replace one another through the unique index, and null ones
  // would pile up.
  if (group.groupId.isEmpty()) return;
  update(kReplaceGroup, groupArguments(group));
}

std::optional<ZelGroupInfo> ZeDataBaseManager::getGroupByGroupId(const QString& groupId) {
  return last(select(QStringLiteral("SELECT * FROM GROUPTABLEV2 where groupId = ?"), {groupId}, groupFromRow));
}

QList<ZelGroupInfo> ZeDataBaseManager::getAllGroup() {
  // groupId is text, so "10" sorts before "9".
  return select(QStringLiteral("SELECT * FROM GROUPTABLEV2 ORDER BY groupId"), {}, groupFromRow);
}

void ZeDataBaseManager::insertFriendToDB(const MessagingUserInfo& user) {
  update(kReplaceFriend, userArguments(user));
}

QList<MessagingUserInfo> ZeDataBaseManager::getAllFriends() {
  return select(QStringLiteral("SELECT * FROM FRIENDTABLE"), {}, userFromRow);
}

void ZeDataBaseManager::clearGroupsData() { update(QStringLiteral("DELETE FROM GROUPTABLEV2")); }

void ZeDataBaseManager::clearFriendsData() { update(QStringLiteral("DELETE FROM FRIENDTABLE")); }

void ZeDataBaseManager::deleteFriendFromDB(const QString& userId) {
  update(QStringLiteral("DELETE FROM FRIENDTABLE WHERE userid=?"), {userId});
}

bool ZeDataBaseManager::replaceAllFriends(const QList<MessagingUserInfo>& friends, bool alsoUsers) {
  return inTransaction([&](Database& db) {
    // The chain stops at the first failure. An empty list leaves the friends table empty and
    // succeeds; the user table is added to without being cleared.
    return db.executeUpdate(QStringLiteral("DELETE FROM FRIENDTABLE")) && insertAll(db, kReplaceFriend, friends) &&
           (!alsoUsers || insertAll(db, kReplaceUser, friends));
  });
}

bool ZeDataBaseManager::replaceAllGroups(const QList<ZelGroupInfo>& groups) {
  return inTransaction([&](Database& db) {
    if (!db.executeUpdate(QStringLiteral("DELETE FROM GROUPTABLEV2"))) return false;
    for (const ZelGroupInfo& group : groups) {
      // A group without an id is passed over and does not fail the transaction.
      if (!group.groupId.isEmpty() && !db.executeUpdate(kReplaceGroup, groupArguments(group))) return false;
    }
    return true;
  });
}

bool ZeDataBaseManager::replaceAllUsers(const QList<MessagingUserInfo>& users) {
  // There is no DELETE here, so users missing from the list keep their rows.
  return inTransaction([&](Database& db) { return insertAll(db, kReplaceUser, users); });
}
