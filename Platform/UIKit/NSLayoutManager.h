#pragma once
// Lays a text storage's text out in its text containers with Qt's text layout (TextLayout) and draws it. It keeps
// one layout per container until the storage is edited or the container resized; after an edit it tells the
// text views of its containers, which take the storage's text again. Text without a font or colour of its own
// draws in the phone's defaults (12 pt system font, black). Main thread only.

#include "NSTextContainer.h"
#include "TextLayout.h"

#include <QPainter>
#include <map>
#include <memory>
#include <vector>

class NSTextStorage;

class NSLayoutManager : public std::enable_shared_from_this<NSLayoutManager> {
public:
  NSLayoutManager() = default;
  NSLayoutManager(const NSLayoutManager&) = delete;
  NSLayoutManager& operator=(const NSLayoutManager&) = delete;

  std::shared_ptr<NSTextStorage> textStorage() const { return textStorage_.lock(); }
  // Set by NSTextStorage::addLayoutManager.
  void setTextStorage(std::weak_ptr<NSTextStorage> storage);
  const std::vector<std::shared_ptr<NSTextContainer>>& textContainers() const { return textContainers_; }
  void addTextContainer(const std::shared_ptr<NSTextContainer>& container);

  // The laid-out text of a container, made when first asked after a change.
  const TextLayout& layoutForTextContainer(const NSTextContainer& container, NSTextAlignment alignment);
  // The space the container's text uses, from its top left.
  CGRect usedRectForTextContainer(const NSTextContainer& container, NSTextAlignment alignment);
  void drawGlyphsForTextContainer(QPainter& painter, const NSTextContainer& container, NSTextAlignment alignment,
                                  const CGPoint& origin);

  void invalidateLayoutForTextContainer(const NSTextContainer& container);
  // Told by the storage when a batch of edits ends.
  void processEditingForTextStorage(NSTextStorage& storage, int editedMask, const NSRange& editedRange,
                                    qint64 changeInLength);

private:
  struct CachedLayout {
    NSTextAlignment alignment = NSTextAlignment::Natural;
    std::unique_ptr<TextLayout> layout;
  };

  std::weak_ptr<NSTextStorage> textStorage_;
  std::vector<std::shared_ptr<NSTextContainer>> textContainers_;
  std::map<const NSTextContainer*, CachedLayout> layouts_;
};
