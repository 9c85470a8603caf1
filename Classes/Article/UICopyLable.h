#pragma once
// A label whose whole text the reader can copy: two taps followed by a press make it first responder and show the
// edit menu at its frame, offering only "copy", which puts the text on the general pasteboard. The comment and
// reply rows set the cell fields; the label itself reads none of them.

#include "UIKit/UILabel.h"
#include "UIKit/UIResponderStandardEditActions.h"

class UITableViewCell;
class UIGestureRecognizer;

class UICopyLable : public UILabel, public UIResponderStandardEditActions {
public:
  explicit UICopyLable(const CGRect& frame = {});

  bool isLongPressing = false;
  bool isHaveHot = false;
  UITableViewCell* cellDelegate = nullptr;
  UITableViewCell* tableDelegate = nullptr;
  QString respondNameStr;
  qint64 commentid = 0;

  void handleLongPress(UIGestureRecognizer& recognizer);

  // UIResponder:
  bool canBecomeFirstResponder() const override { return true; }
  // UIResponderStandardEditActions:
  bool canPerformAction(UIEditAction action) const override { return action == UIEditAction::Copy; }
  void copy() override;

  QString className() const override { return QStringLiteral("UICopyLable"); }
};
