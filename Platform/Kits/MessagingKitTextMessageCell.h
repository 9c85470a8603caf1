#pragma once
// A text message: the text in a rounded bubble, green on the right for one's own, white on the left otherwise.

#include "Kits/MessagingKitMessageBaseCell.h"

class MessagingKitTextMessageCell : public MessagingKitMessageBaseCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("MessagingKitTextMessageCell");
  static UIColor ownBubbleColor() { return UIColor::colorWithRGB255(160, 231, 90); }

  explicit MessagingKitTextMessageCell(const CGRect& frame = {});

  void setDataModel(const MessagingKitMessageModel& model, const MessagingKitMessageLayout& layout) override;
  std::shared_ptr<UIView> contentArea() const override { return bubble_; }
  std::shared_ptr<UILabel> textLabel() const { return textLabel_; }
  QString className() const override { return QStringLiteral("MessagingKitTextMessageCell"); }

private:
  std::shared_ptr<UIView> bubble_ = std::make_shared<UIView>();
  std::shared_ptr<UILabel> textLabel_ = std::make_shared<UILabel>();
};
