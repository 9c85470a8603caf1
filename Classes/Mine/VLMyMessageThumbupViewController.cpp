/*
 * Feeds a table of praise messages that shows one row per section. viewDidLoad gives the table to
 * paging_ and asks for the first page; replies come back through the callback set in the
 * constructor, which fills praiseArray_, and the cells read that array by section number.
 */
#include "VLMyMessageThumbupViewController.h"

#include "VLMyMessageThumbUpViewCell.h"

#include "Other/VLCommonSingleValueModel.h"
#include "UIKit/UITableView.h"

VLMyMessageThumbupViewController::VLMyMessageThumbupViewController(UITableViewStyle style)
    : UITableViewController(style),
      paging_(this, QStringLiteral("praise"), &VLCommonSingleValueModel::hasPraise,
              [this](const QJsonObject& reply, bool firstPage) {
                myMessagePraiseAllData_.setDataWithDictionary(reply);
                // Only a first page empties the list, so a reload replaces the rows while a later
                // page is added after them.
                if (firstPage) praiseArray_.clear();
                praiseArray_.append(myMessagePraiseAllData_.myMessagePraiseAllDataArray);
              }) {}

void VLMyMessageThumbupViewController::viewDidLoad() {
  tableView()->setScrollsToTop(false);
  tableView()->setBounces(true);
  paging_.attach(tableView());
  myMessageThumbupInit();
}

void VLMyMessageThumbupViewController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  tableView()->setContentOffset(CGPoint(0, 0), false);
}

std::shared_ptr<UITableViewCell> VLMyMessageThumbupViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                         const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<VLMyMessageThumbUpViewCell>(
      table.dequeueReusableCellWithIdentifier(VLMyMessageViewCell::kReuseIdentifier));
  // The cast gives null both when no cell waits for reuse and when the waiting one has another
  // class; either way a new cell is made.
  if (!cell) cell = std::make_shared<VLMyMessageThumbUpViewCell>();
  if (indexPath.section() < praiseArray_.size())
    cell->setMessagePraiseCellWithModel(*praiseArray_[indexPath.section()]);
  return cell;
}

std::optional<CGFloat> VLMyMessageThumbupViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return VLMyMessageThumbUpViewCell::kHeight;
}
