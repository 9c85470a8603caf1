/*
 * Builds the views shared by the notice rows, lays them out and turns taps into delegate reports.
 * A row first calls showNotice to store the creator and post, then layOutHeaderAndQuote, which
 * reads the stored creator for the portrait. Later taps resolve mentions and topics against the
 * stored post, and the turnTo methods send the result through report.
 */
#include "TaviSysNoticeCell.h"

#include "TaviBundleImage.h"
#include "TaviMutiTextRunClickUser.h"
#include "TaviMutiTextRunTopic.h"
#include "TaviMutiTextRunURL.h"
#include "TaviNoticeQuote.h"

#include "Foundation/WeakSelf.h"
#include "Kits/CommunityTopic.h"
#include "Kits/CommunityUser.h"
#include "Other/TaviTools.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UITapGestureRecognizer.h"

namespace {

constexpr CGRect kNoticePortraitFrame(10, 10, 30, 30);
constexpr double kLabelTop = 10;
constexpr double kLabelHeight = 30;
// The top 20 and left 50 points of the bubble keep their size while the rest stretches to the
// quote.
const UIEdgeInsets kBubbleCaps{20, 50, 0, 0};

}  // namespace

TaviSysNoticeCell::TaviSysNoticeCell(const QString& reuseIdentifier)
    : TaviTableViewCell(UITableViewCellStyle::Default, reuseIdentifier) {
  auto content = contentView();
  content->setBackgroundColor(Qt::white);
  portrait_ = TaviImageView::imageViewWithFrame(kNoticePortraitFrame);
  // Half the width, 15 of 30, makes the square portrait a circle.
  portrait_->layer().setCornerRadius(kNoticePortraitFrame.width() / 2);
  portrait_->setClipsToBounds(true);
  // Image views ignore touches by default in UIKit, so the tap recognizer below needs this.
  portrait_->setUserInteractionEnabled(true);
  portrait_->addGestureRecognizer(
      std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { didSelectedUser(); }));
  userNameLabel_->setFont(TaviNoticeQuote::font(VLFontScale::kCallout));
  timeLabel_->setFont(TaviNoticeQuote::font(VLFontScale::kBody));
  timeLabel_->setTextColor(VLPalette::kSecondaryText);
  timeLabel_->setTextAlignment(NSTextAlignment::Right);
  if (auto bubble = taviBundleImage(QStringLiteral("origin_image_bg")))
    bgimageView_->setImage(bubble->resizableImageWithCapInsets(kBubbleCaps));
  feedTextView_->setBackgroundColor(Qt::transparent);
  feedTextView_->setClickOnlinkText([this](TaviMutiStyleTextView&, const std::shared_ptr<TaviMutiTextRun>& run) {
    clickInQuote(run);
  });
  // The order is the stacking order: the bubble goes in before the quote text, which would
  // otherwise be covered.
  for (const std::shared_ptr<UIView>& view :
       std::initializer_list<std::shared_ptr<UIView>>{portrait_, userNameLabel_, timeLabel_, bgimageView_,
                                                      feedTextView_})
    content->addSubview(view);
}

void TaviSysNoticeCell::layOutHeaderAndQuote(const QString& name, const QString& time, double columnWidth,
                                             double quoteTop, const std::shared_ptr<TaviMutiStyleTextView>& quote) {
  const double x = TaviNoticeQuote::kColumnX;
  const CGPoint inset = TaviNoticeQuote::kFeedTextOrigin;
  // A null quote counts as height 0, which leaves a bubble just as high as the text's top inset.
  const double quoteHeight = quote ? quote->totalHeight() : 0;
  // The name takes what the time label leaves: a column of 260 gives the name 140 and the time the
  // last 120.
  userNameLabel_->setFrame(CGRect(x, kLabelTop, columnWidth - kTimeLabelWidth, kLabelHeight));
  userNameLabel_->setText(name);
  timeLabel_->setFrame(CGRect(x + userNameLabel_->frame().width(), kLabelTop, kTimeLabelWidth, kLabelHeight));
  timeLabel_->setText(time);
  bgimageView_->setFrame(CGRect(x, quoteTop, columnWidth, quoteHeight + inset.y()));
  feedTextView_->setFrame(CGRect(x + inset.x(), quoteTop + inset.y(), columnWidth - 2 * inset.x(), quoteHeight));
  feedTextView_->setRunType(TaviMutiStyleTextView::kRunTypeAll);
  feedTextView_->setMutiStyleTextViewProperty(quote);
  const CommunityUserRef creator = creator_;
  // Without a creator the portrait gets an empty address and the placeholder for gender 0.
  portrait_->setImageURL(creator ? creator->iconUrlStrWithType(0) : QString(),
                         TaviImageView::placeHolderImageGender(creator ? creator->gender : 0));
}

void TaviSysNoticeCell::didSelectedUser() {
  if (creator_) turnToUserCenterWithUser(creator_);
}

void TaviSysNoticeCell::turnToUserCenterWithUser(const CommunityUserRef& user) {
  // The strong pointer keeps this cell alive while the delegate handles the tap, even if the table
  // lets go of it meanwhile.
  auto self = sharedSelf(this);
  report(TaviClickAction::ClickOnUser, [&](TaviClickActionDelegate& target) { target.customObjClickOnUser(*self, user); });
}

void TaviSysNoticeCell::turnToTopicViewWithTopic(const CommunityTopicRef& topic) {
  auto self = sharedSelf(this);
  report(TaviClickAction::ClickOnTopic,
         [&](TaviClickActionDelegate& target) { target.customObjClickOnTopic(*self, topic); });
}

void TaviSysNoticeCell::turnToWebViewWithUrlString(const QString& url) {
  auto self = sharedSelf(this);
  report(TaviClickAction::ClickOnURL, [&](TaviClickActionDelegate& target) { target.customObjClickOnURL(*self, url); });
}

// The casts go from mention to topic to link. A link in a row that does not report links falls
// through to the post report, like plain text. A mention or topic returns first, so one that
// cannot be resolved reports nothing rather than the post.
void TaviSysNoticeCell::clickInQuote(const std::shared_ptr<TaviMutiTextRun>& run) {
  if (dynamic_cast<TaviMutiTextRunClickUser*>(run.get())) return clickInUserNamed(run->text());
  if (dynamic_cast<TaviMutiTextRunTopic*>(run.get())) return clickInTopicNamed(run->text());
  if (dynamic_cast<TaviMutiTextRunURL*>(run.get()) && quoteReportsLinks()) return turnToWebViewWithUrlString(run->text());
  auto self = sharedSelf(this);
  const CommunityFeedRef feed = feed_;
  report(TaviClickAction::ClickOnFeedText,
         [&](TaviClickActionDelegate& target) { target.customObjClickOnFeedText(*self, feed); });
}

void TaviSysNoticeCell::clickInUserNamed(const QString& name) {
  if (!feed_) return;
  // The run's text includes its leading mark: "@Anna" is looked up as "Anna".
  const QString bare = name.mid(1);
  CommunityUserRef user = feed_->relatedUserWithName(bare);
  const CommunityFeedRef& origin = feed_->originFeed;
  // If the post's related users lack the name, the author of the origin post is tried as well.
  if (!user && origin && origin->creator && origin->creator->name == bare) user = origin->creator;
  if (user) turnToUserCenterWithUser(user);
}

// Topic text carries a mark at both ends: "#music#" has 7 characters, and the 5 from index 1 give
// "music". The size check keeps that length from going below 0. The first topic with the same name
// is reported.
void TaviSysNoticeCell::clickInTopicNamed(const QString& name) {
  if (!feed_ || name.size() < 2) return;
  const QString bare = name.mid(1, name.size() - 2);
  for (const CommunityTopicRef& topic : feed_->topics)
    if (topic && topic->name == bare) return turnToTopicViewWithTopic(topic);
}
