/*
 * Fills and lays out a friend request row on top of the kit's conversation cell. The constructor
 * styles the row's own views and adds them to the content view, showRequest fills in one request,
 * and layoutSubviews places the parts from the portrait's size and the row's width. The badge is
 * the kit's own view, moved to this row's portrait on each layout pass.
 */
#include "ZelChatListCell.h"

#include "Kits/MessagingKit.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "Foundation/OutsideText.h"

#include <QUrl>

namespace {

QString requestText(const QString& name) { return QStringLiteral("%1 请求加为好友").arg(OutsideText::isolated(name)); }
}  // namespace

// A reuse identifier of its own: a request row must never be handed out again for one of the kit's rows.
ZelChatListCell::ZelChatListCell()
    : MessagingKitConversationListCell(UITableViewCellStyle::Default, kReuseIdentifier) {
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  auto& kit = MessagingKit::sharedKit();
  ivAva_->setClipsToBounds(true);
  // Style 1 rounds by half the height, so a 46-point square portrait becomes a circle of radius
  // 23.
  ivAva_->layer().setCornerRadius(kit.globalConversationAvatarStyle() == 1
                                      ? kit.globalConversationPortraitSize().height() / 2
                                      : 6);
  lblDetail_->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  lblDetail_->setTextColor(VLPalette::Chat::kDetail);
  // The name is still empty here; showRequest replaces this text.
  lblDetail_->setText(QStringLiteral("%1 请求好友请求").arg(OutsideText::isolated(userName_)));
  lblName_->setFont(UIFont::boldSystemFontOfSize(VLFontScale::kSmallTitle));
  lblName_->setText(QStringLiteral("新朋友"));
  lblName_->setTextColor(VLPalette::kLabelText);
  labelTime_->setBackgroundColor(UIColor::clearColor());
  labelTime_->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  labelTime_->setTextColor(VLPalette::kPlaceholder);
  labelTime_->setTextAlignment(NSTextAlignment::Right);
  // A braced list needs a single element type, hence the casts to UIView pointers.
  for (const auto& part : {std::static_pointer_cast<UIView>(ivAva_), std::static_pointer_cast<UIView>(lblName_),
                           std::static_pointer_cast<UIView>(lblDetail_), std::static_pointer_cast<UIView>(labelTime_)})
    contentView()->addSubview(part);
}

void ZelChatListCell::showRequest(const QString& userName, const QString& portraitUri, const QString& timeText,
                                  int unreadCount) {
  userName_ = userName;
  bubbleTipView()->setText(badgeText(unreadCount));
  // Set in both directions because a reused cell may still carry the previous request's badge
  // state.
  bubbleTipView()->setHidden(unreadCount <= 0);
  lblDetail_->setText(requestText(userName));
  ivAva_->setImageWithURL(QUrl(portraitUri), UIImage::imageNamed(QStringLiteral("未登录")));
  labelTime_->setText(timeText);
}

void ZelChatListCell::layoutSubviews() {
  // Must come first: the badge is shifted from where the kit puts it, and without that fresh start
  // the shift would add up from pass to pass.
  MessagingKitConversationListCell::layoutSubviews();
  // The kit's own row parts stay empty under the request.
  headerImageView()->setHidden(true);
  const double width = contentView()->bounds().width();
  const QSizeF portrait = MessagingKit::sharedKit().globalConversationPortraitSize();
  labelTime_->setFrame(CGRect(width - kTimeRight - kTimeWidth, kTimeTop, kTimeWidth, kTimeHeight));
  ivAva_->setFrame(CGRect(kPortraitLeft, kPortraitTop, portrait.width(), portrait.height()));
  const double nameLeft = kPortraitLeft + portrait.width() + kNameAfterPortrait;
  const double nameTop = kPortraitTop + kNameBelowPortraitTop;
  // With a 46-point portrait the name starts at 13 + 46 + 8 = 67. In a 320-point row the time
  // starts at 109, which leaves the name 42 points; the lower bound of 0 keeps a narrow row from
  // giving a negative width.
  lblName_->setFrame(CGRect(nameLeft, nameTop, std::max(0.0, labelTime_->frame().x() - nameLeft), kNameHeight));
  const double detailLeft = nameLeft + kDetailIndent;
  lblDetail_->setFrame(CGRect(detailLeft, nameTop + kNameHeight + kDetailBelowName,
                              std::max(0.0, width - kTimeRight - detailLeft), kNameHeight));
  // The kit placed the badge on its own (hidden) portrait's corner: it moves to this one, above it.
  const auto badge = bubbleTipView();
  const CGRect kitPortrait = headerImageView()->frame();
  // The badge moves by the distance between the two portraits' top right corners: if this one lies
  // 3 points further right and 2 lower, so does the badge.
  badge->setFrame(badge->frame().translated(ivAva_->frame().right() - kitPortrait.right(),
                                            ivAva_->frame().top() - kitPortrait.top()));
  contentView()->bringSubviewToFront(badge.get());
}
