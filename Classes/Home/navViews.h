#pragma once
// The row of five channel buttons under the "精选" tab's navigation bar. A touch-down on a button scrolls the
// container's pager to that page (animated) and then reports the page index to `navDelegate`; the bar changes
// no colour itself, the container recolours the titles as its pager moves. Without a `delegate` the pager does
// not move; the index is still reported.

#include "navViewsDelegate.h"

#include "UIKit/UIView.h"

#include <QStringList>
#include <memory>
#include <vector>

class UIButton;
class VLMainViewController;

class navViews : public UIView {
public:
  static inline const QStringList kTitles{QStringLiteral("推荐"), QStringLiteral("学科"), QStringLiteral("能力"),
                                          QStringLiteral("规划"), QStringLiteral("兴趣")};
  static constexpr CGFloat kHeight = 36;

  explicit navViews(const CGRect& frame);

  const std::vector<std::shared_ptr<UIButton>>& buttonArray() const { return buttonArray_; }
  std::weak_ptr<VLMainViewController> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLMainViewController> delegate) { delegate_ = std::move(delegate); }
  std::weak_ptr<navViewsDelegate> navDelegate() const { return navDelegate_; }
  void setNavDelegate(std::weak_ptr<navViewsDelegate> navDelegate) { navDelegate_ = std::move(navDelegate); }

  void changeView(const UIButton& button);
  void changeMainTypeOneButton(quint64 index);

  // UIView:
  QString className() const override { return QStringLiteral("navViews"); }

private:
  std::vector<std::shared_ptr<UIButton>> buttonArray_;
  std::weak_ptr<VLMainViewController> delegate_;
  std::weak_ptr<navViewsDelegate> navDelegate_;
};
