#pragma once
// One group's page of the subscription screen's channels segment: the group's category tree in two columns, the
// second-level categories on the left and every third-level category under a header per second-level category
// on the right. A row's button follows or unfollows its category, a header's "一键订阅" follows every category of
// its second-level category, a tapped category opens its category page. Every change is made at once in the
// session record's lists of the group and marks the page changed; the page sends nothing, the host reads the mark.
// Without a network the changes are refused with an alert. The columns are rebuilt at an appearance after
// loading, after "FEFRASH_NOT", or after a category or article page changed a subscription (istouchDownInterest).
// Tapping a left row scrolls the right column to that section; scrolling the right column by hand moves the left
// selection along (not while a left tap's scroll runs, until the next drag ends).

#include "VLDetailSubscriptionLists.h"
#include "VLthreeSortSubscriptionDelegate.h"

#include "Foundation/Subscription.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <memory>

class UIAlertView;
class UITableView;
class VLColumnSortButton;
class VLLoginSingle;

class VLDetailSubsctiptionTableViewController : public UIViewController,
                                                public UITableViewDataSource,
                                                public UITableViewDelegate,
                                                public VLthreeSortSubscriptionDelegate {
public:
  VLDetailSubsctiptionTableViewController();

  // The group shown, 0 subject .. 3 interest; the page changes the record's lists of that group in place.
  void setSubscriptionGroup(std::shared_ptr<VLLoginSingle> record, int group);
  const VLDetailSubscriptionLists& subscriptionLists() const { return lists_; }

  bool isChanged() const { return isChanged_; }
  bool isRefresh() const { return isRefresh_; }
  bool isLeftTableViewTouchDown() const { return isLeftTableViewTouchDown_; }
  // The columns; null until the first appearance, replaced when the page rebuilds them.
  std::shared_ptr<UITableView> rightTableView() const { return rightTableView_; }
  std::shared_ptr<UIAlertView> alterview() const { return alterview_; }

  // Subscribes every category of the second-level category in the button's section.
  void onekeyConcern(VLColumnSortButton& button);
  // The top of a section of the right column: the headers and rows of the sections before it.
  CGFloat rightSectionTop(qint64 section) const;
  // The section of the right column at that content offset: the first whose bottom lies below it, the last at
  // most; -1 without sections.
  qint64 rightSectionAtOffset(CGFloat offset) const;

  // VLthreeSortSubscriptionDelegate:
  void addInterestCell(VLColumnSortButton& button) override;
  void removecell(VLColumnSortButton& button) override;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("VLDetailSubsctiptionTableViewController"); }

  // UITableViewDataSource, UITableViewDelegate:
  qint64 numberOfSectionsInTableView(UITableView& tableView) override;
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, qint64 section) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;

private:
  friend class VLDetailSubsctiptionTableViewControllerTestAPI;
  std::shared_ptr<UITableView> leftTableView() const { return leftTableView_; }
  // The "FEFRASH_NOT" observer.
  void FEFRASH_NOT();
  bool isRight(const UIScrollView& view) const;
  CGFloat rightSectionHeight(qint64 section) const;
  void buildColumns();
  void makeLeftTableView();
  void makeRightTableView();
  // False (after the alert) when no request could go out now.
  bool reachableOrAlert();
  void reloadRight();
  void openCategory(const NSIndexPath& indexPath);
  void scrollRightToSection(qint64 section);
  void followLeftSelection();

  VLDetailSubscriptionLists lists_;
  bool isChanged_ = false;
  bool isRefresh_ = false;
  bool isLeftTableViewTouchDown_ = false;
  std::shared_ptr<UITableView> leftTableView_;
  std::shared_ptr<UITableView> rightTableView_;
  std::shared_ptr<UIAlertView> alterview_;
  Subscription refreshObserver_;
};
