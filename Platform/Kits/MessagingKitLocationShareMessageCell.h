#pragma once
// The message that starts a real-time location share: a bubble with the kit's pin and its text. Sharing itself
// has no service here; a tap tells the screen, which says so.

#include "Kits/MessagingKitMessageBaseCell.h"

class MessagingKitLocationShareMessageCell : public MessagingKitMessageBaseCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("MessagingKitLocationShareMessageCell");

  explicit MessagingKitLocationShareMessageCell(const CGRect& frame = {});

  void setDataModel(const MessagingKitMessageModel& model, const MessagingKitMessageLayout& layout) override;
  std::shared_ptr<UIView> contentArea() const override { return bubble_; }
  QString className() const override { return QStringLiteral("MessagingKitLocationShareMessageCell"); }

private:
  std::shared_ptr<UIView> bubble_ = std::make_shared<UIView>();
  std::shared_ptr<UIImageView> pin_ = std::make_shared<UIImageView>();
  std::shared_ptr<UILabel> label_ = std::make_shared<UILabel>();
};
