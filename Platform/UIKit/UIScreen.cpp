/*
 * Provides the one shared screen and restores its default measurements.
 */
#include "UIScreen.h"

UIScreen& UIScreen::mainScreen() {
  static UIScreen screen;
  return screen;
}

void UIScreen::reset() {
  size_ = CGSize(375, 667);
  scale_ = 2.0;
}
