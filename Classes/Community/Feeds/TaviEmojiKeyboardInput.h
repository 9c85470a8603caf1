#pragma once
// The emoji keyboard as the community's text inputs see it: a view to install as an input view, and a delegate
// told of emoji and backspace taps. The keyboard itself lives in the editor layer above; the application
// registers its maker at start, so an input asks `make` and gets nullptr only when nothing was registered.

#include "TaviEmojiKeyboardViewDataSource.h"
#include "TaviEmojiKeyboardViewDelegate.h"

#include "UIKit/UIGeometry.h"

#include <functional>
#include <memory>

class UIView;

class TaviEmojiKeyboardInput {
public:
  using Maker = std::function<std::shared_ptr<TaviEmojiKeyboardInput>(
      const CGRect& frame, std::weak_ptr<TaviEmojiKeyboardViewDataSource> dataSource)>;

  virtual ~TaviEmojiKeyboardInput() = default;

  virtual std::shared_ptr<UIView> keyboardView() = 0;
  virtual void setDelegate(std::weak_ptr<TaviEmojiKeyboardViewDelegate> delegate) = 0;

  static void setMaker(Maker maker);
  static bool hasMaker();
  // A new keyboard of the registered kind; nullptr without one.
  static std::shared_ptr<TaviEmojiKeyboardInput> make(const CGRect& frame,
                                                      std::weak_ptr<TaviEmojiKeyboardViewDataSource> dataSource = {});
};
