/*
 * Shows the collections in a table, with a category panel that slides in from the right and an
 * edit bar that comes up from below. Both tables use this object as data source and delegate and
 * are told apart by kCategoryTableTag. Rows come from server_ or local_, picked by the login state
 * at each call; the source reports changes through its listener, and the handlers here bring
 * marks_ into step before they reload. marks_ goes by position, so it has to follow every change
 * of the shown rows.
 */
#include "VLMyCollectionViewController.h"

#include "VLMineNavigationItem.h"
#include "VLMyCollectBottomView.h"
#include "VLMyCollectionDeleteView.h"
#include "VLMyCollectionSecondTypeSelectView.h"
#include "VLMyFooterViewCell.h"

#include "Article/VLInfoWebViewController.h"
#include "Home/VLArticleOpener.h"
#include "Foundation/NotificationCenter.h"
#include "Kits/AnalyticsKit.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLFontScale.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLMyCollectionDataModel.h"
#include "Other/VLPalette.h"
#include "Other/VLScreenClass.h"
#include "Other/VLWebviewInfoModel.h"
#include "UIKit/RefreshFooter.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UIViewAnimation.h"

namespace {

const QString kCollectPageView = QStringLiteral("点击侧滑的收藏的文章");
const QColor kCollectGrey = VLPalette::kSecondaryText;

bool loggedIn() { return VLLoginSingle::newinstance()->isLogined; }

}  // namespace

// Building

void VLMyCollectionViewController::viewDidLoad() {
  view()->setBackgroundColor(Qt::white);
  addNavigationItem();
  // The order matters: the table takes its top from the separator added here, and the edit bar and
  // the panel are added after the table so that they lie over it.
  addUnderCollectionView();
  addArticleTable();
  addBottomDeleteView();
  addRightSeleteView();
  // The local source delivers all its rows in one load, so only the server's list gets a footer;
  // otherwise footer_ stays null.
  if (loggedIn()) {
    // The footer keeps this block and the screen keeps the footer, so a strong reference would
    // hold both alive for good.
    auto weak = weakSelf(this);
    footer_ = RefreshFooter::footerWithRefreshingBlock([weak] {
      if (auto screen = weak.lock()) screen->loadMoreTypeData();
    });
  }
  auto tap = std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { slidePanel(false); });
  // Otherwise the recognised tap would cancel the touch in the table, and rows could not be
  // selected.
  tap->setCancelsTouchesInView(false);
  tableView_->addGestureRecognizer(tap);
  subscriptions_.push_back(NotificationCenter::defaultCenter().addObserver(
      this, QStringLiteral("REFRESH_COLLECT"), nullptr, [this](const Notification& notification) {
        refreshFormCancelCollect(
            notification.userInfo.value(VLInfoWebViewController::kRefreshCollectPageId).toLongLong());
      }));
  subscriptions_.push_back(
      NotificationCenter::defaultCenter().addObserver(this, UIApplicationWillChangeStatusBarFrameNotification, nullptr,
                                                      [this](const Notification&) { DidChangeStatusBarFrame(); }));
  // Comes after the views and the footer exist: the local source calls the listener before load
  // returns, and the handlers use the tables and the panel.
  source().load();
  // Replaces the provisional frame from addArticleTable with one that allows for the status bar.
  DidChangeStatusBarFrame();
}

void VLMyCollectionViewController::addNavigationItem() {
  VLMineNavigationItem::install(*this, QStringLiteral("收藏"), QStringLiteral("返回"), [this] { popMyCollection(); });
  auto refresh = std::make_shared<UIButton>(CGRect(0, 0, 20, 20));
  auto icon = std::make_shared<UIImageView>(CGRect(0, 0, 20, 20));
  icon->setContentMode(UIViewContentMode::ScaleAspectFit);
  icon->setImage(UIImage::imageNamed(QStringLiteral("刷新")));
  refresh->addSubview(icon);
  refresh->addTarget(
      this, [this](UIControl&) { refreshCollect(); }, UIControlEvents::TouchUpInside);
  navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(refresh));
}

void VLMyCollectionViewController::addUnderCollectionView() {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  underView_ = std::make_shared<VLMyCollectBottomView>(CGRect(0, 0, W, 50));
  underView_->setBackgroundColor(Qt::white);
  underView_->setDelegate(std::static_pointer_cast<VLMyCollentBottomViewDelegate>(self()));
  view()->addSubview(underView_);
  sepratorView_ = std::make_shared<UIView>(CGRect(0, underView_->frame().bottom(), W, 5));
  sepratorView_->setBackgroundColor(VLPalette::kLightSeparator);
  view()->addSubview(sepratorView_);
}

void VLMyCollectionViewController::addArticleTable() {
  const CGFloat top = sepratorView_->frame().bottom();
  tableView_ = std::make_shared<UITableView>(CGRect(0, top, view()->bounds().width(), view()->bounds().height() - top),
                                             UITableViewStyle::Plain);
  tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self()));
  tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self()));
  tableView_->setScrollsToTop(false);
  tableView_->setBounces(false);
  tableView_->setRowHeight(85);
  // An empty footer view keeps the table from drawing separator lines below its last row.
  tableView_->setTableFooterView(std::make_shared<UIView>());
  // Marking runs through didSelectRowAtIndexPath, so rows have to stay selectable in edit mode.
  tableView_->setAllowsSelectionDuringEditing(true);
  view()->addSubview(tableView_);
}

void VLMyCollectionViewController::addBottomDeleteView() {
  const CGRect screen = UIScreen::mainScreen().bounds();
  deleteView_ = std::make_shared<VLMyCollectionDeleteView>(
      CGRect(0, screen.height(), screen.width(), VLMyCollectionDeleteView::kHeight));
  deleteView_->setBackgroundColor(VLPalette::kPanel);
  deleteView_->setDelegate(std::static_pointer_cast<VLMyCollectionDeleteViewDelegate>(self()));
  view()->addSubview(deleteView_);
}

void VLMyCollectionViewController::addRightSeleteView() {
  const CGRect screen = UIScreen::mainScreen().bounds();
  // The width of the panel, a third of the screen and 3% more: about 116 at a width of 320.
  const CGFloat P = screen.width() / 3 + 0.03 * screen.width();
  selectView_ =
      std::make_shared<VLMyCollectionSecondTypeSelectView>(CGRect(screen.width(), 0, P, view()->bounds().height()));
  selectView_->setBackgroundColor(Qt::white);
  selectView_->setDelegate(std::static_pointer_cast<VLMyCollectionSecondTypeSelectViewDelegate>(self()));
  // Starts at 63 to leave room for the header button, which ends at 40. The height is provisional;
  // resizeCategoryTable sets it once there are labels.
  selectTableView_ = std::make_shared<UITableView>(CGRect(0, 63, P, selectView_->bounds().height() - 63));
  selectTableView_->setBackgroundColor(Qt::white);
  selectTableView_->setTableFooterView(std::make_shared<UIView>());
  selectTableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self()));
  selectTableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self()));
  selectTableView_->setTag(kCategoryTableTag);
  selectTableView_->setScrollsToTop(false);
  selectTableView_->setRowHeight(40);
  selectView_->addSubview(selectTableView_);
  view()->addSubview(selectView_);
}

// Appearance and layout

void VLMyCollectionViewController::viewWillAppear(bool) {
  AnalyticsKit::beginLogPageView(kCollectPageView);
  VLMineNavigationItem::showBar(*this);
}

// A tap on the status bar scrolls to the top only if a single scroll view on screen allows it, so
// this table does so only while it is showing, and the category table leaves it off.
void VLMyCollectionViewController::viewDidAppear(bool) { tableView_->setScrollsToTop(true); }

void VLMyCollectionViewController::viewWillDisappear(bool) { AnalyticsKit::endLogPageView(kCollectPageView); }

void VLMyCollectionViewController::viewDidDisappear(bool) { tableView_->setScrollsToTop(false); }

void VLMyCollectionViewController::popMyCollection() { VLMineNavigationItem::pop(*this); }

void VLMyCollectionViewController::DidChangeStatusBarFrame() {
  if (!tableView_) return;
  const CGRect area = view()->bounds();
  const CGFloat s = sepratorView_->frame().bottom();
  // k lifts the bottom edge by 20 for each condition that holds, up to 40. In an area 568 high
  // with k = 20, the edit bar starts at 568 - 64 - 20 = 484 and the table ends there.
  CGFloat k = 0;
  if (VLCommonSingleValueModel::newinstance()->isFinishLaunching) k += 20;
  if (UIApplication::sharedApplication().statusBarFrame().height() == UIApplication::kInCallStatusBarHeight) k += 20;
  const CGFloat bar = VLMyCollectionDeleteView::kHeight;
  if (isDelete_) {
    deleteView_->setFrame(CGRect(0, area.height() - bar - k, area.width(), bar));
    tableView_->setFrame(CGRect(0, s, area.width(), area.height() - s - bar - k));
  } else {
    // Outside edit mode the bar waits just below the visible area, and the table takes back its 64
    // points.
    deleteView_->setFrame(CGRect(0, area.height(), area.width(), bar));
    tableView_->setFrame(CGRect(0, s, area.width(), area.height() - s - k));
  }
}

// Sources

VLMyCollectionSource& VLMyCollectionViewController::source() {
  // The cast gives both branches the base type; two sibling classes have no common type for the
  // conditional operator.
  return loggedIn() ? static_cast<VLMyCollectionSource&>(server_) : local_;
}

const VLMyCollectionSource& VLMyCollectionViewController::source() const {
  return loggedIn() ? static_cast<const VLMyCollectionSource&>(server_) : local_;
}

VLMyCollectionSource::Listener VLMyCollectionViewController::sourceListener() {
  // The handlers hold a plain this, so the sources that keep them must not outlive the screen.
  return {
      .rowsReplaced = [this] { showRows(); },
      .rowsAppended = [this](qsizetype count) { showMoreRows(count); },
      .rowRemoved = [this](qsizetype row) { showRowRemoved(row); },
      .categoriesChanged = [this] { showCategories(); },
      .pagingStarted = [this] { tableView_->setRefreshFooter(footer_); },
      .pageLoadEnded =
          [this] {
            // footer_ is null if the user was not logged in when the view loaded.
            if (footer_) footer_->endRefreshing();
          },
  };
}

void VLMyCollectionViewController::showRows() {
  // The marks are reset before the reload, because each cell asks marks_ about its new row.
  setCellNoChecked();
  tableView_->reloadData();
}

void VLMyCollectionViewController::showMoreRows(qsizetype count) {
  // Earlier rows keep their positions, so their marks stay and only the new rows need entries.
  marks_.append(count);
  tableView_->reloadData();
}

void VLMyCollectionViewController::showRowRemoved(qsizetype row) {
  // Later rows move up by one, and their marks have to move with them: after row 1 goes, the mark
  // of row 3 belongs to row 2.
  marks_.removeRow(row);
  tableView_->reloadData();
}

void VLMyCollectionViewController::showCategories() {
  showCount();
  resizeCategoryTable();
  selectTableView_->reloadData();
}

void VLMyCollectionViewController::showCount() { selectView_->showCount(allcount()); }

void VLMyCollectionViewController::resizeCategoryTable() {
  CGRect frame = selectTableView_->frame();
  // Just as tall as its rows: three labels at a row height of 40 give 120.
  frame.setHeight(selectTableView_->rowHeight() * categoryLabels().size());
  selectTableView_->setFrame(frame);
}

void VLMyCollectionViewController::loadMoreTypeData() { source().loadMore(); }

void VLMyCollectionViewController::refreshCollect() { source().refresh(); }

void VLMyCollectionViewController::refreshFormCancelCollect(qint64 uncollectedPageId) {
  source().uncollected(cancelPath_, uncollectedPageId);
  // The position serves one notice only; a later one must not remove a row by a position from an
  // older list.
  cancelPath_.reset();
}

// Category panel

void VLMyCollectionViewController::setHeaderAccent(bool accent) { selectView_->setHeaderAccent(accent); }

void VLMyCollectionViewController::slidePanel(bool open) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  auto panel = selectView_;
  CGRect frame = panel->frame();
  // At a screen width of 320 and a panel of about 116, the left edge goes to about 204 when open
  // and to 320, out of sight, when closed.
  frame.moveLeft(open ? W - frame.width() : W);
  UIViewAnimation::animateWithDuration(kSlideSeconds, [panel, frame] { panel->setFrame(frame); });
  // Set at once and not when the slide ends, so a second tap during the animation already turns it
  // back.
  panel->setOpen(open);
}

void VLMyCollectionViewController::beginSelect() { slidePanel(!selectView_->isOpen()); }

void VLMyCollectionViewController::chooseCategory(qint64 row) {
  if (row < 0 || row >= categoryLabels().size()) return;
  setHeaderAccent(false);
  selectedIndex_ = row;
  source().showCategory(row);
  // The title colours depend on selectedIndex_ and are set only when cells are made, so a new
  // choice needs a reload.
  selectTableView_->reloadData();
}

void VLMyCollectionViewController::showAll() {
  if (!source().showAll()) return;
  setHeaderAccent(true);
  selectedIndex_.reset();
  selectTableView_->reloadData();
}

// Tables

qint64 VLMyCollectionViewController::numberOfRowsInSection(UITableView& table, qint64) {
  return table.tag() == kCategoryTableTag ? categoryLabels().size() : dataSourceArray().size();
}

std::optional<CGFloat> VLMyCollectionViewController::heightForRowAtIndexPath(UITableView& table, const NSIndexPath&) {
  return table.tag() == kCategoryTableTag ? 40 : 85;
}

std::shared_ptr<UITableViewCell> VLMyCollectionViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                     const NSIndexPath& indexPath) {
  const qint64 row = indexPath.row();
  if (table.tag() == kCategoryTableTag) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, QStringLiteral("selectCell"));
    cell->textLabel()->setText(source().categoryTitle(row));
    // An empty selectedIndex_ equals no row, so with every collection on show all the titles are
    // grey.
    cell->textLabel()->setTextColor(selectedIndex_ == row ? VLPalette::kDeepAccent : kCollectGrey);
    if (VLScreenClass::isNarrow()) cell->textLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<VLMyFooterViewCell>(
      table.dequeueReusableCellWithIdentifier(VLMyFooterViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<VLMyFooterViewCell>();
  cell->setUsualCellWithModel(*dataSourceArray()[row]);
  cell->setBackgroundColor(VLPalette::kCard);
  cell->setAccessoryType(UITableViewCellAccessoryType::None);
  // A reused cell still carries the state of its former row, so the check mark and the selection
  // style are set each time.
  cell->setChecked(marks_.isMarked(row));
  cell->setSelectionStyle(table.isEditing() ? UITableViewCellSelectionStyle::None
                                            : UITableViewCellSelectionStyle::Gray);
  return cell;
}

void VLMyCollectionViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) {
  table.deselectRowAtIndexPath(indexPath, false);
  if (table.tag() == kCategoryTableTag) return chooseCategory(indexPath.row());
  if (indexPath.row() < 0 || indexPath.row() >= dataSourceArray().size()) return;
  // In edit mode a tap marks or unmarks the row instead of opening its article.
  if (table.isEditing()) return markRow(indexPath.row());
  openArticle(indexPath.row());
}

void VLMyCollectionViewController::openArticle(qint64 row) {
  AnalyticsKit::event(QStringLiteral("clickSideSlideCollectArticle"));
  // pushArticleScreen is not told which article to open, so the shared model is filled before the
  // push.
  VLWebviewInfoModel::newinstance()->setWebviewInfoMyCollectionDataModel(*dataSourceArray()[row]);
  CancelCollect(row);
  VLArticleOpener::pushArticleScreen(*this, true);
  tableView_->reloadData();
}

// Edit mode

void VLMyCollectionViewController::beginDelete() {
  const bool on = !isDelete_;
  // The frames change inside the block so that the bar and the table slide together.
  UIViewAnimation::animateWithDuration(kSlideSeconds, [this, on] {
    if (on) {
      deleteView_->showAllMarked(false);
      underView_->showDeleting(true);
      // Set before DidChangeStatusBarFrame, which picks the layout by this flag.
      isDelete_ = true;
      DidChangeStatusBarFrame();
      tableView_->setEditing(true, true);
      return;
    }
    tableView_->setEditing(false, true);
    underView_->showDeleting(false);
    isDelete_ = false;
    DidChangeStatusBarFrame();
    setCellNoChecked();
    // Check marks and selection style are set when a cell is made, so leaving edit mode takes a
    // reload to show the rows as usual again.
    tableView_->reloadData();
  });
}

void VLMyCollectionViewController::setAllDeleteOrCancelAllDelete() { deleteView_->showAllMarked(marks_.allMarked()); }

void VLMyCollectionViewController::showMark(qint64 row) {
  // The table returns a cell only for a row on screen; the others read their mark when they scroll
  // into view.
  auto cell = std::dynamic_pointer_cast<VLMyFooterViewCell>(tableView_->cellForRowAtIndexPath(NSIndexPath(0, row)));
  if (cell) cell->setChecked(marks_.isMarked(row));
}

void VLMyCollectionViewController::markRow(qint64 row) {
  // The mark changes first, because the bar's title and the cell are both drawn from marks_.
  marks_.toggle(row);
  setAllDeleteOrCancelAllDelete();
  showMark(row);
}

void VLMyCollectionViewController::allDelelte() {
  // The title is read before the last line switches it. If it offers to select all, every row is
  // marked and the title turns to unselect, so the next tap clears the marks again.
  marks_.setAll(deleteView_->selectsAll());
  for (qint64 row = 0; row < dataSourceArray().size(); ++row) showMark(row);
  setAllDeleteOrCancelAllDelete();
}

void VLMyCollectionViewController::deleteCollect() {
  // Positions and index paths are gathered before any row leaves, as both refer to the list as it
  // now shows.
  const QList<qsizetype> marked = marks_.markedRows();
  std::vector<NSIndexPath> paths;
  for (qsizetype row : marked) paths.push_back(NSIndexPath(0, row));
  // The rows leave the source before the table deletes them: the table then asks for the new row
  // count, which must already be lower by the number of paths.
  const QList<Entry> removed = source().takeRows(marked);
  if (!paths.empty()) tableView_->deleteRowsAtIndexPaths(paths, UITableViewRowAnimation::Fade);
  // Comes after the table's deletion because the local source reloads within this call, and the
  // index paths would then no longer fit the list.
  source().forget(removed);
  // The server source has not replaced the rows, so the marks still include those taken and are
  // set up anew for the shorter list.
  setCellNoChecked();
  deleteView_->showAllMarked(false);
}
