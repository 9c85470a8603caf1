/*
 * Stores a row button's style, title and handler, and works out its colour.
 */
#include "UITableViewRowAction.h"

UITableViewRowAction::UITableViewRowAction(UITableViewRowActionStyle style, const QString& title, Handler handler)
    : style_(style), title_(title), handler_(std::move(handler)) {}

QColor UITableViewRowAction::backgroundColor() const {
  // A default QColor is invalid, which here means not set.
  if (backgroundColor_.isValid()) return backgroundColor_;
  return style_ == UITableViewRowActionStyle::Normal ? QColor(199, 199, 204) : QColor(255, 59, 48);
}
