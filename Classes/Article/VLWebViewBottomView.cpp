/*
 * Builds the whole block under an article in its constructor, from the screen's width alone, so
 * the zero frame it is given doesn't matter to the layout. Each row is placed from the frame of
 * the one above it, which fixes the order of creation. The two helpers make a button together with
 * its icon and return the icon through a reference, so that showVote can change the picture later.
 * Comment count, subscribe button and related list are passed on to the reference view.
 */
#include "VLWebViewBottomView.h"

#include "VLWebViewFeedBackView.h"
#include "VLWebViewReferenceView.h"

#include "UIKit/CALayer.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "Other/VLPalette.h"
#include "Other/VLFontScale.h"

namespace {

const QColor kBlockGrey = VLPalette::kPlaceholder;
const QColor kBlockBackground = VLPalette::kBackground;

}  // namespace

VLWebViewBottomView::VLWebViewBottomView(const CGRect& frame) : UIView(frame) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  setBackgroundColor(kBlockBackground);
  // The two vote buttons share what is left after margins of 70 and a gap of 20. At width 320 each
  // is 80 wide, the first from 70 to 150 and the second from 170 to 250.
  thumUpBtn_ =
      voteButton(QStringLiteral("好文"), CGRect(70, 20, (W - 160) / 2, 30), thumUpImageView_, QStringLiteral("点赞"));
  const CGRect up = thumUpBtn_->frame();
  footDownBtn_ = voteButton(QStringLiteral("水文"), CGRect(up.right() + 20, 20, up.width(), 30), footDownImageView_,
                            QStringLiteral("点赞水文"));

  shareLabel_ = std::make_shared<UILabel>(CGRect(25, up.bottom() + 20, 40, 20));
  shareLabel_->setText(QStringLiteral("分享到"));
  shareLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kCaption));
  shareLabel_->setTextColor(kBlockGrey);
  shareLabel_->setTextAlignment(NSTextAlignment::Left);
  addSubview(shareLabel_);
  const CGRect label = shareLabel_->frame();
  // Runs from the label's right edge at half its height and stops 25 before the screen's edge: at
  // width 320 it starts at 65 and is 230 long.
  auto rule = std::make_shared<UIView>(CGRect(label.right(), label.center().y(), W - (label.right() + 25), 1));
  rule->setBackgroundColor(kBlockGrey);
  addSubview(rule);

  // Four squares, three gaps of 20 and margins of 35 fill the width. At 320 the side is 190 / 4 =
  // 47.5, and the last button ends at 285.
  const CGFloat s = shareButtonSide(W);
  const CGFloat top = label.bottom() + 20;
  wxShareBtn_ = shareButton(CGRect(35, top, s, s), wxShareImageView_, QStringLiteral("friend"));
  sinaShareBtn_ =
      shareButton(CGRect(wxShareBtn_->frame().right() + 20, top, s, s), sinaShareImageView_, QStringLiteral("weibo"));
  qZoneShareBtn_ = shareButton(CGRect(sinaShareBtn_->frame().right() + 20, top, s, s), qZoneShareImageView_,
                               QStringLiteral("Qzone"));
  feedBackBtn_ = shareButton(CGRect(qZoneShareBtn_->frame().right() + 20, top, s, s), feedBackImageView_,
                             QStringLiteral("feedback_gray"));

  feedBackView_ = std::make_shared<VLWebViewFeedBackView>();
  feedBackView_->setFrame(CGRect(25, wxShareBtn_->frame().bottom() + 20, W - 48, 220));
  addSubview(feedBackView_);
  // Added after the form, so that it covers the form until the feedback button moves it down.
  referenceView_ =
      std::make_shared<VLWebViewReferenceView>(CGRect(25, feedBackView_->frame().top(), W - 48, (W - 48) / 2.37 + 300));
  addSubview(referenceView_);
}

std::shared_ptr<UIButton> VLWebViewBottomView::voteButton(const QString& title, const CGRect& frame,
                                                          std::shared_ptr<UIImageView>& icon, const QString& image) {
  auto button = std::make_shared<UIButton>(frame);
  button->setBackgroundColor(kBlockBackground);
  button->setTitle(title, UIControlState::Normal);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  button->setTitleColor(VLPalette::kSystemGrey, UIControlState::Normal);
  button->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Center);
  // Moves the centred title right to make room for the icon.
  button->setTitleEdgeInsets(UIEdgeInsets{0, 20, 0, 0});
  button->layer().setBorderWidth(1);
  button->layer().setBorderColor(kBlockGrey);
  button->layer().setCornerRadius(5);
  // In the button's own coordinates. For a button 80 by 30 the icon covers 15 to 30 across, and
  // 7.5 above and below centres it in the height.
  icon = std::make_shared<UIImageView>(CGRect(frame.width() / 2 - 25, 7.5, 15, 15));
  icon->setImage(UIImage::imageNamed(image));
  icon->setContentMode(UIViewContentMode::ScaleAspectFit);
  button->addSubview(icon);
  addSubview(button);
  return button;
}

std::shared_ptr<UIButton> VLWebViewBottomView::shareButton(const CGRect& frame, std::shared_ptr<UIImageView>& icon,
                                                           const QString& image) {
  icon = std::make_shared<UIImageView>(CGRect(0, 0, 40, 40));
  icon->setImage(UIImage::imageNamed(image));
  icon->setContentMode(UIViewContentMode::ScaleAspectFill);
  // The icon is a sibling of the button, not its child, so it is centred with the frame's
  // coordinates in this view and keeps its size of 40 whatever the button's side.
  icon->setCenter(frame.center());
  addSubview(icon);
  auto button = std::make_shared<UIButton>(frame);
  // Added after the icon, so the button lies on top and takes the taps; it has no picture of its
  // own and the icon shows through.
  addSubview(button);
  return button;
}

void VLWebViewBottomView::showVote(qint32 choice) {
  // Only the chosen side's icon is replaced; the other keeps the picture it has.
  if (choice == 1) thumUpImageView_->setImage(UIImage::imageNamed(QStringLiteral("已点赞")));
  if (choice == 0) footDownImageView_->setImage(UIImage::imageNamed(QStringLiteral("已点赞水文")));
}

void VLWebViewBottomView::showCommentCount(qint64 count) { referenceView_->showCommentCount(count); }

void VLWebViewBottomView::clearFeedBack() { feedBackView_->clear(); }

// The form doesn't move when the reference view is pushed down, so its top marks where the lower
// part of the block begins.
CGFloat VLWebViewBottomView::feedBackTop() const { return feedBackView_->frame().top(); }

std::shared_ptr<UIButton> VLWebViewBottomView::subscriptionButton() const {
  return referenceView_->subscriptionButton();
}

std::shared_ptr<UIView> VLWebViewBottomView::relatedList() const { return referenceView_->recommendView(); }
