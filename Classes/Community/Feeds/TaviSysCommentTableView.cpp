/*
 * Turns lists of comments into layout models and serves the table's rows and heights from them.
 * The three answer handlers share one pattern: they update commentModles_ first, then pass the
 * answer to the base table, whose handler runs the finish block that reloads. Row count, cells and
 * heights are read from commentModles_, not from the base's dataArray_.
 */
#include "TaviSysCommentTableView.h"

#include "TaviSysCommentCell.h"

TaviSysCommentTableView::TaviSysCommentTableView(const CGRect& frame, UITableViewStyle style)
    : TaviTableView(frame, style) {}

void TaviSysCommentTableView::initDataWithFrame(const CGRect& frame) {
  TaviTableView::initDataWithFrame(frame);
  // cellForRowAtIndexPath casts without a check, so the cells made for kCellIdentifier must be
  // TaviSysCommentCell.
  registerClass([](const QString& identifier) { return std::make_shared<TaviSysCommentCell>(identifier); },
                kCellIdentifier);
  setRowHeight(kDefaultRowHeight);
  setIsShowReplyButton(true);
}

// Models already built keep their old text width. initDataWithFrame turns the button on, so a
// caller that wants it off has to say so after that call.
void TaviSysCommentTableView::setIsShowReplyButton(bool show) {
  isShowReplyButton_ = show;
  commentTextViewDelta_ = show ? kReplyDelta : 0;
}

void TaviSysCommentTableView::setCellActionDelegate(std::weak_ptr<TaviClickActionDelegate> delegate) {
  cellActionDelegate_ = std::move(delegate);
  // Cells receive the delegate when they are filled, so rows on screen learn of a new one through
  // this reload.
  reloadData();
}

QList<std::shared_ptr<TaviCommentModle>> TaviSysCommentTableView::commentModlesWithCommentData(
    const CommunityList& data) const {
  QList<std::shared_ptr<TaviCommentModle>> models;
  for (const CommunityCommentRef& comment : communityRecordsOf<CommunityCommentRef>(data))
    models.append(TaviCommentModle::commentModelWithComment(comment, float(frame().width()),
                                                            float(commentTextViewDelta_)));
  return models;
}

std::shared_ptr<UITableViewCell> TaviSysCommentTableView::cellForRowAtIndexPath(UITableView&,
                                                                                const NSIndexPath& indexPath) {
  auto cell = std::static_pointer_cast<TaviSysCommentCell>(dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setDelegate(cellActionDelegate_);
  if (indexPath.row() < commentModles_.size()) cell->reloadCellWithLikeModel(commentModles_.at(indexPath.row()));
  return cell;
}

std::optional<CGFloat> TaviSysCommentTableView::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  if (indexPath.row() >= commentModles_.size()) return 0;
  return commentModles_.at(indexPath.row())->totalHeight();
}

void TaviSysCommentTableView::handleCoreDataDataWithData(const CommunityList& data, const NSError& error,
                                                         FinishBlock dataHandleFinish) {
  // The test is on the data, not the error: an empty store leaves the present rows standing.
  if (!data.isEmpty()) commentModles_ = commentModlesWithCommentData(data);
  TaviTableView::handleCoreDataDataWithData(data, error, std::move(dataHandleFinish));
}

void TaviSysCommentTableView::handleServerDataWithData(const CommunityList& data, const NSError& error,
                                                       FinishBlock dataHandleFinish) {
  // A successful empty answer clears the rows, while a failed one keeps them.
  if (error.isNull()) commentModles_ = commentModlesWithCommentData(data);
  TaviTableView::handleServerDataWithData(data, error, std::move(dataHandleFinish));
}

void TaviSysCommentTableView::handleLoadMoreDataWithData(const CommunityList& data, const NSError& error,
                                                         FinishBlock dataHandleFinish) {
  // Appended before the base call, because the reload it triggers reads the models at once.
  if (error.isNull()) commentModles_.append(commentModlesWithCommentData(data));
  TaviTableView::handleLoadMoreDataWithData(data, error, std::move(dataHandleFinish));
}
