#pragma once
// The pull-down header: sits above the content of a table or collection view. Pulled down further than its
// height while dragging it reads "松开刷新" (pulling); released there it begins refreshing: the content stays
// pushed down by its height and the action runs. The caller ends it with endRefreshing when the load answers.

#include "RefreshComponent.h"

class RefreshHeader : public RefreshComponent {
public:
  static constexpr CGFloat kHeight = 54;

  static std::shared_ptr<RefreshHeader> headerWithRefreshingBlock(Action action);
  explicit RefreshHeader(const CGRect& frame = {});

  // The header fades in with the pull when set.
  bool automaticallyChangeAlpha() const { return automaticallyChangeAlpha_; }
  void setAutomaticallyChangeAlpha(bool change);

  // Shows the header (scrolling to it) and runs the action.
  void beginRefreshing() override;
  void endRefreshing() override;

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("RefreshHeader"); }

protected:
  void attached() override;
  void detached(UIScrollView& scrollView) override;
  void contentOffsetDidChange(const CGPoint& oldOffset, const CGPoint& newOffset) override;
  void draggingDidChange(bool dragging) override;

private:
  // How far the content is pulled below its resting top.
  CGFloat pulledDistance() const;
  void placeInScrollView();

  bool automaticallyChangeAlpha_ = false;
  // The top inset added while refreshing, given back at the end.
  CGFloat insetAdded_ = 0;
};
