#pragma once
// A friend request in the conversation list: the requester's portrait, "新朋友", "<name> 请求加为好友" and the
// request's time, on the kit's conversation cell. Laid out from the numbers below at any width.

#include "Kits/MessagingKitConversationListCell.h"

class ZelChatListCell : public MessagingKitConversationListCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("ZelChatListCell");
  static constexpr double kTimeTop = 11;
  static constexpr double kTimeHeight = 20;
  static constexpr double kTimeWidth = 200;
  static constexpr double kTimeRight = 11;
  static constexpr double kPortraitLeft = 13;
  static constexpr double kPortraitTop = 10;
  static constexpr double kNameHeight = 18;
  static constexpr double kNameBelowPortraitTop = 2;
  static constexpr double kNameAfterPortrait = 8;
  static constexpr double kDetailBelowName = 8;
  static constexpr double kDetailIndent = 1;

  ZelChatListCell();

  // The request of `userName`, sent at `timeText`, with its portrait (the placeholder while there is none) and,
  // as on the kit's rows, its unread count in the badge over the portrait's corner.
  void showRequest(const QString& userName, const QString& portraitUri, const QString& timeText, int unreadCount = 0);

  const std::shared_ptr<UIImageView>& ivAva() const { return ivAva_; }
  const std::shared_ptr<UILabel>& lblName() const { return lblName_; }
  const std::shared_ptr<UILabel>& lblDetail() const { return lblDetail_; }
  const std::shared_ptr<UILabel>& labelTime() const { return labelTime_; }
  // The requester's name shown; empty while none is known.
  const QString& userName() const { return userName_; }

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("ZelChatListCell"); }

private:
  std::shared_ptr<UIImageView> ivAva_ = std::make_shared<UIImageView>();
  std::shared_ptr<UILabel> lblName_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> lblDetail_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> labelTime_ = std::make_shared<UILabel>();
  QString userName_;
};
