#pragma once
// A scroll view inside a horizontal pager (the photo pages' tall-picture scroller and zoom layer): a sideways drag
// that its content cannot follow, because it does not scroll that way or already stands at that edge, goes on as a
// drag of the pager, so the user can turn the page from a zoomed or tall picture.

#include "UIKit/UIScrollView.h"

class HandOffScrollView : public UIScrollView {
public:
  using UIScrollView::UIScrollView;

  // Movement before a drag counts as sideways.
  static constexpr double kHandOffDistance = 10;

  // UIScrollView:
  void touchesBegan(const UITouchList& touches, UIEvent* event) override;
  void touchesMoved(const UITouchList& touches, UIEvent* event) override;
  void touchesEnded(const UITouchList& touches, UIEvent* event) override;
  void touchesCancelled(const UITouchList& touches, UIEvent* event) override;
  QString className() const override { return QStringLiteral("HandOffScrollView"); }

private:
  bool shouldHandOff(const CGPoint& location) const;

  bool handedOff_ = false;
  CGPoint touchStart_;
};
