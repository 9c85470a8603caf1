#pragma once
// What the emoji keyboard may ask its data source, every operation optional: the category shown when it is made
// (0 "People", 1 "Objects", 2 "Nature", 3 "Places", 4 "Symbols"; nothing leaves "People"), and the pictures of
// a category's tab, selected and not, and of the backspace key (nullptr leaves the keyboard's own).

#include <QtGlobal>
#include <memory>
#include <optional>

class TaviEmojiKeyboardInput;
class UIImage;

class TaviEmojiKeyboardViewDataSource {
public:
  virtual ~TaviEmojiKeyboardViewDataSource() = default;
  virtual std::optional<qint64> defaultCategoryForEmojiKeyboardView(TaviEmojiKeyboardInput&) { return std::nullopt; }
  virtual std::shared_ptr<UIImage> imageForSelectedCategory(TaviEmojiKeyboardInput&, qint64 category) {
    return nullptr;
  }
  virtual std::shared_ptr<UIImage> imageForNonSelectedCategory(TaviEmojiKeyboardInput&, qint64 category) {
    return nullptr;
  }
  virtual std::shared_ptr<UIImage> backSpaceButtonImageForEmojiKeyboardView(TaviEmojiKeyboardInput&) {
    return nullptr;
  }
};
