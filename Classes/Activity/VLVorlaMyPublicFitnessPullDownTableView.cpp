/*
 * Fills the exercise list, keeps its check mark on one row and passes a tap on to the screen. The
 * chosen name is held in fitnessName_, which cellForRowAtIndexPath compares with each row, while
 * markRow updates cells that already exist. A tap moves the mark at once and calls the screen's
 * selectFitness, which calls setFitnessName back and so stores the new name.
 */
#include "VLVorlaMyPublicFitnessPullDownTableView.h"

#include "VLVorlaMyPublicFitnessCell.h"
#include "VLVorlaMyPublicFitnessViewController.h"

#include "Other/VLPalette.h"
#include "UIKit/NSIndexPath.h"

namespace {

const QString kFitnessCellIdentifier = QStringLiteral("fitnessCell");

}  // namespace

VLVorlaMyPublicFitnessPullDownTableView::VLVorlaMyPublicFitnessPullDownTableView(const CGRect& frame)
    : UITableView(frame, UITableViewStyle::Grouped),
      fitnessArray_{QStringLiteral("平板支撑"), QStringLiteral("仰卧起坐"), QStringLiteral("俯卧撑")} {
  setBackgroundColor(VLPalette::kText);
  setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  setBounces(false);
  setTableFooterView(std::make_shared<UIView>());
  registerClass<VLVorlaMyPublicFitnessCell>(kFitnessCellIdentifier);
}

// The wiring needs a shared pointer to the list, which does not exist yet while the constructor
// runs.
std::shared_ptr<VLVorlaMyPublicFitnessPullDownTableView> VLVorlaMyPublicFitnessPullDownTableView::make(
    const CGRect& frame) {
  auto list = std::make_shared<VLVorlaMyPublicFitnessPullDownTableView>(frame);
  list->setDataSource(std::static_pointer_cast<UITableViewDataSource>(list));
  list->setDelegate(std::static_pointer_cast<UITableViewDelegate>(list));
  return list;
}

// The name is stored first so that cells made later also get the right mark. A name that is not in
// the list clears the marks and leaves the table's selection alone, since indexOf gives -1.
void VLVorlaMyPublicFitnessPullDownTableView::setFitnessName(const QString& name) {
  fitnessName_ = name;
  markRow(name);
  const qint64 row = fitnessArray_.indexOf(name);
  if (row >= 0) selectRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0), true, UITableViewScrollPosition::None);
}

std::shared_ptr<UITableViewCell> VLVorlaMyPublicFitnessPullDownTableView::cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kFitnessCellIdentifier, indexPath);
  const QString name = fitnessArray_.value(indexPath.row());
  if (auto row = std::dynamic_pointer_cast<VLVorlaMyPublicFitnessCell>(cell))
    row->setFitness(name, name == fitnessName_);
  return cell;
}

void VLVorlaMyPublicFitnessPullDownTableView::markRow(const QString& name) {
  for (qint64 row = 0; row < fitnessArray_.size(); ++row) {
    // The qualified call asks the table for the cell it already has; the unqualified name would
    // find this class's data source method. Rows without a cell give null and are skipped.
    auto cell = std::dynamic_pointer_cast<VLVorlaMyPublicFitnessCell>(
        UITableView::cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    if (cell) cell->setChosen(fitnessArray_.at(row) == name);
  }
}

void VLVorlaMyPublicFitnessPullDownTableView::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  const QString name = fitnessArray_.value(indexPath.row());
  markRow(name);
  if (auto screen = vorlaMyPublicFitnessVC_.lock()) screen->selectFitness(name);
}
