/*
 * Passes a key down a fixed chain: a frontmost alert, Escape, edit shortcuts, caret moves and
 * forward delete, then plain typing. A step that takes the key returns true and ends the chain;
 * false lets the next one try, and false from the last tells the caller that nothing used the key.
 * No state is kept between keys.
 */
#include "WindowKeyCommands.h"

#include "AlertContentView.h"
#include "UIResponder.h"
#include "UIResponderStandardEditActions.h"
#include "UITextInput.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <optional>

namespace {

std::optional<UIEditAction> editActionFor(const QKeyEvent& event) {
  if (event.matches(QKeySequence::Paste)) return UIEditAction::Paste;
  if (event.matches(QKeySequence::Copy)) return UIEditAction::Copy;
  if (event.matches(QKeySequence::Cut)) return UIEditAction::Cut;
  if (event.matches(QKeySequence::SelectAll)) return UIEditAction::SelectAll;
  return std::nullopt;
}

std::optional<TextEditor::CaretMove> caretMoveFor(int key) {
  switch (key) {
    case Qt::Key_Left: return TextEditor::CaretMove::Left;
    case Qt::Key_Right: return TextEditor::CaretMove::Right;
    case Qt::Key_Home: return TextEditor::CaretMove::LineStart;
    case Qt::Key_End: return TextEditor::CaretMove::LineEnd;
    default: return std::nullopt;
  }
}

}  // namespace

bool WindowKeyCommands::handle(const QKeyEvent& event) {
  if (AlertContentView* alert = AlertContentView::frontmost()) {
    alert->answerKey(event.key());
    return true;
  }
  UIResponder* responder = UIResponder::currentFirstResponder();
  if (!responder) return false;
  // The responder may let go of itself (a return that dismisses its screen) while it handles the key.
  auto keep = responder->shared_from_this();
  // Escape ends here whatever the answer: when the responder does not resign, the key is not tried
  // as an edit or as text.
  if (event.key() == Qt::Key_Escape) return responder->resignFirstResponder();
  // Edit shortcuts come first because moveOrDelete() sees the bare key without its modifiers:
  // Shift+Delete, which Qt matches as Cut on Linux and Windows, would otherwise delete forward.
  return runEditAction(*responder, event) || moveOrDelete(*responder, event.key()) || type(*responder, event);
}

bool WindowKeyCommands::runEditAction(UIResponder& responder, const QKeyEvent& event) {
  const auto action = editActionFor(event);
  if (!action) return false;
  auto* actions = dynamic_cast<UIResponderStandardEditActions*>(&responder);
  // A recognised edit key never types, offered or not.
  if (!actions || !actions->canPerformAction(*action)) return true;
  switch (*action) {
    case UIEditAction::Paste: actions->paste(); break;
    case UIEditAction::Copy: actions->copy(); break;
    case UIEditAction::Cut: actions->cut(); break;
    // SelectAll is the one action left that editActionFor() can return; a new action there needs
    // its own case here, or it would select everything.
    default: actions->selectAll(); break;
  }
  return true;
}

bool WindowKeyCommands::moveOrDelete(UIResponder& responder, int key) {
  auto* input = dynamic_cast<UITextInput*>(&responder);
  if (!input || !input->isEditing()) return false;
  if (key == Qt::Key_Delete) {
    input->deleteForward();
    return true;
  }
  const auto move = caretMoveFor(key);
  if (move) input->moveCaret(*move);
  return move.has_value();
}

bool WindowKeyCommands::type(UIResponder& responder, const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Backspace: responder.deleteBackward(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: responder.insertText(QStringLiteral("\n")); return true;
    default: break;
  }
  // Only the first character is tested. Control characters, such as U+0007 from Ctrl+G, are
  // refused here, which is why Backspace and Return are handled above by key code.
  if (event.text().isEmpty() || !event.text().at(0).isPrint()) return false;
  responder.insertText(event.text());
  return true;
}
