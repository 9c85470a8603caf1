#pragma once
// Optionally chooses the emoji keyboard's category when it is made (0 "People", 1 "Objects", 2 "Nature",
// 3 "Places", 4 "Symbols"); a data source that does not answer (nothing) leaves "People".

#include <QtGlobal>
#include <optional>

class TaviEmojiKeyboardInput;

class TaviEmojiKeyboardViewDataSource {
public:
  virtual ~TaviEmojiKeyboardViewDataSource() = default;
  virtual std::optional<qint64> defaultCategoryForEmojiKeyboardView(TaviEmojiKeyboardInput&) { return std::nullopt; }
};
