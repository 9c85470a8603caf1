#pragma once
// The collections of a logged-in user, page by page from the server: every collection, or those of one
// second-level category, with the panel's labels built from the server's per-category counts. A reply whose
// "isLast" is non-zero adds nothing. A first page (a category picked, a refresh) makes the pages still awaited
// stale, and a next page is asked for only while none is awaited. The list keeps at most VLListBound::kMaxRows
// rows, and a page that repeats the one before ends the paging. Deleting sends one request naming the marked collections; their page ids
// leave the session's collected list only once the server accepted, and nothing marked sends nothing.

#include "VLMyCollectionAllDataModel.h"
#include "VLMyCollectionSource.h"

#include "Foundation/WeakPtrFactory.h"
#include "Other/VLPageTurns.h"
#include "Other/VLRequestSender.h"

#include <QByteArray>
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
  // Sends a page request whose answer `show` takes while `turn` still counts.
  void send(VLRequest request, VLPageTurns::Turn turn, VLRequest::Answer show);
  void loadCounts();
  void showFirstPage(const QJsonObject& reply);
  void showCategoryFirstPage(const QJsonObject& reply);
  void showNextPage(const QJsonObject& reply, bool category);
  // The paging after a first page; it ends once the list is full.
  void startPaging(const QJsonObject& reply, bool category);
  void appendPage(const QJsonObject& reply, bool category);
  // A page's rows as the server wrote them, to tell a page that repeats the one before.
  static QByteArray pageRows(const QJsonObject& reply, bool category);
  void showCounts(const QJsonObject& reply);
  // Labels "name(count)" with their category ids in secondTypes_.
  void readCounts(const QJsonObject& counts);

  VLMyCollectionAllDataModel allDataModel_;
  QStringList secondTypes_;
  // The second-level category shown, if one is.
  std::optional<qint64> category_;
  qint64 pageNumber_ = 1;
  QByteArray lastPage_;
  // No next page is asked for: the list is full (VLListBound) or the server sent the page before again.
  bool ended_ = false;
  VLPageTurns turns_;
  VLRequestSender requests_;
  WeakPtrFactory<VLMyCollectionServerSource> weakFactory_{this};
};
