/*
 * Loads topics in two steps and passes the chosen one to the edit model. The stored result fills
 * the table quickly, then the first page from the server replaces it; both go through takeTopics,
 * which owns the swap and the reload. A tapped row reaches chooseTopic, whose changes to the model
 * are what the editor picks up.
 */
#include "TaviEditTopicsViewController.h"

#include "TaviEditTopicsTableViewCell.h"
#include "TaviEditViewModel.h"

#include "Community/Feeds/TaviShowToast.h"

#include "Foundation/WeakSelf.h"

TaviEditTopicsViewController::TaviEditTopicsViewController(std::weak_ptr<TaviEditViewModel> editViewModel)
    : editViewModel_(std::move(editViewModel)) {}

void TaviEditTopicsViewController::viewDidLoad() {
  TaviTableViewController::viewDidLoad();
  auto table = tableView();
  table->registerClass([](const QString& identifier) { return std::make_shared<TaviEditTopicsTableViewCell>(identifier); },
                       TaviEditTopicsTableViewCell::kReuseIdentifier);
  table->setTableHeaderView(nullptr);
  table->setTableFooterView(nullptr);
  // Without a pull controller the list needs no room above its first row.
  table->setFrame(CGRect(0, 0, view()->bounds().width(), view()->bounds().height()));
  table->setContentOffset(CGPoint(0, 0), false);
  table->indicatorView()->stopAnimating();
  loadTopics();
}

void TaviEditTopicsViewController::viewDidAppear(bool animated) {
  TaviTableViewController::viewDidAppear(animated);
  tableView()->reloadData();
}

void TaviEditTopicsViewController::loadTopics() {
  // The server is asked only after the stored result has arrived, so older topics cannot overwrite
  // newer ones. A failed stored read is passed over silently, while a failed server fetch shows a
  // toast and leaves the rows as they are.
  request_->fetchStoredResult([weak = weakSelf(this)](const CommunityList& stored, const NSError& error) {
    auto self = weak.lock();
    if (!self) return;
    if (error.isNull()) self->takeTopics(stored);
    self->request_->fetchFirstPage([weak](const CommunityList& served, bool, const NSError& failure) {
      auto list = weak.lock();
      if (!list) return;
      if (!failure.isNull()) return TaviShowToast::showFetchResultTipWithError(failure);
      list->takeTopics(served);
    });
  });
}

void TaviEditTopicsViewController::takeTopics(const CommunityList& list) {
  const QList<CommunityTopicRef> topics = communityRecordsOf<CommunityTopicRef>(list);
  // An empty answer does not clear rows that are already shown.
  if (topics.isEmpty()) return;
  topicsArray_ = topics;
  tableView()->reloadData();
}

std::shared_ptr<UITableViewCell> TaviEditTopicsViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                    const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<TaviEditTopicsTableViewCell>(
      tableView.dequeueReusableCellWithIdentifier(TaviEditTopicsTableViewCell::kReuseIdentifier, indexPath));
  if (!cell) cell = std::make_shared<TaviEditTopicsTableViewCell>();
  // value() yields a null topic for a row past the end, which the cell shows as blank; chooseTopic
  // likewise ignores it.
  cell->setWithTopic(topicsArray_.value(indexPath.row()));
  return cell;
}

std::optional<CGFloat> TaviEditTopicsViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return TaviEditTopicsTableViewCell::kRowHeight;
}

void TaviEditTopicsViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  chooseTopic(topicsArray_.value(indexPath.row()));
}

void TaviEditTopicsViewController::chooseTopic(const CommunityTopicRef& topic) {
  auto model = editViewModel_.lock();
  if (!model || !topic) return;
  // The topic goes in before its word, because the editor builds its check words from the model's
  // topics when the content changes. A topic without an id contributes its word only.
  if (!topic->topicId.isEmpty()) model->topics().append(topic);
  model->editContentAppendKvoString(QStringLiteral("#%1#").arg(topic->name));
}
