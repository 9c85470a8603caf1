#pragma once
// What a table tells its delegate and asks it: heights, header and footer views, display, selection and editing.
// Heights are optional answers: a delegate that gives none leaves the table's own row or section height.

#include "NSIndexPath.h"
#include "UIScrollViewDelegate.h"
#include "UITableViewDataSource.h"
#include "UITableViewRowAction.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class UITableView;
class UITableViewCell;
class UIView;

class UITableViewDelegate : public UIScrollViewDelegate {
public:
  virtual std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
    return std::nullopt;
  }
  virtual std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) {
    return std::nullopt;
  }
  virtual std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, qint64 section) {
    return std::nullopt;
  }
  virtual std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, qint64 section) { return nullptr; }
  virtual std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, qint64 section) { return nullptr; }

  virtual void willDisplayCell(UITableView& tableView, UITableViewCell& cell, const NSIndexPath& forRowAtIndexPath) {}
  virtual void didEndDisplayingCell(UITableView& tableView, UITableViewCell& cell,
                                    const NSIndexPath& forRowAtIndexPath) {}
  virtual void willDisplayHeaderView(UITableView& tableView, UIView& view, qint64 forSection) {}
  virtual void willDisplayFooterView(UITableView& tableView, UIView& view, qint64 forSection) {}

  virtual bool shouldHighlightRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) { return true; }
  // Returns the row to select instead, or none to select nothing.
  virtual std::optional<NSIndexPath> willSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
    return indexPath;
  }
  virtual void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {}
  virtual void didDeselectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {}
  virtual void accessoryButtonTappedForRowWithIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {}

  virtual UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView& tableView,
                                                                    const NSIndexPath& indexPath) {
    return UITableViewCellEditingStyle::Delete;
  }
  // The buttons a swipe reveals on the row; none gives the delete button, which commits the delete editing style.
  virtual std::vector<std::shared_ptr<UITableViewRowAction>> editActionsForRowAtIndexPath(
      UITableView& tableView, const NSIndexPath& indexPath) {
    return {};
  }
  virtual QString titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView& tableView,
                                                                    const NSIndexPath& indexPath) {
    return QStringLiteral("删除");
  }
  virtual NSIndexPath targetIndexPathForMoveFromRowAtIndexPath(UITableView& tableView,
                                                               const NSIndexPath& sourceIndexPath,
                                                               const NSIndexPath& toProposedIndexPath) {
    return toProposedIndexPath;
  }
};
