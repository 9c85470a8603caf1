#pragma once
// The "评论" page of the message centre: a two-tab bar ("收到的评论" / "发出的评论") on a full-width strip over two
// comment notice lists that slide sideways, the comments received (with reply buttons) and the comments sent
// (without). The sent list is made and loaded the first time its tab is chosen; later choices only slide the
// lists. Every row action goes to the delegate.

#include "UIKit/UIView.h"

class TaviClickActionDelegate;
class TaviMenuControlView;
class TaviSysCommentTableView;

class TaviCommentControlView : public UIView {
public:
  static constexpr qint64 kPageCount = 20;
  static constexpr double kMenuHeight = 50;
  static constexpr double kSlideSeconds = 0.3;

  explicit TaviCommentControlView(const CGRect& frame);

  std::weak_ptr<TaviClickActionDelegate> delegate() const { return delegate_; }
  // Also the cell action delegate of both lists.
  void setDelegate(std::weak_ptr<TaviClickActionDelegate> delegate);

  // Loads the current list (stored entries, then the server) when it has no rows.
  void fecthAllCommentCommentData();
  // The current list's first page again from the server.
  void refreshCommentData();
  void clikOnLeftButton();
  void clikOnRightButton();

  qint64 index() const { return index_; }
  const std::shared_ptr<TaviMenuControlView>& menuControlView() const { return menuControlView_; }
  const std::shared_ptr<UIView>& menuBGView() const { return menuBGView_; }
  const std::shared_ptr<TaviSysCommentTableView>& commentReplyTableView() const { return commentReplyTableView_; }
  const std::shared_ptr<TaviSysCommentTableView>& commentTableView() const { return commentTableView_; }

  // UIView:
  QString className() const override { return QStringLiteral("TaviCommentControlView"); }

private:
  void buildMenu();
  std::shared_ptr<TaviSysCommentTableView> currentList() const;
  void slide(double receivedX, double sentX);

  std::shared_ptr<TaviMenuControlView> menuControlView_;
  std::shared_ptr<UIView> menuBGView_;
  std::shared_ptr<TaviSysCommentTableView> commentReplyTableView_;
  std::shared_ptr<TaviSysCommentTableView> commentTableView_;
  std::weak_ptr<TaviClickActionDelegate> delegate_;
  qint64 index_ = 0;
};
