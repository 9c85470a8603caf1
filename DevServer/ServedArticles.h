#pragma once
// The articles the content server lists: the recommend page's, the channels' pages and the category pages. Search
// looks through them, and an article's page and a collection of it carry what its list showed.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

class ServedArticles {
public:
  ServedArticles() = delete;

  // Every listed article, whatever a user subscribed; an article listed twice comes twice.
  static QJsonArray all(const QString& rootUrl);
  // The summary of `pageId` as its list carries it, over the sample summary for an id no list holds.
  static QJsonObject article(qint64 pageId, const QString& rootUrl);
  // The category of the tree that the article belongs to (a channel's or a category page's), if any.
  static std::optional<qint64> categoryOf(qint64 pageId);
};
