#pragma once
// The page of one third-level category: a bar in the category's colour with the subscribe button, a coloured
// header with the category between up to two siblings and its description, and a two-column grid of the
// category's articles loaded page by page ("/page/thirdPage/<id>/<page>"). A tapped sibling becomes the page's
// category, and answers still due for the category it replaced are dropped; the grid loads no next page before
// the new category's first page is in. A tapped article opens the article page. A logged-in user's
// (un)subscription is sent to the server and applied once it is accepted; a logged-out user's is applied locally
// only. Leaving after a use of the button tells that group's channel page ("FOCUS_UPDATE_<group + 1>"). A
// second-level id without siblings gives a header with the band and description only, and so does a name that is
// none of its siblings: a name the tree does not hold shows the page empty, without pictures of another
// category's siblings.

#include "VLColumnAllData.h"
#include "VLThreeSortRoundDetailViewDelegate.h"

#include "Foundation/Subscription.h"
#include "Other/VLAllTypeInfoModel.h"
#include "Other/VLRequestSender.h"
#include "UIKit/UICollectionViewDataSource.h"
#include "UIKit/UICollectionViewDelegateFlowLayout.h"
#include "UIKit/UIViewController.h"

#include <QJsonObject>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class LayerTransition;
class RefreshFooter;
class UIActivityIndicatorView;
class UIAlertView;
class UIButton;
class UICollectionView;
class UICollectionReusableView;
class UILabel;
class UINavigationBar;
class UIImageView;
class UIView;
class VLThreeSortRoundDetailView;

class VLSortDetailViewControl : public UIViewController,
                                public UICollectionViewDataSource,
                                public UICollectionViewDelegateFlowLayout,
                                public VLThreeSortRoundDetailViewDelegate {
public:
  VLSortDetailViewControl();
  ~VLSortDetailViewControl() override;

  qint64 firstTypeId = 0;
  qint64 secondTypeID = 0;
  qint64 thirdTypeId = 0;
  QString thirdTypeName;
  bool whetherFromInfoTable = false;

  std::shared_ptr<UICollectionView> collectionView() const { return collectionView_; }
  std::shared_ptr<UIButton> rightBarButton() const { return rightBarButton_; }
  std::shared_ptr<UILabel> titleLable() const { return titleLable_; }
  std::shared_ptr<VLThreeSortRoundDetailView> threeSortRoundDetailView() const { return threeSortRoundDetailView_; }
  std::shared_ptr<RefreshFooter> footer() const { return footer_; }
  std::shared_ptr<UIAlertView> alertView() const { return alertView_; }
  const VLColumnItemList& threeArray() const { return threeArray_; }
  const VLThreeSortList& referenceThreeSortArray() const { return referenceThreeSortArray_; }
  const QString& threeSortDesribeText() const { return threeSortDesribeText_; }
  qint64 pageNumber() const { return pageNumber_; }
  qint64 interestItemNumber() const { return interestItemNumber_; }
  bool isSubscribedShown() const { return subscribedShown_; }

  void threeTypeDetailData(const QString& name);
  void loadMoreTypeData();
  void typeThreeInterest();
  void typeThreeInterestNo();
  void subscriptionSuccess();
  void subscriptionCancel();
  void navigationBarRightButton(const QString& name);
  void popTypeThree();

  // The categories the header shows for a name among its siblings: one alone, two in tree order, three as the
  // previous, the named and the next one.
  static VLThreeSortList referenceTypeThreeArray(const VLThreeSortList& siblings, const QString& withTypeThreeName);

  // VLThreeSortRoundDetailViewDelegate:
  void touchRefreshThreeType(qint64 tag) override;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLSortDetailViewControl"); }

  // UICollectionViewDataSource, UICollectionViewDelegateFlowLayout:
  qint64 numberOfItemsInSection(UICollectionView& collectionView, qint64 section) override;
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                               const NSIndexPath& indexPath) override;
  std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& collectionView,
                                                                              const QString& kind,
                                                                              const NSIndexPath& atIndexPath) override;
  void didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
  enum class SubscribeRequest { Subscribe, Unsubscribe };
  QColor categoryColour() const;
  // The third-level categories of `secondTypeID` when the page's category is one of them, else none.
  VLThreeSortList siblings() const;
  // The bar's titles, arrow and subscribe button: dark on a light category colour, white on a dark one.
  QColor headerTextColour() const;
  void addNavgationItem();
  void addCollectionView();
  void addTopView();
  void smallTopView();
  void sendSubscription(SubscribeRequest kind);
  QString thirdPageURL() const;
  void takeFirstPage(const QJsonObject& dictionary);
  void takeMorePage(quint64 generation, const QJsonObject& dictionary);
  // The header's picture slots as it was built: left (or large, of two), middle (or small), right.
  static constexpr int kFirstSlot = 0, kSecondSlot = 1, kThirdSlot = 2, kSlotCount = 3;
  std::array<std::shared_ptr<UIImageView>, 3> headerPictures() const;
  void rememberSlots();
  // The slot a picture sits in now, by its left edge; -1 for none.
  int slotOf(const UIImageView& picture) const;
  std::shared_ptr<UIImageView> pictureInSlot(int slot) const;
  void swapTwo(const std::shared_ptr<UIImageView>& tapped);
  void turnThree(const std::shared_ptr<UIImageView>& tapped, int slot);
  // Runs `step` once the pictures are half way through their turn, unless the header was rebuilt meanwhile.
  void afterTurn(std::function<void(VLSortDetailViewControl&)> step);
  void changeHaveTwoImageViewImage();
  void changeHaveThreeImageViewImage();
  void showPicture(UIImageView& picture, const QString& category, bool large, bool fade);
  void switchToSibling(const QString& name);
  void loading();
  void removeLoading();
  void removeLoadingLater();

  qint64 pageNumber_ = 1;
  qint64 interestItemNumber_ = 0;
  qint64 delegateTag_ = 0;
  // Counts the categories loaded; an answer for one the page has since left is dropped.
  quint64 loadGeneration_ = 0;
  bool subscribedShown_ = false;
  VLColumnItemList threeArray_;
  QString threeSortDesribeText_;
  VLThreeSortList referenceThreeSortArray_;
  std::shared_ptr<UINavigationBar> bar_;
  std::shared_ptr<UIButton> rightBarButton_;
  std::shared_ptr<UILabel> titleLable_;
  std::shared_ptr<UICollectionView> collectionView_;
  std::shared_ptr<RefreshFooter> footer_;
  std::shared_ptr<UIActivityIndicatorView> indicator_;
  std::shared_ptr<UIAlertView> alertView_;
  std::shared_ptr<VLThreeSortRoundDetailView> threeSortRoundDetailView_;
  std::weak_ptr<UICollectionReusableView> headerHolder_;
  std::array<CGRect, 3> slots_{};
  // The fades of the header's pictures after a switch, alive until they end.
  std::vector<std::shared_ptr<LayerTransition>> pictureFades_;
  Subscription turnStep_;  // the pictures of the new category come in after the turn
  std::shared_ptr<UIView> topView_;
  VLRequestSender requests_{this};
};
