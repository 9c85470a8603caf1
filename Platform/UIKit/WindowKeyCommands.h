#pragma once
// The keys of a desktop keyboard, sent to the first responder. Typed text, Backspace and Return arrive as the
// phone's keyboard sends them (Return types "\n"). Paste (Ctrl+V, Shift+Insert), copy (Ctrl+C), cut (Ctrl+X) and
// select-all (Ctrl+A) run the responder's edit actions where it offers them, as its edit menu would. On a text
// input that is editing, Left, Right, Home and End move the caret and Delete deletes forward. Escape resigns the
// first responder, so the keyboard goes down. While an alert or action sheet is up, it takes every key instead
// (AlertContentView::answerKey): nothing reaches the screen behind it.

class QKeyEvent;
class UIResponder;

class WindowKeyCommands {
public:
  WindowKeyCommands() = delete;

  // True when the key did something for the first responder.
  static bool handle(const QKeyEvent& event);

private:
  static bool runEditAction(UIResponder& responder, const QKeyEvent& event);
  static bool moveOrDelete(UIResponder& responder, int key);
  static bool type(UIResponder& responder, const QKeyEvent& event);
};
