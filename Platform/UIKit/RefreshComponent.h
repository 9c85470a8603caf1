#pragma once
// What the pull-down header and the load-more footer share: the state, the action run when refreshing begins,
// the texts per state, and the observation of the scroll view they are added to, which from then on takes a
// vertical drag however short its content (always bouncing vertically). The caller ends a refresh.

#include "UIScrollView.h"

#include <QString>
#include <functional>
#include <map>

enum class RefreshState { Idle, Pulling, Refreshing, NoMoreData };

class RefreshComponent : public UIView {
public:
  using Action = std::function<void()>;

  explicit RefreshComponent(const CGRect& frame = {});

  // The target-action: runs each time refreshing begins.
  Action refreshingAction() const { return action_; }
  void setRefreshingAction(Action action) { action_ = std::move(action); }

  RefreshState state() const { return state_; }
  bool isRefreshing() const { return state_ == RefreshState::Refreshing; }
  virtual void beginRefreshing() = 0;
  virtual void endRefreshing() = 0;

  // The text shown in a state.
  QString titleForState(RefreshState state) const;
  void setTitle(const QString& title, RefreshState forState);
  QColor textColor() const { return textColor_; }
  void setTextColor(const QColor& color);

  // The scroll view this control is a subview of, if any.
  UIScrollView* scrollView() const { return scrollView_; }

  // UIView:
  void didMoveToSuperview() override;
  void drawRect(QPainter& painter, const CGRect& rect) override;
  bool drawsContent() const override { return true; }
  QString accessibilityText() const override { return titleForState(state_); }

protected:
  void setState(RefreshState state);
  void runAction();
  virtual void attached() {}
  virtual void detached(UIScrollView& scrollView) {}
  virtual void contentOffsetDidChange(const CGPoint& oldOffset, const CGPoint& newOffset) {}
  virtual void contentSizeDidChange() {}
  virtual void draggingDidChange(bool dragging) {}

  std::map<RefreshState, QString> titles_;

private:
  void stopObserving();

  Action action_;
  RefreshState state_ = RefreshState::Idle;
  QColor textColor_ = QColor(0x66, 0x66, 0x66);
  UIScrollView* scrollView_ = nullptr;
  std::weak_ptr<UIResponder> scrollViewAlive_;
  std::vector<Subscription> subscriptions_;
};
