/*
 * Turns the channel's groups into table rows: the group for a section gives the row count, and one
 * lookup from index path to article serves the cell, the row height and the tap. An index path
 * that matches no article yields null there, which leaves the cell unfilled and makes the row 0
 * high.
 */
#include "VLAbilityTableViewController.h"

#include "VLAbilityViewCell.h"

qint64 VLAbilityTableViewController::numberOfRowsInSection(UITableView&, qint64 section) {
  const auto group = groupAt(section);
  return group ? group->subArticleArray.size() : 0;
}

std::shared_ptr<VLColumnModel> VLAbilityTableViewController::articleAt(const NSIndexPath& indexPath) const {
  const auto group = groupAt(indexPath.section());
  // The row is checked on both sides before at(), which requires a valid index.
  if (!group || indexPath.row() < 0 || indexPath.row() >= group->subArticleArray.size()) return nullptr;
  return group->subArticleArray.at(indexPath.row());
}

std::shared_ptr<UITableViewCell> VLAbilityTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath& indexPath) {
  const QString identifier = QStringLiteral("abilityIdentifier");
  auto cell = std::dynamic_pointer_cast<VLAbilityViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
  // The cast gives null both for an empty reuse queue and for a cell of another class, so either
  // case makes a new cell.
  if (!cell) cell = std::make_shared<VLAbilityViewCell>(UITableViewCellStyle::Default, identifier);
  cell->setSelected(false);
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  if (const auto model = articleAt(indexPath)) cell->setAbilityCellWithModel(*model);
  return cell;
}

std::optional<CGFloat> VLAbilityTableViewController::heightForRowAtIndexPath(UITableView&,
                                                                             const NSIndexPath& indexPath) {
  const auto model = articleAt(indexPath);
  return model ? VLAbilityViewCell::rowHeight(model->pageTitle) : 0;
}

void VLAbilityTableViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  openColumnArticle(articleAt(indexPath));
  tableView.deselectRowAtIndexPath(indexPath, true);
}
