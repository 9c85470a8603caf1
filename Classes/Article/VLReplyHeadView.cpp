/*
 * Builds the reply header once in the constructor and fills it later through setReplyHeadData.
 * Positions come from the screen's width, not from the frame passed in, and each part is placed
 * from the one above it: picture, reply-count line, rule. The comment label gets its frame only
 * when the text is known, because it grows upwards from the picture's bottom edge. A tap on the
 * back button goes through popToHot to the delegate.
 */
#include "VLReplyHeadView.h"

#include "Other/VLFontScale.h"
#include "Other/VLLabelSizeHeight.h"

#include "Foundation/URLCoding.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

#include <QUrl>
#include "Other/VLPalette.h"

namespace {

UIFont headCommentFont() { return UIFont::fontWithName(QStringLiteral("TrebuchetMS-Bold"), VLFontScale::kLargeTitle); }

}  // namespace

VLReplyHeadView::VLReplyHeadView(const CGRect& frame) : UIView(frame) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  // 9 * 0.0625 is 9/16, so a 320 wide screen gives a picture 180 high.
  replyImageView_ = std::make_shared<UIImageView>(CGRect(0, 0, W, W * 9 * 0.0625));
  replyImageView_->setBackgroundColor(VLPalette::kAccent);
  replyImageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  // Image views ignore touches by default, and the back button inside this one would then get
  // none.
  replyImageView_->setUserInteractionEnabled(true);
  addSubview(replyImageView_);

  backButton_ = std::make_shared<UIButton>(CGRect(0, 30, 50, 50));
  backButton_->setContentMode(UIViewContentMode::ScaleAspectFit);
  auto arrow = std::make_shared<UIImageView>(CGRect(20, 0, 11, 19));
  arrow->setImage(UIImage::imageNamed(QStringLiteral("back_gray")));
  backButton_->addSubview(arrow);
  backButton_->addTarget(
      this, [this](UIControl&) { popToHot(); }, UIControlEvents::TouchUpInside);
  replyImageView_->addSubview(backButton_);

  discusslabel_ = std::make_shared<UILabel>();
  discusslabel_->setTextColor(UIColor::whiteColor());
  discusslabel_->setTextAlignment(NSTextAlignment::Center);
  discusslabel_->setFont(headCommentFont());
  discusslabel_->setNumberOfLines(2);
  replyImageView_->addSubview(discusslabel_);

  const CGRect picture = replyImageView_->frame();
  // Starts where the picture ends: at width 320 the line covers 180 to 205 and the rule below it
  // 205 to 210, which is where the reply list begins.
  refrenceReplyLabel_ = std::make_shared<UILabel>(CGRect(picture.left(), picture.bottom(), W, 25));
  refrenceReplyLabel_->setBackgroundColor(UIColor::whiteColor());
  refrenceReplyLabel_->setTextAlignment(NSTextAlignment::Left);
  refrenceReplyLabel_->setTextColor(VLPalette::kLabelText);
  addSubview(refrenceReplyLabel_);

  separatorView_ = std::make_shared<UIView>(CGRect(0, refrenceReplyLabel_->frame().bottom(), W, 5));
  separatorView_->setBackgroundColor(VLPalette::kLightSeparator);
  addSubview(separatorView_);
}

void VLReplyHeadView::setReplyHeadData(const QString& imageUrl, const QString& withComment, qint64 withReplyCount) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  const QString comment = URLCoding::stringByRemovingPercentEncoding(withComment);
  NSTextAttributes attributes;
  attributes.font = headCommentFont();
  const CGFloat a = VLLabelSizeHeight::sizeWithTitle(comment, float(W - W * 0.12), 60, attributes).height();
  // The label's bottom stays 15 above the picture's bottom whatever the text height. At width 320
  // the side margins are 19.2 and the text is 281.6 wide; a height of 40 puts the top at 180 - 40
  // - 15 = 125.
  discusslabel_->setFrame(CGRect(W * 0.06, replyImageView_->frame().height() - a - 15, W - W * 0.12, a));
  replyImageView_->setImageWithURL(QUrl(imageUrl));
  // The shade only over a picture that was at hand at once.
  if (replyImageView_->image()) {
    // The picture sits at 0,0, so its frame also serves as a position inside itself.
    auto shade = std::make_shared<UIImageView>(replyImageView_->frame());
    shade->setImage(UIImage::imageNamed(QStringLiteral("16比9阴影")));
    replyImageView_->addSubview(shade);
  }
  discusslabel_->setText(comment);
  // Adding a view that is already a child moves it to the front, which lifts the text above the
  // shade just added.
  replyImageView_->addSubview(discusslabel_);
  setReplyCount(withReplyCount);
}

void VLReplyHeadView::setReplyCount(qint64 count) {
  refrenceReplyLabel_->setText(QStringLiteral("    相关回复(%1)").arg(count));
}

void VLReplyHeadView::popToHot() {
  // The delegate is held weakly; once it is gone a tap does nothing.
  if (auto delegate = delegate_.lock()) delegate->popToHot();
}

CGRect VLReplyHeadView::separatorFrame() const { return separatorView_->frame(); }
