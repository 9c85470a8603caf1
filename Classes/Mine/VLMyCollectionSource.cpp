/*
 * Holds what the sources share: cutting rows out of the shown list and finding category names in
 * the user's tree.
 */
#include "VLMyCollectionSource.h"

#include "Other/VLLoginSingle.h"
#include "Other/VLTwoSortModel.h"

QList<VLMyCollectionSource::Entry> VLMyCollectionSource::takeRows(const QList<qsizetype>& positions) {
  QList<Entry> taken;
  for (qsizetype row : positions) taken.append(rows_[row]);
  // Removes from the back so that the positions still to come stay right: with 1 and 3, removing 1
  // first would move row 3 to 2.
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) rows_.removeAt(*it);
  return taken;
}

QStringList VLMyCollectionSource::categoryNames(qint64 id) {
  QStringList names;
  const auto tree = VLLoginSingle::newinstance()->userAllTypeArray;
  if (!tree) return names;
  for (const auto& group : *tree) {
    for (const auto& node : group) {
      if (node && node->TypeTowID == id) names << node->name;
    }
  }
  return names;
}
