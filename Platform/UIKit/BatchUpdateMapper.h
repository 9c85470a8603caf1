#pragma once
// The index arithmetic of a batch of row or item updates, shared by UITableView and UICollectionView. The
// updates name deleted and reloaded positions in the old numbering and inserted ones in the new, as on the phone;
// the mapper checks them against the counts the data source gives afterwards and tells where each old position
// went, so that a list keeps its visible views and its selection across the update.

#include "NSIndexPath.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

class BatchUpdateMapper {
public:
  enum class Change { Insert, Delete, Reload };

  void add(Change change, const std::vector<NSIndexPath>& indexPaths);

  // True when `after` (rows or items per section, from the data source) is `before` with the deletions taken out
  // and the insertions added, and every deleted position existed before.
  bool matches(const std::vector<qint64>& before, const std::vector<qint64>& after) const;
  // Where an old position stands after the update; none when it was deleted.
  std::optional<NSIndexPath> map(const NSIndexPath& old) const;
  bool isReloaded(const NSIndexPath& old) const;

  // Where a position stands after the element at `from` moved to `to`: the ones between shift by one. The
  // reverse mapping is afterMove(to, from, path).
  static NSIndexPath afterMove(const NSIndexPath& from, const NSIndexPath& to, const NSIndexPath& path);

private:
  using Rows = std::set<qint64>;
  const Rows& rowsIn(const std::map<qint64, Rows>& changes, qint64 section) const;

  std::map<qint64, Rows> deleted_;
  std::map<qint64, Rows> inserted_;
  std::map<qint64, Rows> reloaded_;
};
