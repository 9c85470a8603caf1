#pragma once
// Every message of a kind the kit does not know (or whose content it cannot read), under its own reuse
// identifier: the tip "当前版本暂不支持查看此消息".

#include "Kits/MessagingKitTipMessageCell.h"

class MessagingKitUnknownMessageCell : public MessagingKitTipMessageCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("MessagingKitUnknownMessageCell");

  explicit MessagingKitUnknownMessageCell(const CGRect& frame = {}) : MessagingKitTipMessageCell(frame) {}
  QString className() const override { return QStringLiteral("MessagingKitUnknownMessageCell"); }
};
