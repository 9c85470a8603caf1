#pragma once
// One button that a swipe to the left reveals on a table row, given by the table delegate's
// editActionsForRowAtIndexPath. The first action stands at the right edge, the others to its left. A tap runs the
// handler with the row's index path; the buttons stay until the handler ends the table's editing, deletes or
// reloads the row, or the user taps elsewhere or scrolls.

#include "NSIndexPath.h"

#include <QColor>
#include <QString>
#include <functional>
#include <memory>

// Default and destructive are the same red button, as on the phone.
enum class UITableViewRowActionStyle { Default = 0, Destructive = Default, Normal };

class UITableViewRowAction {
public:
  using Handler = std::function<void(UITableViewRowAction& action, const NSIndexPath& indexPath)>;

  static std::shared_ptr<UITableViewRowAction> rowActionWithStyle(UITableViewRowActionStyle style, const QString& title,
                                                                  Handler handler) {
    return std::make_shared<UITableViewRowAction>(style, title, std::move(handler));
  }
  UITableViewRowAction(UITableViewRowActionStyle style, const QString& title, Handler handler);
  UITableViewRowAction(const UITableViewRowAction&) = delete;
  UITableViewRowAction& operator=(const UITableViewRowAction&) = delete;

  UITableViewRowActionStyle style() const { return style_; }
  QString title() const { return title_; }
  void setTitle(const QString& title) { title_ = title; }
  // Red for the default style, grey for the normal one, unless set.
  QColor backgroundColor() const;
  void setBackgroundColor(const QColor& color) { backgroundColor_ = color; }
  const Handler& handler() const { return handler_; }

private:
  UITableViewRowActionStyle style_;
  QString title_;
  QColor backgroundColor_;
  Handler handler_;
};
