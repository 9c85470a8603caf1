#pragma once
// What a community table tells a screen of its scrolling, with the content offset it remembered at the end of
// the previous drag or deceleration. Every operation is optional.

#include "UIKit/UIGeometry.h"

class UIScrollView;

class TaviScrollViewDelegate {
public:
  virtual ~TaviScrollViewDelegate() = default;

  virtual void customScrollViewDidScroll(UIScrollView& scrollView, const CGPoint& lastPosition) {}
  virtual void customScrollViewDidEnd(UIScrollView& scrollView, const CGPoint& lastPosition) {}
  virtual void customScrollViewEndDrag(UIScrollView& scrollView, const CGPoint& lastPosition) {}
};
