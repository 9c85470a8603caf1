/*
 * Holds a text region's size and padding, and drops the layout manager's cached lines for this
 * container when either is set.
 */
#include "NSTextContainer.h"

#include "NSLayoutManager.h"

#include <algorithm>

NSTextContainer::NSTextContainer(const CGSize& size) : size_(size) {}

void NSTextContainer::setSize(const CGSize& size) {
  if (size == size_) return;
  size_ = size;
  if (auto manager = layoutManager()) manager->invalidateLayoutForTextContainer(*this);
}

void NSTextContainer::setLineFragmentPadding(CGFloat padding) {
  lineFragmentPadding_ = padding;
  if (auto manager = layoutManager()) manager->invalidateLayoutForTextContainer(*this);
}

// A width of 100 with padding 5 gives 90; a width of 0 would give -10 and is raised to 1.
CGFloat NSTextContainer::lineWidth() const { return std::max<CGFloat>(1, size_.width() - 2 * lineFragmentPadding_); }
