#pragma once
// A scroll view inside a horizontal pager (the photo pages' tall-picture scroller and zoom layer): a sideways drag
// that its content cannot follow, because it does not scroll that way or already stands at that edge, is left to
// the pager, so the user can turn the page from a zoomed or tall picture.

#include "UIKit/UIScrollView.h"

class HandOffScrollView : public UIScrollView {
public:
  using UIScrollView::UIScrollView;

  // UIScrollView:
  bool canBeginDragging(const CGPoint& travel, const UITouch& touch) const override;
  QString className() const override { return QStringLiteral("HandOffScrollView"); }

private:
  bool standsAtEdgeFacing(const CGPoint& travel) const;
};
