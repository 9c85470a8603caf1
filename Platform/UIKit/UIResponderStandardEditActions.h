#pragma once
// The edit actions a responder may offer in the edit menu. A view that wants the menu derives from this as well
// as from its view class, answers canPerformAction for the actions it supports and implements them.

enum class UIEditAction { Cut, Copy, Paste, Select, SelectAll, Delete };

class UIResponderStandardEditActions {
public:
  virtual ~UIResponderStandardEditActions() = default;
  virtual bool canPerformAction(UIEditAction action) const { return false; }
  virtual void cut() {}
  virtual void copy() {}
  virtual void paste() {}
  virtual void select() {}
  virtual void selectAll() {}
  virtual void deleteSelection() {}
};
