/*
 * Shows topics as table rows and turns a tap into a call on the click delegate. Rows are looked up
 * through one checked accessor and filled the same way whether they are to be displayed or only
 * measured, which keeps the two in step. Selecting a row does not reach the delegate directly: it
 * runs the block installed when the cell was handed out, so both ways of tapping end in the same
 * checks.
 */
#include "TaviTopicsTableView.h"

#include "Community/Feeds/TaviCommunityText.h"
#include "Community/Feeds/TaviFilterTopicsViewCell.h"
#include "Foundation/WeakSelf.h"

void TaviTopicsTableView::initDataWithFrame(const CGRect& frame) {
  TaviTableView::initDataWithFrame(frame);
  registerClass([](const QString& identifier) {
    return std::make_shared<TaviFilterTopicsViewCell>(UITableViewCellStyle::Default, identifier);
  }, kReuseIdentifier);
  noDataTipLabel_->setText(taviCommunityText(QStringLiteral("no topics"), QStringLiteral("暂无相关话题")));
}

CommunityTopicRef TaviTopicsTableView::topicAt(const NSIndexPath& indexPath) const {
  // An index outside the list, or a record that is not a topic, gives null, so callers must allow
  // for a missing topic.
  if (indexPath.row() < 0 || indexPath.row() >= dataArray_.size()) return nullptr;
  const CommunityTopicRef* topic = std::get_if<CommunityTopicRef>(&dataArray_.at(indexPath.row()));
  return topic ? *topic : nullptr;
}

void TaviTopicsTableView::fill(const std::shared_ptr<TaviFilterTopicsViewCell>& row, const CommunityTopicRef& topic) {
  // The width goes in before the topic so that the row has its final width while it is filled; the
  // height it had is passed through unchanged.
  row->setFrame({0, 0, frame().width(), row->frame().height()});
  row->setSelectionStyle(UITableViewCellSelectionStyle::None);
  row->setWithTopic(topic);
}

std::shared_ptr<UITableViewCell> TaviTopicsTableView::cellForRowAtIndexPath(UITableView& tableView,
                                                                            const NSIndexPath& indexPath) {
  auto row = std::static_pointer_cast<TaviFilterTopicsViewCell>(tableView.dequeueReusableCellWithIdentifier(kReuseIdentifier));
  const CommunityTopicRef topic = topicAt(indexPath);
  fill(row, topic);
  // The row owns this block, so it is captured weakly; a strong capture would make the row keep
  // itself alive.
  row->setClickOnTopic([weak = weakSelf(this), row = std::weak_ptr(row)](const CommunityTopicRef& tapped) {
    const auto self = weak.lock();
    const auto shown = row.lock();
    const auto delegate = self ? self->clickActionDelegate_.lock() : nullptr;
    if (delegate && shown && delegate->answers(TaviClickAction::ClickOnTopic))
      delegate->customObjClickOnTopic(*shown, tapped);
  });
  return row;
}

std::optional<CGFloat> TaviTopicsTableView::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  // The row sets its own height when filled; it is built and filled to learn it.
  auto row = std::make_shared<TaviFilterTopicsViewCell>(UITableViewCellStyle::Default, kReuseIdentifier);
  fill(row, topicAt(indexPath));
  return row->frame().height();
}

void TaviTopicsTableView::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  auto row = std::dynamic_pointer_cast<TaviFilterTopicsViewCell>(tableView.cellForRowAtIndexPath(indexPath));
  const CommunityTopicRef topic = topicAt(indexPath);
  if (row && topic && row->clickOnTopic()) row->clickOnTopic()(topic);
}
