#pragma once
// The posts of one topic in the community layer: a header with the topic's picture (its bottom notched by a small
// white triangle), description and name, then the topic's posts twenty to a page (feed type 6). The floating
// edit button hides when the list scrolls down by more than 15 points and returns when it scrolls up as far;
// it opens the application's post editor for this topic after the community login gate reports no error. A new
// post of this topic, announced by the editor, is inserted after the pinned posts. Opened with initWithTopic and
// pushed; its back button dismisses it when it is the root of a presented navigation controller.

#include "TaviFeedTableViewController.h"
#include "TaviScrollViewDelegate.h"

#include "Foundation/Subscription.h"
#include "UIKit/UILabel.h"

struct Notification;

class TaviTopicFeedViewController : public TaviFeedTableViewController, public TaviScrollViewDelegate {
public:
  static constexpr qint64 kPageCount = 20;
  static constexpr double kHeaderHeight = 310;
  static constexpr double kButtonMoveThreshold = 15;
  static constexpr double kButtonMoveDuration = 0.3;
  static constexpr double kTwoLineHeight = 25;

  explicit TaviTopicFeedViewController(CommunityTopicRef topic);
  static std::shared_ptr<TaviTopicFeedViewController> initWithTopic(const CommunityTopicRef& topic) {
    return std::make_shared<TaviTopicFeedViewController>(topic);
  }

  CommunityTopicRef topic() const { return topic_; }
  std::shared_ptr<UILabel> nameLabel() const { return nameLabel_; }
  std::shared_ptr<UILabel> descriptionLabel() const { return descriptionLabel_; }

  void popTopicFeed();
  std::shared_ptr<UIView> createTopicBackgroundView();
  void addNewFeedDataWhenFeedCreatSucceed(const Notification& notification);
  void scrollEditButtonWithScrollView(UIScrollView& scrollView, const CGPoint& lastPosition);

  // TaviFeedTableViewController:
  void refreshAllData() override;
  void onClickEdit() override;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("TaviTopicFeedViewController"); }

  // TaviClickActionDelegate:
  void customObjClickOnTopic(UIView& customObj, const CommunityTopicRef& topic) override;

  // TaviScrollViewDelegate:
  void customScrollViewDidScroll(UIScrollView& scrollView, const CGPoint& lastPosition) override;
  void customScrollViewDidEnd(UIScrollView& scrollView, const CGPoint& lastPosition) override;

private:
  void setUpBackButton();
  void observePostedFeeds();
  void moveEditButtonTo(double centreY);

  CommunityTopicRef topic_;
  std::shared_ptr<UILabel> nameLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> descriptionLabel_ = std::make_shared<UILabel>();
  Subscription postedFeedSubscription_;
};
