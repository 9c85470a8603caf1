/*
 * Flattens the nested category rows into one list per channel group and answers lookups from those
 * lists. The lists and the sample ids are built on first use and then kept, so returned references
 * stay valid. Lookups scan in tree order and return a copy of the first match, or nothing.
 */
#include "CategoryTree.h"

#include "Shared/CategoryTreeRows.h"

#include <array>
#include <optional>

namespace {

// The channel group of a first-level row: the rows' first-level ids 1 ... 4 are the groups 0 ... 3.
std::optional<int> channelGroup(const CategoryTreeRows::GroupRow& groupRow) {
  constexpr qint64 kFirstChannelLevelId = 1;
  const qint64 group = groupRow.firstLevelId - kFirstChannelLevelId;
  // First-level id 3 gives group 2; id 5 gives 4, which is out of range and so no channel group.
  return group >= 0 && group < CategoryTree::kGroupCount ? std::optional(int(group)) : std::nullopt;
}

std::array<QList<CategoryTree::Category>, CategoryTree::kGroupCount> readGroups() {
  std::array<QList<CategoryTree::Category>, CategoryTree::kGroupCount> groups;
  for (const auto& groupRow : CategoryTreeRows::kTree) {
    const std::optional<int> group = channelGroup(groupRow);
    if (!group) continue;
    for (const auto& row : groupRow.categories) {
      for (const auto& leaf : row.leaves)
        groups[size_t(*group)].append({*group, row.id, leaf.id, QString::fromUtf8(leaf.name)});
    }
  }
  return groups;
}

// The leaves marked as samples, in their places; 0 for a place no leaf holds.
std::array<QList<qint64>, CategoryTree::kGroupCount> readSamples() {
  std::array<QList<qint64>, CategoryTree::kGroupCount> samples;
  // Sized up front, filled with zeros, because leaves are written by place and may come in any
  // order. Place 1 goes to index 0.
  for (auto& ids : samples) ids.resize(CategoryTreeRows::kSamplesPerGroup);
  for (const auto& groupRow : CategoryTreeRows::kTree) {
    const std::optional<int> group = channelGroup(groupRow);
    if (!group) continue;
    for (const auto& row : groupRow.categories) {
      for (const auto& leaf : row.leaves)
        if (leaf.samplePlace >= 1 && leaf.samplePlace <= CategoryTreeRows::kSamplesPerGroup)
          samples[size_t(*group)][leaf.samplePlace - 1] = leaf.id;
    }
  }
  return samples;
}

const std::array<QList<CategoryTree::Category>, CategoryTree::kGroupCount>& groups() {
  // A function-local static is initialised once, even when several threads make the first call
  // together.
  static const auto read = readGroups();
  return read;
}

}  // namespace

const QList<CategoryTree::Category>& CategoryTree::ofGroup(int group) {
  // The result is a reference, so the empty list must outlive the call.
  static const QList<Category> none;
  return group >= 0 && group < kGroupCount ? groups()[size_t(group)] : none;
}

const QList<qint64>& CategoryTree::sampleIds(int group) {
  static const auto samples = readSamples();
  static const QList<qint64> none;
  return group >= 0 && group < kGroupCount ? samples[size_t(group)] : none;
}

std::optional<CategoryTree::Category> CategoryTree::find(qint64 thirdType) {
  for (const auto& group : groups()) {
    for (const Category& category : group)
      if (category.thirdType == thirdType) return category;
  }
  return std::nullopt;
}

std::optional<CategoryTree::Category> CategoryTree::named(const QString& name) {
  for (const auto& group : groups()) {
    for (const Category& category : group)
      if (category.name == name) return category;
  }
  return std::nullopt;
}

std::optional<CategoryTree::Category> CategoryTree::withId(qint64 thirdType) {
  // Channel groups are searched first, so a leaf matched in the loops below belongs to a row
  // outside them and can be labelled kNewsGroup without checking its first-level id.
  if (const auto category = find(thirdType)) return category;
  for (const auto& groupRow : CategoryTreeRows::kTree) {
    for (const auto& row : groupRow.categories) {
      for (const auto& leaf : row.leaves)
        if (leaf.id == thirdType) return Category{kNewsGroup, row.id, leaf.id, QString::fromUtf8(leaf.name)};
    }
  }
  return std::nullopt;
}
