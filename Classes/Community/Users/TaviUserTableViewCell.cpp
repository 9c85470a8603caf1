/*
 * Draws a user as a table row with portrait, name, gender icon, counts and a follow button.
 * displayWithUser stores the user and fills the row; taps on the row or button go to the weakly
 * held delegate. The follow itself is sent by focusUserAfterLoginSucceedWithResponse, whose answer
 * reaches the button through changeFocusWithIsFollow.
 */
#include "TaviUserTableViewCell.h"

#include "TaviPeopleStyle.h"

#include "Community/Feeds/TaviBundleImage.h"
#include "Community/Feeds/TaviCommunityText.h"
#include "Community/Feeds/TaviImageView.h"
#include "Community/Feeds/TaviShowToast.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityPeople.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/TextMeasure.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UITapGestureRecognizer.h"

namespace {

constexpr double kRowPortraitLeft = 15;
constexpr double kRowPortraitSide = 40;
constexpr double kRowTextLeft = 65;
constexpr double kRowButtonWidth = 64;
constexpr double kRowButtonHeight = 26;

}  // namespace

TaviUserTableViewCell::TaviUserTableViewCell(const QString& reuseIdentifier)
    : TaviTableViewCell(UITableViewCellStyle::Default, reuseIdentifier),
      portrait_(TaviImageView::imageViewWithFrame({kRowPortraitLeft, 10, kRowPortraitSide, kRowPortraitSide})) {
  contentView()->addSubview(portrait_);
  userName_->setFont(TaviPeopleStyle::font(VLFontScale::kMediumTitle));
  descriptionLable_->setFont(TaviPeopleStyle::font(VLFontScale::kSmallCaption));
  descriptionLable_->setTextColor(VLPalette::kSecondaryText);
  focusButton_->titleLabel()->setFont(TaviPeopleStyle::font(VLFontScale::kFootnote));
  focusButton_->layer().setCornerRadius(4);
  // The icon is a subview of the name label, so its position counts from the label's left edge,
  // not the row's. The x given here is replaced by placeGenderIcon.
  genderImageView_->setFrame({-8, 3, kGenderSide, kGenderSide});
  genderImageView_->layer().setCornerRadius(kGenderSide / 2);
  genderImageView_->layer().setMasksToBounds(true);
  userName_->addSubview(genderImageView_);
  for (const auto& view : {std::static_pointer_cast<UIView>(userName_), std::static_pointer_cast<UIView>(descriptionLable_),
                           std::static_pointer_cast<UIView>(focusButton_)})
    contentView()->addSubview(view);
  focusButton_->addTarget([this](UIControl&) { onClickFocusButton(); }, UIControlEvents::TouchUpInside);
  addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { didTapAtThissView(); }));
}

void TaviUserTableViewCell::layoutSubviews() {
  TaviTableViewCell::layoutSubviews();
  const double width = bounds().width();
  // A row 320 wide leaves 320 - 65 - 64 - 30 = 161 for the texts. They end at 226 and the button
  // starts at 241, which makes 15 points between them and 15 to the right edge.
  const double textWidth = width - kRowTextLeft - kRowButtonWidth - 30;
  userName_->setFrame({kRowTextLeft, 10, textWidth, 22});
  descriptionLable_->setFrame({kRowTextLeft, 34, textWidth, 16});
  focusButton_->setFrame({width - kRowButtonWidth - 15, (kRowHeight - kRowButtonHeight) / 2, kRowButtonWidth, kRowButtonHeight});
  // Comes after the name's frame is set, because the icon's place depends on the label's width.
  placeGenderIcon();
}

// The delegate may be gone or may not handle this action, so both are checked before the call.
void TaviUserTableViewCell::didTapAtThissView() {
  const auto delegate = delegate_.lock();
  if (delegate && delegate->answers(TaviClickAction::ClickOnUser)) delegate->customObjClickOnUser(*this, user_);
}

void TaviUserTableViewCell::onClickFocusButton() {
  const auto delegate = delegate_.lock();
  if (delegate && delegate->answers(TaviClickAction::ClickOnFollowUser))
    delegate->customObjClickOnFollowUser(*this, user_);
}

// A null user clears user_, so later taps no longer carry the previous one, but the drawn content
// stays.
void TaviUserTableViewCell::displayWithUser(const CommunityUserRef& user) {
  user_ = user;
  if (!user) return;
  portrait_->layer().setCornerRadius(portrait_->frame().width() / 2);
  portrait_->layer().setMasksToBounds(true);
  portrait_->setImageURL(user->iconUrlStrWithType(0), TaviImageView::placeHolderImageGender(user->gender));
  userName_->setText(user->name);
  writeCounts();
  // Must follow the setting of the name, as the icon is placed by the measured text.
  placeGenderIcon();
  genderImageView_->setImage(taviBundleImage(user->gender != 0 ? QStringLiteral("♂.png") : QStringLiteral("♀.png")));
  changeFocusWithIsFollow(user->isFollow);
}

void TaviUserTableViewCell::writeCounts() {
  if (!user_) return;
  descriptionLable_->setText(QStringLiteral("发表消息: %1 / 粉丝: %2")
                                 .arg(user_->feedCount.value_or(0))
                                 .arg(user_->fansCount.value_or(0)));
}

// Keeps the icon by the end of the name without leaving the label far behind. With a label 161
// wide, a text of 100 puts it at 102, a text of 158 at 155, and a text of 200, wider than the
// label, at 158.
double TaviUserTableViewCell::genderIconX(double textWidth, double labelWidth) {
  if (textWidth < labelWidth - 5) return textWidth + 2;
  if (textWidth < labelWidth) return textWidth - 3;
  return labelWidth - 3;
}

// Called both when the text changes and when the label is resized, since either one moves the
// icon.
void TaviUserTableViewCell::placeGenderIcon() {
  const double labelWidth = userName_->frame().width();
  const double textWidth =
      TextMeasure::boundingRectWithSize(userName_->text(), {bounds().width(), userName_->frame().height()},
                                        userName_->font())
          .width();
  CGRect frame = genderImageView_->frame();
  frame.moveLeft(genderIconX(textWidth, labelWidth));
  genderImageView_->setFrame(frame);
}

void TaviUserTableViewCell::changeFocusWithIsFollow(bool isFollow) {
  if (isFollow) {
    focusButton_->setBackgroundColor(VLPalette::Community::kFollowed);
    focusButton_->setTitleColor(VLPalette::Community::kCheckMark, UIControlState::Normal);
    focusButton_->setTitle(taviCommunityText(QStringLiteral("has_been_followed"), QStringLiteral("取消关注")),
                           UIControlState::Normal);
  } else {
    focusButton_->setBackgroundColor(VLPalette::Community::kFollow);
    focusButton_->setTitleColor(Qt::black, UIControlState::Normal);
    focusButton_->setTitle(taviCommunityText(QStringLiteral("follow"), QStringLiteral("关注")), UIControlState::Normal);
  }
  // A follow can change the user's number of fans, so the line with the counts is written again
  // together with the button.
  writeCounts();
}

// Reverses the follow state of the user the row holds now; the response passed in is not used. The
// button keeps its look until the answer comes, so a failed request has nothing to undo.
void TaviUserTableViewCell::focusUserAfterLoginSucceedWithResponse(const std::any&) {
  const CommunityUserRef user = user_;
  if (!user) return;
  UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(true);
  // The answer holds the user strongly but the row weakly, so the request does not keep the row
  // alive.
  CommunityPeople::followUser(user, !user->isFollow, [weak = weakSelf(this), user](const NSError& error) {
    UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(false);
    if (!error.isNull()) {
      TaviShowToast::showFetchResultTipWithError(error);
      return;
    }
    // The row may show another user by now.
    const auto self = weak.lock();
    // Compares the records themselves: if the row was reused for B while A's request ran, A's
    // answer leaves B's button alone.
    if (self && self->user_ == user) self->changeFocusWithIsFollow(user->isFollow);
  });
}
