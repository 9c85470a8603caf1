#pragma once
// Told by an emoji page of a tapped emoji or of its backspace key.

#include <QString>

class TaviEmojiPageView;

class TaviEmojiPageViewDelegate {
public:
  virtual ~TaviEmojiPageViewDelegate() = default;
  virtual void emojiPageView(TaviEmojiPageView& page, const QString& emoji) = 0;
  virtual void emojiPageViewDidPressBackSpace(TaviEmojiPageView& page) = 0;
};
