/*
 * Displays one administrator notice: the sender's portrait and name, a relative time and the
 * notice's rich text. The constructor creates and styles the subviews once, and each reload then
 * fills in content and frames for the given width. The text arrives already laid out by the list
 * controller, so the cell only takes its height and places it.
 */
#include "TaviSysNotificationCell.h"

#include "Community/Feeds/TaviLayerFont.h"
#include "Other/TaviRelativeTimeString.h"
#include "Other/TaviTools.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"

namespace {

constexpr CGRect kNotificationPortraitFrame(10, 15, 30, 30);
// The name label leaves room for the portrait column on its left and the time label on its right.
constexpr double kNameWidthInset = 170;
// Added to the name label's width to place the time label: at a cell width of 320 the name is 150
// wide and the time starts at 190.
constexpr double kTimeGap = 40;
// Has to match the inset the list controller lays text out with, or the text view's width would
// differ from that of its layout.
constexpr double kTextWidthInset = 60;

}  // namespace

TaviSysNotificationCell::TaviSysNotificationCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : TaviTableViewCell(style, reuseIdentifier) {
  auto content = contentView();
  content->setBackgroundColor(Qt::white);
  portrait_ = TaviImageView::imageViewWithFrame(kNotificationPortraitFrame);
  portrait_->setUserInteractionEnabled(true);
  // Half of the 30-point side, a radius of 15, makes the portrait a circle once clipping is on.
  portrait_->layer().setCornerRadius(kNotificationPortraitFrame.width() / 2);
  portrait_->setClipsToBounds(true);
  userNameLabel_->setFont(taviLayerFont(VLFontScale::kCallout));
  timeLabel_->setTextAlignment(NSTextAlignment::Right);
  timeLabel_->setTextColor(VLPalette::kSecondaryText);
  timeLabel_->setFont(taviLayerFont(VLFontScale::kBody));
  contentTextView_->setBackgroundColor(Qt::transparent);
  for (const std::shared_ptr<UIView>& view :
       std::initializer_list<std::shared_ptr<UIView>>{portrait_, userNameLabel_, timeLabel_, contentTextView_})
    content->addSubview(view);
}

void TaviSysNotificationCell::reloadCellWithNotification(const CommunityNotificationRef& notification,
                                                         const std::shared_ptr<TaviMutiStyleTextView>& styleView,
                                                         double viewWidth) {
  // A missing notice or sender is allowed. Portrait, name and time are still written, with empty
  // values, so a reused cell doesn't keep the previous sender's.
  const CommunityUserRef sender = notification ? notification->sender : nullptr;
  portrait_->setImageURL(sender ? sender->iconUrlStrWithType(0) : QString(),
                         TaviImageView::placeHolderImageGender(sender ? sender->gender : 0));
  userNameLabel_->setText(sender ? sender->name : QString());
  userNameLabel_->setFrame(CGRect(kTextX, kNameTop, viewWidth - kNameWidthInset, kNameHeight));
  timeLabel_->setText(notification ? TaviRelativeTimeString(notification->create_time) : QString());
  // Reads the name label's new width, so the name frame must be set first; the text frame below
  // depends on its bottom edge in the same way.
  timeLabel_->setFrame(CGRect(userNameLabel_->frame().width() + kTimeGap, kNameTop, kTimeWidth, kNameHeight));
  contentTextView_->setFrame(CGRect(kTextX, userNameLabel_->frame().bottom(), viewWidth - kTextWidthInset,
                                    styleView ? styleView->totalHeight() : 0));
  contentTextView_->setMutiStyleTextViewProperty(styleView);
  contentTextView_->setRunType(0);
  // An empty handler makes a tap on a link in the text do nothing.
  contentTextView_->setClickOnlinkText([](TaviMutiStyleTextView&, const std::shared_ptr<TaviMutiTextRun>&) {});
}
