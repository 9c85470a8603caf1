/*
 * Fills a like row from its model: the shared cell receives the creator and post for taps, and the
 * quote sits directly under the header.
 */
#include "TaviSysLikeCell.h"

#include "TaviNoticeQuote.h"

TaviSysLikeCell::TaviSysLikeCell(const QString& reuseIdentifier) : TaviSysNoticeCell(reuseIdentifier) {}

void TaviSysLikeCell::reloadCellWithLikeModel(const std::shared_ptr<TaviLikeModle>& model) {
  if (!model || !model->like()) return;
  like_ = model->like();
  showNotice(like_->creator, like_->feed);
  layOutHeaderAndQuote(model->nameString(), model->timeString(), model->subViewWidth(), TaviNoticeQuote::kHeaderHeight,
                       model->feedStyleView());
}
