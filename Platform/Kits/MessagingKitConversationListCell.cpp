#include "Kits/MessagingKitConversationListCell.h"

#include "Kits/MessagingKit.h"
#include "Kits/MessagingKitMessageLayout.h"
#include "Kits/MessagingKitStrings.h"
#include "UIKit/TextMeasure.h"
#include "UIKit/UITapGestureRecognizer.h"

#include <QDateTime>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {

constexpr CGFloat kBadgeHeight = 18;

}  // namespace

QString MessagingKitConversationListCell::badgeText(int unreadCount) {
  if (unreadCount <= 0) return {};
  return unreadCount > 99 ? QStringLiteral("99+") : QString::number(unreadCount);
}

MessagingKitConversationListCell::MessagingKitConversationListCell(UITableViewCellStyle style,
                                                                   const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  portrait_->setClipsToBounds(true);
  portrait_->setContentMode(UIViewContentMode::ScaleAspectFill);
  portrait_->setUserInteractionEnabled(true);
  portrait_->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) {
    if (onPortraitTapped) onPortraitTapped(model_);
  }));
  title_->setFont(UIFont::systemFontOfSize(16));
  title_->setTextColor(UIColor::colorWithRGB255(34, 34, 34));
  content_->setFont(UIFont::systemFontOfSize(14));
  content_->setTextColor(UIColor::colorWithRGB255(140, 140, 140));
  time_->setFont(UIFont::systemFontOfSize(12));
  time_->setTextColor(UIColor::colorWithRGB255(170, 170, 170));
  time_->setTextAlignment(NSTextAlignment::Right);
  badge_->setFont(UIFont::systemFontOfSize(12));
  badge_->setTextColor(Qt::white);
  badge_->setTextAlignment(NSTextAlignment::Center);
  badge_->setBackgroundColor(UIColor::colorWithRGB255(250, 60, 50));
  badge_->layer().setCornerRadius(kBadgeHeight / 2);
  badge_->setClipsToBounds(true);
  for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{portrait_, title_, content_, time_, badge_})
    contentView()->addSubview(view);
}

void MessagingKitConversationListCell::setDataModel(const MessagingKitConversationModel& model, const QString& title,
                                                    const QString& portraitUri) {
  model_ = model;
  title_->setText(title);
  content_->setText(MessagingKitMessageLayout::shownText(model.lastestMessage.summary()).simplified());
  time_->setText(model.sentTime > 0 ? MessagingKitStrings::timeText(model.sentTime, QDateTime::currentDateTime())
                                    : QString());
  badge_->setText(badgeText(model.unreadMessageCount));
  badge_->setHidden(model.unreadMessageCount <= 0);
  setBackgroundColor(model.isTop ? pinnedColor() : UIColor::whiteColor());
  contentView()->setBackgroundColor(model.isTop ? pinnedColor() : UIColor::whiteColor());
  const bool person = model.conversationType == 1 || model.conversationType == 6;
  const auto placeholder = UIImage::imageNamed(person ? QStringLiteral("Imkit.bundle/default_portrait")
                                                      : QStringLiteral("Imkit.bundle/default_group_portrait"));
  const QUrl url(portraitUri);
  if (url.isValid() && !url.isEmpty()) {
    portrait_->setImageWithURL(url, placeholder);
  } else {
    portrait_->cancelImageLoad();
    portrait_->setImage(placeholder);
  }
  setNeedsLayout();
}

void MessagingKitConversationListCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  auto& kit = MessagingKit::sharedKit();
  const CGSize side = kit.globalConversationPortraitSize();
  const CGRect area = contentView()->bounds();
  const CGFloat top = std::max(0.0, (area.height() - side.height()) / 2);
  portrait_->setFrame(CGRectMake(12, top, side.width(), side.height()));
  portrait_->layer().setCornerRadius(kit.globalConversationAvatarStyle() == 1 ? side.height() / 2 : 4);
  const CGFloat left = portrait_->frame().right() + 10;
  time_->setFrame(CGRectMake(area.width() - 92, top, 80, 20));
  title_->setFrame(CGRectMake(left, top, time_->frame().left() - left - 6, 22));
  content_->setFrame(CGRectMake(left, top + side.height() - 20, area.width() - left - 40, 20));
  const CGFloat badgeWidth =
      std::max(kBadgeHeight, std::ceil(TextMeasure::sizeWithAttributes(badge_->text(), badge_->font()).width()) + 10);
  badge_->setFrame(CGRectMake(portrait_->frame().right() - badgeWidth / 2 - 2, top - 6, badgeWidth, kBadgeHeight));
}
