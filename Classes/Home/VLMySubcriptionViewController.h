#pragma once
// One group's page (subject, ability, planning or interest) of the subscription screen's my-subscriptions
// segment: the user's subscribed categories of the group as a grid of pills, one section per second-level
// category, or the empty state when there is none. A long press enters edit mode (delete badges; the host
// shows its "完成" button on "addRightButton") and drags the item within its section; "editComplete" ends edit
// mode. Deleting and reordering change the session record's lists of the group in place and mark the page
// changed; the host sends the whole set when it goes away. Passing a pinned category while dragging reports
// the passing one pinned to the server (logged in only); it is pinned locally once the server accepts.
// A missing or short group of the record reads as empty. A tap opens the category page (not in edit mode).

#include "VLMySubscriptionViewDelegate.h"

#include "Foundation/Subscription.h"
#include "Other/VLAllTypeInfoModel.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewDataSource.h"
#include "UIKit/UICollectionViewDelegateFlowLayout.h"
#include "UIKit/UIViewController.h"

#include <memory>

class UIAlertView;
class UIImageView;
class UILabel;
class VLLoginSingle;

class VLMySubcriptionViewController : public UIViewController,
                                      public UICollectionViewDataSource,
                                      public UICollectionViewDelegateFlowLayout,
                                      public VLMySubscriptionViewDelegate {
public:
  VLMySubcriptionViewController();
  ~VLMySubcriptionViewController() override;

  // The group shown, 0 subject .. 3 interest; the page changes the record's lists of that group in place.
  void setSubscriptionGroup(std::shared_ptr<VLLoginSingle> record, int group);
  int itemNumber() const;  // group + 2, the server's first-level type
  bool isChanged() const { return isChanged_; }
  std::shared_ptr<UICollectionView> collectionView() const { return collectionView_; }

  bool isEditing() const { return isEditing_; }
  // The sections shown: the group's second-level nodes with subscriptions, in list order.
  const VLSortGroup& typeOneInterestStructArray() const { return typeOneInterestStructArray_; }

  // Observer of "editComplete": leaves edit mode.
  void editComplete();
  void setDeleteButtonHidden(bool hidden);
  // Reports the category pinned; the answer decides whether it is pinned here too.
  void toTopDataRequest(const std::shared_ptr<VLThreeSortModel>& node);

  // UIViewController:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLMySubcriptionViewController"); }

  // UICollectionViewDataSource:
  qint64 numberOfSectionsInCollectionView(UICollectionView& collectionView) override;
  qint64 numberOfItemsInSection(UICollectionView& collectionView, qint64 section) override;
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                               const NSIndexPath& indexPath) override;
  std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& collectionView,
                                                                              const QString& kind,
                                                                              const NSIndexPath& atIndexPath) override;
  bool canMoveItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) override;
  void moveItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& sourceIndexPath,
                           const NSIndexPath& toIndexPath) override;

  // UICollectionViewDelegate:
  void didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) override;

  // VLMySubscriptionViewDelegate:
  void mySubscriptionViewLongPressActionWithIndexPath(const NSIndexPath& indexPath,
                                                      UIGestureRecognizer& withLongPressGestureRecognizer) override;
  void mySubscriptionCellDelete(const NSIndexPath& indexPath) override;

private:
  friend class VLMySubcriptionViewControllerTestAPI;
  std::shared_ptr<UIImageView> noSubscribeImageView() const { return noSubscribeImageView_; }
  std::shared_ptr<UILabel> noSubscribeLabel() const { return noSubscribeLabel_; }
  // The record's lists of the group; null when the record has no such group.
  VLSortGroup* typeOneInterestStruct() const;
  VLThreeSortList* typeThreeInterestedStruct() const;
  std::shared_ptr<VLThreeSortModel> nodeAt(const NSIndexPath& indexPath) const;
  void rebuildSections();
  // Builds the empty state's picture and text (shown only when the grid is empty).
  void noSubscribe();
  // Shown while the grid has no section.
  void updateEmptyState();
  void removeEmptyState();
  void beginEditing(UIGestureRecognizer& recognizer);
  void removeSubscription(const NSIndexPath& indexPath);
  // One step of a drag: the pair at rows i and i + 1 of the section change places.
  void exchangeNeighbours(VLThreeSortList& section, qint64 i);

  std::shared_ptr<VLLoginSingle> record_;
  int group_ = 0;
  bool isChanged_ = false;
  bool isEditing_ = false;
  VLSortGroup typeOneInterestStructArray_;
  std::shared_ptr<UICollectionView> collectionView_;
  std::weak_ptr<UIGestureRecognizer> longPressGestureRecognizer_;
  std::shared_ptr<UIAlertView> alterview_;
  std::shared_ptr<UIImageView> noSubscribeImageView_;
  std::shared_ptr<UILabel> noSubscribeLabel_;
  Subscription editCompleteObserver_;
};
