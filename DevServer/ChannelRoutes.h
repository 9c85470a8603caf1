#pragma once
// Sample content of the category channels (item numbers 2 subject, 3 ability, 4 planning, 5 interest): pages of
// articles of the categories of the channel's group in the category tree (CategoryTree), grouped by category in
// an order that brings a category back on a later page, enough pages that each category is listed (three at
// least), banners on the first page with pictures of the banner's own 16:9 shape, pictures of varied shapes for the
// interest cascade, and "isLast" past the last page.
// A logged-in user's pinned categories (kept in memory per user and channel) lead that user's pages, for a request
// with that user's token; pinning and unpinning answer 0 for a body without the token's user, a channel or a
// category. The pictures are drawn when the routes are installed.

#include "CategoryTree.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class AccountStore;
class DevServer;

class ChannelRoutes {
public:
  ChannelRoutes() = delete;

  // The fewest pages a channel has; one of many categories has a page for every two categories.
  static constexpr qint64 kPageCount = 3;
  static qint64 pageCount(qsizetype categoryCount);
  // The channels' item numbers, the subscription groups 0 ... 3 in order.
  static constexpr qint64 kFirstChannel = 2;
  static constexpr qint64 kLastChannel = 5;

  // A logged-in user's pages hold the categories of the channel's group that the user subscribed (four sample
  // categories of the group while the accounts know none of the user's subscriptions, or for a request without
  // the user's token); a logged-out user's those the request lists.
  static void install(DevServer& server, const std::shared_ptr<AccountStore>& accounts);

  // One page of a channel: of the `subscribed` categories of its group when given (in their order, each once),
  // else of its four sample categories; the pinned categories (third-level ids, the latest first) lead. Past the
  // last page, or without a category, only {"isLast": 1} with empty lists.
  static QJsonObject channelPage(qint64 itemNumber, qint64 page, const QString& rootUrl,
                                 const QList<qint64>& pinnedThirdTypes = {},
                                 const std::optional<QList<qint64>>& subscribed = std::nullopt);
  // Every article a channel page may list, whatever the user subscribed.
  static QJsonArray everyListableArticle(const QString& rootUrl);
  // The article a channel page lists under `pageId`, if one does, and its category.
  static std::optional<QJsonObject> listedArticle(qint64 pageId, const QString& rootUrl);
  static std::optional<CategoryTree::Category> listedCategory(qint64 pageId);
};
