#pragma once
// A text input that can be first responder, as the window host's input method and editing keys see it: the text,
// the selection and the marked text of a composition (UTF-16 units), where the caret is drawn, and the editing
// commands beyond typing. UITextField and UITextView are the two. Every change goes through the input's own
// checks and announcements, as typing does: a paste is one edit of the whole text, asked about once, so a limit
// that refuses it refuses it whole. Copy and cut need a selection (and no secure entry); paste needs text on the
// general pasteboard.

#include "NSRange.h"
#include "TextEditor.h"
#include "UIGeometry.h"
#include "UIResponderStandardEditActions.h"
#include "UITextInputTraits.h"

#include <QString>
#include <optional>

class UIView;

class UITextInput : public UIResponderStandardEditActions {
public:
  virtual QString text() const = 0;
  virtual bool isEditing() const = 0;
  virtual bool isSecureTextEntry() const { return false; }
  virtual UIKeyboardType keyboardType() const = 0;

  virtual NSRange selectedRange() const = 0;
  virtual void setSelectedRange(const NSRange& range) = 0;
  virtual std::optional<NSRange> markedTextRange() const = 0;
  // `selectedRange` is the caret's place within the marked text.
  virtual void setMarkedText(const QString& markedText, const NSRange& selectedRange) = 0;
  // Ends a composition as the input method's commit does: the marked letters are typed, through the input's checks
  // and announcements (refused, they go). Ending editing, moving the caret and selecting all end one this way.
  void unmarkText();

  // Typed text replaces the marked text, else the selection; empty text deletes the selection.
  virtual void insertText(const QString& text) = 0;
  virtual void deleteForward() = 0;
  virtual void moveCaret(TextEditor::CaretMove move) = 0;

  // The caret before `position`, in textInputView()'s coordinates.
  virtual CGRect caretRectForPosition(qsizetype position) const = 0;
  virtual UIView& textInputView() = 0;

  // UIResponderStandardEditActions:
  bool canPerformAction(UIEditAction action) const override;
  void cut() override;
  void copy() override;
  void paste() override;
  void selectAll() override;
};
