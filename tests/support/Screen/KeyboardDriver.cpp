/*
 * Feeds text to the first responder in two ways: type() goes through the Keyboard, while compose()
 * calls the responder's UITextInput methods directly. Both finish by running the work that is
 * already due.
 */
#include "KeyboardDriver.h"

#include "Foundation/RunLoop.h"
#include "UIKit/Keyboard.h"
#include "UIKit/UIResponder.h"
#include "UIKit/UITextInput.h"

#include <QTextBoundaryFinder>

bool KeyboardDriver::type(const QString& text) {
  if (!UIResponder::currentFirstResponder()) return false;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype start = 0;
  // The finder returns -1 past the end, so empty text sends nothing and still succeeds. A letter
  // followed by a two-unit emoji has boundaries 1 and 3, giving two pieces.
  for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
    const QString piece = text.mid(start, end - start);
    start = end;
    const bool sent = piece == QStringLiteral("\b") ? Keyboard::deleteBackward() : Keyboard::type(piece);
    // Stops at the first refused piece; those already sent stay typed.
    if (!sent) return false;
  }
  RunLoop::main().runFor(0);
  return true;
}

bool KeyboardDriver::compose(const QStringList& keystrokes, const QString& committed) {
  auto* input = dynamic_cast<UITextInput*>(UIResponder::currentFirstResponder());
  if (!input) return false;
  // Each marked text replaces the one before, with the caret at its end: "ni" gives the range (2,
  // 0).
  for (const QString& marked : keystrokes) input->setMarkedText(marked, NSMakeRange(marked.size(), 0));
  if (!committed.isEmpty()) input->insertText(committed);
  RunLoop::main().runFor(0);
  return true;
}
