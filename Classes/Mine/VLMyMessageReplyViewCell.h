#pragma once
// A row of the reply list: who replied, "回复你:" with the unescaped reply over as many lines as it needs, the
// quoted comment and the time. The row is measured on the text it shows, in the font it is drawn with.

#include "VLMyMessageViewCell.h"

class VLMyMessagReplyModel;

class VLMyMessageReplyViewCell : public VLMyMessageViewCell {
public:
  // The shown reply text and its height within the row's width.
  static QString replyText(const VLMyMessagReplyModel& model);
  static CGFloat replyTextHeight(const VLMyMessagReplyModel& model);
  // The text's height plus the avatar row, the quote box, the time and the gaps (150).
  static CGFloat rowHeight(const VLMyMessagReplyModel& model);

  void setMessageReplyCellWithModel(const VLMyMessagReplyModel& model);

  // UIView:
  QString className() const override { return QStringLiteral("VLMyMessageReplyViewCell"); }
};
