#pragma once
// "消息": the reply list and the praise list side by side in a horizontally paging scroll view under the tabs
// "回复" and "点赞". A red dot marks a tab while its unread flag (hasRely, hasPraise) is set; showing that tab
// clears the dot and the flag and reloads the list. The tabs and the paging stop while the reply keyboard is up
// ("MESSAGE_NO_ENABLE" / "MESSAGE_ENABLE"). Leaving with nothing unread clears hasMessage and posts
// "CHANGE_MESSAGE".

#include "Foundation/Subscription.h"
#include "UIKit/UIScrollViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <memory>
#include <vector>

class UIButton;
class UIScrollView;
class VLMyMessageReplyViewController;
class VLMyMessageThumbupViewController;

class VLMessageViewController : public UIViewController, public UIScrollViewDelegate {
public:
  static constexpr CGFloat kBarHeight = 50;

  std::shared_ptr<UIView> barView() const { return barView_; }
  std::shared_ptr<UIButton> respondBtn() const { return respondBtn_; }
  std::shared_ptr<UIButton> thumbupBtn() const { return thumbupBtn_; }
  std::shared_ptr<UIView> ReplyMessage() const { return ReplyMessage_; }
  std::shared_ptr<UIView> ThumpMessage() const { return ThumpMessage_; }
  std::shared_ptr<UIView> sliderView() const { return sliderView_; }
  std::shared_ptr<UIScrollView> tabScroll() const { return tabScroll_; }
  std::shared_ptr<VLMyMessageReplyViewController> messageTable() const { return messageTable_; }
  std::shared_ptr<VLMyMessageThumbupViewController> thumbUpTable() const { return thumbUpTable_; }

  void changeView(const UIButton& tab);
  void enable();
  void noEnable();
  void haveNewMessage();
  void ChangeMessage();
  void hasMessage();
  void popMessage();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLMessageViewController"); }

private:
  void addTabs();
  void addPages();
  void observe();
  void pageMoved(const CGPoint& offset);

  std::shared_ptr<UIView> barView_;
  std::shared_ptr<UIButton> respondBtn_;
  std::shared_ptr<UIButton> thumbupBtn_;
  std::vector<std::shared_ptr<UIButton>> barSubviews_;
  std::shared_ptr<UIView> ReplyMessage_;
  std::shared_ptr<UIView> ThumpMessage_;
  std::shared_ptr<UIView> sliderView_;
  std::shared_ptr<UIScrollView> tabScroll_;
  std::shared_ptr<VLMyMessageReplyViewController> messageTable_;
  std::shared_ptr<VLMyMessageThumbupViewController> thumbUpTable_;
  UIButton* oldButton_ = nullptr;
  std::vector<Subscription> notifications_;
  Subscription offsetSubscription_;
};
