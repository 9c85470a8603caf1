/*
 * Shows a channel page as a table with one section per category group and a single card in it, and
 * lets the user pin or unpin a category. A section number is therefore also an index into
 * columnTypeArray_, the order on screen. Pin and unpin taps first check the network and then meet
 * in topDealWithData, which changes the page and the session record before a request goes out. The
 * move fills a PinUndo snapshot that the reply handlers use to restore the old state.
 * copyColumnTypeArray_, refilled by listDidChange, holds a second order that unpinning counts in.
 */
#include "VLSubjectTableViewController.h"

#include "VLSortDetailHeadModel.h"
#include "VLSubjectViewCell.h"

#include "Foundation/JSON.h"
#include "Foundation/WeakSelf.h"
#include "Other/UIButtonWithIndexPath.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLRoutes.h"
#include "Other/VLServerBase.h"
#include "Other/VLSessionFiles.h"
#include "Other/VLWhetherLoginModel.h"
#include "Other/VLWhetherReachableModel.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UINavigationController.h"

namespace {

// Moves the entry named `name` to `index` (clamped); a list without it is left alone.
bool moveNamedNode(VLThreeSortList& list, const QString& name, qint64 index) {
  const auto found = std::find_if(list.begin(), list.end(), [&](const auto& node) { return node->name == name; });
  if (found == list.end()) return false;
  // The node is copied out first, because erase invalidates `found`.
  const auto node = *found;
  list.erase(found);
  // The size here is already one smaller, so an index equal to it appends. In a list of four,
  // index 5 is clamped to 3, the last place.
  list.insert(qBound<qint64>(0, index, list.size()), node);
  return true;
}

}  // namespace

// The lists come in before/after pairs: undoPin compares the current list with the "after" one and
// puts "before" back only if nothing else has changed it. `parent` stays null when the node's
// second-level entry was not found.
struct VLSubjectTableViewController::PinUndo {
  std::shared_ptr<VLThreeSortModel> node;
  bool pin = false;
  VLColumnGroupList sectionsBefore, sectionsAfter;
  VLThreeSortList flatBefore, flatAfter;
  std::shared_ptr<VLTwoSortModel> parent;
  VLThreeSortList parentBefore, parentAfter;
};

void VLSubjectTableViewController::viewDidLoad() {
  VLChannelTableViewController::viewDidLoad();
  alterview_ = VLWhetherReachableModel::makeNoNetworkAlert();
}

void VLSubjectTableViewController::viewWillAppear(bool animated) {
  VLChannelTableViewController::viewWillAppear(animated);
  tableView()->reloadData();
}

void VLSubjectTableViewController::viewWillDisappear(bool animated) {
  VLChannelTableViewController::viewWillDisappear(animated);
  // The alert is closed without animation so that it does not stay up over the next screen.
  if (alterview_ && alterview_->isVisible()) alterview_->dismissWithClickedButtonIndex(0, false);
}

void VLSubjectTableViewController::listDidChange() {
  VLSortDetailHeadModel::setFrontTopedToTop(columnTypeArray_);
  VLSortDetailHeadModel::getThirdTypeId(columnTypeArray_);
  // The copy has an order of its own: later pins move sections in columnTypeArray_ and leave this
  // list as it is. frontThirdTypeWhetherToTop relies on that.
  copyColumnTypeArray_ = columnTypeArray_;
  VLSortDetailHeadModel::getThirdTypeIdInTwoTypeArray(columnTypeArray_, itemNumber());
}

qint64 VLSubjectTableViewController::numberOfRowsInSection(UITableView&, qint64 section) {
  return groupAt(section) ? 1 : 0;
}

std::shared_ptr<UITableViewCell> VLSubjectTableViewController::cellForRowAtIndexPath(UITableView&,
                                                                                     const NSIndexPath& indexPath) {
  const auto group = groupAt(indexPath.section());
  const VLSubjectViewCell::Articles articles = group ? group->subArticleArray : VLSubjectViewCell::Articles();
  // The flag is taken afresh from the pin state on each build, so a reloadData after a pin or an
  // undo is enough to bring the button up to date.
  if (group) group->whetherToTop = VLSortDetailHeadModel::isGroupPinned(*group);
  // The card's views depend on its article count, so every row gets a card of its own.
  auto cell =
      std::make_shared<VLSubjectViewCell>(UITableViewCellStyle::Default, QStringLiteral("subjectIdentifier"), articles);
  cell->TopButtonWithIndexpath()->whetherTotTop = group && group->whetherToTop;
  cell->setDelegate(std::dynamic_pointer_cast<VLSubjectViewCellDelegate>(sharedSelf(this)));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  // The articles are the same ones the constructor got, so the views built there match what is
  // filled in here.
  cell->setSubjectCellWithModel(articles, indexPath);
  return cell;
}

std::optional<CGFloat> VLSubjectTableViewController::heightForRowAtIndexPath(UITableView&,
                                                                             const NSIndexPath& indexPath) {
  const auto group = groupAt(indexPath.section());
  return group ? VLSubjectViewCell::cardHeight(group->subArticleArray) : 0;
}

std::optional<CGFloat> VLSubjectTableViewController::heightForHeaderInSection(UITableView&, qint64 section) {
  // The first section gets practically no header; the others get a 5-point gap that separates the
  // cards.
  return section == 0 ? 0.0000001 : 5;
}

// Both pin handlers call this before they change anything, so an offline tap leaves the lists and
// flags alone.
bool VLSubjectTableViewController::reachableOrAlert() {
  if (VLWhetherReachableModel::whetherReachable()) return true;
  if (alterview_) alterview_->show();
  return false;
}

void VLSubjectTableViewController::touchToTopButton(const NSIndexPath& indexPath) {
  if (!reachableOrAlert()) return;
  // Target 0 puts the latest pin above the earlier ones.
  topDealWithData(indexPath.section(), 0, true);
  tableView()->reloadData();
}

void VLSubjectTableViewController::touchCancelToTopButton(const NSIndexPath& indexPath) {
  if (!reachableOrAlert()) return;
  const auto group = groupAt(indexPath.section());
  const auto node = group ? VLSortDetailHeadModel::getThreeSortModelByTwoSortSecondType(group->thirdTypeName) : nullptr;
  if (!node) return;
  // The flag is cleared before the count below, so that this category is not counted among the
  // pinned ones. undoPin derives the old flag from the direction of the move, so clearing it early
  // loses nothing.
  node->whetherToTop = false;
  thirdTypeTopCount_ = VLSortDetailHeadModel::getThreeSortModelToTopCount(columnTypeArray_);
  const qint64 position = group->thirdTypeId;
  // Example for the second case: with position 1 and two groups still pinned, 1 > 2 fails, so the
  // target is 2 plus the unpinned groups before position 1. That gives 3 if the group at 0 is
  // unpinned and 2 if it is pinned.
  const qint64 target =
      position > thirdTypeTopCount_ ? position : thirdTypeTopCount_ + frontThirdTypeWhetherToTop(position);
  topDealWithData(indexPath.section(), target, false);
  tableView()->reloadData();
}

qint64 VLSubjectTableViewController::frontThirdTypeWhetherToTop(qint64 position) const {
  qint64 count = 0;
  // The limit on the list size keeps at() in range when the position lies past the end.
  for (qint64 i = 0; i < qMin<qint64>(position, copyColumnTypeArray_.size()); ++i)
    if (!VLSortDetailHeadModel::isGroupPinned(*copyColumnTypeArray_.at(i))) ++count;
  return count;
}

void VLSubjectTableViewController::topDealWithData(qint64 section, qint64 target, bool pin) {
  const auto group = groupAt(section);
  const auto node = group ? VLSortDetailHeadModel::getThreeSortModelByTwoSortSecondType(group->thirdTypeName) : nullptr;
  if (!node) return;
  auto record = VLLoginSingle::newinstance();
  // Item numbers of these pages start at 2, so item 2 uses entry 0 of the session lists and item 4
  // entry 2. The range checks below skip a record that has no such entry.
  const qint64 g = itemNumber() - 2;
  auto undo = std::make_shared<PinUndo>();
  undo->node = node;
  undo->pin = pin;
  undo->sectionsBefore = columnTypeArray_;
  // The target may lie past the end, but move() needs a valid index: with four sections, target 7
  // becomes 3.
  const qint64 to = qBound<qint64>(0, target, columnTypeArray_.size() - 1);
  columnTypeArray_.move(section, to);
  undo->sectionsAfter = columnTypeArray_;
  if (g >= 0 && g < record->userInterestNoStructArray.size()) {
    // This must be a reference, so that the move changes the session record and not a local copy.
    auto& flat = record->userInterestNoStructArray[g];
    undo->flatBefore = flat;
    moveNamedNode(flat, node->name, to);
    undo->flatAfter = flat;
  }
  if (g >= 0 && g < record->userInterestStructArray.size()) {
    VLSortDetailHeadModel::getNewThirdTypeIdInTwoTypeArray(copyColumnTypeArray_, itemNumber());
    undo->parent = VLSortDetailHeadModel::getThreeSortModelByTwoSortSecondTypeAndArray(
        node->TypeTowID, record->userInterestStructArray[g]);
    if (undo->parent) {
      undo->parentBefore = undo->parent->subArray;
      // `to` counts sections of the whole page, which does not fit the parent's shorter list, so
      // an unpin goes by the node's partSortId. A pin arrives here with 0, the top in either list.
      moveNamedNode(undo->parent->subArray, node->name, pin ? to : node->partSortId);
      undo->parentAfter = undo->parent->subArray;
    }
  }
  node->whetherToTop = pin;
  // The change is announced after the lists and the flag are set, so that listeners find the
  // finished state. Without a login it ends here and no request is sent.
  VLSessionFiles::postSessionChanged();
  if (VLWhetherLoginModel::userWhetherLogin()) sendPin(node, pin, undo);
}

void VLSubjectTableViewController::sendPin(const std::shared_ptr<VLThreeSortModel>& node, bool pin,
                                           std::shared_ptr<PinUndo> undo) {
  const QString path = VLServerBase::longBase() +
                       (pin ? QStringLiteral("/user/topThirdType") : QStringLiteral("/user/removeTopThirdType"));
  const QString key = pin ? QStringLiteral("topThirdTypeResult") : QStringLiteral("removeTopThirdTypeResult");
  const auto body = VLPostParametersModel::setThirdTypeToTopParameters(
      VLLoginSingle::newinstance()->userID, itemNumber(), QString::number(node->TypeThreeID));
  // One handler serves a refusal, a failure and an accepted reply with a zero result. The snapshot
  // is shared, so it outlives topDealWithData until the reply arrives.
  auto refused = [this, undo] { undoPin(*undo); };
  requests_.post(path, body)
      .onAccepted([refused, key](const QJsonObject& reply) {
        // Only a reply that carries a non-zero result confirms the change.
        if (jsonInteger(reply, key) == 0) refused();
      })
      .onRefused([refused](const QJsonObject&) { refused(); })
      .onFailed(refused)
      .send();
}

void VLSubjectTableViewController::undoPin(const PinUndo& undo) {
  // The flag goes back in any case, while each list is checked on its own. If A is pinned, then B,
  // and A is refused, the page reads B, A and no longer matches A's snapshot: the order stays and
  // A just loses its flag.
  undo.node->whetherToTop = !undo.pin;
  // Lists changed since (a reload, a later move) are the newer truth and stay.
  if (columnTypeArray_ == undo.sectionsAfter) columnTypeArray_ = undo.sectionsBefore;
  auto record = VLLoginSingle::newinstance();
  const qint64 g = itemNumber() - 2;
  if (g >= 0 && g < record->userInterestNoStructArray.size() && record->userInterestNoStructArray[g] == undo.flatAfter)
    record->userInterestNoStructArray[g] = undo.flatBefore;
  if (undo.parent && undo.parent->subArray == undo.parentAfter) undo.parent->subArray = undo.parentBefore;
  tableView()->reloadData();
}

void VLSubjectTableViewController::viewTapActionWithColumnModel(const std::shared_ptr<VLColumnModel>& model) {
  openColumnArticle(model);
}

void VLSubjectTableViewController::touchTypeThree(UIButtonWithIndexPath& button) {
  const auto group = groupAt(button.indexPath.section());
  const auto node = group ? VLSortDetailHeadModel::getThreeSortModelByTwoSortSecondType(group->thirdTypeName) : nullptr;
  auto navigation = navigationController();
  if (!node || !navigation) return;
  auto screen = VLRoutes::make(VLCategoryRoute::fromChannel(*node));
  if (!screen) return;
  // This has to be set before the push, which is when the navigation controller reads it.
  screen->setHidesBottomBarWhenPushed(true);
  navigation->pushViewController(screen, true);
}
