#pragma once
// A message shown as a centred grey tip, without portrait: contact notifications and discussion notices.

#include "Kits/MessagingKitMessageBaseCell.h"

class MessagingKitTipMessageCell : public MessagingKitMessageBaseCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("MessagingKitTipMessageCell");

  explicit MessagingKitTipMessageCell(const CGRect& frame = {});

  void setDataModel(const MessagingKitMessageModel& model, const MessagingKitMessageLayout& layout) override;
  std::shared_ptr<UIView> contentArea() const override { return tipLabel_; }
  std::shared_ptr<UILabel> tipLabel() const { return tipLabel_; }
  QString className() const override { return QStringLiteral("MessagingKitTipMessageCell"); }

private:
  std::shared_ptr<UILabel> tipLabel_ = std::make_shared<UILabel>();
};
