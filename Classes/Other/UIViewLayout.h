#pragma once
// Frame accessors for every view. Each setter changes only the quantity it names: setBottom and setRight move
// the view, they do not resize it.

#include "UIKit/UIGeometry.h"

class UIView;

namespace Layout {

CGFloat top(const UIView& view);
void setTop(UIView& view, CGFloat top);
CGFloat left(const UIView& view);
void setLeft(UIView& view, CGFloat left);
CGFloat bottom(const UIView& view);
void setBottom(UIView& view, CGFloat bottom);
CGFloat right(const UIView& view);
void setRight(UIView& view, CGFloat right);
CGFloat x(const UIView& view);
void setX(UIView& view, CGFloat x);
CGFloat y(const UIView& view);
void setY(UIView& view, CGFloat y);
CGPoint origin(const UIView& view);
void setOrigin(UIView& view, const CGPoint& origin);
CGFloat centerX(const UIView& view);
void setCenterX(UIView& view, CGFloat centerX);
CGFloat centerY(const UIView& view);
void setCenterY(UIView& view, CGFloat centerY);
CGFloat width(const UIView& view);
void setWidth(UIView& view, CGFloat width);
CGFloat height(const UIView& view);
void setHeight(UIView& view, CGFloat height);
CGSize size(const UIView& view);
void setSize(UIView& view, const CGSize& size);

}  // namespace Layout
