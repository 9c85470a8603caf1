/*
 * Builds a post row once and then refills it for each post, turning taps into delegate reports. A
 * reload stores the layout object and its post first, then stacks the views from top to bottom,
 * each step returning the height at which the next one begins. The helpers read that stored state
 * instead of taking it as arguments, so they work only after it has been set. The count row comes
 * last because it sits at the date's height. Tap handlers also read the stored post, do nothing
 * before the first reload, and leave the outcome to the delegate.
 */
#include "TaviFeedsTableViewCell.h"

#include "TaviBundleImage.h"
#include "TaviMutiTextRunClickUser.h"
#include "TaviMutiTextRunTopic.h"
#include "TaviMutiTextRunURL.h"

#include "Foundation/WeakSelf.h"
#include "Other/TaviTools.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIImage.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UITouch.h"
#include "UIKit/UIViewController.h"

namespace {

const CGRect kCellPortraitFrame(15, 10, 35, 35);
// Ends at y 66 (50 + 16), which is where the public mark goes when the top mark takes this place.
const CGRect kMarkFrame(0, 50, 59, 16);
constexpr double kGap = 10;
constexpr double kOriginTextTop = 11;
constexpr double kOriginTextX = 5;
// Twice kOriginTextX, so the forwarded text keeps 5 points free on both sides of the box.
constexpr double kOriginTextInset = 10;
constexpr double kLocationTop = 3;
constexpr double kDistanceWidth = 60;
constexpr double kDistanceGap = 6;
constexpr double kLikeIconSide = 16;
constexpr double kCaptionWidth = 24;
// Top 20 and left 50 stay unstretched when the background grows; the zero insets leave no fixed
// strip at the bottom or right.
const UIEdgeInsets kBoxCaps{20, 50, 0, 0};

// Taps on the row's buttons stay with the buttons, as the phone keeps them from a tap recogniser around them.
class ControlTouchesStayWithControls : public UIGestureRecognizerDelegate {
public:
  // The delegate holds no state, so one instance serves the taps of all rows and lives until the
  // program ends.
  static std::shared_ptr<ControlTouchesStayWithControls> shared() {
    static const auto instance = std::make_shared<ControlTouchesStayWithControls>();
    return instance;
  }
  bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer&, UITouch& touch) override {
    // Refuses the touch when the touched view is itself a control; a plain view or label lets the
    // recogniser go on.
    return !dynamic_cast<UIControl*>(touch.view());
  }
};

// The label is not kept in a field: the box it is added to owns it, and its text stays the same
// for the cell's life.
std::shared_ptr<UILabel> caption(const QString& text) {
  auto label = std::make_shared<UILabel>(CGRect(0, 0, kCaptionWidth, TaviFeedsTableViewCell::kCountRowHeight));
  label->setText(text);
  label->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallCaption));
  label->setTextColor(VLPalette::kSecondaryText);
  return label;
}

}  // namespace

// Order matters here: buildCountRow gives the boxes and count labels their frames, and
// awakeFromNib then copies the forward box's and label's positions to the like ones. The row has
// no post yet, so it shows nothing useful until a reload.
TaviFeedsTableViewCell::TaviFeedsTableViewCell(const QString& reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier) {
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  auto content = contentView();
  for (const std::shared_ptr<UIView>& view : std::initializer_list<std::shared_ptr<UIView>>{
           topImage_, publicImage_, nameLabel_, feedStyleView_, originFeedBackgroundView_, dateLabel_,
           bottomMenuBgView_, shareButton_})
    content->addSubview(view);
  // Image views ignore touches by default in UIKit; without this neither the box nor the place and
  // pictures inside it would get taps.
  originFeedBackgroundView_->setUserInteractionEnabled(true);
  originFeedBackgroundView_->addSubview(originFeedStyleView_);
  originFeedBackgroundView_->addSubview(locationBgView_);
  originFeedBackgroundView_->addSubview(imageGridView_);
  locationBgView_->addSubview(locationLabel_);
  locationBgView_->addSubview(locationDistance_);
  topImage_->setFrame(kMarkFrame);
  topImage_->setImage(taviBundleImage(QStringLiteral("tv_top")));
  publicImage_->setFrame(kMarkFrame);
  publicImage_->setImage(taviBundleImage(QStringLiteral("tv_public")));
  locationDistance_->setTextAlignment(NSTextAlignment::Right);
  locationDistance_->setLineBreakMode(NSLineBreakMode::ByTruncatingMiddle);
  locationLabel_->setTextColor(VLPalette::Community::kLink);
  locationDistance_->setTextColor(VLPalette::kSecondaryText);
  collectionButton_->setTitle(QStringLiteral("收藏"), UIControlState::Normal);
  // The reload picks between the two titles by setting the selected state, so the text itself is
  // set just once.
  collectionButton_->setTitle(QStringLiteral("已收藏"), UIControlState::Selected);
  collectionButton_->setTitleColor(VLPalette::kSecondaryText, UIControlState::Normal);
  collectionButton_->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallCaption));
  // Capturing the bare pointer is fine for a button the cell owns; a holder that keeps the button
  // through its accessor must not let it fire after the cell is gone.
  collectionButton_->addTarget([this](UIControl&) { onClickOnAddCollection(); }, UIControlEvents::TouchUpInside);
  shareButton_->addTarget([this](UIControl&) { onClickOnShareButton(); }, UIControlEvents::TouchUpInside);
  buildCountRow();
  awakeFromNib();
}

void TaviFeedsTableViewCell::buildCountRow() {
  const CGRect box(0, 0, kCountBoxWidth, kCountRowHeight);
  for (const auto& view : {likeBgView_, forwardBgView_, commentBgView_}) {
    view->setFrame(box);
    bottomMenuBgView_->addSubview(view);
  }
  // Centres the icon in the row: (20 - 16) / 2 puts it at y 2.
  likeImageView_->setFrame(CGRect(0, (kCountRowHeight - kLikeIconSide) / 2, kLikeIconSide, kLikeIconSide));
  likeBgView_->addSubview(likeImageView_);
  likeCountLabel_->setFrame(CGRect(kLikeIconSide + 4, 0, kCountBoxWidth - kLikeIconSide - 4, kCountRowHeight));
  likeBgView_->addSubview(likeCountLabel_);
  forwardBgView_->addSubview(caption(QStringLiteral("转发")));
  forwardCountLabel_->setFrame(CGRect(kCaptionWidth, 0, kCountBoxWidth - kCaptionWidth, kCountRowHeight));
  forwardBgView_->addSubview(forwardCountLabel_);
  commentBgView_->addSubview(caption(QStringLiteral("评论")));
  commentCountLabel_->setFrame(CGRect(kCaptionWidth, 0, kCountBoxWidth - kCaptionWidth, kCountRowHeight));
  commentBgView_->addSubview(commentCountLabel_);
  collectionButton_->setFrame(box);
  bottomMenuBgView_->addSubview(collectionButton_);
}

// Called by the constructor, not by a nib loader. It creates the portrait, attaches the taps and
// sets fonts and colours, so it must run once: a second run would add a second portrait and double
// the recognisers.
void TaviFeedsTableViewCell::awakeFromNib() {
  for (const auto& label : {likeCountLabel_, commentCountLabel_, forwardCountLabel_}) {
    label->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallCaption));
    label->setTextColor(VLPalette::kSecondaryText);
  }
  portrait_ = TaviImageView::imageViewWithFrame(kCellPortraitFrame);
  portrait_->setUserInteractionEnabled(true);
  // The portrait goes on the cell itself, not on the content view as the other parts do; both use
  // the same coordinates only while the content view starts at the cell's origin.
  addSubview(portrait_);
  dateLabel_->setTextColor(VLPalette::kSecondaryText);
  addTap(*portrait_, &TaviFeedsTableViewCell::didTapPortrait);
  addTap(*originFeedBackgroundView_, &TaviFeedsTableViewCell::tapOnImageGridView);
  addTap(*locationBgView_, &TaviFeedsTableViewCell::onClicLocation);
  // The tap on the whole cell opens the post, which covers the space between the parts that have
  // taps of their own.
  addTap(*this, &TaviFeedsTableViewCell::goToFeedDetaiView);
  addTap(*likeBgView_, &TaviFeedsTableViewCell::onClickLike);
  addTap(*forwardBgView_, &TaviFeedsTableViewCell::onClickForward);
  addTap(*commentBgView_, &TaviFeedsTableViewCell::onClickComment);
  nameLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kMediumTitle));
  locationDistance_->setFont(UIFont::systemFontOfSize(VLFontScale::kCaption));
  locationLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kCaption));
  dateLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallCaption));
  // The forward box stays in the tree though hidden, because its frame is still what places the
  // like box.
  forwardBgView_->setHidden(true);
  likeBgView_->setFrame(CGRect(forwardBgView_->frame().topLeft(), likeBgView_->frame().size()));
  // Moves the like count from x 20 to x 24, in line with the comment count.
  likeCountLabel_->setFrame(CGRect(forwardCountLabel_->frame().topLeft(), likeCountLabel_->frame().size()));
}

// Takes a member function so that one helper serves all handlers; the handler is called on this
// cell whichever view was tapped.
void TaviFeedsTableViewCell::addTap(UIView& view, void (TaviFeedsTableViewCell::*handler)()) {
  // The recognisers live in the cell's own tree, so they never outlive it.
  auto tap = std::make_shared<UITapGestureRecognizer>([this, handler](UIGestureRecognizer&) { (this->*handler)(); });
  tap->setDelegate(ControlTouchesStayWithControls::shared());
  view.addGestureRecognizer(tap);
}

void TaviFeedsTableViewCell::reloadFeedWithfeedStyle(const std::shared_ptr<TaviFeedStyle>& feedStyle, UITableView*,
                                                     const NSIndexPath& indexPath) {
  // A missing layout or post leaves the row as it was, so a reused cell would go on showing its
  // former post.
  if (!feedStyle || !feedStyle->feed()) return;
  feed_ = feedStyle->feed();
  indexPath_ = indexPath;
  cellSubviewCommonWidth_ = feedStyle->subViewWidth();
  // Must precede the count row, which reads the stored layout, the column width and the date
  // label's new frame.
  reloadDetaiViewWithFeedStyle(feedStyle);
  likeImageView_->setImage(taviBundleImage(feed_->liked ? QStringLiteral("tv_like+") : QStringLiteral("tv_like")));
  reloadMenuBgViewWithFeed(*feed_, dateLabel_->frame().y());
  // In lists this hides the collect button too, since it is then a child of this row.
  bottomMenuBgView_->setHidden(feed_->isDeleted());
}

// Fills everything but the like icon and the count row. Name, text, box and date are stacked: with
// a name 20 high the text starts at 40 (10 + 20 + 10), and with 60 points of text and an empty box
// the date stands at 110.
void TaviFeedsTableViewCell::reloadDetaiViewWithFeedStyle(const std::shared_ptr<TaviFeedStyle>& feedStyle, double) {
  if (!feedStyle || !feedStyle->feed()) return;
  feed_ = feedStyle->feed();
  // Stored before the helpers below run, as they read the layout from this field.
  feedStyle_ = feedStyle;
  subViewWidth_ = feedStyle->subViewWidth();
  const double x = feedStyle->subViewOriginX();
  nameLabel_->setText(feed_->creator ? feed_->creator->name : QString());
  reloadAvatarImageViewWithFeed(*feed_);
  placeMarks(*feed_);
  const bool detail = feedStyle->feedType() == TaviFeedStyle::kFeedTypeDetail;
  nameLabel_->setFrame(
      CGRect(detail ? kDetailNameX : x, kGap, feedStyle->nameLabelWidth(), feedStyle->nameLabelHeight()));
  double y = reloadFeedTextViewWithFeed(nameLabel_->frame().bottom() + kGap);
  // Each reload hides the share button again, so whoever shows it through its accessor has to do
  // so after the reload.
  shareButton_->setHidden(true);
  // The box takes the column's width first, so that the grid sized from it is tappable from the first use on.
  originFeedBackgroundView_->setFrame(CGRect(x, y, subViewWidth_, originFeedBackgroundView_->frame().height()));
  // The running height of the box starts at 0 and passes through three steps. A forwarded text 40
  // high gives 51, a place below it 72, and pictures 100 high 182; a step with nothing to show
  // returns the height unchanged.
  double box = reloadOriginFeedTextViewWithFeed();
  box = reloadLocation(box);
  box = reloadGridViewWithFeed(box, feedStyle->imageModels(), feedStyle->imageGridViewOriginX());
  originFeedBackgroundView_->setFrame(CGRect(x, y, subViewWidth_, box));
  dateLabel_->setText(feedStyle->dateString());
  dateLabel_->setFrame(CGRect(x, y + box + kGap, subViewWidth_, kDateHeight));
  // Only the height changes; the position and width set by the table are kept.
  CGRect row = frame();
  row.setHeight(feedStyle->totalHeight());
  setFrame(row);
}

// A post without a creator gets an empty picture address and the placeholder for gender 0, which
// also clears the portrait of the post shown before.
void TaviFeedsTableViewCell::reloadAvatarImageViewWithFeed(const CommunityFeed& feed) {
  const CommunityUserRef author = feed.creator;
  portrait_->setImageURL(author ? author->iconUrlStrWithType(0) : QString(),
                         TaviImageView::placeHolderImageGender(author ? author->gender : 0));
  portrait_->setContentMode(UIViewContentMode::ScaleAspectFill);
  portrait_->setClipsToBounds(true);
  // Half the width makes a circle: 35 / 2 gives a radius of 17.5. It needs the clipping set above
  // to show.
  portrait_->layer().setCornerRadius(portrait_->frame().width() / 2);
}

// Sets the public mark's frame on every reload, because a reused cell may still have it in the
// other layout's place.
void TaviFeedsTableViewCell::placeMarks(const CommunityFeed& feed) {
  topImage_->setHidden(!feedStyle_->isShowTopIamge());
  publicImage_->setHidden(feed.type != CommunityFeed::kPublicType);
  const CGSize mark = publicImage_->frame().size();
  if (feedStyle_->feedType() == TaviFeedStyle::kFeedTypeDetail) {
    // The detail's text starts under the portrait, where the mark stands in lists: the mark ends the name row.
    const double right = feedStyle_->subViewOriginX() + feedStyle_->subViewWidth();
    // Centres the mark on the name row: for a name 35 high, 10 + (35 - 16) / 2 gives 19.5.
    const double top = kGap + (feedStyle_->nameLabelHeight() - mark.height()) / 2;
    publicImage_->setFrame(CGRect(CGPoint(right - mark.width(), top), mark));
    return;
  }
  // For a top post the public mark moves from y 50 to 66, so that the two marks do not cover each
  // other.
  const double y = feed.isTop ? topImage_->frame().bottom() : topImage_->frame().y();
  publicImage_->setFrame(CGRect(CGPoint(0, y), mark));
}

// Returns the y just below the text. Without a layout the view gets height 0 and the box follows
// directly.
double TaviFeedsTableViewCell::reloadFeedTextViewWithFeed(double originHeigt) {
  const double x = feedStyle_->subViewOriginX();
  const auto layout = feedStyle_->feedStyleView();
  feedStyleView_->setFrame(CGRect(x, originHeigt, subViewWidth_, layout ? layout->totalHeight() : 0));
  feedStyleView_->setMutiStyleTextViewProperty(layout);
  feedStyleView_->setRunType(TaviMutiStyleTextView::kRunTypeAll);
  feedStyleView_->setClickOnlinkText(textTapBlock());
  return originHeigt + feedStyleView_->frame().height();
}

// Returns the height the forwarded text takes in the box, its 11 points of top space included, or
// 0 when there is none.
double TaviFeedsTableViewCell::reloadOriginFeedTextViewWithFeed() {
  const auto layout = feedStyle_->originFeedStyleView();
  originFeedStyleView_->setHidden(!feedStyle_->originFeed());
  if (!feedStyle_->originFeed() || !layout) {
    // Clears the background a reused cell may have from a forwarded post; place and pictures then
    // stand on a plain box.
    originFeedBackgroundView_->setImage(nullptr);
    return 0;
  }
  originFeedStyleView_->setPointOffset(CGPoint(0, 0.5));
  originFeedStyleView_->setFrame(
      CGRect(kOriginTextX, kOriginTextTop, subViewWidth_ - kOriginTextInset, layout->totalHeight()));
  originFeedStyleView_->setMutiStyleTextViewProperty(layout);
  originFeedStyleView_->setRunType(TaviMutiStyleTextView::kRunTypeAll);
  originFeedStyleView_->setClickOnlinkText(textTapBlock());
  const auto background = taviBundleImage(QStringLiteral("origin_image_bg"));
  originFeedBackgroundView_->setImage(background ? background->resizableImageWithCapInsets(kBoxCaps) : nullptr);
  return originFeedStyleView_->frame().height() + kOriginTextTop;
}

// Adds 21 points (3 + 18) to the box height when the post has a place.
double TaviFeedsTableViewCell::reloadLocation(double boxHeight) {
  const auto& location = feedStyle_->locationModel();
  locationBgView_->setHidden(!location);
  if (!location) return boxHeight;
  const double inset = feedStyle_->imageGridViewOriginX();
  const double width = subViewWidth_ - 2 * inset;
  locationBgView_->setFrame(CGRect(inset, boxHeight + kLocationTop, width, kLocationRowHeight));
  locationLabel_->setText(location->name);
  locationLabel_->setFrame(CGRect(0, 0, width, kLocationRowHeight));
  // A negative distance counts as unknown and is not shown, even in nearby lists.
  const bool distance = feedStyle_->feedType() == TaviFeedStyle::kFeedTypeNearby && location->distance >= 0;
  locationDistance_->setHidden(!distance);
  if (distance) {
    // Narrows the name to make room: in a row 300 wide it gets 234 points, then a gap of 6, and
    // the distance starts at 240.
    locationLabel_->setFrame(CGRect(0, 0, width - kDistanceWidth - kDistanceGap, kLocationRowHeight));
    locationDistance_->setFrame(CGRect(width - kDistanceWidth, 0, kDistanceWidth, kLocationRowHeight));
    // The cast cuts any fraction, so the label shows whole metres.
    locationDistance_->setText(QStringLiteral("%1米").arg(qint64(location->distance)));
  }
  return boxHeight + kLocationTop + kLocationRowHeight;
}

// Adds a 10 point gap and the grid's height to the box. The height is read back from the grid's
// frame after the pictures are set, not taken from the layout again.
double TaviFeedsTableViewCell::reloadGridViewWithFeed(double originHeigt, const QList<CommunityImage>& imagesArr,
                                                      double originX) {
  imageGridView_->setHidden(imagesArr.isEmpty());
  if (imagesArr.isEmpty()) return originHeigt;
  imageGridView_->setFrame(CGRect(originX, originHeigt + kGap, subViewWidth_ - 2 * originX,
                                  feedStyle_->imagesViewHeight()));
  imageGridView_->setImages(imagesArr, taviBundleImage(QStringLiteral("image-placeholder")), kGridPad);
  CGRect grid = imageGridView_->frame();
  grid.setWidth(originFeedBackgroundView_->frame().width() - 2 * originX);
  imageGridView_->setFrame(grid);
  // The grid belongs to the cell, so a strong reference in its block would form a cycle and
  // neither would be freed.
  imageGridView_->setTapInImage([weak = weakSelf(this)](const std::shared_ptr<TaviGridViewerController>& viewer,
                                                        const std::shared_ptr<TaviImageView>& imageView) {
    auto self = weak.lock();
    if (!self) return;
    self->report(TaviClickAction::ClickOnImageView, [&](TaviClickActionDelegate& target) {
      // The cell knows no screen to present from. It hands over a block that holds the viewer, and
      // the delegate calls it with the controller of its choice.
      target.customObjClickOnImageView(*self, *imageView, [viewer](UIViewController& from) {
        from.presentViewController(viewer, true);
      });
    });
  });
  return originHeigt + kGap + imageGridView_->frame().height();
}

// Lays the boxes out from the right edge: in a column 345 wide, comment starts at 295, the hidden
// forward box and like at 245, and collect at 195.
void TaviFeedsTableViewCell::reloadMenuBgViewWithFeed(const CommunityFeed& feed, double originHeigt) {
  likeCountLabel_->setText(QString::number(feed.likesCount));
  commentCountLabel_->setText(QString::number(feed.commentsCount));
  forwardCountLabel_->setText(QString::number(feed.forwardCount));
  collectionButton_->setSelected(feed.isFavourite);
  const double width = subViewWidth_;
  bottomMenuBgView_->setFrame(CGRect(feedStyle_->subViewOriginX(), originHeigt, width, kCountRowHeight));
  commentBgView_->setFrame(CGRect(width - kCountBoxWidth, 0, kCountBoxWidth, kCountRowHeight));
  forwardBgView_->setFrame(CGRect(width - 2 * kCountBoxWidth, 0, kCountBoxWidth, kCountRowHeight));
  // Like takes the forward box's frame; showing the forward box again would put both in one place.
  likeBgView_->setFrame(forwardBgView_->frame());
  placeCollectionButton(feed, originHeigt);
}

void TaviFeedsTableViewCell::placeCollectionButton(const CommunityFeed& feed, double originHeigt) {
  const double width = subViewWidth_;
  if (feedStyle_->feedType() != TaviFeedStyle::kFeedTypeDetail) {
    // Adding a view moves it out of its former parent, so this brings the button back if the cell
    // last showed a detail.
    bottomMenuBgView_->addSubview(collectionButton_);
    collectionButton_->setFrame(CGRect(width - 3 * kCountBoxWidth, 0, kCountBoxWidth, kCountRowHeight));
    // Undoes the hiding a deleted post may have left in the detail; for a deleted post in a list
    // the hidden row covers it.
    collectionButton_->setHidden(false);
    return;
  }
  // The detail hides the count row for its own bottom bar, where the post is collected: the button ends the date
  // row on its own there.
  contentView()->addSubview(collectionButton_);
  // The button is now a child of the content view, so the column's x and the date's y have to be
  // added, where in the count row both were relative to the row.
  const double x = feedStyle_->subViewOriginX() + width - kCountBoxWidth;
  collectionButton_->setFrame(CGRect(x, originHeigt, kCountBoxWidth, kCountRowHeight));
  collectionButton_->setHidden(feed.isDeleted());
}

// The text views keep this block and the cell keeps them, hence the weak reference; a tap after
// the cell is gone does nothing.
TaviMutiStyleTextView::ClickBlock TaviFeedsTableViewCell::textTapBlock() {
  return [weak = weakSelf(this)](TaviMutiStyleTextView& view, const std::shared_ptr<TaviMutiTextRun>& run) {
    if (auto self = weak.lock()) self->clickInTextView(view, run);
  };
}

void TaviFeedsTableViewCell::clickInTextView(TaviMutiStyleTextView& textView,
                                             const std::shared_ptr<TaviMutiTextRun>& run) {
  // The run's type decides before the view does, so a user, topic or link works alike in both
  // texts. Any other run, or none, opens the post whose text was tapped.
  if (dynamic_cast<TaviMutiTextRunClickUser*>(run.get())) return clickInUserWithUserNameString(run->text());
  if (dynamic_cast<TaviMutiTextRunTopic*>(run.get())) return clickInTopicWithTopicNameString(run->text());
  if (dynamic_cast<TaviMutiTextRunURL*>(run.get())) return clickInUrl(run->text());
  if (&textView == feedStyleView_.get()) return goToFeedDetailView();
  if (&textView == originFeedStyleView_.get()) goToForwardDetailView();
}

void TaviFeedsTableViewCell::clickInUserWithUserNameString(const QString& name) {
  if (!feed_) return;
  // Drops the run's leading sign: "@Mia" is looked up as "Mia".
  const QString bare = name.mid(1);
  QList<CommunityUserRef> candidates = feed_->relatedUsers;
  // The forwarded post's author is added to a local copy, so the post's own list is unchanged. The
  // first user with exactly this name is reported; an unknown name reports nothing.
  if (feed_->originFeed && feed_->originFeed->creator) candidates.append(feed_->originFeed->creator);
  for (const CommunityUserRef& user : candidates)
    if (user && user->name == bare) return turnToUserCenterWithUser(user);
}

void TaviFeedsTableViewCell::clickInTopicWithTopicNameString(const QString& name) {
  // A shorter name would give mid() a negative length, which Qt reads as the rest of the string.
  if (!feed_ || name.size() < 2) return;
  // Takes off one sign at each end: "#Tea#" has 5 characters, and 3 from position 1 give "Tea".
  const QString bare = name.mid(1, name.size() - 2);
  for (const CommunityTopicRef& topic : feed_->topics) {
    if (!topic || topic->name != bare) continue;
    // A strong reference held through the report keeps the cell alive even if the delegate reloads
    // the table meanwhile; the other reports do the same.
    auto self = sharedSelf(this);
    return report(TaviClickAction::ClickOnTopic,
                  [&](TaviClickActionDelegate& target) { target.customObjClickOnTopic(*self, topic); });
  }
}

void TaviFeedsTableViewCell::turnToUserCenterWithUser(const CommunityUserRef& user) {
  auto self = sharedSelf(this);
  report(TaviClickAction::ClickOnUser, [&](TaviClickActionDelegate& target) { target.customObjClickOnUser(*self, user); });
}

void TaviFeedsTableViewCell::clickInUrl(const QString& url) {
  auto self = sharedSelf(this);
  report(TaviClickAction::ClickOnURL, [&](TaviClickActionDelegate& target) { target.customObjClickOnURL(*self, url); });
}

void TaviFeedsTableViewCell::didTapPortrait() {
  if (feed_) turnToUserCenterWithUser(feed_->creator);
}

void TaviFeedsTableViewCell::onClickUserProfile() { didTapPortrait(); }

void TaviFeedsTableViewCell::goToFeedDetailView() {
  if (!feed_) return;
  auto self = sharedSelf(this);
  report(TaviClickAction::ClickOnFeedText,
         [&](TaviClickActionDelegate& target) { target.customObjClickOnFeedText(*self, feed_); });
}

void TaviFeedsTableViewCell::goToFeedDetaiView() { goToFeedDetailView(); }

void TaviFeedsTableViewCell::goToForwardDetailView() {
  const CommunityFeedRef origin = feed_ ? feed_->originFeed : nullptr;
  // An origin that is not live, such as a deleted one, ends the tap here without a report.
  if (!TaviFeedStyle::isLiveOrigin(origin)) return;
  auto self = sharedSelf(this);
  report(TaviClickAction::ClickOnOriginFeedText,
         [&](TaviClickActionDelegate& target) { target.customObjClickOnOriginFeedText(*self, origin); });
}

void TaviFeedsTableViewCell::tapOnImageGridView() {
  // With a forwarded post the box stands for the origin alone: if that cannot be opened, the tap
  // does not fall back to the outer post.
  if (feed_ && feed_->originFeed) return goToForwardDetailView();
  goToFeedDetailView();
}

void TaviFeedsTableViewCell::onClicLocation() {
  if (!feed_) return;
  auto self = sharedSelf(this);
  report(TaviClickAction::ClickOnLocationText,
         [&](TaviClickActionDelegate& target) { target.customObjClickOnLocationText(*self, feed_); });
}

// Only reports; icon and count stay as they are until the row is reloaded with the changed post.
void TaviFeedsTableViewCell::onClickLike() {
  if (!feed_) return;
  auto self = sharedSelf(this);
  report(TaviClickAction::ClickOnLikeFeed,
         [&](TaviClickActionDelegate& target) { target.customObjClickOnLikeFeed(*self, feed_); });
}

void TaviFeedsTableViewCell::onClickComment() {
  if (!feed_) return;
  auto self = sharedSelf(this);
  // The null comment says that the tap is on the post itself, not on one of its comments.
  report(TaviClickAction::ClickOnComment,
         [&](TaviClickActionDelegate& target) { target.customObjClickOnComment(*self, nullptr, feed_); });
}

void TaviFeedsTableViewCell::onClickForward() {
  if (!feed_) return;
  auto self = sharedSelf(this);
  report(TaviClickAction::ClickOnForward,
         [&](TaviClickActionDelegate& target) { target.customObjClickOnForward(*self, feed_); });
}

// Does not switch the button's title; that follows from the post's isFavourite at the next reload.
void TaviFeedsTableViewCell::onClickOnAddCollection() {
  if (!feed_) return;
  auto self = sharedSelf(this);
  report(TaviClickAction::ClickOnFavouratesFeed,
         [&](TaviClickActionDelegate& target) { target.customObjClickOnFavouratesFeed(*self, feed_); });
}

void TaviFeedsTableViewCell::onClickOnShareButton() {
  if (!feed_) return;
  auto self = sharedSelf(this);
  report(TaviClickAction::ClickOnShare,
         [&](TaviClickActionDelegate& target) { target.customObjClickOnShare(*self, feed_); });
}
