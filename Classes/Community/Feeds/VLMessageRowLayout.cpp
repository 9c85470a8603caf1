/*
 * Builds and fills the views that message rows have in common. The make functions give each view
 * its fixed place and style once; fillUser, nameOf and fillQuote put in the data at each fill.
 * Only fillQuote changes frames: it measures the text, then sizes the label and its box, so a row
 * reads the box's bottom edge after that call to learn its own height.
 */
#include "VLMessageRowLayout.h"

#include "VLHighlightedText.h"

#include "Other/VLFontScale.h"
#include "Other/VLLabelSizeHeight.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPalette.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIScreen.h"
#include "Foundation/OutsideText.h"

#include <limits>

namespace {

double messageScreenWidth() { return UIScreen::mainScreen().bounds().width(); }

}  // namespace

std::shared_ptr<TaviImageView> VLMessageRowLayout::makePortrait() {
  auto portrait = TaviImageView::imageViewWithFrame(CGRect(kPortraitLeft, 10, 35, 35));
  portrait->setContentMode(UIViewContentMode::ScaleAspectFill);
  portrait->setClipsToBounds(true);
  // Half of the 35-point side makes a circle; clipsToBounds is what cuts the picture to it.
  portrait->layer().setCornerRadius(35 / 2.0);
  return portrait;
}

std::shared_ptr<UILabel> VLMessageRowLayout::makeNameLabel() {
  // 10 + 35 + 10 = 55: the name starts 10 points right of the portrait and runs to the screen's
  // edge.
  const double left = kPortraitLeft + 35 + 10;
  auto name = std::make_shared<UILabel>(CGRect(left, 10, messageScreenWidth() - left, 15));
  name->setTextColor(VLPalette::kText);
  name->setFont(UIFont::systemFontOfSize(VLFontScale::kFootnote));
  return name;
}

std::shared_ptr<UILabel> VLMessageRowLayout::makeTimeLabel(const UILabel& name) {
  const CGRect frame = name.frame();
  // The name spans 10 to 25, so the time spans 30 to 45 and ends level with the portrait's bottom.
  auto time = std::make_shared<UILabel>(CGRect(frame.left(), frame.bottom() + 5, frame.width(), frame.height()));
  time->setTextColor(VLPalette::kTertiaryText);
  time->setFont(UIFont::systemFontOfSize(VLFontScale::kCaption));
  return time;
}

std::shared_ptr<UIView> VLMessageRowLayout::makeQuoteBox(double top) {
  auto box = std::make_shared<UIView>(CGRect(0, top, messageScreenWidth(), 40));
  box->setBackgroundColor(VLPalette::kPaleBackground);
  return box;
}

std::shared_ptr<UILabel> VLMessageRowLayout::makeQuoteLabel(const UIView& box) {
  auto label = std::make_shared<UILabel>(
      CGRect(kPortraitLeft, 10, box.frame().width() - kPortraitLeft, box.frame().height() - 10));
  label->setTextColor(VLPalette::kSecondaryText);
  label->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  label->setNumberOfLines(2);
  return label;
}

QString VLMessageRowLayout::nameOf(const CommunityUserRef& user) {
  return user && !user->customText.isEmpty() ? user->customText : QStringLiteral("匿名用户");
}

void VLMessageRowLayout::fillUser(TaviImageView& portrait, const CommunityUserRef& user) {
  portrait.setImageURL(user ? user->iconUrlStrWithType(0) : QString(),
                       UIImage::imageNamed(QStringLiteral("TaviSDKResources.bundle/images/male")));
}

double VLMessageRowLayout::fittedHeight(const UILabel& label) {
  // An empty text takes no height at all, so rows close up instead of keeping a blank line.
  if (label.text().isEmpty()) return 0;
  return label.sizeThatFits(CGSize(label.frame().width(), std::numeric_limits<double>::max())).height();
}

void VLMessageRowLayout::fillQuote(UIView& box, UILabel& label, const CommunityFeedRef& feed, double top) {
  const QString mention = OutsideText::isolated(QLatin1Char('@') + VLLoginSingle::newinstance()->userName);
  // Both values go into one arg call, so a "%1" or "%2" typed in a nickname or post stays literal
  // text. Without a post the quote ends after the colon.
  const QString quote = QStringLiteral("%1:%2").arg(mention, feed ? feed->text : QString());
  label.setAttributedText(VLLabelSizeHeight::lineSpacing(quote, kLineSpacing));
  const double height = fittedHeight(label);
  // The colouring drops the line spacing; the height measured with it stays.
  label.setAttributedText(VLHighlightedText::colourFirst(quote, mention));
  const CGRect frame = label.frame();
  label.setFrame(CGRect(frame.left(), frame.top(), frame.width(), height));
  // The label sits 10 points down in its box, so 20 extra points leave 10 above and below: a text
  // of 30 gives a box of 50.
  box.setFrame(CGRect(0, top, box.frame().width(), height + 20));
}
