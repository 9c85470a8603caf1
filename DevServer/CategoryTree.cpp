#include "CategoryTree.h"

#include "Shared/CategoryTreeRows.h"

#include <array>

namespace {

// The rows' first-level ids 1 ... 4 are the channel groups 0 ... 3.
constexpr qint64 kFirstChannelLevelId = 1;

std::array<QList<CategoryTree::Category>, CategoryTree::kGroupCount> readGroups() {
  std::array<QList<CategoryTree::Category>, CategoryTree::kGroupCount> groups;
  for (const auto& groupRow : CategoryTreeRows::kTree) {
    const qint64 group = groupRow.firstLevelId - kFirstChannelLevelId;
    if (group < 0 || group >= CategoryTree::kGroupCount) continue;
    for (const auto& row : groupRow.categories) {
      for (const auto& leaf : row.leaves)
        groups[size_t(group)].append({int(group), row.id, leaf.id, QString::fromUtf8(leaf.name)});
    }
  }
  return groups;
}

const std::array<QList<CategoryTree::Category>, CategoryTree::kGroupCount>& groups() {
  static const auto read = readGroups();
  return read;
}

}  // namespace

const QList<CategoryTree::Category>& CategoryTree::ofGroup(int group) {
  static const QList<Category> none;
  return group >= 0 && group < kGroupCount ? groups()[size_t(group)] : none;
}

const QList<qint64>& CategoryTree::sampleIds(int group) {
  static const QList<QList<qint64>> samples{{25, 26, 19, 33}, {58, 62, 64, 71}, {73, 81, 97, 99}, {110, 113, 121, 111}};
  static const QList<qint64> none;
  return group >= 0 && group < samples.size() ? samples.at(group) : none;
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
  if (const auto category = find(thirdType)) return category;
  for (const auto& groupRow : CategoryTreeRows::kTree) {
    for (const auto& row : groupRow.categories) {
      for (const auto& leaf : row.leaves)
        if (leaf.id == thirdType) return Category{kNewsGroup, row.id, leaf.id, QString::fromUtf8(leaf.name)};
    }
  }
  return std::nullopt;
}
