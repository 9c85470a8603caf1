/*
 * Fills a reply row and computes its height before any cell exists. Text, font and width come from
 * shared helpers used for both measuring and drawing; changing one of them in a single place would
 * make the row too tall or cut the text.
 */
#include "VLMyMessageReplyViewCell.h"

#include "VLMyMessagReplyModel.h"

#include "Foundation/URLCoding.h"
#include "UIKit/TextMeasure.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "Other/VLFontScale.h"

#include <cmath>

namespace {

UIFont replyFont() { return UIFont::systemFontOfSize(VLFontScale::kCallout); }

// A screen 375 wide leaves 250 for the text.
CGFloat replyTextWidth() { return UIScreen::mainScreen().bounds().width() - 125; }

}  // namespace

QString VLMyMessageReplyViewCell::replyText(const VLMyMessagReplyModel& model) {
  return QStringLiteral("回复你:%1").arg(URLCoding::stringByRemovingPercentEncoding(model.replyerContent));
}

CGFloat VLMyMessageReplyViewCell::replyTextHeight(const VLMyMessagReplyModel& model) {
  // Rounded up so that a fraction of a point does not clip the last line.
  return std::ceil(TextMeasure::heightForWidth(replyText(model), replyFont(), replyTextWidth()));
}

// A text measured at 40.2 becomes 41, and the row 191.
CGFloat VLMyMessageReplyViewCell::rowHeight(const VLMyMessagReplyModel& model) { return replyTextHeight(model) + 150; }

void VLMyMessageReplyViewCell::setMessageReplyCellWithModel(const VLMyMessagReplyModel& model) {
  showPerson(model.replyerName, model.replyerPhoto);
  userRespondLable()->setFont(replyFont());
  // Zero lines means no limit.
  userRespondLable()->setNumberOfLines(0);
  userRespondLable()->setText(replyText(model));
  CGRect text = userRespondLable()->frame();
  text.setWidth(replyTextWidth());
  userRespondLable()->setFrame(text);
  placeBody(replyTextHeight(model), model.comment, model.replyerDate);
}
