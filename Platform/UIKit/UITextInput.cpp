/*
 * Implements the editing commands once for every text input, on top of its virtual text, selection
 * and insertText, so cut and paste edit by the same route as typing.
 */
#include "UITextInput.h"

#include "Device/Pasteboard.h"

bool UITextInput::canPerformAction(UIEditAction action) const {
  const bool selects = selectedRange().length > 0 && !isSecureTextEntry();
  switch (action) {
    case UIEditAction::Copy: return selects;
    case UIEditAction::Cut: return selects && isEditing();
    case UIEditAction::Paste: return isEditing() && UIPasteboard::generalPasteboard().hasStrings();
    case UIEditAction::SelectAll: return !text().isEmpty();
    default: return false;
  }
}

void UITextInput::copy() {
  if (!canPerformAction(UIEditAction::Copy)) return;
  const NSRange selection = selectedRange();
  UIPasteboard::generalPasteboard().setString(text().mid(selection.location, selection.length));
}

void UITextInput::cut() {
  if (!canPerformAction(UIEditAction::Cut)) return;
  copy();
  // Empty text deletes the selection, so the copy has to come first.
  insertText(QString());
}

void UITextInput::paste() {
  if (!canPerformAction(UIEditAction::Paste)) return;
  const QString pasted = UIPasteboard::generalPasteboard().string();
  if (!pasted.isEmpty()) insertText(pasted);
}

void UITextInput::unmarkText() {
  if (const auto marked = markedTextRange()) insertText(text().mid(marked->location, marked->length));
}

void UITextInput::selectAll() {
  // The composition ends before the size is read, since a refused commit drops its letters and
  // shortens the text.
  unmarkText();
  setSelectedRange(NSMakeRange(0, text().size()));
}
