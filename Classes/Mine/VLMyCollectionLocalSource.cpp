/*
 * Reads the whole table into memory on each load and serves the screen from there: rows_ is what
 * shows, all_ the full list, groups_ the share of each category. groups_ and labels_ are filled in
 * one pass, so a panel row indexes both. A delete goes to the table, then to the session's list,
 * and then load rebuilds everything, which puts the full list back on show.
 */
#include "VLMyCollectionLocalSource.h"

#include "VLFooterFile.h"

#include "Foundation/JSON.h"
#include "Foundation/SystemLog.h"
#include "Foundation/SQLiteStatement.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLMyCollectionDataModel.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLSessionFiles.h"

#include <sqlite3.h>

namespace {

// One local collection from a row read by column position; a NULL text column ends the filling there.
std::shared_ptr<VLMyCollectionDataModel> collectionEntry(const SQLiteStatement& row) {
  // The text columns are checked in the order 3, 5, 2, 4, 6, and the first NULL keeps what is
  // filled so far: with column 5 NULL the entry has ID, thirdTypeName and pageId, but no date,
  // title, category or image.
  auto entry = std::make_shared<VLMyCollectionDataModel>();
  entry->ID = qint32(row.integer(0));
  const auto stopsAt = [&row](int column) {
    if (!row.isNull(column)) return false;
    NSLog(QStringLiteral("exception:column %1 is NULL").arg(column));
    return true;
  };
  if (stopsAt(3)) return entry;
  entry->thirdTypeName = row.text(3);
  entry->pageId = row.integer(1);
  if (stopsAt(5)) return entry;
  entry->date = row.text(5);
  if (stopsAt(2)) return entry;
  entry->pageTitle = row.text(2);
  if (stopsAt(4)) return entry;
  entry->secondType = row.text(4);
  if (stopsAt(6)) return entry;
  entry->imageSrc = row.text(6);
  entry->imageData = row.blob(7);
  return entry;
}

qint64 secondTypeId(const VLMyCollectionDataModel& entry) {
  const QJsonValue& type = entry.secondType;
  // The id may be held as text or as a number; text that is not a number gives 0.
  return type.isString() ? type.toString().toLongLong() : jsonInteger(type);
}

}  // namespace

QList<VLMyCollectionSource::Entry> VLMyCollectionLocalSource::readCollection() {
  QList<Entry> rows;
  VLFooterFile file;
  if (!file.handle()) return rows;
  // collectionEntry reads by position, so it depends on the column order that SELECT * returns.
  SQLiteStatement select(file.handle(), QStringLiteral("SELECT * FROM Collection order by ID DESC"));
  if (!select.isValid()) return rows;
  while (select.step() == SQLITE_ROW) rows.append(collectionEntry(select));
  return rows;
}

QList<VLMyCollectionLocalSource::Group> VLMyCollectionLocalSource::grouped(const QList<Entry>& rows) {
  QList<Group> groups;
  for (const Entry& row : rows) {
    const qint64 id = secondTypeId(*row);
    // A search from the front keeps the groups in order of first appearance: rows of categories 7,
    // 3, 7 give group 7 with two rows, then group 3 with one.
    auto found = std::find_if(groups.begin(), groups.end(), [id](const Group& group) { return group.ID == id; });
    if (found == groups.end()) {
      groups.append(Group{id, {row}});
    } else {
      found->rows.append(row);
    }
  }
  return groups;
}

void VLMyCollectionLocalSource::load() {
  rows_ = readCollection();
  all_ = rows_;
  groups_.clear();
  labels_.clear();
  for (const Group& group : grouped(all_)) {
    const QStringList names = categoryNames(group.ID);
    // The rows of a skipped group still show in the full list and count in allcount_.
    if (names.isEmpty()) continue;
    groups_.append(group);
    labels_.append(names.front());
  }
  allcount_ = qint32(all_.size());
  listener_.categoriesChanged();
  listener_.rowsReplaced();
}

void VLMyCollectionLocalSource::replaceRows(const QList<Entry>& rows) {
  rows_ = rows;
  listener_.rowsReplaced();
}

// A row outside groups_ yields an empty group, and so an empty list.
void VLMyCollectionLocalSource::showCategory(qint64 row) { replaceRows(groups_.value(row).rows); }

bool VLMyCollectionLocalSource::showAll() {
  replaceRows(all_);
  return !rows_.isEmpty();
}

QString VLMyCollectionLocalSource::categoryTitle(qint64 row) const {
  return QStringLiteral("%1(%2)").arg(labels_.value(row)).arg(groups_.value(row).rows.size());
}

void VLMyCollectionLocalSource::forget(const QList<Entry>& removed) {
  if (removed.isEmpty()) return;
  // The table is read again even when single deletes failed, so rows that are still stored come
  // back into the list.
  if (deleteFromTable(removed)) load();
}

bool VLMyCollectionLocalSource::deleteFromTable(const QList<Entry>& removed) {
  // One opened file for every row: the handle is never used after it is closed.
  VLFooterFile file;
  if (!file.handle()) return false;
  auto session = VLLoginSingle::newinstance();
  for (const Entry& entry : removed) {
    SQLiteStatement statement(file.handle(), QStringLiteral("delete from Collection   where pageid=?"));
    if (!statement.isValid()) {
      NSLog(QStringLiteral("插入SQL语句有问题"));
      continue;
    }
    const qint64 page = jsonInteger(entry->pageId);
    statement.bind(1, QVariant::fromValue<qint64>(page));
    // The session's list loses a page only after its delete has run to the end; a delete that
    // matches no row also ends in SQLITE_DONE.
    if (statement.step() != SQLITE_DONE) continue;
    NSLog(QStringLiteral("done!!!!"));
    session->userCollect = VLPostParametersModel::removingCollectedPage(session->userCollect, page);
  }
  VLSessionFiles::postSessionChanged();
  return true;
}
