#pragma once
// The load-more footer: sits just below the content. When the user scrolls far enough to see all of it, it begins
// refreshing and runs its action; on a list shorter than its view, a drag up (or the wheel turned towards the end)
// begins it when it ends, whether or not the list could move. The caller ends it, or ends it with no more data,
// after which it stays quiet until resetNoMoreData. A hidden footer takes no room and never begins.

#include "RefreshComponent.h"

class RefreshFooter : public RefreshComponent {
public:
  static constexpr CGFloat kHeight = 44;

  static std::shared_ptr<RefreshFooter> footerWithRefreshingBlock(Action action);
  explicit RefreshFooter(const CGRect& frame = {});

  void beginRefreshing() override;
  void endRefreshing() override;
  void endRefreshingWithNoMoreData();
  void noticeNoMoreData() { endRefreshingWithNoMoreData(); }
  void resetNoMoreData();
  // Shown and idle: a pull towards the end would begin it.
  bool waitsForPull() const { return !isHidden() && state() == RefreshState::Idle; }

  // Hiding also gives back the room the footer takes below the content.
  void setHidden(bool hidden);

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("RefreshFooter"); }

protected:
  void attached() override;
  void detached(UIScrollView& scrollView) override;
  void contentOffsetDidChange(const CGPoint& oldOffset, const CGPoint& newOffset) override;
  void contentSizeDidChange() override;
  void draggingDidChange(bool dragging) override;

private:
  void placeInScrollView();
  void applyInset(bool takeRoom);
  bool contentFillsView() const;

  bool insetApplied_ = false;
};
