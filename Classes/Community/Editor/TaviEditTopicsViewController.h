#pragma once
// The post editor's inline topic list: every topic of the community (100 at most; the kit's stored topics, then
// the server's), one row each. Choosing a row adds the topic to the edit model's topics (when it has an id, even
// a second time) and inserts its word "#name#" at the model's cursor. The list keeps no state of its own and holds
// the model weakly: with the model gone a choice does nothing.

#include "Community/Feeds/TaviTableViewController.h"

#include "Kits/CommunityTopic.h"

class TaviEditViewModel;

class TaviEditTopicsViewController : public TaviTableViewController {
public:
  static constexpr qint64 kTopicCount = 100;

  explicit TaviEditTopicsViewController(std::weak_ptr<TaviEditViewModel> editViewModel);

  const QList<CommunityTopicRef>& topicsArray() const { return topicsArray_; }
  void chooseTopic(const CommunityTopicRef& topic);

  // UIViewController:
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  QString className() const override { return QStringLiteral("TaviEditTopicsViewController"); }

  // UITableViewDataSource / UITableViewDelegate:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override { return topicsArray_.size(); }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
  void loadTopics();
  void takeTopics(const CommunityList& list);

  std::weak_ptr<TaviEditViewModel> editViewModel_;
  std::shared_ptr<CommunityListRequest> request_ = CommunityListRequest::allTopics(kTopicCount);
  QList<CommunityTopicRef> topicsArray_;
};
