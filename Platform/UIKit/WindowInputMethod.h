#pragma once
// The window's side of Qt's input-method protocol, through which the desktop's input methods (ibus, fcitx5)
// compose text. The window names it as its focus object. While the first responder is a UITextInput that is
// editing, input methods are on: a preedit becomes the responder's marked text with the input method's cursor,
// a commit string is inserted as typed text (so the responder's own checks, such as length limits, apply), and
// queries are answered from the responder's text, selection and caret, so that the candidate window sits at the
// caret. With no such responder input methods are off. Nothing here touches the keyboard's notifications.
//
// followFirstResponder() tells Qt when the responder, its text or its caret changed; the window calls it every
// frame tick.

#include "NSRange.h"

#include <QObject>
#include <QString>
#include <optional>

class QInputMethodEvent;
class QInputMethodQueryEvent;
class QWindow;
class UITextInput;

class WindowInputMethod : public QObject {
public:
  explicit WindowInputMethod(QWindow& window);

  // The first responder when it is a text input that is editing; null otherwise.
  static UITextInput* editingInput();

  void followFirstResponder();

  // QObject:
  bool event(QEvent* event) override;

private:
  // What Qt's input method has been told about.
  struct Seen {
    const void* responder = nullptr;
    QString text;
    NSRange selection;
    std::optional<NSRange> marked;
    bool operator==(const Seen&) const = default;
  };
  static Seen current();
  static void answer(QInputMethodQueryEvent& query);
  void apply(const QInputMethodEvent& event);

  QWindow& window_;
  Seen seen_;
};
