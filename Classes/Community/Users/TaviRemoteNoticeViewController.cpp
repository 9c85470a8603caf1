/*
 * Shows a paged list of administrator notices as a table whose rows are sized from text laid out
 * in advance. Loading starts in viewDidLoad, and the base table class hands each answer to one of
 * three handlers: stored notices, the server's first page, or a further page. The handlers update
 * the record list and the layout list together, and the row methods read both by the same row
 * index. Any change to one list therefore needs the matching change to the other, or heights and
 * texts would belong to different notices.
 */
#include "TaviRemoteNoticeViewController.h"

#include "TaviSysNotificationCell.h"

#include "Community/Feeds/TaviAddition.h"
#include "Community/Feeds/TaviCommunityText.h"
#include "Community/Feeds/TaviLayerFont.h"

#include "Kits/CommunitySession.h"

namespace {

// Row kinds run type 0: a notice's links and mentions are drawn as text and tap as nothing.
constexpr quint64 kNoticeRunType = 0;

}  // namespace

void TaviRemoteNoticeViewController::viewDidLoad() {
  TaviTableViewController::viewDidLoad();
  styleViewList_.clear();
  setBackButtonWithImage(*this);
  setTitleViewWithTitle(*this, taviCommunityText(QStringLiteral("manager_notification"), QStringLiteral("管理员通知")));
  setFetchRequest(CommunityListRequest::userNotifications(kPageSize));
  // Opening the list counts as reading: the count goes, whether or not the page arrives.
  tableView()->setLoadSeverDataCompletionHandler([](const CommunityList&, bool, const NSError&) {
    CommunitySession::sharedSession().unreadRecord().notices = 0;
  });
  // Comes after the fetch request and the completion handler are in place, so the first load finds
  // both.
  tableView()->loadAllData(nullptr, nullptr);
  tableView()->indicatorView()->startAnimating();
}

// Falls back to the view's width while there is no table. The inset is taken off either way: a
// width of 320 gives text 260 wide, the same width the cell gives its text view.
double TaviRemoteNoticeViewController::layoutWidth() {
  return (tableView() ? tableView()->frame().width() : view()->bounds().width()) - kTextWidthInset;
}

QList<std::shared_ptr<TaviMutiStyleTextView>> TaviRemoteNoticeViewController::styleViewListWithNotifications(
    const CommunityList& data) {
  QList<std::shared_ptr<TaviMutiStyleTextView>> layouts;
  // Height is left open so that each layout reports the full height its text needs, which
  // heightForRowAtIndexPath later reads.
  const CGSize size(layoutWidth(), TaviMutiStyleTextView::kUnlimitedHeight);
  for (const CommunityNotificationRef& notice : communityRecordsOf<CommunityNotificationRef>(data))
    layouts.append(TaviMutiStyleTextView::rectDictionaryWithSize(size, taviLayerFont(kFontSize), notice->text,
                                                                 kLineSpace, kNoticeRunType, {}));
  return layouts;
}

qint64 TaviRemoteNoticeViewController::numberOfRowsInSection(UITableView&, qint64) {
  const qint64 rows = dataArray().size();
  // The spinner started in viewDidLoad stops here, the first time the table asks for its row count
  // with notices present.
  if (rows != 0 && tableView()) tableView()->indicatorView()->stopAnimating();
  return rows;
}

std::shared_ptr<UITableViewCell> TaviRemoteNoticeViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                      const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<TaviSysNotificationCell>(
      tableView.dequeueReusableCellWithIdentifier(TaviTableView::kCellIdentifier));
  if (!cell) cell = std::make_shared<TaviSysNotificationCell>(UITableViewCellStyle::Default, TaviTableView::kCellIdentifier);
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  const auto notices = communityRecordsOf<CommunityNotificationRef>(dataArray());
  const qint64 row = indexPath.row();
  // Records and layouts are replaced one after the other, so the row is checked against both lists
  // before either is read.
  if (row < notices.size() && row < styleViewList_.size())
    cell->reloadCellWithNotification(notices.at(row), styleViewList_.at(row), tableView.frame().width());
  return cell;
}

std::optional<CGFloat> TaviRemoteNoticeViewController::heightForRowAtIndexPath(UITableView&,
                                                                               const NSIndexPath& indexPath) {
  const qint64 row = indexPath.row();
  // A layout 40 points high gives a row of 92.5; a row with no layout yet gets the bare 52.5.
  const double text = row < styleViewList_.size() ? styleViewList_.at(row)->totalHeight() : 0;
  return text + kRowExtraHeight;
}

void TaviRemoteNoticeViewController::handleCoreDataDataWithData(const CommunityList& data, const NSError&,
                                                                FinishBlock dataHandleFinish) {
  // An empty store leaves the present rows alone.
  if (!data.isEmpty()) replaceNotices(data);
  finish(dataHandleFinish);
}

void TaviRemoteNoticeViewController::handleServerDataWithData(const CommunityList& data, const NSError& error,
                                                              FinishBlock dataHandleFinish) {
  // A successful answer replaces the stored notices even when it is empty, while a failed one
  // leaves them on screen.
  if (error.isNull()) replaceNotices(data);
  finish(dataHandleFinish);
}

void TaviRemoteNoticeViewController::handleLoadMoreDataWithData(const CommunityList& data, const NSError& error,
                                                                FinishBlock dataHandleFinish) {
  if (error.isNull()) {
    CommunityList all = dataArray();
    all.append(data);
    setDataArray(all);
    // Only the new page is laid out. Appending in the same order as the records keeps the earlier
    // row indexes valid.
    styleViewList_.append(styleViewListWithNotifications(data));
  }
  finish(dataHandleFinish);
}

void TaviRemoteNoticeViewController::replaceNotices(const CommunityList& data) {
  setDataArray(data);
  styleViewList_ = styleViewListWithNotifications(data);
}
