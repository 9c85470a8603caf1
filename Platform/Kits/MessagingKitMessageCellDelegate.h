#pragma once
// What a message cell of the kit tells its conversation screen: a tap on the portrait, on the content (the
// bubble or picture), a long press on the content, and a tap on the failed mark (send again).

#include "Kits/MessagingKitMessageModel.h"

class UIView;

class MessagingKitMessageCellDelegate {
public:
  virtual ~MessagingKitMessageCellDelegate() = default;
  virtual void didTapMessageCellPortrait(const QString& userId) = 0;
  virtual void didTapMessageCellContent(const MessagingKitMessageModel& model) = 0;
  virtual void didLongPressMessageCellContent(const MessagingKitMessageModel& model, UIView& view) = 0;
  virtual void didTapFailedMark(const MessagingKitMessageModel& model) = 0;
};
