/*
 * Lays a fixed table of emoji out as keys on a horizontally paged scroll view and turns taps into
 * calls of three callbacks. The constructor creates the scroll view before the keys, because
 * buildPage() adds them to it through key(), then puts the page indicator and send button below.
 * Page count and page contents both derive from the size of emoji(). The indicator follows
 * scrolling through the delegate that make() sets, so a panel constructed directly lacks that
 * link.
 */
#include "Kits/MessagingKitEmojiPanel.h"

#include "Foundation/WeakSelf.h"
#include "Kits/MessagingKitStrings.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UILabel.h"

#include <cmath>

namespace {

// Three rows of 50 under a top margin of 10 end at 160, which leaves 10 points spare before the
// strip with the indicator and send button.
constexpr CGFloat kPagesHeight = 170;
constexpr CGFloat kKeyHeight = 50;

}  // namespace

MessagingKitEmojiPanel::MessagingKitEmojiPanel(CGFloat width) : UIView(CGRectMake(0, 0, width, kHeight)) {
  setBackgroundColor(UIColor::colorWithRGB255(244, 244, 246));
  pages_ = std::make_shared<UIScrollView>(CGRectMake(0, 0, width, kPagesHeight));
  pages_->setPagingEnabled(true);
  pages_->setShowsHorizontalScrollIndicator(false);
  pages_->setContentSize(CGSizeMake(width * numberOfPages(), kPagesHeight));
  addSubview(pages_);
  for (qint64 page = 0; page < numberOfPages(); ++page) buildPage(page, width);
  indicator_ = std::make_shared<UIPageControl>(CGRectMake(0, kPagesHeight, width - 80, 40));
  indicator_->setNumberOfPages(numberOfPages());
  indicator_->setPageIndicatorTintColor(UIColor::colorWithRGB255(200, 200, 200));
  indicator_->setCurrentPageIndicatorTintColor(UIColor::colorWithRGB255(120, 120, 120));
  addSubview(indicator_);
  sendButton_ = std::make_shared<UIButton>(CGRectMake(width - 70, kPagesHeight + 6, 60, 32));
  sendButton_->setTitle(MessagingKitStrings::text(QStringLiteral("Send"), QStringLiteral("发送")),
                        UIControlState::Normal);
  sendButton_->setTitleColor(Qt::white, UIControlState::Normal);
  sendButton_->setBackgroundColor(UIColor::colorWithRGB255(0, 122, 255));
  sendButton_->layer().setCornerRadius(4);
  // The callback is looked up at the tap, so it may be assigned after construction, and a tap
  // while it is empty does nothing. The emoji and backspace keys work the same way.
  sendButton_->addTarget(
      [this](UIControl&) {
        if (onSend) onSend();
      },
      UIControlEvents::TouchUpInside);
  addSubview(sendButton_);
}

std::shared_ptr<MessagingKitEmojiPanel> MessagingKitEmojiPanel::make(CGFloat width) {
  auto panel = std::make_shared<MessagingKitEmojiPanel>(width);
  // A weak reference to the panel needs a shared_ptr owner, which does not exist yet inside the
  // constructor.
  panel->pages_->setDelegate(std::weak_ptr<UIScrollViewDelegate>(panel));
  return panel;
}

const QStringList& MessagingKitEmojiPanel::emoji() {
  static const QStringList table = [] {
    // Smileys, gestures, hearts, animals, food and things, as code points.
    static const char32_t points[] = {
        0x1F600, 0x1F601, 0x1F602, 0x1F603, 0x1F604, 0x1F605, 0x1F606, 0x1F609, 0x1F60A, 0x1F60B, 0x1F60E, 0x1F60D,
        0x1F618, 0x1F617, 0x1F619, 0x1F61A, 0x1F642, 0x1F917, 0x1F914, 0x1F610, 0x1F611, 0x1F636, 0x1F644, 0x1F60F,
        0x1F623, 0x1F625, 0x1F62E, 0x1F910, 0x1F62F, 0x1F62A, 0x1F62B, 0x1F634, 0x1F60C, 0x1F61B, 0x1F61C, 0x1F61D,
        0x1F612, 0x1F613, 0x1F614, 0x1F615, 0x1F643, 0x1F632, 0x1F641, 0x1F616, 0x1F61E, 0x1F61F, 0x1F624, 0x1F622,
        0x1F62D, 0x1F626, 0x1F627, 0x1F628, 0x1F629, 0x1F62C, 0x1F630, 0x1F631, 0x1F633, 0x1F635, 0x1F621, 0x1F620,
        0x1F637, 0x1F912, 0x1F915, 0x1F607, 0x1F913, 0x1F608, 0x1F47B, 0x1F480, 0x1F44D, 0x1F44E, 0x1F44C, 0x1F44F,
        0x1F64F, 0x1F4AA, 0x1F44B, 0x270C,  0x1F91D, 0x2764,  0x1F494, 0x1F495, 0x1F496, 0x1F31F, 0x1F525, 0x1F4AF,
        0x1F389, 0x1F381, 0x1F382, 0x1F388, 0x1F436, 0x1F431, 0x1F43C, 0x1F437, 0x1F438, 0x1F435, 0x1F414, 0x1F427,
        0x1F34E, 0x1F349, 0x1F353, 0x1F354, 0x1F35C, 0x1F370, 0x2615,  0x1F37A, 0x26BD,  0x1F3C0, 0x1F3B5, 0x1F4DA,
        0x270F,  0x1F4BB, 0x1F4F1, 0x23F0,  0x2600,  0x1F319, 0x2601,  0x2614,  0x2744,  0x1F308, 0x1F339, 0x1F340,
    };
    QStringList list;
    // A code point above 0xFFFF becomes two UTF-16 units, so most symbols have size 2, while
    // 0x2764 has size 1.
    for (char32_t point : points) list.append(QString::fromUcs4(&point, 1));
    return list;
  }();
  return table;
}

qint64 MessagingKitEmojiPanel::numberOfPages() const {
  // Rounds up so that a partly filled last page counts: 120 emoji at 23 a page give (120 + 22) /
  // 23 = 6 pages, the last holding 5.
  return (emoji().size() + kKeysPerPage - 1) / kKeysPerPage;
}

std::shared_ptr<UIButton> MessagingKitEmojiPanel::key(const CGRect& frame) {
  auto button = std::make_shared<UIButton>(frame);
  pages_->addSubview(button);
  return button;
}

void MessagingKitEmojiPanel::buildPage(qint64 page, CGFloat width) {
  const CGFloat keyWidth = std::floor(width / kColumns);
  // Whole-point keys leave a remainder, split between both sides: a width of 375 gives keys of 46,
  // 368 in all, and a margin of 3.5.
  const CGFloat left = page * width + (width - keyWidth * kColumns) / 2;
  const UIFont font = UIFont::fontWithName(QStringLiteral("Noto Color Emoji"), 26);
  for (int slot = 0; slot < kKeysPerPage; ++slot) {
    const qint64 index = page * kKeysPerPage + slot;
    if (index >= emoji().size()) break;
    auto button = key(CGRectMake(left + (slot % kColumns) * keyWidth, 10 + (slot / kColumns) * kKeyHeight, keyWidth,
                                 kKeyHeight));
    const QString symbol = emoji()[index];
    button->setTitle(symbol, UIControlState::Normal);
    button->titleLabel()->setFont(font);
    button->addTarget(
        [this, symbol](UIControl&) {
          if (onEmoji) onEmoji(symbol);
        },
        UIControlEvents::TouchUpInside);
  }
  // Emoji slots end at 22, so the last cell of the grid is free on every page. This stands after
  // the loop so that a short last page gets its backspace in the same place.
  auto backspace = key(CGRectMake(left + (kColumns - 1) * keyWidth, 10 + (kRows - 1) * kKeyHeight, keyWidth,
                                  kKeyHeight));
  backspace->setImage(UIImage::imageNamed(QStringLiteral("Imkit.bundle/emoji_delete")), UIControlState::Normal);
  backspace->setAccessibilityLabel(QStringLiteral("emoji_delete"));
  backspace->addTarget(
      [this](UIControl&) {
        if (onBackspace) onBackspace();
      },
      UIControlEvents::TouchUpInside);
}

void MessagingKitEmojiPanel::scrollViewDidScroll(UIScrollView& scrollView) {
  const CGFloat width = scrollView.bounds().width();
  // Rounding switches the dot halfway between pages: at width 375 an offset of 180 gives page 0
  // and 200 gives page 1.
  if (width > 0) indicator_->setCurrentPage(qint64(std::lround(scrollView.contentOffset().x() / width)));
}
