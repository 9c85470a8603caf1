/*
 * Keeps one flag per list row, matched by index, so rows added to or removed from the list must be
 * mirrored here.
 */
#include "VLMarkedRows.h"

#include <algorithm>

void VLMarkedRows::append(qsizetype rows) {
  for (qsizetype i = 0; i < rows; ++i) items_.append(myCollectionItem());
}

void VLMarkedRows::removeRow(qsizetype row) {
  if (row >= 0 && row < items_.size()) items_.removeAt(row);
}

bool VLMarkedRows::toggle(qsizetype row) {
  // False also stands for a row that does not exist.
  if (row < 0 || row >= items_.size()) return false;
  items_[row].isChecked = !items_[row].isChecked;
  return items_[row].isChecked;
}

void VLMarkedRows::setAll(bool marked) {
  for (auto& item : items_) item.isChecked = marked;
}

bool VLMarkedRows::allMarked() const {
  return std::all_of(items_.begin(), items_.end(), [](const myCollectionItem& item) { return item.isChecked; });
}

// Flags on, off, on give 0 and 2; removing such rows singly must run from the end, since removeRow
// shifts the later ones.
QList<qsizetype> VLMarkedRows::markedRows() const {
  QList<qsizetype> rows;
  for (qsizetype row = 0; row < items_.size(); ++row) {
    if (items_[row].isChecked) rows.append(row);
  }
  return rows;
}
