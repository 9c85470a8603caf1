/*
 * Holds one process-wide maker in a function-local static, built on first use: setMaker replaces
 * it and make calls it, returning nullptr while none is registered rather than invoking an empty
 * function.
 */
#include "TaviEmojiKeyboardInput.h"

namespace {
TaviEmojiKeyboardInput::Maker& registeredMaker() {
  static TaviEmojiKeyboardInput::Maker maker;
  return maker;
}
}  // namespace

void TaviEmojiKeyboardInput::setMaker(Maker maker) { registeredMaker() = std::move(maker); }

bool TaviEmojiKeyboardInput::hasMaker() { return bool(registeredMaker()); }

std::shared_ptr<TaviEmojiKeyboardInput> TaviEmojiKeyboardInput::make(
    const CGRect& frame, std::weak_ptr<TaviEmojiKeyboardViewDataSource> dataSource) {
  const auto& maker = registeredMaker();
  return maker ? maker(frame, std::move(dataSource)) : nullptr;
}
