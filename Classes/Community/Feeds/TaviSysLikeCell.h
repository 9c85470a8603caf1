#pragma once
// The row of one like notice: the shared header ("%@ 赞了你" and the time) and the quote of the liked post starting
// at y 40 (TaviSysNoticeCell). In the quote a link reports its text.

#include "TaviLikeModle.h"
#include "TaviSysNoticeCell.h"

class TaviSysLikeCell : public TaviSysNoticeCell {
public:
  explicit TaviSysLikeCell(const QString& reuseIdentifier = QStringLiteral("cellId"));

  void reloadCellWithLikeModel(const std::shared_ptr<TaviLikeModle>& model);

  CommunityLikeRef like() const { return like_; }

  // UIView:
  QString className() const override { return QStringLiteral("TaviSysLikeCell"); }

protected:
  bool quoteReportsLinks() const override { return true; }

private:
  CommunityLikeRef like_;
};
