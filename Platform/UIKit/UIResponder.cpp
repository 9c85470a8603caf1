/*
 * Forwards touches along the responder chain and keeps the one first responder. The holder is
 * stored both as a weak pointer, which tells whether it is still alive, and as a raw one, which
 * serves identity checks; the two are set and cleared together.
 */
#include "UIResponder.h"

namespace {
std::weak_ptr<UIResponder>& firstResponderSlot() {
  static std::weak_ptr<UIResponder> slot;
  return slot;
}
UIResponder* firstResponderRaw = nullptr;
}  // namespace

UIResponder::~UIResponder() {
  // By now the weak pointer has expired, so only the raw one can show that this was the first
  // responder.
  if (firstResponderRaw == this) {
    firstResponderRaw = nullptr;
    firstResponderSlot().reset();
  }
}

void UIResponder::touchesBegan(const UITouchList& touches, UIEvent* event) {
  if (auto* next = nextResponder()) next->touchesBegan(touches, event);
}
void UIResponder::touchesMoved(const UITouchList& touches, UIEvent* event) {
  if (auto* next = nextResponder()) next->touchesMoved(touches, event);
}
void UIResponder::touchesEnded(const UITouchList& touches, UIEvent* event) {
  if (auto* next = nextResponder()) next->touchesEnded(touches, event);
}
void UIResponder::touchesCancelled(const UITouchList& touches, UIEvent* event) {
  if (auto* next = nextResponder()) next->touchesCancelled(touches, event);
}

bool UIResponder::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  if (auto* current = currentFirstResponder()) {
    // The current holder may refuse to resign, and then nothing changes.
    if (!current->resignFirstResponder()) return false;
  }
  // currentFirstResponder reports only responders owned by a shared_ptr, as the weak pointer is
  // otherwise empty.
  firstResponderSlot() = weak_from_this();
  firstResponderRaw = this;
  return true;
}

bool UIResponder::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  if (!canResignFirstResponder()) return false;
  firstResponderSlot().reset();
  firstResponderRaw = nullptr;
  return true;
}

bool UIResponder::isFirstResponder() const { return firstResponderRaw == this; }

UIResponder* UIResponder::currentFirstResponder() {
  return firstResponderSlot().expired() ? nullptr : firstResponderRaw;
}
