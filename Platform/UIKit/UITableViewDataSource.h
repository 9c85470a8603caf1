#pragma once
// What a table asks of its data: sections, rows and their cells, titles, and the outcome of editing.

#include "NSIndexPath.h"

#include <QString>
#include <QStringList>
#include <memory>

class UITableView;
class UITableViewCell;

enum class UITableViewCellEditingStyle { None, Delete, Insert };

class UITableViewDataSource {
public:
  virtual ~UITableViewDataSource() = default;

  virtual qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) = 0;
  virtual std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                                 const NSIndexPath& indexPath) = 0;
  virtual qint64 numberOfSectionsInTableView(UITableView& tableView) { return 1; }
  virtual QString titleForHeaderInSection(UITableView& tableView, qint64 section) { return {}; }
  virtual QString titleForFooterInSection(UITableView& tableView, qint64 section) { return {}; }

  // Rows can be swiped to delete, or dragged in editing mode, only where these say yes.
  virtual bool canEditRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) { return false; }
  virtual bool canMoveRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) { return false; }
  virtual void commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle editingStyle,
                                  const NSIndexPath& forRowAtIndexPath) {}
  virtual void moveRowAtIndexPath(UITableView& tableView, const NSIndexPath& sourceIndexPath,
                                  const NSIndexPath& toIndexPath) {}

  virtual QStringList sectionIndexTitlesForTableView(UITableView& tableView) { return {}; }
  virtual qint64 sectionForSectionIndexTitle(UITableView& tableView, const QString& title, qint64 atIndex) {
    return atIndex;
  }
};
