/*
 * Builds the subscription screen once, then keeps tabs, pages and overlay in step. Tab taps and
 * swipes both end in scrollViewDidEndScrollingAnimation, which reads the group back from the
 * offset of findScroll_, the one record of the group in view. A segment change swaps the views of
 * four choosers and four grids inside that scroll view, and isNewFindView_ tells which set is in.
 * Edit mode lasts as long as rightButtonItem_ exists, and the overlay's step is told by which
 * guide view is set. Leaving gathers the pages' change marks for the sync and removes the overlay.
 */
#include "VLSubcriptionMainViewController.h"

#include "VLDefineCAAnimation.h"
#include "VLDetailSubsctiptionTableViewController.h"
#include "VLGuideFirstView.h"
#include "VLGuideSecondView.h"
#include "VLGuideThirdView.h"
#include "VLMySubcriptionViewController.h"
#include "VLNavigationView.h"
#include "VLSearchViewController.h"
#include "VLSubscriptionDrawTriangle.h"
#include "VLSubscriptionSync.h"
#include "VLSubscriptionTypeOneView.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/WeakSelf.h"
#include "Kits/AnalyticsKit.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "Other/VLScreenClass.h"
#include "Other/VLThreeSortModel.h"
#include "Other/VLTwoSortModel.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UISegmentedControl.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UITextField.h"
#include "UIKit/UIViewAnimation.h"
#include "UIKit/UIWindow.h"

#include <cmath>

namespace {

constexpr CGFloat kTriangleSide = 10;
constexpr double kGroupImageSeconds = 0.8;
constexpr double kGuideFadeSeconds = 0.5;
// The first overlay step leaves the band of the group tabs uncovered.
constexpr CGFloat kGuideFirstTop = 160;

const QStringList& subscriptionPageViews() {
  static const QStringList names{
      QStringLiteral("点击我的订阅"),     QStringLiteral("点击订阅学科"),     QStringLiteral("点击订阅能力"),
      QStringLiteral("点击订阅规划"),     QStringLiteral("点击订阅兴趣"),     QStringLiteral("点击我的订阅学科"),
      QStringLiteral("点击我的订阅能力"), QStringLiteral("点击我的订阅规划"), QStringLiteral("点击我的订阅兴趣"),
  };
  return names;
}

// The tab events by group; the chooser pages' names start with "mySubscribe_", the grids' with "subscribe_".
const QStringList& subscriptionTabEvents() {
  // The order must follow the group index, since changeOffset picks the entry at tag - 1.
  static const QStringList groups{QStringLiteral("subject"), QStringLiteral("ability"), QStringLiteral("plan"),
                                  QStringLiteral("interest")};
  return groups;
}

// The screen's view reaches up behind the bars, so this is both the top of the search bar and the
// height of the shade laid over the bars.
CGFloat subscriptionBarBottom() { return UIApplication::kStatusBarHeight + UINavigationBar::kHeight; }

}  // namespace

VLSubcriptionMainViewController::VLSubcriptionMainViewController() = default;
VLSubcriptionMainViewController::~VLSubcriptionMainViewController() = default;

int VLSubcriptionMainViewController::groupInView() const {
  if (!findScroll_) return 0;
  // Exact when the scroll view is at rest: with a width of 400, offset 800 is group 2. In
  // mid-swipe it gives the left one of the two pages showing, so 700 is still group 1. The clamp
  // covers the bounce, where offset -20 would give -1.
  const int group = int(std::floor(findScroll_->contentOffset().x() / VLScreenClass::width()));
  return std::clamp(group, 0, kGroupCount - 1);
}

// Building

void VLSubcriptionMainViewController::viewDidLoad() {
  loginSingle_ = VLLoginSingle::newinstance();
  commonSingleValueModel_ = VLCommonSingleValueModel::newinstance();
  // Must agree with addPages, which puts only the choosers' views in the scroll view; swapPages is
  // called on the strength of this flag.
  isNewFindView_ = true;
  view()->setBackgroundColor(Qt::white);
  // The order is fixed by what each step reads: the tabs hang below the search bar's frame, the
  // scroll view starts at the tabs' bottom and at the opening tab's tag, and the pages take their
  // height from the scroll view.
  addNavigationItems();
  addSearchBar();
  addTypeOneTabs();
  addFindScroll();
  addPages();
  fillSearchLists();
  // The choosers are already in place for segment 0. For segment 1 the change is made by hand,
  // since selecting a segment in code sends no ValueChanged.
  if (segmentIndex_ != 0) segmentChanged();
  addRightButtonObserver_ = NotificationCenter::defaultCenter().addObserver(
      this, &VLSubcriptionMainViewController::addRightButton, QStringLiteral("addRightButton"), nullptr);
  // The block holds a bare this, so the observer is kept in a member and ends with the screen.
  editNotCompleteObserver_ = NotificationCenter::defaultCenter().addObserverForName(
      QStringLiteral("IntersetedEditNotComplete"), nullptr, [this](const Notification&) { editComplete(); });
}

void VLSubcriptionMainViewController::addNavigationItems() {
  if (auto navigation = navigationController()) {
    navigation->setNavigationBarHidden(false);
    navigation->navigationBar()->setBarTintColor(VLPalette::kBar);
  }
  auto back = VLNavigationBarStyle::backButton(
      [this] {
        if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
      },
      QStringLiteral("返回.png"));
  navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(back));
  segmentedControl_ =
      std::make_shared<UISegmentedControl>(QStringList{QStringLiteral("订阅频道"), QStringLiteral("我的订阅")});
  segmentedControl_->setSegmentTintColor(Qt::white);
  segmentedControl_->setSelectedSegmentIndex(segmentIndex_);
  segmentedControl_->addTarget(
      this, [this](UIControl&) { segmentChanged(); }, UIControlEvents::ValueChanged);
  navigationItem()->setTitleView(segmentedControl_);
}

void VLSubcriptionMainViewController::addSearchBar() {
  searchBar_ =
      std::make_shared<UISearchBar>(CGRect(0, subscriptionBarBottom(), VLScreenClass::width(), kSearchBarHeight));
  searchBar_->setPlaceholder(QStringLiteral("搜索你感兴趣的分类或文章"));
  searchBar_->setBackgroundColor(Qt::white);
  searchBar_->searchField()->setAutocapitalizationType(UITextAutocapitalizationType::None);
  searchBar_->searchField()->setAutocorrectionType(UITextAutocorrectionType::No);
  searchBar_->setDelegate(std::static_pointer_cast<UISearchBarDelegate>(sharedSelf(this)));
  view()->addSubview(searchBar_);
}

void VLSubcriptionMainViewController::addTypeOneTabs() {
  const CGFloat W = VLScreenClass::width();
  for (int i = 0; i < kGroupCount; ++i) {
    auto tab =
        std::make_shared<VLSubscriptionTypeOneView>(CGRect(i * W / 4, searchBar_->frame().bottom(), W / 4, kTabHeight));
    // Tags run from 1 to 4 while groups run from 0 to 3; code that gets a tag subtracts one.
    tab->setImageViewWithTag(i + 1, VLPalette::kAccent);
    tab->setDelegate(std::static_pointer_cast<VLSubscriptionTypeOneDelegate>(sharedSelf(this)));
    view()->addSubview(tab);
    allImageButton_.push_back(tab);
  }
  // The channel page last shown names the group: page 0 (recommend) opens the subject group.
  const int page = commonSingleValueModel_->FindContentOffSet;
  // Channel pages are one ahead of the groups: page 1 is group 0 as well and page 3 is group 2. A
  // page beyond the groups, such as 5, is held at group 3.
  const int group = std::clamp(page > 0 ? page - 1 : 0, 0, kGroupCount - 1);
  // Marks the tab the screen opened on and is not updated when the group changes. Use groupInView
  // for the current group.
  typeOneImageView_ = allImageButton_[size_t(group)];
  const CGRect tab = typeOneImageView_->bounds();
  // Placed in the tab's own coordinates, at the middle of its bottom edge: a tab 100 wide and 60
  // high puts it at x 45, y 50. All tabs have the same size, so the frame still fits when the
  // triangle moves to another one.
  triangleView_ = std::make_shared<VLSubscriptionDrawTriangle>(
      CGRect(tab.width() / 2 - kTriangleSide / 2, tab.height() - kTriangleSide, kTriangleSide, kTriangleSide));
  moveTriangleTo(group);
  groupImageAnimation(group);
}

void VLSubcriptionMainViewController::addFindScroll() {
  const CGFloat W = VLScreenClass::width();
  const CGFloat top = allImageButton_.front()->frame().bottom();
  findScroll_ = std::make_shared<UIScrollView>(CGRect(0, top, W, VLScreenClass::height() - top));
  findScroll_->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(sharedSelf(this)));
  findScroll_->setBounces(true);
  findScroll_->setScrollsToTop(false);
  // A content height of 0 leaves nothing to scroll vertically; the pages do that themselves.
  findScroll_->setContentSize(CGSize(kGroupCount * W, 0));
  findScroll_->setShowsHorizontalScrollIndicator(false);
  findScroll_->setShowsVerticalScrollIndicator(false);
  findScroll_->setDirectionalLockEnabled(true);
  findScroll_->setPagingEnabled(true);
  // Tag 3 starts at two widths. This jump is not animated and brings no end-of-scroll call, which
  // is why addTypeOneTabs has set the triangle and pictures itself.
  findScroll_->setContentOffset(CGPoint((typeOneImageView_->tag() - 1) * W, 0));
  view()->addSubview(findScroll_);
}

void VLSubcriptionMainViewController::addPages() {
  const CGFloat W = VLScreenClass::width();
  const CGFloat h = findScroll_->frame().height();
  for (int i = 0; i < kGroupCount; ++i) {
    auto chooser = std::make_shared<VLDetailSubsctiptionTableViewController>();
    // The group is handed over before the first call to view(), which is what loads the page's
    // view.
    chooser->setSubscriptionGroup(loginSingle_, i);
    chooser->view()->setFrame(CGRect(i * W, 0, W, h));
    tableVCArray_.push_back(chooser);
    findScroll_->addSubview(chooser->view());
    addChildViewController(chooser);
    chooser->didMoveToParentViewController(this);
  }
  currentViewController_ = tableVCArray_.front();
  for (int j = 0; j < kGroupCount; ++j) {
    auto grid = std::make_shared<VLMySubcriptionViewController>();
    grid->setSubscriptionGroup(loginSingle_, j);
    // The grids become child controllers now, but their views stay out of the scroll view until
    // swapPages adds them. Grid j has the same frame as chooser j, so the offset need not change
    // on a swap.
    grid->view()->setFrame(CGRect(j * W, 0, W, h));
    if (auto collection = grid->collectionView()) collection->setScrollsToTop(false);
    interestCollectArray_.push_back(grid);
    addChildViewController(grid);
    grid->didMoveToParentViewController(this);
  }
}

void VLSubcriptionMainViewController::fillSearchLists() {
  // The two lists run in parallel: entry n of the names belongs to entry n of the categories, so
  // each append must be made to both. They are filled once, at load, and a category found in both
  // sources is listed twice.
  allType3Array_.clear();
  allType3StringArray_.clear();
  const QList<VLSortGroup> tree = loginSingle_->userAllTypeArray.value_or(QList<VLSortGroup>{});
  // The last first-level group (news) has no subscriptions.
  for (qsizetype g = 0; g + 1 < tree.size(); ++g) {
    // With five first-level groups this takes 0 to 3. An empty tree gives no pass at all.
    for (const auto& two : tree[g]) {
      for (const auto& three : two->subArray) {
        allType3Array_.append(three);
        allType3StringArray_.append(three->name);
      }
    }
  }
  for (const auto& group : loginSingle_->userInterestNoStructArray) {
    for (const auto& three : group) {
      allType3Array_.append(three);
      allType3StringArray_.append(three->name);
    }
  }
}

// Appearance and leaving

void VLSubcriptionMainViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  logPageViews(true);
  if (auto navigation = navigationController()) {
    navigation->setNavigationBarHidden(false);
    // UIKit turns the swipe back off when a custom left button replaces its own, unless the
    // recognizer is given another delegate.
    if (auto swipeBack = navigation->interactivePopGestureRecognizer())
      swipeBack->setDelegate(std::static_pointer_cast<UIGestureRecognizerDelegate>(sharedSelf(this)));
    navigation->navigationBar()->setBarTintColor(VLPalette::kBar);
  }
  // Observed only between appearing and disappearing; viewWillDisappear drops the handle.
  offsetObserver_ = findScroll_->addContentOffsetObserver(
      [this](const CGPoint&, const CGPoint& offset) { updateScrollsToTop(offset); });
  firstUsingCheck();
}

void VLSubcriptionMainViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  logPageViews(false);
  offsetObserver_.reset();
  for (int i = 0; i < kGroupCount; ++i) {
    // Page i is marked in slot i + 1 and read back from there: a change in chooser 2 sets slot 3
    // and comes out as changed[2]. The marks are not cleared here, so a group once changed is also
    // reported at later leavings of the same screen.
    if (tableVCArray_[size_t(i)]->isChanged()) isItemChangeArray_[size_t(i + 1)] = true;
    if (interestCollectArray_[size_t(i)]->isChanged()) isInterestItemChangeArray_[size_t(i + 1)] = true;
  }
  VLSubscriptionSync::Groups changed{};
  for (int g = 0; g < kGroupCount; ++g)
    changed[size_t(g)] = isItemChangeArray_[size_t(g + 1)] || isInterestItemChangeArray_[size_t(g + 1)];
  VLSubscriptionSync::screenDidLeave(changed);
  removeGuides();
}

void VLSubcriptionMainViewController::logPageViews(bool begin) {
  // All nine names are begun and ended together, whichever page is in view, so begin and end calls
  // must stay paired over the same list.
  for (const QString& name : subscriptionPageViews()) {
    if (begin) AnalyticsKit::beginLogPageView(name);
    else AnalyticsKit::endLogPageView(name);
  }
}

// A tap on the status bar scrolls to the top only if a single scroll view on screen accepts it, so
// just the grid in view may. The nearest page counts, not the left one as in groupInView: with a
// width of 400, offset 190 is page 0 and 250 is page 1. The guards cover an unfinished set of
// grids and a division by zero.
void VLSubcriptionMainViewController::updateScrollsToTop(const CGPoint& offset) {
  const CGFloat w = findScroll_->frame().width();
  if (interestCollectArray_.size() != size_t(kGroupCount) || w <= 0) return;
  const int shown = int(std::floor(offset.x() / w + 0.5));
  for (int i = 0; i < kGroupCount; ++i) {
    if (auto collection = interestCollectArray_[size_t(i)]->collectionView()) collection->setScrollsToTop(i == shown);
  }
}

// Groups

void VLSubcriptionMainViewController::changeOffset(qint64 tag) {
  if (tag < 1 || tag > kGroupCount) return;
  // Only the scroll starts here. The triangle and the tab pictures follow when the animation ends.
  // The event is sent for taps alone, as swipes do not pass through this method.
  findScroll_->setContentOffset(CGPoint((tag - 1) * VLScreenClass::width(), 0), true);
  const QString prefix = isNewFindView_ ? QStringLiteral("mySubscribe_") : QStringLiteral("subscribe_");
  AnalyticsKit::event(prefix + subscriptionTabEvents().at(int(tag - 1)));
}

void VLSubcriptionMainViewController::scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) {
  // Acts after the scroll view has come to rest, when the offset is a whole number of pages and
  // groupInView is exact.
  if (&scrollView != findScroll_.get()) return;
  moveTriangleTo(groupInView());
  groupImageAnimation(groupInView());
}

void VLSubcriptionMainViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
  scrollViewDidEndScrollingAnimation(scrollView);
}

void VLSubcriptionMainViewController::moveTriangleTo(int group) {
  // One triangle serves all four tabs and is moved from one to the next.
  triangleView_->removeFromSuperview();
  triangleView_->setBackgroundColor(VLPalette::kAccent);
  allImageButton_[size_t(group)]->addSubview(triangleView_);
}

void VLSubcriptionMainViewController::groupImageAnimation(int group) {
  // A transition runs only while it is held; one cut short puts its picture back in place.
  for (const auto& transition : groupTransitions_) transition->stop();
  // Dropping the old transitions makes room for the eight that follow, two pictures on each of
  // four tabs. They must stay in this member until they have run.
  groupTransitions_.clear();
  for (int i = 0; i < kGroupCount; ++i) {
    const auto& tab = allImageButton_[size_t(i)];
    const bool selected = i == group;
    // The alphas set the lasting state, with pictures shown on the selected tab only; the
    // transitions below just lead up to it.
    tab->topImageView()->setAlpha(selected ? 1 : 0);
    tab->bottomImageView()->setAlpha(selected ? 1 : 0);
    const QString type = selected ? kCATransitionMoveIn : kCATransitionReveal;
    const auto timing = selected ? UIViewAnimationCurve::EaseIn : UIViewAnimationCurve::EaseOut;
    // The two pictures of a tab move in opposite directions, and the directions are reversed for
    // tabs that are not selected.
    const std::pair<UIImageView*, QString> pictures[] = {
        {tab->topImageView().get(), selected ? kCATransitionFromBottom : kCATransitionFromTop},
        {tab->bottomImageView().get(), selected ? kCATransitionFromTop : kCATransitionFromBottom},
    };
    for (const auto& [picture, subtype] : pictures) {
      auto transition = VLDefineCAAnimation::transition(kGroupImageSeconds, type, subtype, timing);
      transition->addToView(*picture);
      groupTransitions_.push_back(transition);
    }
  }
}

// Segments

void VLSubcriptionMainViewController::segmentChanged() {
  // The control is the source here. segmentIndex_ only says which segment to open with and does
  // not follow later changes.
  if (segmentedControl_->selectedSegmentIndex() == 1) showMySubscriptionPages();
  else showChooserPages();
}

void VLSubcriptionMainViewController::showMySubscriptionPages() {
  // A repeated call for the segment already showing skips the swap and the event, and only reloads
  // the grid in view.
  if (isNewFindView_) {
    AnalyticsKit::event(QStringLiteral("mySubscribe"));
    isNewFindView_ = false;
    swapPages({tableVCArray_.begin(), tableVCArray_.end()},
              {interestCollectArray_.begin(), interestCollectArray_.end()});
  }
  const auto& page = interestCollectArray_[size_t(groupInView())];
  // The scroll offset is left alone by the swap, so the grid shown is the one for the group the
  // chooser was on.
  currentViewController_ = page;
  if (auto collection = page->collectionView()) collection->reloadData();
}

void VLSubcriptionMainViewController::showChooserPages() {
  NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("FEFRASH_NOT"));
  // Catches a first run that opened on the other segment, where the check made on appearing had
  // turned the overlay down.
  firstUsingCheck();
  if (!isNewFindView_) {
    isNewFindView_ = true;
    swapPages({interestCollectArray_.begin(), interestCollectArray_.end()},
              {tableVCArray_.begin(), tableVCArray_.end()});
  }
  // Edit mode belongs to the grids: it ends with them, also when no grid ended it itself.
  if (isEditing()) editComplete();
  navigationItem()->setRightBarButtonItem(nullptr);
  const auto& page = tableVCArray_[size_t(groupInView())];
  currentViewController_ = page;
  if (auto table = page->rightTableView()) table->reloadData();
}

void VLSubcriptionMainViewController::swapPages(const std::vector<std::shared_ptr<UIViewController>>& leaving,
                                                const std::vector<std::shared_ptr<UIViewController>>& arriving) {
  // The appearance calls go to the pages only while the screen itself is up. Each begin and end
  // must enclose the view's move, so that a page hears "will" before it and "did" after it. The
  // controllers stay children throughout; only their views come and go.
  const bool onScreen = isAppearing();
  for (const auto& page : leaving) {
    if (onScreen) page->beginAppearanceTransition(false, false);
    page->view()->removeFromSuperview();
    if (onScreen) page->endAppearanceTransition();
  }
  // The arriving views come second because both sets use the same frames and would otherwise lie
  // over each other.
  for (const auto& page : arriving) {
    if (onScreen) page->beginAppearanceTransition(true, false);
    findScroll_->addSubview(page->view());
    if (onScreen) page->endAppearanceTransition();
  }
}

// Edit mode

void VLSubcriptionMainViewController::addRightButton(const Notification&) {
  // Creating this button is what starts edit mode, since isEditing tests nothing else.
  rightButtonItem_ = std::make_shared<UIButton>(CGRect(0, 0, 44, 44));
  rightButtonItem_->setTitle(QStringLiteral("完成"), UIControlState::Normal);
  rightButtonItem_->setTitleColor(Qt::white, UIControlState::Normal);
  rightButtonItem_->addTarget(
      this, [this](UIControl&) { editComplete(); }, UIControlEvents::TouchUpInside);
  navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(rightButtonItem_));
  // Keeps the grid being edited in view. The segmented control still works, and showChooserPages
  // ends edit mode on that way out.
  findScroll_->setScrollEnabled(false);
  for (const auto& tab : allImageButton_) tab->setUserInteractionEnabled(false);
}

void VLSubcriptionMainViewController::editComplete() {
  // Reached from the button, from the page's own notification and from the change to the choosers.
  // The pages are told first, while isEditing is still true. A call outside edit mode leaves the
  // screen's controls as they were.
  NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("editComplete"));
  rightButtonItem_.reset();
  navigationItem()->setRightBarButtonItem(nullptr);
  findScroll_->setScrollEnabled(true);
  for (const auto& tab : allImageButton_) tab->setUserInteractionEnabled(true);
}

// Search

bool VLSubcriptionMainViewController::searchBarShouldBeginEditing(UISearchBar&) {
  // The bar serves as a button: returning false keeps the keyboard away, and the search screen
  // gets the lists made at load. The push also makes this screen disappear, so changed groups are
  // handed to the sync at that point.
  auto search = std::make_shared<VLSearchViewController>();
  search->setAllType3StringArray(allType3StringArray_);
  search->setAllType3Array(allType3Array_);
  if (auto navigation = navigationController()) navigation->pushViewController(search, true);
  return false;
}

// First-use overlay

void VLSubcriptionMainViewController::firstUsingCheck() {
  // Called on each appearance and each return to the choosers; the flag lets only one call
  // through, and the segment test puts the overlay off until the choosers show.
  if (!commonSingleValueModel_->isFirstUsing || segmentedControl_->selectedSegmentIndex() != 0) return;
  const CGFloat W = VLScreenClass::width();
  guideFirstView_ =
      std::make_shared<VLGuideFirstView>(CGRect(0, kGuideFirstTop, W, VLScreenClass::height() - kGuideFirstTop));
  guideFirstView_->setDelegate(std::static_pointer_cast<VLGuideFirstViewDelegate>(sharedSelf(this)));
  view()->addSubview(guideFirstView_);
  guideThirdView_ = std::make_shared<VLGuideThirdView>(CGRect(0, subscriptionBarBottom(), W, kSearchBarHeight));
  guideThirdView_->setDelegate(std::static_pointer_cast<VLGuideFirstViewDelegate>(sharedSelf(this)));
  view()->addSubview(guideThirdView_);
  navigationControllerView_ = std::make_shared<VLNavigationView>(CGRect(0, 0, W, subscriptionBarBottom()));
  // The screen owns the recognizer, so a strong capture would make the two keep each other alive.
  navigationTap_ = std::make_shared<UITapGestureRecognizer>([weak = weakSelf(this)](UIGestureRecognizer&) {
    if (auto screen = weak.lock()) screen->navigationTapped();
  });
  navigationControllerView_->addGestureRecognizer(navigationTap_);
  // The navigation bar lies outside this screen's view, so its cover goes on the window and has to
  // be taken down separately.
  if (auto window = UIWindow::keyWindow()) window->addSubview(navigationControllerView_);
  // Cleared when the overlay is shown, not when it is finished; leaving halfway does not bring it
  // back.
  commonSingleValueModel_->isFirstUsing = false;
}

// The shade's one recognizer moves the overlay on from whichever step shows.
void VLSubcriptionMainViewController::navigationTapped() {
  if (guideFirstView_) dismissFirst();
  else if (guideSecondView_) dismissSecond();
}

void VLSubcriptionMainViewController::dismissFirst() {
  // A tap can come from the guide or from the shade, and a second call must not build the next
  // step twice. The third guide view is made and dropped together with the first, so one test
  // covers both. The shade stays for the next step.
  if (!guideFirstView_) return;
  guideFirstView_->removeFromSuperview();
  guideThirdView_->removeFromSuperview();
  guideFirstView_.reset();
  guideThirdView_.reset();
  guideSecondView_ =
      std::make_shared<VLGuideSecondView>(CGRect(0, 0, VLScreenClass::width(), VLScreenClass::height()));
  guideSecondView_->setDelegate(std::static_pointer_cast<VLGuideSecondViewDelegate>(sharedSelf(this)));
  view()->addSubview(guideSecondView_);
}

void VLSubcriptionMainViewController::dismissSecond() {
  if (!guideSecondView_) return;
  // Moving the views out empties the members at once, so another tap during the half-second fade
  // finds no step to act on. The blocks keep the views alive until the completion has removed
  // them, even if the screen leaves meanwhile.
  auto second = std::move(guideSecondView_);
  auto shade = std::move(navigationControllerView_);
  UIViewAnimation::animateWithDuration(
      kGuideFadeSeconds,
      [second, shade] {
        second->setAlpha(0);
        if (shade) shade->setAlpha(0);
      },
      [second, shade](bool) {
        second->removeFromSuperview();
        if (shade) shade->removeFromSuperview();
      });
}

// A screen that goes away during the overlay takes it along, so that the shade does not stay over the bar of the
// screens that follow.
void VLSubcriptionMainViewController::removeGuides() {
  for (const auto& overlay : std::initializer_list<std::shared_ptr<UIView>>{
           guideFirstView_, guideSecondView_, guideThirdView_, navigationControllerView_}) {
    // Steps not yet reached or already finished are null and are skipped, so this can run at
    // whatever point the overlay has got to.
    if (overlay) overlay->removeFromSuperview();
  }
  guideFirstView_.reset();
  guideSecondView_.reset();
  guideThirdView_.reset();
  navigationControllerView_.reset();
}
