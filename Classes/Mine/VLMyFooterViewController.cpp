/*
 * Shows the browsing history from the Footer table and lets the user remove entries from it. The
 * table is read once, when the view loads, into rows_, and marks_ runs parallel to it by row
 * number, so the two have to change together. Deleting works in two stages: marked rows leave
 * rows_ and the screen at once and wait in pendingDeletes_, and the file is changed when the
 * screen is about to disappear. Layout depends on editing_, so that flag is set before the frames
 * are computed.
 */
#include "VLMyFooterViewController.h"

#include "VLFooterFile.h"
#include "VLMineNavigationItem.h"
#include "VLMyCollectionDeleteView.h"
#include "VLMyFooterViewCell.h"

#include "Home/VLArticleOpener.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/SystemLog.h"
#include "Foundation/SQLiteStatement.h"
#include "Other/UITopLable.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLFontScale.h"
#include "Other/VLMyCollectionDataModel.h"
#include "Other/VLPalette.h"
#include "Other/VLWebviewInfoModel.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIViewAnimation.h"

#include <QUrl>
#include <sqlite3.h>

namespace {

// One history entry from a row read by column position; null when the row has no category name. A NULL in a
// later column ends the filling there.
std::shared_ptr<VLMyCollectionDataModel> footerEntry(const SQLiteStatement& row) {
  // Positions follow the table's own column order, because the query selects *. A change to the
  // order of the Footer columns has to be matched here.
  if (row.isNull(3)) return nullptr;
  auto entry = std::make_shared<VLMyCollectionDataModel>();
  entry->thirdTypeName = row.text(3);
  entry->pageId = row.integer(1);
  const auto stopsAt = [&row](int column, const char* field) {
    if (!row.isNull(column)) return false;
    NSLog(QStringLiteral("exception:%1 is NULL").arg(QLatin1String(field)));
    return true;
  };
  // The checks run in the order time, title, secondType, image address, not in column order. An
  // entry with a time but no title is still returned, with its category, page id and date; its
  // secondType and picture stay unset even if the row has them.
  if (stopsAt(4, "time")) return entry;
  entry->date = row.text(4);
  if (stopsAt(2, "title")) return entry;
  entry->pageTitle = row.text(2);
  if (stopsAt(7, "secondType")) return entry;
  entry->secondType = row.text(7);
  if (stopsAt(5, "imagestr")) return entry;
  entry->imageSrc = row.text(5);
  entry->imageData = row.blob(6);
  return entry;
}

}  // namespace

VLMyFooterViewController::~VLMyFooterViewController() = default;

// Returns the highest ID first. A file or query that can't be opened gives an empty list, which
// the caller can't tell from an empty history.
QList<VLMyFooterViewController::Entry> VLMyFooterViewController::readFooter() {
  QList<Entry> entries;
  VLFooterFile file;
  if (!file.handle()) return entries;
  SQLiteStatement select(file.handle(), QStringLiteral("SELECT * FROM Footer order by ID DESC"));
  if (!select.isValid()) return entries;
  // Anything but a row ends the loop, an error included; the entries read up to then are kept.
  while (select.step() == SQLITE_ROW) {
    if (auto entry = footerEntry(select)) entries.append(entry);
  }
  return entries;
}

// Returns the entries that could not be deleted, so that the caller can try them again; without a
// file that is the whole list. One failure doesn't stop the rest.
QList<VLMyFooterViewController::Entry> VLMyFooterViewController::deleteFromFooter(const QList<Entry>& entries) {
  VLFooterFile file;
  if (!file.handle()) return entries;
  QList<Entry> failed;
  for (const Entry& entry : entries) {
    SQLiteStatement statement(file.handle(), QStringLiteral("DELETE FROM Footer WHERE pageid =?"));
    if (!statement.isValid()) {
      NSLog(QStringLiteral("Error: failed to delete:testTable"));
      failed.append(entry);
      continue;
    }
    statement.bind(1, QVariant::fromValue<qint64>(entry->pageId.toInteger()));
    // SQLite also reports DONE when no row matched, so a page that is already gone counts as
    // deleted. A page id held by several rows removes them together.
    const bool done = statement.step() == SQLITE_DONE;
    NSLog(done ? QStringLiteral("done!!!!") : QStringLiteral("删除SQL语句有问题"));
    if (!done) failed.append(entry);
  }
  return failed;
}

// Building

void VLMyFooterViewController::viewDidLoad() {
  view()->setBackgroundColor(Qt::white);
  addNavigationItems();
  addTable();
  const CGRect screen = UIScreen::mainScreen().bounds();
  // Starts just below the screen's lower edge and is added after the table, so it lies above it
  // when it moves up.
  deleteView_ = std::make_shared<VLMyCollectionDeleteView>(
      CGRect(0, screen.height(), screen.width(), VLMyCollectionDeleteView::kHeight));
  deleteView_->setBackgroundColor(VLPalette::kPanel);
  deleteView_->setDelegate(std::static_pointer_cast<VLMyCollectionDeleteViewDelegate>(sharedSelf(this)));
  view()->addSubview(deleteView_);
  // Comes last because it uses the table and the footer label built by addTable().
  footerInit();
}

void VLMyFooterViewController::addNavigationItems() {
  VLMineNavigationItem::install(*this, QStringLiteral("足迹"), QStringLiteral("返回"), [this] { popMyFooter(); });
  auto edit = std::make_shared<UIButton>(CGRect(0, 0, 20, 20));
  edit->addSubview(std::make_shared<UIImageView>(UIImage::imageNamed(QStringLiteral("删除"))));
  edit->addTarget(
      this, [this](UIControl&) { setEditing(!editing_, true); }, UIControlEvents::TouchUpInside);
  navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(edit));
}

void VLMyFooterViewController::addTable() {
  tableView_ = std::make_shared<UITableView>(view()->bounds(), UITableViewStyle::Plain);
  tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedSelf(this)));
  tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedSelf(this)));
  tableView_->setBackgroundColor(Qt::white);
  tableView_->setBounces(false);
  tableView_->setScrollsToTop(false);
  // Without this UIKit ignores taps on rows in edit mode, and toggleRow() would not be reached.
  tableView_->setAllowsSelectionDuringEditing(true);
  auto footer = std::make_shared<UIView>(CGRect(0, 0, tableView_->bounds().width(), 40));
  // Centred by hand: in a table 320 wide the label starts at (320 - 116) / 2 = 102.
  footerLabel_ = std::make_shared<UILabel>(CGRect((footer->bounds().width() - 116) / 2, 0, 116, 40));
  footerLabel_->setFont(UIFont::fontWithName(QStringLiteral("Helvetica Neue"), VLFontScale::kBody));
  footerLabel_->setTextAlignment(NSTextAlignment::Center);
  footerLabel_->setText(QStringLiteral("正在加载..."));
  footer->addSubview(footerLabel_);
  tableView_->setTableFooterView(footer);
  view()->addSubview(tableView_);
}

void VLMyFooterViewController::footerInit() {
  rows_ = readFooter();
  // Has to precede the reload, since filling a cell looks up its mark by row number.
  marks_.reset(rows_.size());
  footerLabel_->setText(QStringLiteral("全部加载完毕"));
  tableView_->reloadData();
}

// Appearance

void VLMyFooterViewController::viewWillAppear(bool) { VLMineNavigationItem::showBar(*this); }

// A tap on the status bar scrolls to the top only while a single scroll view on screen accepts it,
// so this table accepts it just while its screen is showing.
void VLMyFooterViewController::viewDidAppear(bool) { tableView_->setScrollsToTop(true); }

void VLMyFooterViewController::viewDidDisappear(bool) { tableView_->setScrollsToTop(false); }

// Carries out what deleteCollect() queued; until then the file still holds those rows. Entries
// that fail stay queued for the next time the screen disappears.
void VLMyFooterViewController::viewWillDisappear(bool) {
  if (pendingDeletes_.isEmpty()) return;
  // Done deletes are forgotten: running them again would delete the new row of a page visited since.
  pendingDeletes_ = deleteFromFooter(pendingDeletes_);
}

void VLMyFooterViewController::viewDidLayoutSubviews() { DidChangeStatusBarFrame(); }

void VLMyFooterViewController::popMyFooter() { VLMineNavigationItem::pop(*this); }

// Layout

void VLMyFooterViewController::DidChangeStatusBarFrame() {
  // Layout passes call this method repeatedly; the check keeps it to one subscription.
  if (!statusBarSubscription_.isActive()) {
    statusBarSubscription_ = NotificationCenter::defaultCenter().addObserver(
        this, UIApplicationWillChangeStatusBarFrameNotification, nullptr,
        [this](const Notification&) { DidChangeStatusBarFrame(); });
  }
  const CGRect area = view()->bounds();
  // k is the height given up at the bottom: 0, 20 or 40 points. In a view 568 high with both
  // conditions met, the table outside edit mode is 568 - 40 = 528 high.
  CGFloat k = 0;
  if (VLCommonSingleValueModel::newinstance()->isFinishLaunching) k += 20;
  if (UIApplication::sharedApplication().statusBarFrame().height() == UIApplication::kInCallStatusBarHeight) k += 20;
  const CGFloat bar = VLMyCollectionDeleteView::kHeight;
  if (editing_) {
    // The bar ends k points above the bottom and the table ends where the bar begins, so the last
    // row isn't covered.
    deleteView_->setFrame(CGRect(0, area.height() - k - bar, area.width(), bar));
    tableView_->setFrame(CGRect(0, 0, area.width(), area.height() - k - bar));
  } else {
    deleteView_->setFrame(CGRect(0, area.height(), area.width(), bar));
    tableView_->setFrame(CGRect(0, 0, area.width(), area.height() - k));
  }
}

// Edit mode

void VLMyFooterViewController::setEditing(bool, bool) {
  // Both arguments are ignored: a call flips the current mode, so two calls in a row end where
  // they began. The edit button passes the opposite of editing_, which agrees with this.
  const bool on = !editing_;
  UIViewAnimation::animateWithDuration(kEditSeconds, [this, on] {
    if (on) {
      deleteView_->showAllMarked(false);
      // Set before the layout call, which reads it to choose the frames. Because that call runs
      // inside the animation block, the bar and the table slide to their places.
      editing_ = true;
      DidChangeStatusBarFrame();
      tableView_->setEditing(true, true);
      return;
    }
    tableView_->setEditing(false, true);
    editing_ = false;
    DidChangeStatusBarFrame();
    // Cleared before the reload, so the refilled rows come back unmarked.
    marks_.reset(rows_.size());
    tableView_->reloadData();
  });
}

void VLMyFooterViewController::showMark(qint64 row) {
  auto cell = std::dynamic_pointer_cast<VLMyFooterViewCell>(tableView_->cellForRowAtIndexPath(NSIndexPath(0, row)));
  // UIKit returns no cell for a row that is off screen. Nothing is lost: marks_ holds the state,
  // and cellForRowAtIndexPath() paints it when the row scrolls in.
  if (cell) cell->setChecked(marks_.isMarked(row));
}

void VLMyFooterViewController::toggleRow(qint64 row) {
  marks_.toggle(row);
  // Recomputed after each toggle: with three rows marked, unmarking one takes the bar's select-all
  // state back as well.
  deleteView_->showAllMarked(marks_.allMarked());
  showMark(row);
}

void VLMyFooterViewController::allDelelte() {
  // The bar's own state decides between marking and clearing, so it is read before showAllMarked()
  // writes to it.
  marks_.setAll(deleteView_->selectsAll());
  for (qint64 row = 0; row < rows_.size(); ++row) showMark(row);
  deleteView_->showAllMarked(marks_.allMarked());
}

void VLMyFooterViewController::deleteCollect() {
  const QList<qsizetype> marked = marks_.markedRows();
  std::vector<NSIndexPath> paths;
  for (qsizetype row : marked) {
    // Queued and given a path while the old row numbers still hold; the table also expects the
    // positions from before the removal.
    pendingDeletes_.append(rows_[row]);
    paths.push_back(NSIndexPath(0, row));
  }
  // Removes from the back, relying on markedRows() being in ascending order. With rows 1 and 3
  // marked, 3 goes first; taking 1 first would move the old row 3 to 2, and the wrong entry would
  // go.
  for (auto it = marked.rbegin(); it != marked.rend(); ++it) rows_.removeAt(*it);
  // rows_ is already shorter here, as UIKit checks the new row count against the deleted paths.
  // With nothing marked the call is skipped.
  if (!paths.empty()) tableView_->deleteRowsAtIndexPaths(paths, UITableViewRowAnimation::Fade);
  marks_.reset(rows_.size());
  deleteView_->showAllMarked(false);
}

// Rows

std::shared_ptr<UITableViewCell> VLMyFooterViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                 const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<VLMyFooterViewCell>(
      table.dequeueReusableCellWithIdentifier(VLMyFooterViewCell::kReuseIdentifier));
  if (!cell)
    cell = std::make_shared<VLMyFooterViewCell>(UITableViewCellStyle::Value1, VLMyFooterViewCell::kReuseIdentifier);
  const Entry& entry = rows_[indexPath.row()];
  cell->setAccessoryType(UITableViewCellAccessoryType::None);
  // A recycled cell still carries its former row's mark, so it is set on each fill, marked or not.
  cell->setChecked(marks_.isMarked(indexPath.row()));
  // Loads by address whatever the login state, unlike the cell's setUsualCellWithModel(), which
  // would turn to the stored bytes when logged out.
  cell->customImageView()->setImageWithURL(QUrl(entry->imageSrc), UIImage::imageNamed(QStringLiteral("载入中小图")));
  cell->titleLable()->setText(entry->pageTitle);
  cell->timeLable()->setText(entry->date);
  cell->TypeBtn()->setTitle(entry->thirdTypeName, UIControlState::Normal);
  cell->setSelectionStyle(table.isEditing() ? UITableViewCellSelectionStyle::None
                                            : UITableViewCellSelectionStyle::Gray);
  return cell;
}

void VLMyFooterViewController::willDisplayCell(UITableView&, UITableViewCell&, const NSIndexPath&) {
  footerLabel_->setText(QStringLiteral("全部加载完毕"));
}

void VLMyFooterViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) {
  // Guards the direct indexing of rows_ in openArticle() and the marks in toggleRow().
  if (indexPath.row() < 0 || indexPath.row() >= rows_.size()) return;
  if (editing_) return toggleRow(indexPath.row());
  table.deselectRowAtIndexPath(indexPath, false);
  openArticle(indexPath.row());
}

void VLMyFooterViewController::openArticle(qint64 row) {
  VLArticleOpener::openArticle(*this, *rows_[row]);
  // Draws again from rows_ without reading the file, so the order and content of the list stay as
  // they were loaded.
  tableView_->reloadData();
}
