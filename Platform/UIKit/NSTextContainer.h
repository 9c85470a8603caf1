#pragma once
// The region text is laid out in: a size (an unbounded height by default) and a padding at each line's ends. A
// container whose width tracks its text view takes the view's width less the view's insets whenever the view is
// laid out; the text view that shows it sets itself here. Main thread only.

#include "UIGeometry.h"

#include "Foundation/WeakPtr.h"

#include <limits>
#include <memory>

class NSLayoutManager;
class UITextView;

class NSTextContainer {
public:
  static constexpr CGFloat kDefaultLineFragmentPadding = 5;

  explicit NSTextContainer(const CGSize& size = CGSize(0, std::numeric_limits<CGFloat>::max()));
  NSTextContainer(const NSTextContainer&) = delete;
  NSTextContainer& operator=(const NSTextContainer&) = delete;

  CGSize size() const { return size_; }
  // Tells the layout manager that its lines must be laid out again.
  void setSize(const CGSize& size);
  bool widthTracksTextView() const { return widthTracksTextView_; }
  void setWidthTracksTextView(bool tracks) { widthTracksTextView_ = tracks; }
  CGFloat lineFragmentPadding() const { return lineFragmentPadding_; }
  void setLineFragmentPadding(CGFloat padding);
  // The width lines wrap in: the size's width less the padding at both ends.
  CGFloat lineWidth() const;

  std::shared_ptr<NSLayoutManager> layoutManager() const { return layoutManager_.lock(); }
  // Set by NSLayoutManager::addTextContainer.
  void setLayoutManager(std::weak_ptr<NSLayoutManager> layoutManager) { layoutManager_ = std::move(layoutManager); }
  UITextView* textView() const { return textView_.get(); }
  // Set by the text view made on this container, while it is being made.
  void setTextView(WeakPtr<UITextView> textView) { textView_ = std::move(textView); }

private:
  CGSize size_;
  // Ours follow the view unless told otherwise: every text view made on a container here wants that.
  bool widthTracksTextView_ = true;
  CGFloat lineFragmentPadding_ = kDefaultLineFragmentPadding;
  std::weak_ptr<NSLayoutManager> layoutManager_;
  WeakPtr<UITextView> textView_;
};
