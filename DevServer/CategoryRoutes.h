#pragma once
// Sample content of the category pages: two pages of articles per third-level category with the category's
// description ("isLast" 1 from page 3 on, and for an id no category of the tree has), and subscribing and
// unsubscribing a category, kept in the user's subscription set of the account store (the next login answers with
// it); a negative user id, a first-level type or category id below 1 answers 0.

#include "CategoryTree.h"

#include "Shared/CategoryTreeRows.h"

#include <QJsonObject>
#include <QString>
#include <memory>
#include <optional>

class AccountStore;
class DevServer;

class CategoryRoutes {
public:
  CategoryRoutes() = delete;

  static constexpr qint64 kPageCount = 2;
  // Third-level category ids run from 1 to kLastCategoryId; what a user subscribes or pins is one of them, so
  // that no list of them is longer than the tree.
  static constexpr qint64 kLastCategoryId = CategoryTreeRows::lastLeafId();
  static bool inTree(qint64 thirdTypeId) { return thirdTypeId >= 1 && thirdTypeId <= kLastCategoryId; }

  static void install(DevServer& server, std::shared_ptr<AccountStore> accounts);

  // One page of a category's articles with its description.
  static QJsonObject categoryPage(qint64 thirdTypeId, qint64 page, const QString& rootUrl);
  // The article a category page lists under `pageId`, if one does, and its category.
  static std::optional<QJsonObject> listedArticle(qint64 pageId, const QString& rootUrl);
  static std::optional<CategoryTree::Category> listedCategory(qint64 pageId);
};
