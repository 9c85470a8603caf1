#pragma once
// The list of comment notices: a community table whose rows are TaviSysCommentCell over one TaviCommentModle per
// comment, made when the answer arrives for the table's width and the reply delta of that moment (20 while the
// reply button shows, 0 otherwise). The opener sets the request (comments received or sent, 20 a page) and the
// cell action delegate, which hears every tap; setting the delegate reloads the rows. The list opens nothing.

#include "TaviClickActionDelegate.h"
#include "TaviCommentModle.h"
#include "TaviTableView.h"

class TaviSysCommentTableView : public TaviTableView {
public:
  static constexpr double kDefaultRowHeight = 100;
  static constexpr double kReplyDelta = 20;

  TaviSysCommentTableView(const CGRect& frame, UITableViewStyle style);

  void initDataWithFrame(const CGRect& frame) override;

  double commentTextViewDelta() const { return commentTextViewDelta_; }
  bool isShowReplyButton() const { return isShowReplyButton_; }
  void setIsShowReplyButton(bool show);
  std::weak_ptr<TaviClickActionDelegate> cellActionDelegate() const { return cellActionDelegate_; }
  void setCellActionDelegate(std::weak_ptr<TaviClickActionDelegate> delegate);
  const QList<std::shared_ptr<TaviCommentModle>>& commentModles() const { return commentModles_; }

  QList<std::shared_ptr<TaviCommentModle>> commentModlesWithCommentData(const CommunityList& data) const;

  // UIView:
  QString className() const override { return QStringLiteral("TaviSysCommentTableView"); }

  using TaviTableView::cellForRowAtIndexPath;
  using TaviTableView::numberOfRowsInSection;

  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override { return commentModles_.size(); }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // TaviTableViewHandleDataDelegate:
  void handleCoreDataDataWithData(const CommunityList& data, const NSError& error,
                                  FinishBlock dataHandleFinish) override;
  void handleServerDataWithData(const CommunityList& data, const NSError& error, FinishBlock dataHandleFinish) override;
  void handleLoadMoreDataWithData(const CommunityList& data, const NSError& error,
                                  FinishBlock dataHandleFinish) override;

private:
  double commentTextViewDelta_ = 0;
  std::weak_ptr<TaviClickActionDelegate> cellActionDelegate_;
  bool isShowReplyButton_ = false;
  QList<std::shared_ptr<TaviCommentModle>> commentModles_;
};
