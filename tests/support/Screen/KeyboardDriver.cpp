#include "KeyboardDriver.h"

#include "Foundation/RunLoop.h"
#include "UIKit/Keyboard.h"
#include "UIKit/UIResponder.h"
#include "UIKit/UITextField.h"
#include "UIKit/UITextView.h"

#include <QTextBoundaryFinder>

bool KeyboardDriver::type(const QString& text) {
  if (!UIResponder::currentFirstResponder()) return false;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype start = 0;
  for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
    const QString piece = text.mid(start, end - start);
    start = end;
    const bool sent = piece == QStringLiteral("\b") ? Keyboard::deleteBackward() : Keyboard::type(piece);
    if (!sent) return false;
  }
  RunLoop::main().runFor(0);
  return true;
}

bool KeyboardDriver::compose(const QStringList& keystrokes, const QString& committed) {
  UIResponder* responder = UIResponder::currentFirstResponder();
  auto* field = dynamic_cast<UITextField*>(responder);
  auto* view = dynamic_cast<UITextView*>(responder);
  if (!field && !view) return false;
  for (const QString& marked : keystrokes) {
    if (field) field->setMarkedText(marked, NSMakeRange(marked.size(), 0));
    else view->setMarkedText(marked, NSMakeRange(marked.size(), 0));
  }
  if (!committed.isEmpty()) responder->insertText(committed);
  RunLoop::main().runFor(0);
  return true;
}
