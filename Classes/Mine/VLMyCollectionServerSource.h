#pragma once
// The collections of a logged-in user, page by page from the server: every collection, or those of one
// second-level category, with the panel's labels built from the server's per-category counts. A reply whose
// "isLast" is non-zero adds nothing. Deleting sends one request naming the marked collections; their page ids
// leave the session's collected list only once the server accepted, and nothing marked sends nothing.

#include "VLMyCollectionAllDataModel.h"
#include "VLMyCollectionSource.h"

#include "Foundation/WeakPtrFactory.h"
#include "Other/VLRequestSender.h"

#include <QJsonObject>

class UIViewController;

class VLMyCollectionServerSource : public VLMyCollectionSource {
public:
  // Answers are dropped once `screen`, which owns this source, is gone.
  VLMyCollectionServerSource(UIViewController* screen, Listener listener);

  // The next page to ask for.
  qint64 pageNumber() const { return pageNumber_; }

  void load() override;
  void loadMore() override;
  void refresh() override;
  void showCategory(qint64 row) override;
  bool showAll() override;
  QString categoryTitle(qint64 row) const override { return labels_.value(row); }
  void uncollected(std::optional<qint64> openedRow, qint64 uncollectedPageId) override;
  void forget(const QList<Entry>& removed) override;

private:
  static QString listAddress(qint64 page);
  static QString categoryAddress(qint64 secondType, qint64 page);
  void loadCategory(qint64 secondType);
  void loadCounts();
  void showFirstPage(const QJsonObject& reply);
  void showCategoryFirstPage(const QJsonObject& reply);
  void showNextPage(const QJsonObject& reply, bool category);
  void showCounts(const QJsonObject& reply);
  // Labels "name(count)" with their category ids in secondTypes_.
  void readCounts(const QJsonObject& counts);

  VLMyCollectionAllDataModel allDataModel_;
  QStringList secondTypes_;
  // The second-level category shown, if one is.
  std::optional<qint64> category_;
  qint64 pageNumber_ = 1;
  VLRequestSender requests_;
  WeakPtrFactory<VLMyCollectionServerSource> weakFactory_{this};
};
