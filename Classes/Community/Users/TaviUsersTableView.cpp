/*
 * Sets up a table whose rows are user cells, and fills each row when the table asks for it. The
 * cell class and row height are registered once in the setup, and cellForRowAtIndexPath depends on
 * that registration.
 */
#include "TaviUsersTableView.h"

#include "TaviUserTableViewCell.h"

#include "Community/Feeds/TaviCommunityText.h"

void TaviUsersTableView::initDataWithFrame(const CGRect& frame) {
  TaviTableView::initDataWithFrame(frame);
  registerClass([](const QString& identifier) { return std::make_shared<TaviUserTableViewCell>(identifier); },
                TaviUserTableViewCell::kReuseIdentifier);
  setRowHeight(TaviUserTableViewCell::kRowHeight);
  noDataTipLabel_->setText(taviCommunityText(QStringLiteral("Tehre is no user"), QStringLiteral("暂时没有相关用户咯")));
}

std::shared_ptr<UITableViewCell> TaviUsersTableView::cellForRowAtIndexPath(UITableView& tableView,
                                                                           const NSIndexPath& indexPath) {
  auto cell = std::static_pointer_cast<TaviUserTableViewCell>(
      tableView.dequeueReusableCellWithIdentifier(TaviUserTableViewCell::kReuseIdentifier));
  // Set at each dequeue, so a reused row reports to the current delegate.
  cell->setDelegate(clickActionDelegate_);
  const QList<CommunityUserRef> users = communityRecordsOf<CommunityUserRef>(dataArray_);
  // An index past the last user shows a null user instead of reading outside the list.
  cell->displayWithUser(indexPath.row() < users.size() ? users.at(indexPath.row()) : nullptr);
  return cell;
}
