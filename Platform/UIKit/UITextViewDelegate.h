#pragma once
// Asked and told about a text view's editing; a text view's delegate is also its scroll view delegate. Optional
// methods; the defaults allow everything.

#include "NSRange.h"
#include "UIScrollView.h"

#include <QString>

class UITextView;

class UITextViewDelegate : public UIScrollViewDelegate {
public:
  virtual bool textViewShouldBeginEditing(UITextView& textView) { return true; }
  virtual void textViewDidBeginEditing(UITextView& textView) {}
  virtual bool textViewShouldEndEditing(UITextView& textView) { return true; }
  virtual void textViewDidEndEditing(UITextView& textView) {}
  // `range` in UTF-16 units of the current text; empty `text` deletes.
  virtual bool shouldChangeTextInRange(UITextView& textView, const NSRange& range, const QString& text) { return true; }
  virtual void textViewDidChange(UITextView& textView) {}
  virtual void textViewDidChangeSelection(UITextView& textView) {}
};
