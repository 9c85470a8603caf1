/*
 * Collects the changed rows per section as sorted sets and computes from them where old rows end
 * up. add() has to receive the whole batch before matches() or map() is asked, since both read the
 * accumulated sets. afterMove() uses none of that state.
 */
#include "BatchUpdateMapper.h"

#include <iterator>

void BatchUpdateMapper::add(Change change, const std::vector<NSIndexPath>& indexPaths) {
  auto& target = change == Change::Delete ? deleted_ : change == Change::Insert ? inserted_ : reloaded_;
  for (const NSIndexPath& path : indexPaths) target[path.section()].insert(path.row());
}

const BatchUpdateMapper::Rows& BatchUpdateMapper::rowsIn(const std::map<qint64, Rows>& changes, qint64 section) const {
  static const Rows none;
  auto it = changes.find(section);
  return it == changes.end() ? none : it->second;
}

bool BatchUpdateMapper::matches(const std::vector<qint64>& before, const std::vector<qint64>& after) const {
  if (before.size() != after.size()) return false;
  for (size_t s = 0; s < before.size(); ++s) {
    const Rows& gone = rowsIn(deleted_, qint64(s));
    if (after[s] != before[s] - qint64(gone.size()) + qint64(rowsIn(inserted_, qint64(s)).size())) return false;
    // The set is sorted, so its first and last rows bound the others.
    if (!gone.empty() && (*gone.begin() < 0 || *gone.rbegin() >= before[s])) return false;
  }
  return true;
}

std::optional<NSIndexPath> BatchUpdateMapper::map(const NSIndexPath& old) const {
  const Rows& gone = rowsIn(deleted_, old.section());
  if (gone.count(old.row())) return std::nullopt;
  // Old row 4 with rows 1 and 2 deleted becomes 2. With rows 0 and 3 inserted, 0 pushes it to 3,
  // and then 3 pushes it to 4; the ascending order of the set is what makes this right.
  qint64 row = old.row() - qint64(std::distance(gone.begin(), gone.lower_bound(old.row())));
  // Inserted rows are numbered in the new order: each one at or before this row pushes it down.
  for (qint64 insertedRow : rowsIn(inserted_, old.section())) {
    if (insertedRow <= row) ++row;
  }
  return NSIndexPath(old.section(), row);
}

bool BatchUpdateMapper::isReloaded(const NSIndexPath& old) const {
  return rowsIn(reloaded_, old.section()).count(old.row()) > 0;
}

NSIndexPath BatchUpdateMapper::afterMove(const NSIndexPath& from, const NSIndexPath& to, const NSIndexPath& path) {
  if (path == from) return to;
  qint64 row = path.row();
  // Closing the gap comes before opening the new one, because the target row is counted without
  // the moved element. Moving row 1 to 3 takes row 3 to 2, and moving row 3 to 1 takes row 1 to 2.
  if (path.section() == from.section() && row > from.row()) --row;
  if (path.section() == to.section() && row >= to.row()) ++row;
  return NSIndexPath(path.section(), row);
}
