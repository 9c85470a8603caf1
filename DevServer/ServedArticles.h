#pragma once
// The articles the content server lists: the recommend page's, the channels' pages and the category pages. Search
// looks through them, and an article's page and a collection of it carry what its list showed.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class ServedArticles {
public:
  ServedArticles() = delete;

  // Every listed article, as a user who subscribed every category reads the channels; an article listed twice
  // comes twice.
  static QJsonArray all(const QString& rootUrl);
  // The summary of `pageId` as its list carries it, over the sample summary for an id no list holds.
  static QJsonObject article(qint64 pageId, const QString& rootUrl);
};
