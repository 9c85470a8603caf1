#pragma once
// The tests' stand-in for the desktop's input method being told to drop its composition.

#include "UIKit/WindowInputMethod.h"

#include <functional>

class WindowInputMethodTestAPI {
public:
  static void setResetHandler(WindowInputMethod& method, std::function<void()> handler) {
    method.resetInputMethod_ = std::move(handler);
  }
};
