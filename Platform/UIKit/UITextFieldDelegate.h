#pragma once
// Asked and told about a text field's editing. Optional methods; the defaults allow everything.

#include "NSRange.h"

#include <QString>

class UITextField;

class UITextFieldDelegate {
public:
  virtual ~UITextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing(UITextField& textField) { return true; }
  virtual void textFieldDidBeginEditing(UITextField& textField) {}
  virtual bool textFieldShouldEndEditing(UITextField& textField) { return true; }
  virtual void textFieldDidEndEditing(UITextField& textField) {}
  // `range` in UTF-16 units of the current text; an empty string deletes.
  virtual bool shouldChangeCharactersInRange(UITextField& textField, const NSRange& range, const QString& string) {
    return true;
  }
  virtual bool textFieldShouldClear(UITextField& textField) { return true; }
  virtual bool textFieldShouldReturn(UITextField& textField) { return true; }
};
