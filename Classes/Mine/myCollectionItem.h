#pragma once
// The marked flag of one row of the collections or the history in edit mode; owners keep one per row.

struct myCollectionItem {
  bool isChecked = false;
};
