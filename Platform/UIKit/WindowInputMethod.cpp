#include "WindowInputMethod.h"

#include "AlertContentView.h"
#include "UIResponder.h"
#include "UITextInput.h"
#include "UIView.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QWindow>

namespace {

Qt::InputMethodHints hintsFor(const UITextInput& input) {
  if (input.isSecureTextEntry())
    return Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
  switch (input.keyboardType()) {
    case UIKeyboardType::NumberPad: return Qt::ImhDigitsOnly;
    case UIKeyboardType::DecimalPad: return Qt::ImhFormattedNumbersOnly;
    case UIKeyboardType::PhonePad: return Qt::ImhDialableCharactersOnly;
    case UIKeyboardType::EmailAddress: return Qt::ImhEmailCharactersOnly;
    case UIKeyboardType::URL: return Qt::ImhUrlCharactersOnly;
    case UIKeyboardType::ASCIICapable: return Qt::ImhLatinOnly;
    default: return Qt::ImhNone;
  }
}

// The caret's rectangle at `position` in the screen's points, which are the window's coordinates.
QRectF caretInWindow(UITextInput& input, qsizetype position) {
  return input.textInputView().convertRectToView(input.caretRectForPosition(position), nullptr);
}

// The text around a composition, as Qt's input methods count it: without the marked text.
struct Surroundings {
  QString text;
  qsizetype cursor = 0;
  qsizetype anchor = 0;
};

Surroundings surroundingsOf(const UITextInput& input) {
  const QString text = input.text();
  const NSRange selection = input.selectedRange();
  if (const auto marked = input.markedTextRange())
    return {text.left(marked->location) + text.mid(marked->end()), marked->location, marked->location};
  return {text, selection.end(), selection.location};
}

QVariant answerFor(UITextInput& input, Qt::InputMethodQuery query) {
  const Surroundings around = surroundingsOf(input);
  const NSRange selection = input.selectedRange();
  switch (query) {
    case Qt::ImHints: return int(hintsFor(input));
    case Qt::ImCursorRectangle: return caretInWindow(input, selection.end());
    case Qt::ImAnchorRectangle: return caretInWindow(input, selection.location);
    case Qt::ImInputItemClipRectangle:
      return input.textInputView().convertRectToView(input.textInputView().bounds(), nullptr);
    case Qt::ImCursorPosition:
    case Qt::ImAbsolutePosition: return around.cursor;
    case Qt::ImAnchorPosition: return around.anchor;
    case Qt::ImSurroundingText: return around.text;
    case Qt::ImTextBeforeCursor: return around.text.left(around.cursor);
    case Qt::ImTextAfterCursor: return around.text.mid(around.cursor);
    case Qt::ImCurrentSelection:
      return input.markedTextRange() ? QString() : input.text().mid(selection.location, selection.length);
    case Qt::ImReadOnly: return false;
    default: return {};
  }
}

// Where the input method puts the caret within its preedit; at the end unless it says.
qsizetype preeditCursor(const QInputMethodEvent& event) {
  for (const auto& attribute : event.attributes())
    if (attribute.type == QInputMethodEvent::Cursor) return attribute.start;
  return event.preeditString().size();
}

void applySelection(UITextInput& input, const QInputMethodEvent& event) {
  for (const auto& attribute : event.attributes()) {
    if (attribute.type != QInputMethodEvent::Selection) continue;
    const qsizetype start = std::min(attribute.start, attribute.start + attribute.length);
    input.setSelectedRange(NSMakeRange(start, std::abs(attribute.length)));
  }
}

}  // namespace

WindowInputMethod::WindowInputMethod(QWindow& window) : window_(window) {}

UITextInput* WindowInputMethod::editingInput() {
  if (AlertContentView::frontmost()) return nullptr;
  return firstResponderEditing();
}

UITextInput* WindowInputMethod::firstResponderEditing() {
  auto* input = dynamic_cast<UITextInput*>(UIResponder::currentFirstResponder());
  return input && input->isEditing() ? input : nullptr;
}

void WindowInputMethod::settleCompositionBehindAlert() {
  if (!AlertContentView::frontmost()) return;
  UITextInput* input = firstResponderEditing();
  // Typed as it shows, as when editing ends: the letters would otherwise stay marked with nobody composing them.
  if (input && input->markedTextRange()) input->unmarkText();
}

WindowInputMethod::Seen WindowInputMethod::current() {
  UITextInput* input = editingInput();
  if (!input) return {};
  return {input, input->text(), input->selectedRange(), input->markedTextRange()};
}

void WindowInputMethod::followFirstResponder() { follow(Cause::Other); }

void WindowInputMethod::windowFocusChanged(bool focused) {
  windowFocused_ = focused;
  if (focused) return followFirstResponder();
  UITextInput* input = editingInput();
  if (!input || !input->markedTextRange()) return;
  auto keep = input->textInputView().shared_from_this();
  input->setMarkedText(QString(), NSMakeRange(0, 0));
  follow(Cause::Other);
}

bool WindowInputMethod::follow(Cause cause) {
  settleCompositionBehindAlert();
  const Seen now = current();
  if (now == seen_) return false;
  const bool responderChanged = now.responder != seen_.responder;
  // Only the input method's own events change its composition; any other change leaves it holding letters the
  // input no longer shows.
  const bool compositionTaken = cause == Cause::Other && !responderChanged && seen_.marked &&
                                (now.text != seen_.text || now.marked != seen_.marked);
  seen_ = now;
  // A composition belongs to the input it began in.
  if (responderChanged || compositionTaken) resetComposition();
  // Qt asks again whether input methods are on.
  if (responderChanged) Q_EMIT window_.focusObjectChanged(this);
  QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
  return compositionTaken;
}

void WindowInputMethod::resetComposition() {
  resetting_ = true;
  resetInputMethod_();
  resetting_ = false;
}

bool WindowInputMethod::event(QEvent* event) {
  if (event->type() == QEvent::InputMethodQuery) {
    answer(*static_cast<QInputMethodQueryEvent*>(event));
    return true;
  }
  if (event->type() == QEvent::InputMethod) {
    apply(*static_cast<QInputMethodEvent*>(event));
    event->accept();
    return true;
  }
  return QObject::event(event);
}

void WindowInputMethod::answer(QInputMethodQueryEvent& query) {
  UITextInput* input = editingInput();
  query.setValue(Qt::ImEnabled, input != nullptr);
  if (input) {
    for (const Qt::InputMethodQuery one :
         {Qt::ImHints, Qt::ImCursorRectangle, Qt::ImAnchorRectangle, Qt::ImInputItemClipRectangle, Qt::ImCursorPosition,
          Qt::ImAbsolutePosition, Qt::ImAnchorPosition, Qt::ImSurroundingText, Qt::ImTextBeforeCursor,
          Qt::ImTextAfterCursor, Qt::ImCurrentSelection, Qt::ImReadOnly}) {
      if (query.queries() & one) query.setValue(one, answerFor(*input, one));
    }
  }
  query.accept();
}

void WindowInputMethod::apply(const QInputMethodEvent& event) {
  // Some input methods commit what they composed when told to drop it: the program has settled that text. An
  // event sent before the program took the composition over is stale too.
  if (resetting_ || !windowFocused_ || follow(Cause::Other)) return;
  UITextInput* input = editingInput();
  if (!input) return;
  auto keep = input->textInputView().shared_from_this();
  if (event.replacementLength() > 0 && !input->markedTextRange()) {
    // The input method rewrites text around the caret: select it, so the commit (or nothing) replaces it.
    const qsizetype caret = input->selectedRange().end();
    input->setSelectedRange(NSMakeRange(caret + event.replacementStart(), event.replacementLength()));
    if (event.commitString().isEmpty()) input->insertText(QString());
  }
  if (!event.commitString().isEmpty()) input->insertText(event.commitString());
  // An empty preedit ends a composition that was not committed: its letters go.
  if (!event.preeditString().isEmpty() || input->markedTextRange())
    input->setMarkedText(event.preeditString(), NSMakeRange(preeditCursor(event), 0));
  else applySelection(*input, event);
  follow(Cause::InputMethod);
}
