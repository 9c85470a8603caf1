/*
 * Lays out one post as a card and makes the row as tall as its content. The constructor builds the
 * fixed views, and setCellWith may then run again and again on the same row, replacing text,
 * picture grid and counts. Each fill goes downwards: text height, grid, time, counts, then card
 * and row height, every step reading the frames before it. The fill also stores the index path and
 * liked state that later button taps report to the delegate.
 */
#include "VLTopicFeedTableViewCell.h"

#include "VLPictureBrowsing.h"

#include "Foundation/WeakSelf.h"
#include "Other/TaviRelativeTimeString.h"
#include "Other/VLFontScale.h"
#include "Other/VLLabelSizeHeight.h"
#include "Other/VLPalette.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITapGestureRecognizer.h"

#include <QJsonObject>
#include <limits>

namespace {

constexpr double kCardCardInset = 10;
constexpr double kCardPortraitOrigin = 20;
constexpr double kCardPortraitSide = 50;
constexpr double kCardPictureShare = 0.3;
constexpr double kCardPictureGap = 5;
constexpr int kCardPicturesPerRow = 3;

// The card is laid out by the screen's width and not by the row's own frame.
double cardScreenWidth() { return UIScreen::mainScreen().bounds().width(); }

// The count labels have a fixed width of 30, so a long number shrinks its font to fit.
void cardStyleCount(UILabel& label) {
  label.setFont(UIFont::systemFontOfSize(VLFontScale::kCaption));
  label.setTextColor(VLPalette::kTertiaryText);
  label.setAdjustsFontSizeToFitWidth(true);
}

}  // namespace

VLTopicFeedTableViewCell::VLTopicFeedTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  initView();
}

// Sets the positions that later fills keep: inside the card the portrait spans 20 to 70, and name
// and text start at x 75. The heights of 120 and 50 are only starting values, replaced by the
// first fill.
void VLTopicFeedTableViewCell::initView() {
  const double width = cardScreenWidth();
  setFrame(CGRect(0, 0, width, 120));
  contentView()->setFrame(bounds());
  contentView()->setBackgroundColor(VLPalette::kPaleBackground);
  backView_->setFrame(
      CGRect(kCardCardInset, kCardCardInset, width - 2 * kCardCardInset, frame().height() - kCardCardInset));
  backView_->setBackgroundColor(Qt::white);
  backView_->layer().setCornerRadius(8);
  backView_->layer().setBorderColor(VLPalette::kPaleBackground);
  contentView()->addSubview(backView_);

  portrait_ = TaviImageView::imageViewWithFrame(
      CGRect(kCardPortraitOrigin, kCardPortraitOrigin, kCardPortraitSide, kCardPortraitSide));
  backView_->addSubview(portrait_);
  const CGRect portrait = portrait_->frame();
  name_->setFrame(CGRect(portrait.right() + 5, portrait.top(), width - 100, 20));
  name_->setFont(UIFont::fontWithName(QStringLiteral("TrebuchetMS-Bold"), VLFontScale::kSmallTitle));
  name_->setTextColor(VLPalette::kText);
  backView_->addSubview(name_);
  const double textLeft = name_->frame().left();
  // The card is W - 20 wide, so the text gets W - 105, which ends 10 before the card's right edge.
  // The picture side is derived from this width.
  feedText_->setFrame(CGRect(textLeft, name_->frame().bottom() + 5, backView_->frame().width() - textLeft - 10, 50));
  feedText_->setTextColor(VLPalette::kSecondaryText);
  backView_->addSubview(feedText_);
  time_->setFrame(CGRect(textLeft, feedText_->frame().bottom() + 10, 200, 20));
  time_->setFont(UIFont::systemFontOfSize(VLFontScale::kCaption));
  time_->setTextColor(VLPalette::kTertiaryText);
  backView_->addSubview(time_);
  buildCounts();
}

void VLTopicFeedTableViewCell::buildCounts() {
  commentImageView_->setImage(UIImage::imageNamed(QStringLiteral("正文评论")));
  commentImageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  likeImageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  cardStyleCount(*commentLabel_);
  cardStyleCount(*likeLabel_);
  // The buttons follow their icons so that they lie above them and receive the taps.
  for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{commentImageView_, commentLabel_, comment_,
                                                                         likeImageView_, likeLabel_, likeButton_})
    backView_->addSubview(view);
  // The buttons are the card's own: their actions cannot outlive the row.
  comment_->addTarget([this](UIControl&) { pushIntoFeedText(); }, UIControlEvents::TouchUpInside);
  likeButton_->addTarget([this](UIControl&) { tapOnLike(); }, UIControlEvents::TouchUpInside);
  // Needs the time's frame, so initView places the time before it calls this method.
  placeCounts(time_->frame().top());
}

// Chains comment and like items from the time's top, in the card's coordinates. At a screen width
// of 400 and a top of 105, the comment icon is at (270, 110), its count spans 290 to 320, the like
// icon starts at 325 and the like count spans 345 to 375, inside the card's 380.
void VLTopicFeedTableViewCell::placeCounts(double timeTop) {
  const double width = cardScreenWidth();
  comment_->setFrame(CGRect(width - 130, timeTop + 5, 30, 30));
  const CGRect comment = comment_->frame();
  commentImageView_->setFrame(CGRect(comment.left(), comment.top(), 15, 15));
  commentLabel_->setFrame(CGRect(comment.right() - 10, comment.top(), 30, 15));
  const CGRect count = commentLabel_->frame();
  // The button rises 20 above the count's line, and the icon is set 20 below the button's top,
  // which brings it back onto that line.
  likeButton_->setFrame(CGRect(count.right() + 5, count.top() - 20, 50, 50));
  likeImageView_->setFrame(CGRect(likeButton_->frame().left(), likeButton_->frame().top() + 20, 15, 15));
  likeLabel_->setFrame(CGRect(likeImageView_->frame().right() + 5, likeImageView_->frame().top(), 30, 15));
}

// Filling

void VLTopicFeedTableViewCell::setCellWith(const CommunityFeedRef& feed, const NSIndexPath& cellIndexPath) {
  imageViewArray_.clear();
  feed_ = feed;
  cellIndexPath_ = cellIndexPath;
  // Without a post the row keeps the views and the height it had.
  if (!feed) return;
  const CommunityUserRef creator = feed->creator;
  portrait_->setImageURL(creator ? creator->iconUrlStrWithType(0) : QString(),
                         TaviImageView::placeHolderImageGender(creator ? creator->gender : 0));
  portrait_->setClipsToBounds(true);
  // Half the width of the square portrait makes it a circle, which shows only because the view
  // clips to its bounds.
  portrait_->layer().setCornerRadius(portrait_->frame().width() / 2);
  name_->setText(creator && !creator->customText.isEmpty() ? creator->customText : QStringLiteral("匿名用户"));
  fillText(feed->text);
  // Must follow fillText, since the grid hangs on the bottom of the text's new frame.
  fillGrid(feed->image_urls);

  // The grid exists even without pictures and starts 10 below the text. Using the text's bottom in
  // that case keeps this gap out of the row's height.
  const double contentBottom =
      imageViewArray_.isEmpty() ? feedText_->frame().bottom() : imageGirdView_->frame().bottom();
  time_->setFrame(CGRect(time_->frame().left(), contentBottom + 20, time_->frame().width(), time_->frame().height()));
  time_->setText(TaviRelativeTimeString(feed->create_time));
  placeCounts(time_->frame().top());
  commentLabel_->setText(QString::number(feed->commentsCount));
  // Remembered for tapOnLike, which asks for the opposite state.
  isFeedLike_ = feed->liked;
  likeImageView_->setImage(UIImage::imageNamed(isFeedLike_ ? QStringLiteral("已点赞") : QStringLiteral("点赞")));
  likeLabel_->setText(QString::number(feed->likesCount));

  // With text 40 high and no pictures, the text ends at 85, the time spans 105 to 125, the card is
  // 135 high and the row 145.
  const double cardHeight = time_->frame().bottom() + 10;
  backView_->setFrame(
      CGRect(backView_->frame().left(), backView_->frame().top(), backView_->frame().width(), cardHeight));
  // The row adds only the inset above the card; the gap below it comes from the next row's inset.
  // The content view then has to follow the new bounds.
  setFrame(CGRect(frame().left(), frame().top(), frame().width(), cardHeight + kCardCardInset));
  contentView()->setFrame(bounds());
}

// Changes only the height of the text's frame, so a reused row keeps its left, top and width.
// Empty text gets height 0 whatever the measurement says.
void VLTopicFeedTableViewCell::fillText(const QString& text) {
  feedText_->setNumberOfLines(0);
  feedText_->setAttributedText(VLLabelSizeHeight::lineSpacing(text, kLineSpacing));
  const CGRect frame = feedText_->frame();
  const double height = feedText_->sizeThatFits(CGSize(frame.width(), std::numeric_limits<double>::max())).height();
  feedText_->setFrame(CGRect(frame.left(), frame.top(), frame.width(), text.isEmpty() ? 0 : height));
}

void VLTopicFeedTableViewCell::fillGrid(const QJsonArray& pictures) {
  // A reused row still shows the last post's pictures; dropping the whole grid removes them
  // together, along with their tap recognizers.
  if (imageGirdView_) imageGirdView_->removeFromSuperview();
  imageGirdView_ = std::make_shared<UIView>();
  const CGRect text = feedText_->frame();
  // A text width of 300 gives a side of 90 and columns at 0, 95 and 190, ending at 280. Positions
  // are relative to the grid, not to the card.
  const double side = kCardPictureShare * text.width();
  for (qsizetype i = 0; i < pictures.size(); ++i) {
    const double column = double(i % kCardPicturesPerRow);
    const double row = double(i / kCardPicturesPerRow);
    auto picture = TaviImageView::imageViewWithFrame(
        CGRect(column * (side + kCardPictureGap), row * (side + kCardPictureGap), side, side));
    picture->cropToSquare();
    picture->setImageURL(pictures.at(i).toObject().value(QStringLiteral("origin")).toString(),
                         UIImage::imageNamed(QStringLiteral("TaviSDKResources.bundle/images/image-placeholder")));
    picture->setUserInteractionEnabled(true);
    // Weak captures keep the picture from owning itself through its recognizer, and a tap does
    // nothing once the row or the picture is gone.
    picture->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        [weak = weakSelf(this), view = std::weak_ptr<UIView>(picture)](UIGestureRecognizer&) {
          auto cell = weak.lock();
          auto tapped = view.lock();
          if (cell && tapped) cell->showZoomImage(*tapped);
        }));
    imageGirdView_->addSubview(picture);
    imageViewArray_.append(picture);
  }
  // Whole-number division rounded up: 4 pictures give 6 / 3 = 2 rows, 3 give 5 / 3 = 1, and none
  // give 2 / 3 = 0, a grid of no height.
  const double rows = double((pictures.size() + kCardPicturesPerRow - 1) / kCardPicturesPerRow);
  imageGirdView_->setFrame(CGRect(text.left(), text.bottom() + 10, text.width(), rows * side));
  backView_->addSubview(imageGirdView_);
}

// Actions

void VLTopicFeedTableViewCell::pushIntoFeedText() {
  // Reports the index path of the last fill, so a row whose position changes must be filled again
  // before its taps name the right post.
  if (auto delegate = delegate_.lock()) delegate->makeComment(cellIndexPath_);
}

void VLTopicFeedTableViewCell::tapOnLike() {
  // Sends the wanted state, not the present one. The stored state changes only with the next fill,
  // so repeated taps before that ask for the same thing.
  if (auto delegate = delegate_.lock()) delegate->thumbUp(cellIndexPath_, !isFeedLike_);
}

void VLTopicFeedTableViewCell::showZoomImage(const UIView& picture) {
  auto browser = VLPictureBrowsing::open(imageViewArray_, &picture,
                                         std::static_pointer_cast<GalPhotoBroswerDelegate>(sharedSelf(this)));
  // A null result leaves the earlier browser in place for saveImage.
  if (browser) broser_ = browser;
}

void VLTopicFeedTableViewCell::saveImage() { VLPictureBrowsing::saveShownPicture(broser_); }
