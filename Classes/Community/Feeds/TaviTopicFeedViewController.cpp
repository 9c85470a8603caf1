/*
 * Shows the feeds of one topic under a header built from the topic's picture, description and
 * name. The constructor prepares the request, viewDidLoad builds the header and configures the
 * inherited feed table, and refreshAllData hands the request to that table and starts loading.
 * While the screen is showing, a subscription puts newly posted feeds of the same topic into the
 * table. Scroll callbacks from the table slide the edit button out of the window or back in, and a
 * tap on another topic pushes a further screen.
 */
#include "TaviTopicFeedViewController.h"

#include "TaviAddition.h"
#include "TaviCommunityText.h"
#include "TaviFilterTopicsViewCell.h"
#include "TaviImageView.h"
#include "TaviOperationNotifications.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityIdentityMap.h"
#include "Other/TaviTools.h"
#include "Other/VLFontScale.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "Other/VLRoutes.h"
#include "UIKit/TextMeasure.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIImage.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIViewAnimation.h"
#include "UIKit/UIWindow.h"

#include <algorithm>

namespace {

double keyWindowHeight() {
  auto window = UIApplication::sharedApplication().keyWindow();
  return window ? window->frame().height() : UIScreen::mainScreen().bounds().height();
}

QString topicPictureURL(const CommunityTopic& topic) {
  // Takes the last entry of the image list; a topic without images gives an empty URL, which
  // leaves the header with its placeholder name only.
  return topic.imageList.isEmpty() ? QString() : topic.imageList.last().original;
}

}  // namespace

TaviTopicFeedViewController::TaviTopicFeedViewController(CommunityTopicRef topic) : topic_(std::move(topic)) {
  // A null topic is tolerated: no request is set here, and the header falls back to empty strings.
  if (topic_) setFetchFeedsController(CommunityListRequest::topicFeeds(topic_->topicId, kPageCount, 0, true));
}

void TaviTopicFeedViewController::viewDidLoad() {
  TaviFeedTableViewController::viewDidLoad();
  setEdgesForExtendedLayout(UIRectEdge::None);
  auto header = createTopicBackgroundView();
  auto table = feedsTableView();
  table->setFrame(CGRect(0, 0, table->frame().width(), view()->frame().height()));
  table->refreshController()->setStartLocation(0);
  // The table holds this delegate weakly, so the screen can own the table without a reference
  // cycle.
  table->setScrollViewDelegate(std::static_pointer_cast<TaviScrollViewDelegate>(sharedSelf(this)));
  table->setFeedType(TaviFeedStyle::kFeedTypeTopic);
  table->setTableHeaderView(header);
  table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  setTitleViewWithTitle(*this, QStringLiteral("话题"));
  setUpBackButton();
  observePostedFeeds();
}

void TaviTopicFeedViewController::setUpBackButton() {
  // The button ends up in this screen's own navigation item, so a strong capture would keep the
  // screen alive through its own button.
  auto back = VLNavigationBarStyle::backButton([weak = weakSelf(this)] {
    if (auto self = weak.lock()) self->popTopicFeed();
  });
  back->setContentMode(UIViewContentMode::ScaleAspectFit);
  navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(back));
}

void TaviTopicFeedViewController::observePostedFeeds() {
  // Both viewDidLoad and viewWillAppear call this; the guard keeps the first appearance from
  // registering a second time, and after viewWillDisappear has reset the subscription the next
  // appearance registers again.
  if (postedFeedSubscription_.isActive()) return;
  postedFeedSubscription_ = NotificationCenter::defaultCenter().addObserver(
      this, &TaviTopicFeedViewController::addNewFeedDataWhenFeedCreatSucceed, kNotificationPostFeedResultNotification);
}

// Stacks picture, description and name from top to bottom, each placed from the bottom of the one
// before. On a 320-point screen the picture is 180 high, the description runs from 190 to 210 and
// the name starts at 220; a name 24 points high then gives a header of 220 + 24 + 30 = 274 points.
std::shared_ptr<UIView> TaviTopicFeedViewController::createTopicBackgroundView() {
  const double width = UIScreen::mainScreen().bounds().width();
  auto container = std::make_shared<UIView>(CGRect(0, 0, width, kHeaderHeight));
  auto picture = TaviImageView::imageViewWithFrame(CGRect(0, 0, width, width * 9 / 16));
  picture->setContentMode(UIViewContentMode::ScaleToFill);
  picture->setImageURL(topic_ ? topicPictureURL(*topic_) : QString(), UIImage::imageNamed(QStringLiteral("zhuozi")));
  if (auto shown = picture->image()) picture->setImage(TaviFilterTopicsViewCell::setTraingleOnImage(shown));
  container->addSubview(picture);

  const QString description = topic_ ? topic_->descriptor : QString();
  descriptionLabel_->setFrame(CGRect(0, picture->frame().bottom() + 10, width / 2, 20));
  // Only x changes: at a width of 320 the 160-point label moves from x 0 to x 80, keeping its
  // vertical place.
  descriptionLabel_->setCenter(CGPoint(width / 2, descriptionLabel_->center().y()));
  descriptionLabel_->setText(description.isEmpty()
                                 ? taviCommunityText(QStringLiteral("Topic_No_Desc"), QStringLiteral("该话题没有描述"))
                                 : description);
  descriptionLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallTitle));
  descriptionLabel_->setTextColor(VLPalette::Community::kLink);
  descriptionLabel_->setTextAlignment(NSTextAlignment::Center);
  container->addSubview(descriptionLabel_);

  const double nameWidth = 0.9 * width;
  const UIFont nameFont = UIFont::systemFontOfSize(VLFontScale::kExtraLargeTitle);
  QString name = topic_ ? topic_->name : QString();
  nameLabel_->setFrame(CGRect(0, descriptionLabel_->frame().bottom() + 10, nameWidth, 60));
  nameLabel_->setCenter(CGPoint(width / 2, nameLabel_->center().y()));
  nameLabel_->setNumberOfLines(0);
  nameLabel_->setTextColor(Qt::black);
  nameLabel_->setFont(nameFont);
  // The phone's one line of 20 points is under 25 points high; here a line of the fallback CJK font is higher, so
  // the test is whether the name needs more than one line.
  const double oneLine = TextMeasure::boundingRectWithSize(QStringLiteral("话"), CGSize(0, 0), nameFont).height();
  const bool twoLines = TextMeasure::boundingRectWithSize(name, CGSize(nameWidth, 0), nameFont).height() >
                        std::max(oneLine, kTwoLineHeight - 1);
  // A name that wraps is set like a paragraph, left-aligned with a four-space indent; a single
  // line stays centred.
  if (twoLines) name = QStringLiteral("    %1").arg(name);
  nameLabel_->setText(name);
  nameLabel_->setTextAlignment(twoLines ? NSTextAlignment::Left : NSTextAlignment::Center);
  CGRect nameFrame = nameLabel_->frame();
  // Measured again after the indent, because the added spaces can push the text onto one more
  // line. The 60 points given above are provisional.
  nameFrame.setHeight(TextMeasure::boundingRectWithSize(name, CGSize(nameWidth, 0), nameFont).height());
  nameLabel_->setFrame(nameFrame);
  container->addSubview(nameLabel_);

  // Must come after the name's final height is known; it replaces the provisional kHeaderHeight.
  container->setFrame(CGRect(0, 0, width, nameLabel_->frame().bottom() + 30));
  return container;
}

void TaviTopicFeedViewController::refreshAllData() {
  auto table = feedsTableView();
  if (!fetchFeedsController() || !table) return;
  table->setFetchRequest(fetchFeedsController());
  // Both blocks are empty because the table's own data hooks fill the rows.
  table->loadAllData({}, {});
}

void TaviTopicFeedViewController::viewWillAppear(bool animated) {
  TaviFeedTableViewController::viewWillAppear(animated);
  editButton()->setHidden(false);
  auto window = UIApplication::sharedApplication().keyWindow();
  // The button is placed in window coordinates, its centre kEditButtonInset from the right and
  // bottom edges; this also undoes a slide-out left by earlier scrolling.
  if (window)
    editButton()->setCenter(
        CGPoint(window->frame().width() - kEditButtonInset, window->frame().height() - kEditButtonInset));
  observePostedFeeds();
  feedsTableView()->setHidden(false);
}

void TaviTopicFeedViewController::viewDidAppear(bool animated) {
  TaviFeedTableViewController::viewDidAppear(animated);
  feedsTableView()->reloadData();
}

void TaviTopicFeedViewController::viewWillDisappear(bool animated) {
  TaviFeedTableViewController::viewWillDisappear(animated);
  // Posts made while the screen is away are not delivered to it.
  postedFeedSubscription_.reset();
}

void TaviTopicFeedViewController::popTopicFeed() {
  auto navigation = navigationController();
  // As the only screen of its navigation controller, or without one, there is nothing to pop back
  // to, so the screen is dismissed instead.
  if (!navigation || navigation->viewControllers().size() < 2) {
    dismissViewControllerAnimated(true);
    return;
  }
  navigation->popViewControllerAnimated(true);
}

void TaviTopicFeedViewController::addNewFeedDataWhenFeedCreatSucceed(const Notification& notification) {
  // The cast is unchecked, so posters of this notification must pass a CommunityFeed or null. Only
  // its feedId is read; the shared feed comes from the identity map, and a feed not held there is
  // ignored.
  const auto* posted = static_cast<const CommunityFeed*>(notification.object);
  const CommunityFeedRef feed = posted ? CommunityIdentityMap::existingFeed(posted->feedId) : nullptr;
  if (!feed || !topic_) return;
  for (const CommunityTopicRef& topic : feed->topics) {
    if (topic && topic->topicId == topic_->topicId) {
      feedsTableView()->insertFeedStyleToDataArrayWithFeed(feed);
      // Returning at the first match keeps a feed that lists the topic twice from being inserted
      // twice.
      return;
    }
  }
}

void TaviTopicFeedViewController::onClickEdit() {
  // The gate's answer may come after the screen has gone, hence the weak handle; an error opens no
  // editor.
  throughLoginGate(std::any(topic_), [weak = weakSelf(this)](const NSError& error) {
    auto self = weak.lock();
    if (self && error.isNull()) VLRoutes::push(*self, VLComEditRoute{self->topic_});
  });
}

void TaviTopicFeedViewController::scrollEditButtonWithScrollView(UIScrollView& scrollView,
                                                                 const CGPoint& lastPosition) {
  editButton()->setHidden(false);
  if (&scrollView != feedsTableView().get()) return;
  const double offset = scrollView.contentOffset().y();
  // Scrolling down hides the button, but only at a positive offset, so movement within the pull
  // area above the top cannot hide it. Changes up to kButtonMoveThreshold either way leave it
  // where it is.
  if (offset > 0 && offset - lastPosition.y() > kButtonMoveThreshold) {
    // Puts the centre kEditButtonInset below the window's bottom edge; the other branch puts it
    // the same distance above.
    moveEditButtonTo(keyWindowHeight() + kEditButtonInset);
  } else if (lastPosition.y() - offset > kButtonMoveThreshold) {
    moveEditButtonTo(keyWindowHeight() - kEditButtonInset);
  }
}

void TaviTopicFeedViewController::moveEditButtonTo(double centreY) {
  UIViewAnimation::animateWithDuration(kButtonMoveDuration, 0, UIViewAnimationOptions::CurveEaseIn,
                                       [button = editButton(), centreY] {
                                         button->setCenter(CGPoint(button->center().x(), centreY));
                                       });
}

void TaviTopicFeedViewController::customScrollViewDidScroll(UIScrollView& scrollView, const CGPoint& lastPosition) {
  scrollEditButtonWithScrollView(scrollView, lastPosition);
}

void TaviTopicFeedViewController::customScrollViewDidEnd(UIScrollView& scrollView, const CGPoint& lastPosition) {
  scrollEditButtonWithScrollView(scrollView, lastPosition);
}

void TaviTopicFeedViewController::customObjClickOnTopic(UIView&, const CommunityTopicRef& topic) {
  if (!topic || !topic_) return;
  const QString name = topic->name.isNull() ? QString() : topic->name;
  // Tapping the topic already shown does nothing, which avoids stacking the same screen; the
  // comparison is by name, not by topicId.
  if (name == topic_->name) return;
  pushScreen(initWithTopic(topic));
}
