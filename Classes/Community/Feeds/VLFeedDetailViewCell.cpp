/*
 * Lays out one comment row and passes its taps on. The constructor creates the views and their
 * actions once; setCellWithComment() then runs again for each comment the reused row shows. It
 * works from top to bottom, each frame starting from the bottom of the one before, so the order of
 * its steps matters: name, text, time, buttons, line, and last the row's own height. The index
 * stored at the fill is what the delegate gets back with a tap.
 */
#include "VLFeedDetailViewCell.h"

#include "VLHighlightedText.h"

#include "Other/TaviRelativeTimeString.h"
#include "Other/VLFontScale.h"
#include "Other/VLLabelSizeHeight.h"
#include "Other/VLPalette.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "Foundation/OutsideText.h"

#include <limits>

namespace {

constexpr double kRowTextLeft = 80;
constexpr double kRowButtonSide = 50;
constexpr double kRowReplyButtonInset = 60;
const QString kRowAnonymous = QStringLiteral("匿名用户");

double rowScreenWidth() { return UIScreen::mainScreen().bounds().width(); }

QString rowDisplayName(const CommunityUserRef& user) {
  return user && !user->customText.isEmpty() ? user->customText : kRowAnonymous;
}

}  // namespace

VLFeedDetailViewCell::VLFeedDetailViewCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  initView();
  connectActions();
}

void VLFeedDetailViewCell::initView() {
  const double width = rowScreenWidth();
  // The height of 15 is provisional; the first fill replaces it.
  setFrame(CGRect(0, 0, width, 15));
  contentView()->setFrame(bounds());
  userImageView_ = TaviImageView::imageViewWithFrame(CGRect(20, 10, 50, 50));
  // Half the portrait's side of 50, which together with the clipping makes it a circle.
  userImageView_->layer().setCornerRadius(25);
  userImageView_->setClipsToBounds(true);
  name_->setFrame(CGRect(kRowTextLeft, 10, width - kRowTextLeft, 20));
  name_->setTextColor(VLPalette::kText);
  name_->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  name_->setNumberOfLines(2);
  feedText_->setFrame(CGRect(kRowTextLeft, name_->frame().bottom() + 10, width - 90, 0));
  feedText_->setTextColor(VLPalette::kSecondaryText);
  feedText_->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  // 0 lifts the limit on lines, so the fill can measure a long comment in full.
  feedText_->setNumberOfLines(0);
  time_->setFrame(CGRect(kRowTextLeft, feedText_->frame().bottom() + 10, 200, 20));
  time_->setTextColor(VLPalette::kTertiaryText);
  time_->setFont(UIFont::systemFontOfSize(VLFontScale::kCaption));
  commengtImageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  commengtImageView_->setImage(UIImage::imageNamed(QStringLiteral("正文评论")));
  likeImageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  likeImageView_->setImage(UIImage::imageNamed(QStringLiteral("点赞")));
  likeLabel_->setTextColor(VLPalette::kTertiaryText);
  likeLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kCaption));
  likeLabel_->setAdjustsFontSizeToFitWidth(true);
  lineView_->setBackgroundColor(VLPalette::kPaleBackground);
  // Later views lie above earlier ones: each button follows its icon, and the like button its
  // count too, so the larger button takes the touch.
  for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
           userImageView_, name_, feedText_, time_, commengtImageView_, commentButton_, likeImageView_, likeLabel_,
           likeButton_, lineView_})
    contentView()->addSubview(view);
  placeButtons(time_->frame().top());
}

// The controls are the row's own: their actions cannot outlive it.
void VLFeedDetailViewCell::connectActions() {
  // The index is read at the tap and not when the action is made, so a reused row reports the
  // comment it shows now. Once the delegate is gone the tap does nothing.
  contentView()->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) {
    if (auto delegate = delegate_.lock()) delegate->deleteComment(cellTag_);
  }));
  likeButton_->addTarget(
      [this](UIControl&) {
        if (auto delegate = delegate_.lock()) delegate->clickOnLikeView(cellTag_, *this);
      },
      UIControlEvents::TouchUpInside);
  commentButton_->addTarget(
      [this](UIControl&) {
        if (auto delegate = delegate_.lock()) delegate->reply(cellTag_, *this);
      },
      UIControlEvents::TouchUpInside);
}

// The like control sits left of the reply button, its icon and count on the reply icon's line.
void VLFeedDetailViewCell::placeButtons(double timeTop) {
  const double width = rowScreenWidth();
  // On a screen 375 wide with the time at 100, the reply button starts at (315, 80) and its icon
  // at (332.5, 105), centred across the button. The like button starts at 265, its icon at 270,
  // and its count runs from 288 to 313, just short of the reply button.
  commentButton_->setFrame(CGRect(width - kRowReplyButtonInset, timeTop - 20, kRowButtonSide, kRowButtonSide));
  const CGRect reply = commentButton_->frame();
  commengtImageView_->setFrame(CGRect(reply.left() + 17.5, reply.top() + 25, 15, 15));
  likeButton_->setFrame(CGRect(reply.left() - kRowButtonSide, reply.top(), kRowButtonSide, kRowButtonSide));
  const CGRect like = likeButton_->frame();
  likeImageView_->setFrame(CGRect(like.left() + 5, commengtImageView_->frame().top(), 15, 15));
  likeLabel_->setFrame(CGRect(likeImageView_->frame().right() + 3, commengtImageView_->frame().top(), 25, 15));
}

QString VLFeedDetailViewCell::nameLine(const CommunityComment& comment) {
  const QString commenter = rowDisplayName(comment.creator);
  if (!comment.replyUser) return commenter;
  // Both names go in through one arg() call, so a "%2" typed inside the first name is not taken
  // for a place to fill.
  return QStringLiteral("%1 回复 %2")
      .arg(OutsideText::isolated(commenter), OutsideText::isolated(rowDisplayName(comment.replyUser)));
}

void VLFeedDetailViewCell::setCellWithComment(const CommunityCommentRef& comment, qint64 tag) {
  comment_ = comment;
  cellTag_ = tag;
  if (!comment) return;
  userImageView_->setImageURL(comment->creator ? comment->creator->iconUrlStrWithType(0) : QString(),
                              UIImage::imageNamed(QStringLiteral("TaviSDKResources.bundle/images/female")));
  const QString line = nameLine(*comment);
  // The plain line is set as attributed text too, replacing the coloured text a reused row may
  // still hold.
  name_->setAttributedText(comment->replyUser ? VLHighlightedText::colourFirst(line, QStringLiteral("回复"))
                                              : NSMutableAttributedString(line));

  feedText_->setAttributedText(VLLabelSizeHeight::lineSpacing(comment->content, 5));
  // The width is the one set in initView(), the screen's less 90: on a 375 screen the text runs
  // from 80 to 365.
  const double width = feedText_->frame().width();
  // An empty comment is not measured but gets height 0, which puts the time at 50.
  const double height = comment->content.isEmpty()
                            ? 0
                            : feedText_->sizeThatFits(CGSize(width, std::numeric_limits<double>::max())).height();
  feedText_->setFrame(CGRect(kRowTextLeft, name_->frame().bottom() + 10, width, height));
  time_->setFrame(CGRect(kRowTextLeft, feedText_->frame().bottom() + 10, 200, 20));
  time_->setText(TaviRelativeTimeString(comment->create_time));
  // Only now is the time in its final place, and the buttons hang from its top.
  placeButtons(time_->frame().top());
  likeImageView_->setImage(UIImage::imageNamed(comment->liked ? QStringLiteral("已点赞") : QStringLiteral("点赞")));
  likeLabel_->setText(QString::number(comment->likeCount));
  lineView_->setFrame(CGRect(kRowTextLeft, time_->frame().bottom() + 10, rowScreenWidth() - 100, 1));
  // The table reads the row height from this frame. A text 40 high runs from 40 to 80, the time
  // from 90 to 110 and the line from 120 to 121, so the row is 121 high.
  setFrame(CGRect(0, 0, rowScreenWidth(), lineView_->frame().bottom()));
  contentView()->setFrame(bounds());
}
