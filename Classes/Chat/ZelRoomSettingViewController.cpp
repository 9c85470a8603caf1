/*
 * Drops the last kLeftOutRows inherited rows, so the remaining ones keep their indices.
 */
#include "ZelRoomSettingViewController.h"

qint64 ZelRoomSettingViewController::numberOfRowsInSection(UITableView&, qint64) {
  return qint64(rows().size() - kLeftOutRows);
}
