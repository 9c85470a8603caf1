#pragma once
// The subscription screen: two segments in the navigation bar, "订阅频道" (a category chooser page per
// first-level group) and "我的订阅" (a my-subscriptions grid per group), each showing its four pages side by side
// in one horizontally paging view, with a row of four group tabs and a search bar above. It opens on the group of
// the channel page last shown and keeps that group across segment switches. A my-subscriptions page in edit mode
// freezes paging and tabs until "完成" or the page ends it. Every time the screen goes away (the search screen
// pushed over it included) it hands the groups its pages changed to VLSubscriptionSync, which reports to the
// server and tells the channel pages. On the first run of an installation it shows the two-step first-use overlay
// the first time its channel segment shows.
//
// Made anew for every visit by its route (VLSubscriptionRoute), with the segment to show first.

#include "VLGuideFirstViewDelegate.h"
#include "VLGuideSecondViewDelegate.h"
#include "VLSubscriptionTypeOneDelegate.h"

#include "Foundation/Subscription.h"
#include "Other/VLAllTypeInfoModel.h"
#include "UIKit/UIGestureRecognizer.h"
#include "UIKit/UIScrollViewDelegate.h"
#include "UIKit/UISearchBar.h"
#include "UIKit/UIViewController.h"

#include <QStringList>
#include <array>
#include <memory>
#include <vector>

struct Notification;
class LayerTransition;
class UIButton;
class UIScrollView;
class UISegmentedControl;
class UITapGestureRecognizer;
class VLCommonSingleValueModel;
class VLDetailSubsctiptionTableViewController;
class VLGuideFirstView;
class VLGuideSecondView;
class VLGuideThirdView;
class VLLoginSingle;
class VLMySubcriptionViewController;
class VLNavigationView;
class VLSubscriptionDrawTriangle;
class VLSubscriptionTypeOneView;

class VLSubcriptionMainViewController : public UIViewController,
                                        public UISearchBarDelegate,
                                        public UIScrollViewDelegate,
                                        public UIGestureRecognizerDelegate,
                                        public VLSubscriptionTypeOneDelegate,
                                        public VLGuideFirstViewDelegate,
                                        public VLGuideSecondViewDelegate {
public:
  static constexpr int kGroupCount = 4;
  static constexpr CGFloat kSearchBarHeight = 40;
  static constexpr CGFloat kTabHeight = 60;

  VLSubcriptionMainViewController();
  ~VLSubcriptionMainViewController() override;

  qint64 segmentIndex() const { return segmentIndex_; }
  void setSegmentIndex(qint64 segmentIndex) { segmentIndex_ = segmentIndex; }

  const VLThreeSortList& allType3Array() const { return allType3Array_; }
  const QStringList& allType3StringArray() const { return allType3StringArray_; }

  const std::vector<std::shared_ptr<VLDetailSubsctiptionTableViewController>>& tableVCArray() const {
    return tableVCArray_;
  }
  const std::vector<std::shared_ptr<VLMySubcriptionViewController>>& interestCollectArray() const {
    return interestCollectArray_;
  }
  std::shared_ptr<UIViewController> currentViewController() const { return currentViewController_; }
  bool isNewFindView() const { return isNewFindView_; }
  // The group in view, 0 subject .. 3 interest.
  int groupInView() const;
  // While a my-subscriptions page is in edit mode ("完成" shows).
  bool isEditing() const { return rightButtonItem_ != nullptr; }

  std::shared_ptr<UIScrollView> findScroll() const { return findScroll_; }
  const std::vector<std::shared_ptr<VLSubscriptionTypeOneView>>& allImageButton() const { return allImageButton_; }
  std::shared_ptr<VLSubscriptionTypeOneView> typeOneImageView() const { return typeOneImageView_; }
  std::shared_ptr<VLSubscriptionDrawTriangle> triangleView() const { return triangleView_; }
  std::shared_ptr<UISearchBar> searchBar() const { return searchBar_; }
  std::shared_ptr<UISegmentedControl> segmentedControl() const { return segmentedControl_; }
  std::shared_ptr<UIButton> rightButtonItem() const { return rightButtonItem_; }
  std::shared_ptr<VLGuideFirstView> guideFirstView() const { return guideFirstView_; }
  std::shared_ptr<VLGuideSecondView> guideSecondView() const { return guideSecondView_; }
  std::shared_ptr<VLGuideThirdView> guideThirdView() const { return guideThirdView_; }
  std::shared_ptr<VLNavigationView> navigationControllerView() const { return navigationControllerView_; }

  // The segmented control's value change: shows the chooser pages (0) or the my-subscriptions pages (1).
  void segmentChanged();
  void editComplete();

  // VLSubscriptionTypeOneDelegate:
  void changeOffset(qint64 tag) override;
  // VLGuideFirstViewDelegate, VLGuideSecondViewDelegate:
  void dismissFirst() override;
  void dismissSecond() override;
  // UISearchBarDelegate:
  bool searchBarShouldBeginEditing(UISearchBar& searchBar) override;
  // UIScrollViewDelegate:
  void scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLSubcriptionMainViewController"); }

private:
  void addNavigationItems();
  void addSearchBar();
  void addTypeOneTabs();
  void addFindScroll();
  void addPages();
  void fillSearchLists();
  void moveTriangleTo(int group);
  void groupImageAnimation(int group);
  void showMySubscriptionPages();
  void showChooserPages();
  // Puts one segment's pages in the paging view in place of the other's; they appear and disappear with it.
  void swapPages(const std::vector<std::shared_ptr<UIViewController>>& leaving,
                 const std::vector<std::shared_ptr<UIViewController>>& arriving);
  void addRightButton(const Notification&);
  void updateScrollsToTop(const CGPoint& offset);
  void firstUsingCheck();
  void navigationTapped();
  void removeGuides();
  void logPageViews(bool begin);

  qint64 segmentIndex_ = 0;
  VLThreeSortList allType3Array_;
  QStringList allType3StringArray_;
  std::shared_ptr<VLLoginSingle> loginSingle_;
  std::shared_ptr<VLCommonSingleValueModel> commonSingleValueModel_;
  std::vector<std::shared_ptr<VLDetailSubsctiptionTableViewController>> tableVCArray_;
  std::vector<std::shared_ptr<VLMySubcriptionViewController>> interestCollectArray_;
  std::shared_ptr<UIViewController> currentViewController_;
  // Slot g + 1 for group g; slot 0 is not used.
  std::array<bool, kGroupCount + 1> isItemChangeArray_{};
  std::array<bool, kGroupCount + 1> isInterestItemChangeArray_{};
  bool isNewFindView_ = true;
  std::shared_ptr<UIScrollView> findScroll_;
  std::vector<std::shared_ptr<VLSubscriptionTypeOneView>> allImageButton_;
  std::shared_ptr<VLSubscriptionTypeOneView> typeOneImageView_;
  std::shared_ptr<VLSubscriptionDrawTriangle> triangleView_;
  std::shared_ptr<UISearchBar> searchBar_;
  std::shared_ptr<UISegmentedControl> segmentedControl_;
  std::shared_ptr<UIButton> rightButtonItem_;
  std::shared_ptr<VLGuideFirstView> guideFirstView_;
  std::shared_ptr<VLGuideSecondView> guideSecondView_;
  std::shared_ptr<VLGuideThirdView> guideThirdView_;
  std::shared_ptr<VLNavigationView> navigationControllerView_;
  std::shared_ptr<UITapGestureRecognizer> navigationTap_;
  std::vector<std::shared_ptr<LayerTransition>> groupTransitions_;
  Subscription addRightButtonObserver_;
  Subscription editNotCompleteObserver_;
  Subscription offsetObserver_;
};
