#pragma once
// How a community toast is placed and how long it stays. One shared object holds the defaults (centre, one
// second, shown); each toast takes a copy of it when first used, so changing the shared gravity places every
// later toast there.

#include "Foundation/TestResetKey.h"
#include "UIKit/UIGeometry.h"

#include <memory>

// Any other value places the toast at the settings' position.
enum class TaviToastGravity : int { Top = 1000001, Bottom = 1000002, Center = 1000003 };

class TaviiToastSettings {
public:
  static std::shared_ptr<TaviiToastSettings> getSharedSettings();

  // Milliseconds before the toast fades.
  qint64 duration() const { return duration_; }
  void setDuration(qint64 duration) { duration_ = duration; }
  TaviToastGravity gravity() const { return gravity_; }
  void setGravity(TaviToastGravity gravity) { gravity_ = gravity; }
  CGPoint postition() const { return postition_; }
  void setPostition(const CGPoint& postition) { postition_ = postition; }
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }

  std::shared_ptr<TaviiToastSettings> copy() const { return std::make_shared<TaviiToastSettings>(*this); }

  // The shared settings back to their defaults (between test cases).
  static void reset(TestResetKey);

private:
  qint64 duration_ = 1000;
  TaviToastGravity gravity_ = TaviToastGravity::Center;
  CGPoint postition_;
  bool hidden_ = false;
};
