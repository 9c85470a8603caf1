#pragma once
// The marks of a list's rows in edit mode, one flag per row (`myCollectionItem`); the marked rows are exactly
// the rows whose flag is set. Shared by the collections and the browsing history.

#include "myCollectionItem.h"

#include <QList>

class VLMarkedRows {
public:
  // `rows` unmarked flags in place of the old ones.
  void reset(qsizetype rows) { items_ = QList<myCollectionItem>(rows); }
  void append(qsizetype rows);
  void removeRow(qsizetype row);
  // The row's new flag.
  bool toggle(qsizetype row);
  void setAll(bool marked);
  // True for an empty list too.
  bool allMarked() const;
  bool isMarked(qsizetype row) const { return items_.value(row).isChecked; }
  // Ascending.
  QList<qsizetype> markedRows() const;
  const QList<myCollectionItem>& items() const { return items_; }

private:
  QList<myCollectionItem> items_;
};
