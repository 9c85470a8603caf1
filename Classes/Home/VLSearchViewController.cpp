/*
 * Runs a search in two halves that share one table: section 0 holds categories matched on the spot
 * while typing, section 1 holds articles from the server. A text change refreshes the categories
 * and schedules sendSearchRequest, whose reply passes through answerArrived and, after a second
 * delay, searchComplete. The request counter ties these steps together: each request takes a new
 * number, and a reply carrying an older one is ignored. The loading and failure labels are never
 * rows; they take turns as the table's header view.
 */
#include "VLSearchViewController.h"

#include "VLArticleOpener.h"
#include "VLSeachViewCell.h"

#include "Foundation/RunLoop.h"
#include "Foundation/URLCoding.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLFontScale.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "Other/VLRoutes.h"
#include "Other/VLServerBase.h"
#include "UIKit/UIActivityIndicatorView.h"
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
#include "UIKit/UITextField.h"

#include <utility>

namespace {

// The two row kinds need separate reuse identifiers, because they are different cell classes and
// share one table.
const QString kCategoryIdentifier = QStringLiteral("FindAllIdentifier");
const QString kArticleIdentifier = QStringLiteral("UsualIdentifier");

}  // namespace

QString VLSearchViewController::searchURL(const QString& text) {
  return QStringLiteral("%1/page/search/%2").arg(VLServerBase::longBase(), URLCoding::pathSegment(text));
}

// The order matters: addTable reads the search bar's frame to place the table, so the bar has to
// exist by then.
void VLSearchViewController::viewDidLoad() {
  view()->setBackgroundColor(Qt::white);
  addNavigationItem();
  addSeachBar();
  addTable();
  addLoadingLabel();
  auto tap = std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { endEditing(); });
  // Rows stay tappable under the recognizer.
  tap->setCancelsTouchesInView(false);
  view()->addGestureRecognizer(tap);
}

void VLSearchViewController::addNavigationItem() {
  auto back = VLNavigationBarStyle::backButton([this] { popsearch(); }, QStringLiteral("返回.png"));
  navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(back));
  auto title = std::make_shared<UILabel>(CGRect(0, 0, 40, 40));
  title->setTextColor(Qt::white);
  title->setTextAlignment(NSTextAlignment::Center);
  title->setText(QStringLiteral("搜索"));
  title->setFont(UIFont::fontWithName(QStringLiteral("TrebuchetMS-Bold"), VLFontScale::kLargeTitle));
  navigationItem()->setTitleView(title);
}

void VLSearchViewController::addSeachBar() {
  const CGFloat W = view()->bounds().width();
  // Inside a navigation controller the bar starts below the status and navigation bars; without
  // one it starts at the top of the view.
  const CGFloat top = navigationController() ? UIApplication::kStatusBarHeight + UINavigationBar::kHeight : 0;
  searchBar_ = std::make_shared<UISearchBar>(CGRect(0, top, W, 40));
  searchBar_->setPlaceholder(QStringLiteral("搜索你感兴趣的分类或文章"));
  searchBar_->setShowsCancelButton(true);
  searchBar_->setBackgroundColor(Qt::white);
  auto field = searchBar_->searchField();
  field->setAutocapitalizationType(UITextAutocapitalizationType::None);
  field->setAutocorrectionType(UITextAutocorrectionType::No);
  field->setReturnKeyType(UIReturnKeyType::Search);
  searchBar_->setDelegate(std::static_pointer_cast<UISearchBarDelegate>(sharedSelf(this)));
  view()->addSubview(searchBar_);
}

void VLSearchViewController::addTable() {
  const CGFloat W = view()->bounds().width();
  const CGFloat top = searchBar_->frame().bottom();
  // The height is what remains of the screen below the search bar, so the table reaches the bottom
  // edge.
  tableView_ = std::make_shared<UITableView>(CGRect(0, top, W, UIScreen::mainScreen().bounds().height() - top),
                                             UITableViewStyle::Grouped);
  tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedSelf(this)));
  tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedSelf(this)));
  tableView_->setScrollsToTop(false);
  view()->addSubview(tableView_);
}

// Creates the status views without adding them to the screen. Each label appears only when it is
// made the table's header, and the indicator is put into the loading label for each request.
void VLSearchViewController::addLoadingLabel() {
  const CGFloat W = view()->bounds().width();
  loadingLable_ = std::make_shared<UILabel>(CGRect(W / 2 - 100, 0, 200, 40));
  loadingLable_->setText(QStringLiteral("正在搜索分类和文章列表"));
  loadingLable_->setTextColor(Qt::black);
  loadingLable_->setTextAlignment(NSTextAlignment::Center);
  loadingFailedLable_ = std::make_shared<UILabel>(CGRect(W / 2 - 100, 0, 200, 40));
  loadingFailedLable_->setText(QStringLiteral("搜索文章失败,请检查网络设置"));
  loadingFailedLable_->setTextColor(Qt::black);
  loadingFailedLable_->setTextAlignment(NSTextAlignment::Center);
  loadingFailedLable_->setAdjustsFontSizeToFitWidth(true);
  indicator_ = std::make_shared<UIActivityIndicatorView>(CGRect(W / 2 - 125, 0, 40, 40));
  indicator_->setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle::Gray);
}

void VLSearchViewController::viewWillAppear(bool animated) {
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
}

void VLSearchViewController::viewDidAppear(bool animated) {
  // In UIKit a tap on the status bar scrolls only when a single visible scroll view accepts it, so
  // the table claims this while its screen is showing and gives it up in viewDidDisappear.
  tableView_->setScrollsToTop(true);
  if (auto navigation = navigationController()) navigation->navigationBar()->setBarTintColor(VLPalette::kBar);
  // The exchange returns the old flag, so the condition holds on the first appearance and on no
  // later one.
  if (!std::exchange(appeared_, true)) searchBar_->becomeFirstResponder();
}

void VLSearchViewController::viewDidDisappear(bool animated) { tableView_->setScrollsToTop(false); }

// Both the back button and the search bar's cancel button end here; without a navigation
// controller nothing happens.
void VLSearchViewController::popsearch() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void VLSearchViewController::endEditing() {
  if (searchBar_) searchBar_->endEditing(true);
}

void VLSearchViewController::cancelDelayedSearch() {
  timer_.reset();
}

// Marked text is what an input method has put in the field but not yet committed. Before the
// search bar is created the answer is false.
bool VLSearchViewController::isComposing() const {
  return searchBar_ && searchBar_->searchField()->markedTextRange().has_value();
}

void VLSearchViewController::textDidChange(UISearchBar&, const QString& searchText) {
  // Cancelling comes before the composition check, so a search scheduled for earlier text cannot
  // go out in the middle of a composition. With typing at 0 s and again at 0.3 s, the request
  // leaves at 0.8 s.
  cancelDelayedSearch();
  // Pinyin still being composed is not text yet: the search waits for its commit.
  if (isComposing()) return;
  // Both arrays are emptied before the reload, because the table takes its row counts straight
  // from them.
  if (searchText.isEmpty()) {
    dropPendingSearch();
    searchTypeArray_.clear();
    titleArray_.clear();
    tableView_->reloadData();
    return;
  }
  // Categories need no server, so they show at once; the article rows stay as they are until a new
  // answer replaces them.
  matchCategories(searchText);
  tableView_->reloadData();
  // The callback holds the screen weakly: if it is gone when the delay ends, nothing is sent.
  timer_ = RunLoop::main().schedule(kSearchDelay, TimerModes::Default, [weak = weakSelf(this)] {
    if (auto screen = weak.lock()) screen->sendSearchRequest();
  });
}

void VLSearchViewController::dropPendingSearch() {
  // Raising the counter is what makes replies stale: if request 3 is still out, the counter
  // becomes 4 and the reply carrying 3 is ignored. Resetting showResults_ covers an answer that
  // has already been accepted but is waiting for its display delay.
  ++requestGeneration_;
  showResults_.reset();
  indicator_->stopAnimating();
  indicator_->removeFromSuperview();
  tableView_->setTableHeaderView(nullptr);
}

void VLSearchViewController::matchCategories(const QString& text) {
  // Earlier matches stay until the text is emptied: the list is extended, not rebuilt.
  for (const QString& name : allType3StringArray_) {
    if (!name.contains(text, Qt::CaseInsensitive)) continue;
    const qsizetype index = allType3StringArray_.indexOf(name);
    // The name's position selects the node, so a name beyond the end of the node list is skipped.
    if (index < 0 || index >= allType3Array_.size()) continue;
    const auto& node = allType3Array_.at(index);
    // The check compares pointers, so a node matched by "a" and again by "ab" is listed once. Null
    // nodes are left out here, which categoryCell relies on.
    if (node && !searchTypeArray_.contains(node)) searchTypeArray_.append(node);
  }
}

void VLSearchViewController::searchBarSearchButtonClicked(UISearchBar&) {
  cancelDelayedSearch();
  sendSearchRequest();
}

void VLSearchViewController::sendSearchRequest() {
  // A search started by the button also ends any delay still running, so the same text is not
  // requested a second time.
  timer_.reset();
  loadingLable_->addSubview(indicator_);
  indicator_->startAnimating();
  tableView_->setTableHeaderView(loadingLable_);
  // The callbacks keep this number by value, so they still know their own request after later ones
  // have raised the counter.
  const quint64 generation = ++requestGeneration_;
  auto arrived = [this, generation](const QJsonObject& reply) { answerArrived(generation, reply); };
  // A reply that is not a dictionary shows as no results.
  requests_.get(searchURL(searchBar_->text()))
      .onAccepted(arrived)
      .onRefused(arrived)
      .onFailed([this, generation] { answerFailed(generation); })
      .send();
}

// Stores the articles at once but leaves the loading header up until searchComplete runs. If
// request 2 has gone out, the reply to request 1 stops at the first check and changes nothing.
void VLSearchViewController::answerArrived(quint64 generation, const QJsonObject& reply) {
  if (generation != requestGeneration_) return;
  searchWebInfoAllData_.setDataWithDictionary(reply);
  titleArray_ = searchWebInfoAllData_.searchWebInfoArray;
  // An answer to earlier text never cuts a composition short.
  if (!isComposing()) endEditing();
  showResults_ = RunLoop::main().schedule(kShowResultsDelay, TimerModes::Default, [weak = weakSelf(this)] {
    if (auto screen = weak.lock()) screen->searchComplete();
  });
}

// Leaves both arrays alone, so earlier rows remain under the message. The message stays until
// another request, a finished search or an emptied field replaces the header.
void VLSearchViewController::answerFailed(quint64 generation) {
  if (generation != requestGeneration_) return;
  indicator_->stopAnimating();
  tableView_->setTableHeaderView(loadingFailedLable_);
}

// Undoes the loading state set by sendSearchRequest; the reload then brings in the articles stored
// by answerArrived.
void VLSearchViewController::searchComplete() {
  indicator_->stopAnimating();
  indicator_->removeFromSuperview();
  tableView_->setTableHeaderView(nullptr);
  tableView_->reloadData();
}

qint64 VLSearchViewController::numberOfRowsInSection(UITableView&, qint64 section) {
  return section == 0 ? searchTypeArray_.size() : titleArray_.size();
}

QString VLSearchViewController::titleForHeaderInSection(UITableView&, qint64 section) {
  return section == 0 ? QStringLiteral("搜索到的分类：") : QStringLiteral("搜索到的文章：");
}

std::optional<CGFloat> VLSearchViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  return indexPath.section() == 0 ? kCategoryRowHeight : VLSeachViewCell::kHeight;
}

std::shared_ptr<UITableViewCell> VLSearchViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                               const NSIndexPath& indexPath) {
  return indexPath.section() == 0 ? categoryCell(tableView, indexPath) : articleCell(tableView, indexPath);
}

std::shared_ptr<UITableViewCell> VLSearchViewController::categoryCell(UITableView& tableView,
                                                                      const NSIndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kCategoryIdentifier);
  if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Value1, kCategoryIdentifier);
  // Dereferenced without a check, because matchCategories adds only nodes that are not null.
  const auto& node = searchTypeArray_.at(int(indexPath.row()));
  cell->textLabel()->setText(node->name);
  cell->textLabel()->setTextColor(VLPalette::kText);
  cell->detailTextLabel()->setText(QStringLiteral("点击进入分类"));
  auto image = UIImage::imageNamed(node->name);
  // A category without a picture of its own gets the loading image. If that is missing too, the
  // null clears whatever icon a reused row had.
  if (!image) image = UIImage::imageNamed(QStringLiteral("载入中小图"));
  cell->imageView()->setImage(image ? image->imageScaledToSize(CGSize(30, 30)) : nullptr);
  return cell;
}

std::shared_ptr<UITableViewCell> VLSearchViewController::articleCell(UITableView& tableView,
                                                                     const NSIndexPath& indexPath) {
  // The cast gives null when there is no row to reuse, and a new cell is then made.
  auto cell =
      std::dynamic_pointer_cast<VLSeachViewCell>(tableView.dequeueReusableCellWithIdentifier(kArticleIdentifier));
  if (!cell) cell = std::make_shared<VLSeachViewCell>(UITableViewCellStyle::Default, kArticleIdentifier);
  const auto& model = titleArray_.at(int(indexPath.row()));
  if (model) cell->setSearchCellWithModel(*model);
  return cell;
}

void VLSearchViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  endEditing();
  // The row is checked against the array because answerArrived can replace it a second before the
  // table reloads: with ten old rows on screen and three new articles, a tap on row 7 opens
  // nothing.
  if (indexPath.section() == 1 && indexPath.row() < titleArray_.size() && titleArray_.at(int(indexPath.row()))) {
    VLArticleOpener::openArticle(*this, *titleArray_.at(int(indexPath.row())));
  } else if (indexPath.section() == 0 && indexPath.row() < searchTypeArray_.size()) {
    openCategory(searchTypeArray_.at(int(indexPath.row())));
  }
  // In UIKit a reload also drops the selection, so the tapped row is not left highlighted.
  tableView.reloadData();
}

// A null node opens nothing; otherwise the category's route is built from the node itself.
void VLSearchViewController::openCategory(const std::shared_ptr<VLThreeSortModel>& node) {
  if (node) VLRoutes::push(*this, VLCategoryRoute::fromChannel(*node));
}
