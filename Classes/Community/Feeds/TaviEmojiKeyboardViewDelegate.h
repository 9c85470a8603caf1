#pragma once
// Told by the emoji keyboard of each tap, once, on the main thread: an emoji, or the backspace key (which sends
// no emoji).

#include <QString>

class TaviEmojiKeyboardInput;

class TaviEmojiKeyboardViewDelegate {
public:
  virtual ~TaviEmojiKeyboardViewDelegate() = default;
  virtual void emojiKeyBoardView(TaviEmojiKeyboardInput& keyboard, const QString& emoji) = 0;
  virtual void emojiKeyBoardViewDidPressBackSpace(TaviEmojiKeyboardInput& keyboard) = 0;
};
