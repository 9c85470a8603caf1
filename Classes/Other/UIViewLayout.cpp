/*
 * Reads and writes a view's geometry through its frame, or through its center for the two centre
 * accessors. The frame setters copy the frame, change one quantity and write the whole frame back,
 * so the view gets one setFrame per call. x and y are other names for left and top.
 */
#include "UIViewLayout.h"

#include "UIKit/UIView.h"

namespace Layout {

namespace {
// The callback gets the copied frame by reference and must edit it in place; a value it returns is
// dropped.
template <class Change>
void changeFrame(UIView& view, Change change) {
  CGRect frame = view.frame();
  change(frame);
  view.setFrame(frame);
}
}  // namespace

CGFloat top(const UIView& view) { return view.frame().y(); }
void setTop(UIView& view, CGFloat top) {
  changeFrame(view, [&](CGRect& f) { f.moveTop(top); });
}
CGFloat left(const UIView& view) { return view.frame().x(); }
void setLeft(UIView& view, CGFloat left) {
  changeFrame(view, [&](CGRect& f) { f.moveLeft(left); });
}
CGFloat bottom(const UIView& view) { return view.frame().y() + view.frame().height(); }
void setBottom(UIView& view, CGFloat bottom) {
  // The height is kept: bottom 100 with height 30 puts the top at 70.
  changeFrame(view, [&](CGRect& f) { f.moveTop(bottom - f.height()); });
}
CGFloat right(const UIView& view) { return view.frame().x() + view.frame().width(); }
void setRight(UIView& view, CGFloat right) {
  // The width used is the current one, so a caller that sets both the width and the right edge
  // sets the width first.
  changeFrame(view, [&](CGRect& f) { f.moveLeft(right - f.width()); });
}
CGFloat x(const UIView& view) { return left(view); }
void setX(UIView& view, CGFloat x) { setLeft(view, x); }
CGFloat y(const UIView& view) { return top(view); }
void setY(UIView& view, CGFloat y) { setTop(view, y); }
CGPoint origin(const UIView& view) { return view.frame().topLeft(); }
void setOrigin(UIView& view, const CGPoint& origin) {
  changeFrame(view, [&](CGRect& f) { f.moveTopLeft(origin); });
}
CGFloat centerX(const UIView& view) { return view.center().x(); }
// The other coordinate is read back from the view, so it passes through unchanged.
void setCenterX(UIView& view, CGFloat centerX) { view.setCenter(CGPoint(centerX, view.center().y())); }
CGFloat centerY(const UIView& view) { return view.center().y(); }
void setCenterY(UIView& view, CGFloat centerY) { view.setCenter(CGPoint(view.center().x(), centerY)); }
CGFloat width(const UIView& view) { return view.frame().width(); }
void setWidth(UIView& view, CGFloat width) {
  changeFrame(view, [&](CGRect& f) { f.setWidth(width); });
}
CGFloat height(const UIView& view) { return view.frame().height(); }
void setHeight(UIView& view, CGFloat height) {
  changeFrame(view, [&](CGRect& f) { f.setHeight(height); });
}
CGSize size(const UIView& view) { return view.frame().size(); }
void setSize(UIView& view, const CGSize& size) {
  changeFrame(view, [&](CGRect& f) { f.setSize(size); });
}

}  // namespace Layout
