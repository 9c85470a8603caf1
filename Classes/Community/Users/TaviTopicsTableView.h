#pragma once
// The community table of topics: one topic row (TaviFilterTopicsViewCell) per topic, as tall as the filled row;
// a tap on a row reports the topic to the click delegate. The empty tip is "暂无相关话题".

#include "Community/Feeds/TaviClickActionDelegate.h"
#include "Community/Feeds/TaviTableView.h"

class TaviTopicsTableView : public TaviTableView {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("FilterTopicsViewCell");

  using TaviTableView::TaviTableView;

  std::weak_ptr<TaviClickActionDelegate> clickActionDelegate() const { return clickActionDelegate_; }
  void setClickActionDelegate(std::weak_ptr<TaviClickActionDelegate> delegate) {
    clickActionDelegate_ = std::move(delegate);
  }

  // TaviTableView:
  void initDataWithFrame(const CGRect& frame) override;
  QString className() const override { return QStringLiteral("TaviTopicsTableView"); }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  // The row's tap block hears its topic.
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
  CommunityTopicRef topicAt(const NSIndexPath& indexPath) const;
  void fill(const std::shared_ptr<class TaviFilterTopicsViewCell>& row, const CommunityTopicRef& topic);

  std::weak_ptr<TaviClickActionDelegate> clickActionDelegate_;
};
