/*
 * Connects one text storage to the containers its text is laid out in and caches the resulting
 * layouts. Drawing and measuring both go through layoutForTextContainer, which builds a layout on
 * first use from the storage's current text. Edits and a changed storage drop every layout, while
 * a resized container drops just its own.
 */
#include "NSLayoutManager.h"

#include "NSTextStorage.h"
#include "UITextView.h"

void NSLayoutManager::setTextStorage(std::weak_ptr<NSTextStorage> storage) {
  textStorage_ = std::move(storage);
  layouts_.clear();
}

void NSLayoutManager::addTextContainer(const std::shared_ptr<NSTextContainer>& container) {
  textContainers_.push_back(container);
  // The container gets a weak link back, so the manager must already be held by a shared_ptr;
  // otherwise a resize could not reach the cache.
  container->setLayoutManager(weak_from_this());
}

// The returned reference lives in the cache: an edit, an invalidation or a call with another
// alignment destroys the layout behind it, so use it at once.
const TextLayout& NSLayoutManager::layoutForTextContainer(const NSTextContainer& container,
                                                          NSTextAlignment alignment) {
  CachedLayout& cached = layouts_[&container];
  if (!cached.layout || cached.alignment != alignment) {
    TextStyle style;
    style.font = UIFont::systemFontOfSize(12);
    style.color = QColor(Qt::black);
    style.alignment = alignment;
    // A storage that has gone lays out as empty text.
    auto storage = textStorage();
    cached.layout =
        std::make_unique<TextLayout>(storage ? storage->attributedString() : NSAttributedString(), style,
                                     container.lineWidth());
    cached.alignment = alignment;
  }
  return *cached.layout;
}

CGRect NSLayoutManager::usedRectForTextContainer(const NSTextContainer& container, NSTextAlignment alignment) {
  return CGRect(CGPoint(0, 0), layoutForTextContainer(container, alignment).size());
}

void NSLayoutManager::drawGlyphsForTextContainer(QPainter& painter, const NSTextContainer& container,
                                                 NSTextAlignment alignment, const CGPoint& origin) {
  layoutForTextContainer(container, alignment).draw(painter, origin);
}

void NSLayoutManager::invalidateLayoutForTextContainer(const NSTextContainer& container) {
  layouts_.erase(&container);
}

void NSLayoutManager::processEditingForTextStorage(NSTextStorage&, int, const NSRange&, qint64) {
  // Layouts go before the views are told, so a view that measures in its callback gets the new
  // text.
  layouts_.clear();
  // The callbacks may release the last outside reference to this manager or add containers, hence
  // the held pointer and the copied list.
  auto keep = shared_from_this();
  for (const auto& container : std::vector(textContainers_)) {
    if (UITextView* view = container->textView()) view->textStorageDidProcessEditing();
  }
}
