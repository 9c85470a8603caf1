#pragma once
// Moves views along with the keyboard: the duration and curve its notice carries, from where they are. The
// keyboard's own curve (7) has no named option; it eases in and out.

#include <functional>

struct Notification;

class VLKeyboardAnimation {
public:
  VLKeyboardAnimation() = delete;

  static void animateLikeKeyboard(const Notification& notification, const std::function<void()>& change);
};
