/*
 * Builds the header's views once at construction, then stacks them from top to bottom when a post
 * is filled in. setViewData drives the fill: the measured text decides where the pictures start,
 * the last content's bottom places the time, and the counts and the divider are placed from the
 * time. Each step reads frames set by the one before, so their order matters. Button taps leave
 * through the weak delegate, while picture taps hand the pictures gathered during the fill to the
 * photo browser.
 */
#include "VLTopicFeedDetailHeadView.h"

#include "VLPictureBrowsing.h"

#include "Foundation/WeakSelf.h"
#include "Other/TaviRelativeTimeString.h"
#include "Other/VLFontScale.h"
#include "Other/VLLabelSizeHeight.h"
#include "Other/VLPalette.h"
#include "UIKit/UIFont.h"
#include "UIKit/UITapGestureRecognizer.h"

#include <QJsonObject>
#include <limits>

namespace {

constexpr double kHeadTextLeft = 80;
constexpr double kHeadPortraitSide = 50;
// Three pictures take 0.9 of the width, so the left margin of 20 and two gaps of 5 fit only from a
// width of 300 up.
constexpr double kHeadPictureShare = 0.3;
constexpr double kHeadPictureGap = 5;
constexpr int kHeadPicturesPerRow = 3;
// Text up to this height is one line (or none): the pictures then start under the portrait.
constexpr double kHeadOneLineHeight = 20;

// As the height of a measuring box this sets no limit, so wrapped text reports its full height.
double headUnbounded() { return std::numeric_limits<double>::max(); }

// Measures the text the label holds now, so the text and font must be set before the call.
double headFittingWidth(const UILabel& label, double boxWidth, double boxHeight) {
  return label.sizeThatFits(CGSize(boxWidth, boxHeight)).width();
}

}  // namespace

VLTopicFeedDetailHeadView::VLTopicFeedDetailHeadView(const CGRect& frame) : UIView(frame) { initViews(); }

// The frame's width must already be final here: fillText later keeps the text width of W - 90 set
// below, whereas pictures, counts and divider read the header's width again when filled. The
// heights and the time's position are provisional until then.
void VLTopicFeedDetailHeadView::initViews() {
  const double width = frame().width();
  imageView_ = TaviImageView::imageViewWithFrame(CGRect(20, 20, kHeadPortraitSide, kHeadPortraitSide));
  imageView_->layer().setCornerRadius(kHeadPortraitSide / 2);
  imageView_->setClipsToBounds(true);
  nameLabel_->setFrame(CGRect(kHeadTextLeft, 20, width - kHeadTextLeft, 20));
  nameLabel_->setTextColor(VLPalette::kText);
  nameLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  nameLabel_->setNumberOfLines(1);
  feedText_->setFrame(CGRect(kHeadTextLeft, 50, width - 90, 20));
  feedText_->setTextColor(VLPalette::kSecondaryText);
  feedText_->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallTitle));
  feedText_->setNumberOfLines(0);
  timeLabel_->setFrame(CGRect(kHeadTextLeft, feedText_->frame().bottom() + 20, 200, 20));
  timeLabel_->setTextColor(VLPalette::kTertiaryText);
  timeLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kCaption));
  styleCounts();
  lineFrontView_->setBackgroundColor(VLPalette::kPaleBackground);
  lineBehindView_->setBackgroundColor(VLPalette::kPaleBackground);
  image_->setContentMode(UIViewContentMode::ScaleAspectFill);
  image_->setImage(UIImage::imageNamed(QStringLiteral("评论")));
  // Later subviews lie on top, so each button comes after its icon and covers it to receive the
  // tap.
  for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
           imageView_, nameLabel_, feedText_, timeLabel_, commentImageView_, commentLabel_, commentButton_,
           likeImageView_, likeLabel_, likeButton_, lineFrontView_, image_, lineBehindView_})
    addSubview(view);
  // The buttons are the header's own: their actions cannot outlive it.
  commentButton_->addTarget(
      [this](UIControl&) {
        // The delegate is held weakly; once it is gone, or before one is set, a tap does nothing.
        if (auto delegate = delegate_.lock()) delegate->comment();
      },
      UIControlEvents::TouchUpInside);
  likeButton_->addTarget(
      [this](UIControl&) {
        if (auto delegate = delegate_.lock()) delegate->like();
      },
      UIControlEvents::TouchUpInside);
}

// Sets the look that does not depend on a post. The like icon gets no image here because
// placeCounts picks it by whether the post is liked.
void VLTopicFeedDetailHeadView::styleCounts() {
  commentImageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  commentImageView_->setImage(UIImage::imageNamed(QStringLiteral("正文评论")));
  likeImageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  for (const auto& label : {commentLabel_, likeLabel_}) {
    label->setTextColor(VLPalette::kTertiaryText);
    label->setFont(UIFont::systemFontOfSize(VLFontScale::kCaption));
  }
  commentLabel_->setAdjustsFontSizeToFitWidth(true);
}

// Filling

double VLTopicFeedDetailHeadView::setViewData(const CommunityFeedRef& feed) {
  imageViewArray_.clear();
  // Without a post nothing is laid out, and the result is the divider's bottom as it stands.
  if (!feed) return lineBehindView_->frame().bottom();
  const CommunityUserRef creator = feed->creator;
  imageView_->setImageURL(creator ? creator->iconUrlStrWithType(0) : QString(),
                          UIImage::imageNamed(QStringLiteral("TaviSDKResources.bundle/images/male")));
  nameLabel_->setText(creator ? creator->customText : QString());
  // Testing the label's text after it is set covers both a missing creator and a creator with an
  // empty name.
  if (nameLabel_->text().isEmpty()) nameLabel_->setText(QStringLiteral("匿名用户"));

  const double textHeight = fillText(feed->text);
  // The portrait ends at 70. Text 60 high ends at 110 and puts the pictures at 120; text 20 high
  // or less puts them at 90, clear of the portrait.
  const double gridTop =
      textHeight > kHeadOneLineHeight ? feedText_->frame().bottom() + 10 : imageView_->frame().bottom() + 20;
  // Empty text has a frame of height 0 ending at 50, above the portrait's bottom, so the
  // portrait's bottom counts instead.
  double contentBottom = feed->text.isEmpty() ? imageView_->frame().bottom() : feedText_->frame().bottom();
  const double picturesBottom = addPictures(feed->image_urls, gridTop);
  // addPictures returns 0 for an empty list, which would pull the time up to the top; its result
  // is taken only when there are pictures.
  if (!feed->image_urls.isEmpty()) contentBottom = picturesBottom;

  const CGRect time = timeLabel_->frame();
  timeLabel_->setFrame(CGRect(time.left(), contentBottom + 20, time.width(), time.height()));
  timeLabel_->setText(TaviRelativeTimeString(feed->create_time));
  // The counts hang on the time's top and the divider on its bottom, so both wait until the time
  // has its final frame.
  placeCounts(*feed);
  placeDivider();
  return lineBehindView_->frame().bottom();
}

// Sets the text and stretches its frame to the wrapped height, which is returned for placing the
// pictures. Empty text is given 0 without measuring, so it takes no space.
double VLTopicFeedDetailHeadView::fillText(const QString& text) {
  feedText_->setAttributedText(VLLabelSizeHeight::lineSpacing(text, 5));
  const CGRect frame = feedText_->frame();
  const double height = text.isEmpty() ? 0 : feedText_->sizeThatFits(CGSize(frame.width(), headUnbounded())).height();
  feedText_->setFrame(CGRect(kHeadTextLeft, 50, frame.width(), height));
  return height;
}

// Returns the last picture's bottom, or 0 without pictures.
double VLTopicFeedDetailHeadView::addPictures(const QJsonArray& pictures, double top) {
  const double width = frame().width();
  const double side = kHeadPictureShare * width;
  double bottom = 0;
  for (qsizetype i = 0; i < pictures.size(); ++i) {
    // Fills row by row: the index modulo 3 is the column, the index divided by 3 the row. At a
    // width of 400 the side is 120, so index 4 lands in column 1 of row 1, at x 145 and 125 below
    // the top.
    auto picture = TaviImageView::imageViewWithFrame(
        CGRect(20 + (side + kHeadPictureGap) * double(i % kHeadPicturesPerRow),
               top + (side + kHeadPictureGap) * double(i / kHeadPicturesPerRow), side, side));
    picture->cropToSquare();
    // An entry that is no object or has no "origin" yields an empty address but still takes its
    // place in the grid.
    picture->setImageURL(pictures.at(i).toObject().value(QStringLiteral("origin")).toString(), nullptr);
    picture->setUserInteractionEnabled(true);
    // The picture keeps this recognizer, so a strong capture of the picture would make it hold
    // itself alive. The header is captured weakly too, and a tap after either is gone is ignored.
    picture->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        [weak = weakSelf(this), view = std::weak_ptr<UIView>(picture)](UIGestureRecognizer&) {
          auto header = weak.lock();
          auto tapped = view.lock();
          if (header && tapped) header->showZoomImage(*tapped);
        }));
    addSubview(picture);
    imageViewArray_.append(picture);
    bottom = picture->frame().bottom();
  }
  return bottom;
}

// Works from left to right, each item placed from the one before. With a width of 400 and a
// comment count 10 wide, the count spans 300 to 310 and the like icon starts at 330; a longer
// comment count pushes the like items right.
void VLTopicFeedDetailHeadView::placeCounts(const CommunityFeed& feed) {
  const double width = frame().width();
  const double t = timeLabel_->frame().top();
  commentButton_->setFrame(CGRect(width - 140, t - 20, 50, 50));
  commentLabel_->setText(QString::number(feed.commentsCount));
  commentImageView_->setFrame(CGRect(width - 120, t + 5, 15, 15));
  commentLabel_->setFrame(
      CGRect(commentImageView_->frame().right() + 5, t + 2, headFittingWidth(*commentLabel_, 200, 20), 20));
  const double labelRight = commentLabel_->frame().right();
  // The button starts 10 left of its icon, which widens the area that takes the tap.
  likeButton_->setFrame(CGRect(labelRight + 10, commentImageView_->frame().top(), 50, 50));
  likeImageView_->setFrame(CGRect(labelRight + 20, commentImageView_->frame().top(), 15, 15));
  likeImageView_->setImage(UIImage::imageNamed(feed.liked ? QStringLiteral("已点赞") : QStringLiteral("点赞")));
  likeLabel_->setText(QString::number(feed.likesCount));
  likeLabel_->setFrame(CGRect(likeImageView_->frame().right() + 5, t + 5, headFittingWidth(*likeLabel_, 200, 20), 15));
}

void VLTopicFeedDetailHeadView::placeDivider() {
  const double width = frame().width();
  const double b = timeLabel_->frame().bottom();
  lineFrontView_->setFrame(CGRect(20, b + 20, 10, 1));
  image_->setFrame(CGRect(lineFrontView_->frame().right() + 5, lineFrontView_->frame().top() - 10, 20, 20));
  lineBehindView_->setFrame(
      CGRect(image_->frame().right() + 5, lineFrontView_->frame().top(), width - image_->frame().right() - 25, 1));
}

// Pictures

void VLTopicFeedDetailHeadView::showZoomImage(const UIView& picture) {
  auto browser = VLPictureBrowsing::open(imageViewArray_, &picture,
                                         std::static_pointer_cast<GalPhotoBroswerDelegate>(sharedSelf(this)));
  // When no browser comes back, the earlier one is kept, and saveImage goes on working with it.
  if (browser) broser_ = browser;
}

void VLTopicFeedDetailHeadView::saveImage() { VLPictureBrowsing::saveShownPicture(broser_); }
