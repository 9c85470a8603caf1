/*
 * Shows one category, with colour, id and header looked up from its name, so a change of name has
 * to go through a new load. threeTypeDetailData starts a category by resetting the page number and
 * raising the load generation; replies are compared with that generation before they touch the
 * article list. The bar is built before the grid, whose frame begins at the bar's lower edge. A
 * tap on the subscribe button runs through sendSubscription to subscriptionSuccess or
 * subscriptionCancel, which change the session record first and then redraw the button from it.
 */
#include "VLSortDetailViewControl.h"

#include "VLArticleOpener.h"
#include "VLColumnModel.h"
#include "VLSortDetailAllData.h"
#include "VLSortDetailHeadModel.h"
#include "VLSortDetailModel.h"
#include "VLThreeSortDetailViewCell.h"
#include "VLThreeSortEllipseView.h"
#include "VLThreeSortRoundDetailView.h"

#include "Foundation/JSON.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "Other/TaviTools.h"
#include "Other/UIViewLayout.h"
#include "Other/VLContrast.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLFontScale.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "Other/VLScreenClass.h"
#include "Other/VLServerBase.h"
#include "Other/VLThreeSortModel.h"
#include "Other/VLTwoSortModel.h"
#include "Other/VLWebviewInfoModel.h"
#include "Other/VLWhetherLoginModel.h"
#include "Other/VLWhetherReachableModel.h"
#include "UIKit/RefreshFooter.h"
#include "UIKit/UIActivityIndicatorView.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewFlowLayout.h"
#include "UIKit/UICollectionViewLayout.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIViewAnimation.h"

#include <algorithm>

namespace {

const QString kSortDetailCell = QStringLiteral("cell");
const QString kSortDetailHead = QStringLiteral("ReusableViewHead");
const QString kSortDetailFooter = QStringLiteral("ReusableViewFooter");
// Content offsets between which the coloured band under the bar appears.
constexpr CGFloat kBandLow = 190, kBandHigh = 205;

}  // namespace

VLSortDetailViewControl::VLSortDetailViewControl() = default;
VLSortDetailViewControl::~VLSortDetailViewControl() = default;

QColor VLSortDetailViewControl::categoryColour() const {
  // Looked up on each call, so the colour follows thirdTypeName; a name without a parent passes an
  // empty text to the colour conversion.
  const auto parent = VLSortDetailHeadModel::getThreeSortModel(thirdTypeName);
  return TaviTools::colorWithHexString(parent ? parent->typeThreeColorStr : QString());
}

QColor VLSortDetailViewControl::headerTextColour() const {
  return VLContrast::isLight(categoryColour()) ? VLPalette::kText : QColor(Qt::white);
}

VLThreeSortList VLSortDetailViewControl::referenceTypeThreeArray(const VLThreeSortList& siblings,
                                                                 const QString& withTypeThreeName) {
  // None or one needs no choice of neighbours. With A, B, C, D and D named, the call below wraps
  // around the end and gives C, D, A.
  if (siblings.size() <= 1) return siblings;
  return VLSortDetailHeadModel::referenceThirdTypeArray(withTypeThreeName, siblings);
}

void VLSortDetailViewControl::viewDidLoad() {
  UIViewController::viewDidLoad();
  const CGFloat W = VLScreenClass::width();
  alertView_ = VLWhetherReachableModel::makeNoNetworkAlert();
  // Half the indicator's width is taken off the middle to centre it: on a width of 320 it spans
  // 145 to 175.
  indicator_ = std::make_shared<UIActivityIndicatorView>(CGRect(W * 0.5 - 15, 255, 30, 30));
  indicator_->setColor(VLPalette::kQuietText);
  indicator_->setHidesWhenStopped(true);
  addNavgationItem();
  addCollectionView();
  threeTypeDetailData(thirdTypeName);
}

void VLSortDetailViewControl::addNavgationItem() {
  // The page draws its own bar, so the navigation controller's is hidden here and on each
  // appearance; viewWillDisappear shows it again for the next page.
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
  const CGFloat W = VLScreenClass::width();
  // No bar made from now on has a hairline. This bar's titles read on the category's colour, dark on a light one:
  // they are its own, so that no bar made after it takes them over.
  const QColor text = headerTextColour();
  UINavigationBar::appearance().shadowImage = std::shared_ptr<UIImage>();
  bar_ = std::make_shared<UINavigationBar>(CGRect(0, 0, view()->bounds().width(), 64));
  bar_->setTitleTextAttributes(UITextAttributes{std::nullopt, text});
  bar_->setBarTintColor(categoryColour());
  bar_->setTintColor(text);
  bar_->setTranslucent(false);
  auto item = std::make_shared<UINavigationItem>(QString());
  // The page owns the bar and through it this button, so a strong pointer in the handler would
  // keep the page alive for good.
  auto back = VLNavigationBarStyle::backButton([weak = weakSelf(this)] {
    if (auto page = weak.lock()) page->popTypeThree();
  });
  if (const auto arrow = back->currentImage()) back->setImage(arrow->imageTintedWithColor(text), UIControlState::Normal);
  item->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(back));
  rightBarButton_ = std::make_shared<UIButton>(CGRect(W - 60, 30, 58, 25));
  rightBarButton_->layer().setBorderColor(text);
  rightBarButton_->layer().setBorderWidth(2);
  // Half the button's height of 25, which makes its ends full half circles.
  rightBarButton_->layer().setCornerRadius(12.5);
  rightBarButton_->setContentMode(UIViewContentMode::ScaleAspectFit);
  rightBarButton_->titleLabel()->setFont(
      UIFont::fontWithName(QStringLiteral("TrebuchetMS-Bold"), VLFontScale::kFootnote));
  rightBarButton_->titleLabel()->setAdjustsFontSizeToFitWidth(true);
  rightBarButton_->titleLabel()->setTextAlignment(NSTextAlignment::Center);
  // Sets the title, colours and tap handler. The button has to exist by now, as the method uses it
  // without a null check.
  navigationBarRightButton(thirdTypeName);
  item->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(rightBarButton_));
  titleLable_ = std::make_shared<UILabel>(CGRect(0, 0, 100, 50));
  titleLable_->setTextColor(text);
  titleLable_->setTextAlignment(NSTextAlignment::Center);
  titleLable_->setFont(UIFont::fontWithName(QStringLiteral("TrebuchetMS"), VLFontScale::kLargeTitle));
  titleLable_->setText(thirdTypeName);
  item->setTitleView(titleLable_);
  bar_->pushNavigationItem(item, false);
  view()->addSubview(bar_);
}

void VLSortDetailViewControl::addCollectionView() {
  const CGFloat W = VLScreenClass::width();
  // Leaves room for two columns: on a width of 320 an item is 158 wide, and two of them with the
  // spacing of 1 and the right inset of 2 take 319. The height is three quarters of the width plus
  // 50, here 168.5.
  const CGFloat itemWidth = W * 0.5 - 2;
  auto layout = std::make_shared<UICollectionViewFlowLayout>();
  layout->setItemSize(CGSize(itemWidth, itemWidth * 3 * 0.25 + 50));
  layout->setSectionInset(UIEdgeInsets{0, 0, 0, 2});
  layout->setMinimumInteritemSpacing(1);
  layout->setHeaderReferenceSize(CGSize(W, 210));
  layout->setFooterReferenceSize(CGSize(W, 5));
  view()->setBackgroundColor(VLPalette::kCategoryBackground);
  const CGFloat top = Layout::bottom(*bar_);
  collectionView_ = std::make_shared<UICollectionView>(
      CGRect(0, top, view()->bounds().width(), view()->bounds().height() - top), layout);
  collectionView_->setBackgroundColor(Qt::white);
  collectionView_->setShowsVerticalScrollIndicator(false);
  collectionView_->setScrollsToTop(false);
  collectionView_->setBounces(false);
  collectionView_->setScrollEnabled(true);
  auto self = sharedSelf(this);
  collectionView_->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(self));
  collectionView_->setDelegate(std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(self));
  // The grid can only dequeue what was registered under the same identifier, so the cell and both
  // supplementary kinds are registered before the first layout asks for them.
  collectionView_->registerClass<VLThreeSortDetailViewCell>(kSortDetailCell);
  collectionView_->registerClassForSupplementaryViewOfKind<UICollectionReusableView>(
      UICollectionElementKindSectionHeader, kSortDetailHead);
  collectionView_->registerClassForSupplementaryViewOfKind<UICollectionReusableView>(
      UICollectionElementKindSectionFooter, kSortDetailFooter);
  // Made here but not attached: takeFirstPage puts it on the grid once there is a page to continue
  // from.
  footer_ = RefreshFooter::footerWithRefreshingBlock([weak = weakSelf(this)] {
    if (auto page = weak.lock()) page->loadMoreTypeData();
  });
  view()->addSubview(collectionView_);
}

void VLSortDetailViewControl::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  // The header is rebuilt on each appearance, also on the way back from an article, so it starts
  // again with its pictures in their first places.
  addTopView();
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
  // UIKit scrolls to the top on a status bar tap only when a single scroll view on screen allows
  // it, so the grid claims this just while the page shows.
  if (collectionView_) collectionView_->setScrollsToTop(true);
}

void VLSortDetailViewControl::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  if (collectionView_) collectionView_->setScrollsToTop(false);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false);
  auto state = VLCommonSingleValueModel::newinstance();
  state->isThreeEnterTitle = false;
  // The flag is raised by sendSubscription. The group index counts from 0 and the notification
  // names from 1, so group 2 posts FOCUS_UPDATE_3.
  if (state->istouchDownInterest)
    NotificationCenter::defaultCenter().postNotificationName(
        QStringLiteral("FOCUS_UPDATE_%1").arg(interestItemNumber_ + 1));
}

void VLSortDetailViewControl::viewDidDisappear(bool animated) {
  UIViewController::viewDidDisappear(animated);
  // Takes the no-network alert along, so it does not stay above the page that follows.
  if (alertView_) alertView_->removeFromSuperview();
}

void VLSortDetailViewControl::popTypeThree() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// The header

VLThreeSortList VLSortDetailViewControl::siblings() const {
  // A second-level id the tree does not hold (or an empty one) leaves none.
  VLThreeSortList list = VLSortDetailHeadModel::referenceThreeTypeArray(secondTypeID).value_or(VLThreeSortList());
  const bool among =
      std::any_of(list.cbegin(), list.cend(), [this](const auto& node) { return node->name == thirdTypeName; });
  return among ? list : VLThreeSortList();
}

void VLSortDetailViewControl::addTopView() {
  referenceThreeSortArray_ = referenceTypeThreeArray(siblings(), thirdTypeName);
  threeSortRoundDetailView_ = std::make_shared<VLThreeSortRoundDetailView>(CGRect(0, 0, VLScreenClass::width(), 245),
                                                                           referenceThreeSortArray_, thirdTypeName);
  threeSortRoundDetailView_->setDelegate(
      std::static_pointer_cast<VLThreeSortRoundDetailViewDelegate>(sharedSelf(this)));
  // Has to follow the building of the header directly, while the pictures still sit where they
  // were laid out.
  rememberSlots();
  // Before the grid has asked for its section header there is no holder;
  // viewForSupplementaryElementOfKind then adds the new header itself.
  if (auto holder = headerHolder_.lock()) {
    // Loops over a copy, because removing a view changes the holder's own list of subviews.
    for (const auto& old : std::vector<std::shared_ptr<UIView>>(holder->subviews())) old->removeFromSuperview();
    threeSortRoundDetailView_->threeSortDesribeLabel(threeSortDesribeText_);
    holder->addSubview(threeSortRoundDetailView_);
  }
}

// Loading

void VLSortDetailViewControl::threeTypeDetailData(const QString& name) {
  const auto node = VLSortDetailHeadModel::getThreeSortModelByThirdTypeName(name);
  // An unknown name gives id 0, and the request below still goes out with it.
  thirdTypeId = node ? node->TypeThreeID : 0;
  thirdTypeName = name;
  pageNumber_ = 1;
  // Until this category's first page is in, a next page would be that first page again: no footer meanwhile.
  if (collectionView_) collectionView_->setRefreshFooter(nullptr);
  // Each call makes the replies still under way outdated: if A was loaded under 1 and B is now
  // loaded under 2, a late reply for A carries 1 and is dropped.
  const quint64 generation = ++loadGeneration_;
  // A reply that is not a dictionary, like a failure, only takes the loading indicator away.
  auto noPage = [this, generation] {
    if (generation == loadGeneration_) removeLoadingLater();
  };
  // These handlers hold a bare pointer to the page and so depend on the request sender, a member
  // of the page, to leave them uncalled once the page is gone.
  requests_.get(thirdPageURL())
      .onAccepted([this, generation](const QJsonObject& reply) {
        if (generation == loadGeneration_) takeFirstPage(reply);
      })
      .onRefused([noPage](const QJsonObject&) { noPage(); })
      .onFailed(noPage)
      .send();
}

QString VLSortDetailViewControl::thirdPageURL() const {
  // pageNumber_ is the next page to ask for, not the last one shown: id 12 with page 3 ends in
  // /page/thirdPage/12/3.
  return QStringLiteral("%1/page/thirdPage/%2/%3").arg(VLServerBase::longBase()).arg(thirdTypeId).arg(pageNumber_);
}

void VLSortDetailViewControl::takeFirstPage(const QJsonObject& dictionary) {
  removeLoadingLater();
  // With a nonzero isLast nothing is taken over: the page number stays at 1 and the footer,
  // removed by threeTypeDetailData, stays off.
  if (jsonInteger(dictionary, u"isLast") != 0) return;
  VLSortDetailAllData data;
  data.setDataWithDictionary(dictionary);
  // Replaces the list, where takeMorePage appends to it.
  threeArray_ = data.threeTypeAllArray();
  ++pageNumber_;
  collectionView_->setRefreshFooter(nullptr);
  collectionView_->setRefreshFooter(footer_);
  threeSortDesribeText_ = data.threeTypeDescriptionStr();
  collectionView_->reloadData();
  // A header that is not in the grid yet gets the text later, from the member set above, when it
  // is placed in its holder.
  if (threeSortRoundDetailView_ && headerHolder_.lock())
    threeSortRoundDetailView_->threeSortDesribeLabel(threeSortDesribeText_);
}

void VLSortDetailViewControl::loadMoreTypeData() {
  // Only read, not raised: a next page belongs to the category already loaded. The page number is
  // left alone until the reply is accepted, so a refused or failed page is asked for again under
  // the same number.
  const quint64 generation = loadGeneration_;
  requests_.get(thirdPageURL())
      .onAccepted([this, generation](const QJsonObject& reply) { takeMorePage(generation, reply); })
      .onRefused([this](const QJsonObject&) { footer_->endRefreshing(); })
      .onFailed([this] { footer_->endRefreshing(); })
      .send();
}

void VLSortDetailViewControl::takeMorePage(quint64 generation, const QJsonObject& dictionary) {
  // Comes before the generation check, so the footer stops spinning even when the reply is
  // dropped.
  footer_->endRefreshing();
  if (generation != loadGeneration_ || jsonInteger(dictionary, u"isLast") != 0) return;
  VLSortDetailAllData data;
  data.setDataWithDictionary(dictionary);
  threeArray_.append(data.threeTypeAllArray());
  ++pageNumber_;
  collectionView_->reloadData();
}

void VLSortDetailViewControl::loading() {
  // Checking the superview keeps repeated calls from adding the indicator again.
  if (indicator_->superview() != view().get()) view()->addSubview(indicator_);
  if (!indicator_->isAnimating()) indicator_->startAnimating();
}

void VLSortDetailViewControl::removeLoading() { indicator_->stopAnimating(); }

void VLSortDetailViewControl::removeLoadingLater() {
  // The indicator stays for one more second after the reply. The weak pointer lets the page go
  // away in that time, and the block then does nothing.
  dispatchAfter(1.0, [weak = weakSelf(this)] {
    if (auto page = weak.lock()) page->removeLoading();
  }, TimerModes::Default);
}

// Subscribing

void VLSortDetailViewControl::navigationBarRightButton(const QString& name) {
  subscribedShown_ = VLSortDetailModel::whetherThreeTypeSubscription(name);
  // A null target clears all earlier handlers. The method runs again after each change of
  // subscription, and without this one tap would run the old action as well as the new.
  rightBarButton_->removeTarget(nullptr, UIControlEvents::TouchUpInside);
  // Subscribed: lettered in the header's text colour; not yet: filled with it, lettered in the category's colour.
  const QColor text = headerTextColour();
  rightBarButton_->setBackgroundColor(subscribedShown_ ? QColor(Qt::transparent) : text);
  rightBarButton_->setTitle(subscribedShown_ ? QStringLiteral("已订阅") : QStringLiteral("订阅"),
                            UIControlState::Normal);
  rightBarButton_->setTitleColor(subscribedShown_ ? text : categoryColour(), UIControlState::Normal);
  // The handler keeps the state the button was drawn with, so a tap does what the title says.
  const bool subscribed = subscribedShown_;
  rightBarButton_->addTarget(
      [weak = weakSelf(this), subscribed](UIControl&) {
        auto page = weak.lock();
        if (!page) return;
        if (subscribed) page->typeThreeInterestNo();
        else page->typeThreeInterest();
      },
      UIControlEvents::TouchUpInside);
}

void VLSortDetailViewControl::typeThreeInterest() { sendSubscription(SubscribeRequest::Subscribe); }
void VLSortDetailViewControl::typeThreeInterestNo() { sendSubscription(SubscribeRequest::Unsubscribe); }

void VLSortDetailViewControl::sendSubscription(SubscribeRequest kind) {
  // Checked before the login, so without a network a logged-out user's tap changes nothing either
  // and only brings up the alert.
  if (!VLWhetherReachableModel::whetherReachable()) {
    alertView_->show();
    return;
  }
  // Set before the outcome is known: leaving the page posts the group's update even if the server
  // refuses the change.
  VLCommonSingleValueModel::newinstance()->istouchDownInterest = true;
  const bool subscribe = kind == SubscribeRequest::Subscribe;
  if (!VLWhetherLoginModel::userWhetherLogin()) {
    // Logged out, there is no account to update, so the record is changed at once and no request
    // is sent.
    subscribe ? subscriptionSuccess() : subscriptionCancel();
    return;
  }
  // The path names the action, followed by the user, the first-level id counted from 1 and the
  // third-level id: subscribing user 7 to category 12 with firstTypeId 0 ends in
  // /subscri/subscriThirdType/7/1/12.
  const QString path = subscribe ? QStringLiteral("subscriThirdType") : QStringLiteral("removeSubscri");
  const QString address = QStringLiteral("%1/subscri/%2/%3/%4/%5")
                              .arg(VLServerBase::longBase(), path)
                              .arg(VLLoginSingle::newinstance()->userID)
                              .arg(firstTypeId + 1)
                              .arg(thirdTypeId);
  // Sent outside the request sender: the subscription the server took counts (the page's state and the app-wide
  // change flag) even when the page has gone by its answer.
  VLHTTPTool::postRequestWithUrlStr(
      address, std::nullopt,
      [page = sharedSelf(this), subscribe](const QJsonValue& reply) {
        auto state = VLCommonSingleValueModel::newinstance();
        const QString key = subscribe ? QStringLiteral("subscriResult") : QStringLiteral("removeSubscriResult");
        // Only a result of 1 under the key for this action counts; otherwise the record and the
        // button stay as they were. A failed request leaves the change flag alone too, as its
        // handler is empty.
        if (jsonInteger(jsonObject(reply), key) != 1) {
          state->isChangeInterest = false;
          return;
        }
        NSLog(subscribe ? QStringLiteral("订阅成功") : QStringLiteral("取消订阅成功"));
        subscribe ? page->subscriptionSuccess() : page->subscriptionCancel();
        state->isChangeInterest = true;
      },
      [](const NSError&) {});
}

void VLSortDetailViewControl::subscriptionSuccess() {
  // The group found is kept for the notification posted on leaving; if the name is not in the
  // tree, the earlier number stays. The button is redrawn after this call, because it reads its
  // state from the record changed here.
  interestItemNumber_ = VLSortDetailModel::threeTypeSubcription(thirdTypeName).value_or(interestItemNumber_);
  navigationBarRightButton(thirdTypeName);
  auto state = VLCommonSingleValueModel::newinstance();
  // The two flags are set as opposites here and in subscriptionCancel, so they tell which change
  // came last.
  state->whetherChangeSubscribe_success = true;
  state->whetherChangeSubscribe_cancel = false;
}

void VLSortDetailViewControl::subscriptionCancel() {
  // Follows the same order as subscriptionSuccess: first the record, then the button, then the
  // flags with their values swapped.
  interestItemNumber_ = VLSortDetailModel::threeTypeCancelSubcription(thirdTypeName).value_or(interestItemNumber_);
  navigationBarRightButton(thirdTypeName);
  auto state = VLCommonSingleValueModel::newinstance();
  state->whetherChangeSubscribe_cancel = true;
  state->whetherChangeSubscribe_success = false;
}

// The grid

qint64 VLSortDetailViewControl::numberOfItemsInSection(UICollectionView&, qint64) { return threeArray_.size(); }

std::shared_ptr<UICollectionViewCell> VLSortDetailViewControl::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                                      const NSIndexPath& indexPath) {
  auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(kSortDetailCell, indexPath);
  auto detailCell = std::dynamic_pointer_cast<VLThreeSortDetailViewCell>(cell);
  // An index outside the list leaves the cell unfilled but still returns it, since the grid needs
  // a cell for each path it asks about.
  if (detailCell && indexPath.item() >= 0 && indexPath.item() < threeArray_.size())
    detailCell->setThreeSortDetailViewCellWithModel(threeArray_.at(indexPath.item()));
  return cell;
}

std::shared_ptr<UICollectionReusableView> VLSortDetailViewControl::viewForSupplementaryElementOfKind(
    UICollectionView& collectionView, const QString& kind, const NSIndexPath& atIndexPath) {
  // Footers are plain spacing views and need no content.
  if (kind != UICollectionElementKindSectionHeader)
    return collectionView.dequeueReusableSupplementaryViewOfKind(kind, kSortDetailFooter, atIndexPath);
  auto holder = collectionView.dequeueReusableSupplementaryViewOfKind(kind, kSortDetailHead, atIndexPath);
  // Held weakly because the grid owns and reuses its header views. addTopView uses it to swap in a
  // rebuilt header without reloading the grid.
  headerHolder_ = holder;
  if (threeSortRoundDetailView_) {
    threeSortRoundDetailView_->threeSortDesribeLabel(threeSortDesribeText_);
    // The same header view is added each time; addSubview first takes it out of any holder it was
    // in before.
    holder->addSubview(threeSortRoundDetailView_);
  }
  return holder;
}

void VLSortDetailViewControl::didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath) {
  const qint64 i = indexPath.item();
  if (i < 0 || i >= threeArray_.size()) return;
  // The article is handed over through the shared model, so it has to be set before the article
  // screen is pushed.
  VLWebviewInfoModel::newinstance()->setWebviewInfoColumnModel(*threeArray_.at(i));
  VLArticleOpener::pushArticleScreen(*this, true);
}

void VLSortDetailViewControl::scrollViewDidScroll(UIScrollView& scrollView) {
  const CGFloat y = scrollView.contentOffset().y();
  // At an offset of 100 bouncing is off and the band is gone; at 195 the old band is removed and a
  // new one made; at 300 bouncing is on and the band shrinks away. Removing comes before
  // smallTopView, so repeated scroll events between the limits do not pile up bands. At exactly
  // 205 nothing changes.
  if (y < kBandHigh) {
    scrollView.setBounces(false);
    if (topView_) topView_->removeFromSuperview();
  }
  if (y > kBandLow && y < kBandHigh) smallTopView();
  if (y > kBandHigh) {
    scrollView.setBounces(true);
    // The block holds its own pointer to the band, so the band lives through the two seconds even
    // if topView_ is replaced meanwhile.
    if (auto band = topView_) UIViewAnimation::animateWithDuration(2.0, [band] { Layout::setHeight(*band, 0); });
  }
}

void VLSortDetailViewControl::smallTopView() {
  // The top of 64 is the bar's height, so the band hangs directly below it. Replacing topView_
  // does not take the former band off the page; scrollViewDidScroll has done that before it calls
  // this.
  topView_ = std::make_shared<VLThreeSortEllipseView>(CGRect(0, 64, VLScreenClass::width(), 110), categoryColour());
  topView_->setBackgroundColor(Qt::transparent);
  view()->addSubview(topView_);
}
