/*
 * Shows received likes as rows built from layout models. Answers from the store, the first page
 * and later pages pass through likeModelListWithLikes into likeModles_ before the base table
 * handles them and its finish block reloads. The data source and height methods read that list
 * alone, so it has to be current by then.
 */
#include "TaviSysLikeTableView.h"

#include "TaviSysLikeCell.h"

TaviSysLikeTableView::TaviSysLikeTableView(const CGRect& frame, UITableViewStyle style) : TaviTableView(frame, style) {}

void TaviSysLikeTableView::initDataWithFrame(const CGRect& frame) {
  TaviTableView::initDataWithFrame(frame);
  // The unchecked cast in cellForRowAtIndexPath depends on this registration making
  // TaviSysLikeCell objects.
  registerClass([](const QString& identifier) { return std::make_shared<TaviSysLikeCell>(identifier); },
                kCellIdentifier);
  setRowHeight(kDefaultRowHeight);
  setFetchRequest(CommunityListRequest::likesReceived(kPageCount));
}

// The result can be shorter than the data: 20 likes, one of them without a creator, give 19
// models. Row indexes therefore belong to likeModles_ and must not be used on the raw list.
QList<std::shared_ptr<TaviLikeModle>> TaviSysLikeTableView::likeModelListWithLikes(const CommunityList& data) const {
  QList<std::shared_ptr<TaviLikeModle>> models;
  // A like whose author has left the service has nobody to name: no row, as in the likers list.
  for (const CommunityLikeRef& like : communityRecordsOf<CommunityLikeRef>(data))
    if (like && like->creator) models.append(TaviLikeModle::likeModelWithLike(like, float(frame().width())));
  return models;
}

qint64 TaviSysLikeTableView::numberOfRowsInSection(UITableView&, qint64) {
  if (likeModles_.isEmpty()) indicatorView_->stopAnimating();
  return likeModles_.size();
}

std::shared_ptr<UITableViewCell> TaviSysLikeTableView::cellForRowAtIndexPath(UITableView&,
                                                                             const NSIndexPath& indexPath) {
  auto cell = std::static_pointer_cast<TaviSysLikeCell>(dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setDelegate(cellActionDelegate_);
  if (indexPath.row() < likeModles_.size()) cell->reloadCellWithLikeModel(likeModles_.at(indexPath.row()));
  return cell;
}

std::optional<CGFloat> TaviSysLikeTableView::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  // An index past the models gets height 0, matching the bounds check that leaves such a cell
  // unfilled.
  if (indexPath.row() >= likeModles_.size()) return 0;
  return likeModles_.at(indexPath.row())->totalHeight();
}

void TaviSysLikeTableView::handleCoreDataDataWithData(const CommunityList& data, const NSError& error,
                                                      FinishBlock dataHandleFinish) {
  // An empty store keeps the current rows; the error plays no part in the choice.
  if (!data.isEmpty()) likeModles_ = likeModelListWithLikes(data);
  TaviTableView::handleCoreDataDataWithData(data, error, std::move(dataHandleFinish));
}

void TaviSysLikeTableView::handleServerDataWithData(const CommunityList& data, const NSError& error,
                                                    FinishBlock dataHandleFinish) {
  // Success replaces the rows even when the answer is empty; failure leaves them as they are.
  if (error.isNull()) likeModles_ = likeModelListWithLikes(data);
  TaviTableView::handleServerDataWithData(data, error, std::move(dataHandleFinish));
}

void TaviSysLikeTableView::handleLoadMoreDataWithData(const CommunityList& data, const NSError& error,
                                                      FinishBlock dataHandleFinish) {
  // Adds the new page behind the rows already shown, so their indexes stay the same.
  if (error.isNull()) likeModles_.append(likeModelListWithLikes(data));
  TaviTableView::handleLoadMoreDataWithData(data, error, std::move(dataHandleFinish));
}
