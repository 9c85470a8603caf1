/*
 * Computes the rectangles of a message cell from top to bottom, with make() adding up the height
 * as it goes. Text is measured with the same shownText(), fonts and paddings that the cells draw
 * with, so a change on one side needs the same change on the other. Asking for a picture's size
 * may start its decoding; until that ends the layout uses a substitute size, and only a later
 * make() sees the real one.
 */
#include "Kits/MessagingKitMessageLayout.h"

#include "Kits/MessagingKit.h"
#include "Kits/MessagingKitPicture.h"
#include "Kits/MessagingKitStrings.h"
#include "UIKit/TextMeasure.h"

#include <algorithm>
#include <cmath>

namespace {

// Only the configured width counts, as the portrait is square: 20 becomes 24 and 100 becomes 64.
CGFloat portraitSide() {
  return std::clamp(MessagingKit::sharedKit().globalConversationPortraitSize().width(), 24.0, 64.0);
}

CGSize pictureSize(const MessagingKitMessageModel& model, MessagingKitPicture& pictures) {
  using L = MessagingKitMessageLayout;
  const auto image = pictures.thumbnail(model.message, model.localKey);
  // No thumbnail, whether still decoding or unusable, gives a box of 130 by 97.5.
  if (!image || image->size().width() <= 0 || image->size().height() <= 0)
    return CGSizeMake(L::kPictureSide, L::kPictureSide * 0.75);
  const CGSize size = image->size();
  // The longer side becomes 130, so small pictures grow too: 400 by 200 has a fit of 0.325 and
  // gives 130 by 65. The minimum then applies to each side alone, so 1000 by 100 gives 130 by 50
  // instead of 130 by 13 and loses its proportions.
  const double fit = L::kPictureSide / std::max(size.width(), size.height());
  return CGSizeMake(std::max(L::kPictureMinimumSide, std::round(size.width() * fit)),
                    std::max(L::kPictureMinimumSide, std::round(size.height() * fit)));
}

CGSize bubbleSize(const MessagingKitMessageModel& model, CGFloat width, MessagingKitPicture& pictures) {
  using L = MessagingKitMessageLayout;
  switch (model.kind()) {
    case MessagingMessageKind::Picture:
      return pictureSize(model, pictures);
    case MessagingMessageKind::LocationShareStart:
      return CGSizeMake(L::kLocationWidth, L::kLocationHeight);
    // In practice this is text, since make() returns before this call for centred kinds.
    default:
      break;
  }
  const CGFloat textWidth = std::floor(width * L::kTextWidthShare);
  const CGRect text = TextMeasure::boundingRectWithSize(MessagingKitMessageLayout::shownText(model.message.text()),
                                                        CGSizeMake(textWidth, 100000),
                                                        L::textFont());
  // Rounding up keeps the label at least as wide as the measured text, so its last word does not
  // wrap. The minimums give an empty text a bubble of 32 by 39.
  return CGSizeMake(std::ceil(std::max(text.width(), 8.0)) + 2 * L::kBubblePaddingX,
                    std::ceil(std::max(text.height(), 19.0)) + 2 * L::kBubblePaddingY);
}

}  // namespace

// A kind not listed here is laid out with a portrait and a bubble, so a new tip kind has to be
// added.
bool MessagingKitMessageLayout::isCentred(MessagingMessageKind kind) {
  return kind == MessagingMessageKind::ContactNotification || kind == MessagingMessageKind::DiscussionNotice ||
         kind == MessagingMessageKind::Unknown;
}

QString MessagingKitMessageLayout::tipText(const MessagingKitMessageModel& model) {
  switch (model.kind()) {
    case MessagingMessageKind::ContactNotification: {
      const QString said = model.message.content.value(u"message").toString();
      const QString request =
          MessagingKitStrings::text(QStringLiteral("Request_Friends_extra"), QStringLiteral("你好，我想加你为好友"));
      // A request that says only the default words shows them once.
      return said.isEmpty() || said == request ? request : request + QStringLiteral("：") + said;
    }
    case MessagingMessageKind::DiscussionNotice:
      return MessagingKitStrings::text(QStringLiteral("DiscussionNotice"), QStringLiteral("讨论组有了新的变化"));
    default:
      break;
  }
  return MessagingKitStrings::text(QStringLiteral("UnknownMessage"), QStringLiteral("当前版本暂不支持查看此消息"));
}

// The character bound comes first, so the search for line breaks never runs past 1000 UTF-16
// units. The added "…" can make the result one longer than that.
QString MessagingKitMessageLayout::shownText(const QString& text) {
  qsizetype end = std::min(text.size(), kShownCharacters);
  qsizetype lines = 1;
  for (qsizetype i = 0; i < end; ++i) {
    // Counting starts at 1, so the 50th line break raises it to 51 and the cut falls just before
    // that break, leaving 50 lines.
    if (text[i] == u'\n' && ++lines > kShownLines) {
      end = i;
      break;
    }
  }
  if (end == text.size()) return text;
  // Never half a surrogate pair.
  if (end > 0 && text[end - 1].isHighSurrogate()) --end;
  return text.left(end) + QStringLiteral("…");
}

MessagingKitMessageLayout MessagingKitMessageLayout::make(const MessagingKitMessageModel& model, CGFloat width,
                                                          bool showsName, MessagingKitPicture& pictures) {
  MessagingKitMessageLayout layout;
  CGFloat top = 0;
  if (model.isDisplayMessageTime) {
    layout.time = CGRectMake(0, 0, width, kTimeHeight);
    top = kTimeHeight;
  }
  // Half the margin above and half below each cell put a full margin between neighbours.
  top += kMargin / 2;
  if (isCentred(model.kind())) {
    layout.centred = true;
    // Wraps at three quarters of the list's width; the additions below leave 8 at each side of the
    // text and 4 above and below.
    const CGRect text =
        TextMeasure::boundingRectWithSize(shownText(tipText(model)), CGSizeMake(width * 0.75, 10000), tipFont());
    const CGSize tip = CGSizeMake(std::ceil(text.width()) + 16, std::ceil(text.height()) + 8);
    layout.tip = CGRectMake(std::round((width - tip.width()) / 2), top, tip.width(), tip.height());
    layout.height = layout.tip.bottom() + kMargin / 2;
    return layout;
  }
  const CGFloat side = portraitSide();
  const bool own = model.isOwn();
  // With a width of 375 and a side of 40, one's own portrait starts at 325 and another's at 10.
  layout.portrait = CGRectMake(own ? width - kMargin - side : kMargin, top, side, side);
  const bool named = showsName && !own;
  const CGSize bubble = bubbleSize(model, width, pictures);
  const CGFloat bubbleTop = top + (named ? kNameHeight : 0);
  // The bubble keeps 8 from the portrait: in that example, a bubble 100 wide starts at 217 for
  // one's own message and at 58 for another's.
  const CGFloat bubbleX = own ? layout.portrait.left() - 8 - bubble.width() : layout.portrait.right() + 8;
  if (named) layout.name = CGRectMake(bubbleX + 4, top, width * kTextWidthShare, kNameHeight - 2);
  layout.bubble = CGRectMake(bubbleX, bubbleTop, bubble.width(), bubble.height());
  const CGFloat statusY = layout.bubble.center().y() - kStatusSide / 2;
  layout.status = CGRectMake(own ? layout.bubble.left() - 6 - kStatusSide : layout.bubble.right() + 6, statusY,
                             kStatusSide, kStatusSide);
  // The portrait can be the taller part: a one-line bubble of 39 beside a portrait of 40, with no
  // name above it.
  layout.height = std::max(layout.bubble.bottom(), layout.portrait.bottom()) + kMargin / 2;
  return layout;
}
