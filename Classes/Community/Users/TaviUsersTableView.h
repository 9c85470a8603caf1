#pragma once
// The community table of users: rows of TaviUserTableViewCell 60 points high, each reporting to the click
// delegate; the empty tip "暂时没有相关用户咯".

#include "Community/Feeds/TaviClickActionDelegate.h"
#include "Community/Feeds/TaviTableView.h"

class TaviUsersTableView : public TaviTableView {
public:
  using TaviTableView::TaviTableView;

  std::weak_ptr<TaviClickActionDelegate> clickActionDelegate() const { return clickActionDelegate_; }
  void setClickActionDelegate(std::weak_ptr<TaviClickActionDelegate> delegate) {
    clickActionDelegate_ = std::move(delegate);
  }

  // TaviTableView:
  void initDataWithFrame(const CGRect& frame) override;
  QString className() const override { return QStringLiteral("TaviUsersTableView"); }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
  std::weak_ptr<TaviClickActionDelegate> clickActionDelegate_;
};
