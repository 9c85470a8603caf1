#pragma once
// The window's side of Qt's input-method protocol, through which the desktop's input methods (ibus, fcitx5)
// compose text. The window names it as its focus object. While the first responder is a UITextInput that is
// editing, input methods are on: a preedit becomes the responder's marked text with the input method's cursor,
// a commit string is inserted as typed text (so the responder's own checks, such as length limits, apply), and
// queries are answered from the responder's text, selection and caret, so that the candidate window sits at the
// caret. With no such responder input methods are off, and so they are while an alert or action sheet is up: a
// composition the responder behind it holds is typed as it shows. Nothing here touches the keyboard's
// notifications.
//
// followFirstResponder() tells Qt when the responder, its text or its caret changed; the window calls it after
// each touch and key and every frame tick. When the program itself types into, commits, replaces or clears a
// composition the input method holds (an emoji key, a send or clear button), the input method is told to drop it,
// so that its next keys start afresh instead of carrying the old letters on; what it sends back while it drops
// one, and what it had sent for the composition it dropped, is not applied.
//
// When the window loses the focus, a composition open in it ends without being typed, as input methods drop theirs
// when the focus leaves: its letters go, the input method is told to drop it, and nothing an input method sends
// before the focus is back is applied (fcitx5's Qt frontend commits its raw letters to the window it leaves).

#include "NSRange.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QInputMethodEvent;
class QInputMethodQueryEvent;
class QWindow;
class UITextInput;

class WindowInputMethod : public QObject {
public:
  explicit WindowInputMethod(QWindow& window);

  // The first responder when it is a text input that is editing and no alert is up; null otherwise.
  static UITextInput* editingInput();

  void followFirstResponder();
  // The window lost or regained the focus.
  void windowFocusChanged(bool focused);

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
  static UITextInput* firstResponderEditing();
  static void settleCompositionBehindAlert();
  static Seen current();
  static void answer(QInputMethodQueryEvent& query);
  void apply(const QInputMethodEvent& event);
  // Who changed the responder's text since the input method last heard: its own event, or anybody else.
  enum class Cause { InputMethod, Other };
  // Tells Qt what changed; true when the input method's composition was taken over and reset.
  bool follow(Cause cause);
  void resetComposition();

  QWindow& window_;
  Seen seen_;
  bool resetting_ = false;
  bool windowFocused_ = true;
  std::function<void()> resetInputMethod_ = [] { QGuiApplication::inputMethod()->reset(); };
  friend class WindowInputMethodTestAPI;
};
