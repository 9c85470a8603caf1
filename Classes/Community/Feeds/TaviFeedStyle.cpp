/*
 * Turns one post into the numbers and text layouts that a row needs. The factory stores the list
 * type first, because the widths depend on it, and sets the widths before the post is read,
 * because text and picture sizes depend on them. resetWithFeed then adds up one running height
 * from the top of the row to its footer, while the helpers leave their results in the members. The
 * post in the box is chosen before the pictures, which may come from it.
 */
#include "TaviFeedStyle.h"

#include "Foundation/Bundle.h"
#include "Kits/CommunityIdentityMap.h"
#include "Other/TaviRelativeTimeString.h"
#include "Other/TaviTools.h"
#include "Other/VLFontScale.h"
#include "Foundation/OutsideText.h"

namespace {

// Heights of the row's fixed parts: above the text (the name's row, 20 points of it), location row, below the grid
// (date and counts).
constexpr double kHeaderHeight = 39;
constexpr double kLocationHeight = 24;
constexpr double kFooterHeight = 45;
constexpr double kBoxTextTop = 11;
constexpr double kBoxTextInset = 10;
constexpr double kGridTop = 10;
constexpr double kGridPads = 12;
constexpr double kGridRowPad = 6;
constexpr double kOriginGridInset = 5;
constexpr double kTextViewPad = 0.5;
constexpr double kLongDetailTextPad = 10;

}  // namespace

std::shared_ptr<TaviFeedStyle> TaviFeedStyle::feedStyleWithFeed(const CommunityFeedRef& feed, float viewWidth,
                                                                 int feedType) {
  auto style = std::make_shared<TaviFeedStyle>();
  style->feedType_ = feedType;
  style->setWidths(viewWidth);
  style->resetWithFeed(feed);
  return style;
}

// For a 320-point table a list row gets a text width of 320 - 75 = 245 from x 59, the detail 320 -
// 30 = 290 from x 15. The name gets 221 points in a list, but 182 in the detail and the
// favourites.
void TaviFeedStyle::setWidths(float viewWidth) {
  const bool detail = feedType_ == kFeedTypeDetail;
  subViewDeltalWidth_ = detail ? 30 : 75;
  subViewOriginX_ = detail ? 15 : 59;
  nameLabelWidth_ = detail || feedType_ == kFeedTypeFavourites ? viewWidth - 2 * (59 + 10) : viewWidth - 59 - 40;
  subViewWidth_ = viewWidth - subViewDeltalWidth_;
}

UIFont TaviFeedStyle::textFont() {
  // The installed fonts do not change while the program runs; the look-up is dear.
  static const UIFont font =
      UIFont::installedFontWithName(QStringLiteral("FZLanTingHei-L-GBK-M"), VLFontScale::kCallout)
          .value_or(UIFont::systemFontOfSize(VLFontScale::kCallout));
  return font;
}

QString TaviFeedStyle::deletionText() {
  return NSLocalizedStringWithDefaultValue(QStringLiteral("Delete Content"), QStringLiteral("TvCommunityStrings"),
                                           QStringLiteral("该内容已被删除"));
}

QString TaviFeedStyle::cutText(const QString& text) {
  // A text of no more UTF-16 units than the limit has no more characters either: no need to count them.
  if (text.size() <= kCutLength || TaviTools::getStringLengthWithString(text) <= kCutLength) return text;
  // Index 299 is the last unit kept. If it holds the first half of a pair whose second half is at
  // 300, the cut falls back to 299 units.
  const bool splitsPair = text.size() > kCutLength && text.at(kCutLength - 1).isHighSurrogate() &&
                          text.at(kCutLength).isLowSurrogate();
  return text.left(splitsPair ? kCutLength - 1 : kCutLength);
}

void TaviFeedStyle::resetWithFeed(const CommunityFeedRef& feed) {
  if (!feed) return;
  feed_ = feed;
  isShowTopIamge_ = feedType_ >= 4 && feedType_ <= kFeedTypeTopic && feed->isTop;
  likeCount_ = feed->likesCount;
  commentsCount_ = feed->commentsCount;
  forwordCount_ = 0;
  double height = layOutOwnText(*feed);
  originFeed_ = feed->isDeleted() ? feed : feed->originFeed;
  if (originFeed_) {
    height += layOutBox(*feed, *originFeed_);
  } else {
    locationModel_ = feed->location;
  }
  if (locationModel_) height += kLocationHeight;
  chooseImages(*feed);
  // Without pictures the gap above the grid goes too. With a text 40 high, one row of pictures
  // 77.67 high and no location, a list row is 39 + 40 + 87.67 + 45 = 211.67.
  height += imagesViewHeight_ > 0 ? imagesViewHeight_ + kGridTop : 0;
  totalHeight_ = float(height + kFooterHeight);
  dateString_ = TaviRelativeTimeString(feed->create_time);
}

double TaviFeedStyle::layOutOwnText(const CommunityFeed& feed) {
  // 39 in lists; in the detail the taller name row makes it 39 + 35 - 20 = 54.
  const double header = kHeaderHeight + nameLabelHeight() - kNameHeight;
  if (feed.text.isEmpty() || feed.isDeleted()) return header;
  const bool detail = feedType_ == kFeedTypeDetail;
  feedStyleView_ = layOut(detail ? feed.text : cutText(feed.text), subViewWidth_, checkWordsOf(feed));
  // Taken before the pad is added: here the pad enlarges the text view only, not the row, whereas
  // layOutBox counts its pad in the height it returns.
  const double height = feedStyleView_->totalHeight() + header;
  double pad = kTextViewPad;
  if (detail && TaviTools::getStringLengthWithString(feed.text) > kCutLength) pad += kLongDetailTextPad;
  feedStyleView_->setTotalHeight(feedStyleView_->totalHeight() + pad);
  return height;
}

double TaviFeedStyle::layOutBox(const CommunityFeed& feed, const CommunityFeed& box) {
  if (box.location) locationModel_ = box.location;
  const QString author = box.creator ? box.creator->name : QString();
  if (feed.isDeleted()) {
    originText_ = deletionText();
  } else {
    // The two-argument arg() fills both places in one pass, so a "%2" inside a name stays as
    // typed.
    originText_ =
        QStringLiteral("%1：%2").arg(OutsideText::isolated(u'@' + author), box.isDeleted() ? deletionText() : box.text);
  }
  QStringList checkWords = checkWordsOf(box);
  if (box.creator) checkWords.append(u'@' + author);
  const QString shown = feedType_ == kFeedTypeDetail ? originText_ : cutText(originText_);
  originFeedStyleView_ = layOut(shown, subViewWidth_ - kBoxTextInset, checkWords);
  originFeedStyleView_->setTotalHeight(originFeedStyleView_->totalHeight() + kTextViewPad);
  return originFeedStyleView_->totalHeight() + kBoxTextTop;
}

void TaviFeedStyle::chooseImages(const CommunityFeed& feed) {
  imageModels_ = feed.isDeleted() ? QList<CommunityImage>() : feed.images;
  imageGridViewOriginX_ = 0;
  // A deleted post is its own originFeed_, so the address test keeps its pictures hidden. A live
  // origin's list replaces the post's own even when it is empty.
  if (originFeed_ && originFeed_.get() != &feed && isLiveOrigin(originFeed_)) {
    imageModels_ = originFeed_->images;
    imageGridViewOriginX_ = kOriginGridInset;
  }
  imagesViewHeight_ = 0;
  const qsizetype count = imageModels_.size();
  if (count == 0) return;
  // At width 245 without inset a side is (245 - 12) / 3 = 77.67, with the inset of 5 on both sides
  // 74.33. Four to six pictures need 2 * 77.67 + 6 = 161.33; the height stops at three rows, 245.
  const double side = (subViewWidth_ - 2 * imageGridViewOriginX_ - kGridPads) / 3;
  imagesViewHeight_ = imageGridViewOriginX_ + side;
  if (count >= 4) imagesViewHeight_ += side + kGridRowPad;
  if (count >= 7) imagesViewHeight_ += side + kGridRowPad;
}

std::shared_ptr<TaviMutiStyleTextView> TaviFeedStyle::layOut(const QString& text, double width,
                                                             const QStringList& checkWords) const {
  return TaviMutiStyleTextView::rectDictionaryWithSize(CGSize(width, TaviMutiStyleTextView::kUnlimitedHeight),
                                                       textFont(), text, kLineSpace,
                                                       TaviMutiStyleTextView::kRunTypeAll, checkWords);
}

QStringList TaviFeedStyle::checkWordsOf(const CommunityFeed& feed) {
  QStringList words;
  for (const CommunityTopicRef& topic : feed.topics)
    if (topic) words.append(QStringLiteral("#%1#").arg(topic->name));
  for (const CommunityUserRef& user : feed.relatedUsers)
    if (user) words.append(u'@' + user->name);
  return words;
}

// The map must return this very object: another record under the same id does not count as live.
bool TaviFeedStyle::isLiveOrigin(const CommunityFeedRef& origin) {
  return origin && !origin->isDeleted() && CommunityIdentityMap::existingFeed(origin->feedId) == origin;
}
