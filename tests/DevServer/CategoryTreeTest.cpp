#include "CategoryRoutes.h"
#include "CategoryTree.h"
#include "ServedArticles.h"

#include "Shared/CategoryTreeRows.h"

#include <QJsonArray>
#include <QList>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

// The rows mark each channel group's sample categories in its own rows, one in each place, and the news group's
// none: what a channel lists for a request that names no subscriptions is its own group's.
TEST(CategoryTree, EachChannelGroupsSamplesLieInItsOwnGroupOneInEachPlace) {
  for (const auto& groupRow : CategoryTreeRows::kTree) {
    SCOPED_TRACE(groupRow.firstLevelId);
    QList<int> places;
    for (const auto& row : groupRow.categories)
      for (const auto& leaf : row.leaves)
        if (leaf.samplePlace != 0) places << leaf.samplePlace;
    std::sort(places.begin(), places.end());
    const bool channel = groupRow.firstLevelId >= 1 && groupRow.firstLevelId <= CategoryTree::kGroupCount;
    EXPECT_EQ(places, channel ? QList<int>({1, 2, 3, 4}) : QList<int>());
  }
  for (int group = 0; group < CategoryTree::kGroupCount; ++group) {
    SCOPED_TRACE(group);
    const QList<qint64>& samples = CategoryTree::sampleIds(group);
    EXPECT_EQ(samples.size(), CategoryTreeRows::kSamplesPerGroup);
    EXPECT_EQ(QSet<qint64>(samples.cbegin(), samples.cend()).size(), samples.size());
    for (const qint64 id : samples) {
      const auto category = CategoryTree::find(id);
      ASSERT_TRUE(category) << id;
      EXPECT_EQ(category->group, group) << category->name.toStdString();
    }
  }
  EXPECT_TRUE(CategoryTree::sampleIds(CategoryTree::kNewsGroup).isEmpty());
}

// Every leaf's id is one a user may subscribe or pin, and the last of those is a leaf's.
TEST(CategoryTree, TheLastCategoryIdIsTheLargestLeafId) {
  QList<qint64> ids;
  for (const auto& groupRow : CategoryTreeRows::kTree)
    for (const auto& row : groupRow.categories)
      for (const auto& leaf : row.leaves) ids << leaf.id;
  EXPECT_TRUE(std::all_of(ids.cbegin(), ids.cend(), CategoryRoutes::inTree));
  EXPECT_TRUE(ids.contains(CategoryRoutes::kLastCategoryId));
}

// An article's category is found by its id, and it is the channel group's category whose name the article shows;
// a news category's article has none (the article page offers no subscription to it).
TEST(CategoryTree, AServedArticlesCategoryIsTheOneItNames) {
  const QString root = QStringLiteral("http://127.0.0.1:1");
  QSet<qint64> found;
  for (const QJsonValue& article : ServedArticles::all(root)) {
    const QString name = article["thirdTypeName"].toString();
    SCOPED_TRACE(name.toStdString());
    const std::optional<qint64> id = ServedArticles::categoryOf(article["pageId"].toInteger());
    const auto named = CategoryTree::named(name);
    EXPECT_EQ(id, named ? std::optional(named->thirdType) : std::nullopt);
    if (id) found << *id;
  }
  EXPECT_GT(found.size(), 100) << "the channels' and the category pages' categories";
}
