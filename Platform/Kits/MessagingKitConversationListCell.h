#pragma once
// The kit's conversation-list cell, public so that an application's own rows derive from it: the portrait (the
// kit's portrait size, round with conversation avatar style 1), the title label, the last message in a line, its
// time, the unread badge ("99+" above 99) and a tinted background for a pinned row. A portrait tap goes to
// `onPortraitTapped`.

#include "Kits/MessagingKitConversationModel.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITableViewCell.h"

#include <functional>
#include <memory>

class MessagingKitConversationListCell : public UITableViewCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("MessagingKitConversationListCell");
  static constexpr CGFloat kRowHeight = 68;
  static UIColor pinnedColor() { return UIColor::colorWithRGB255(238, 242, 248); }
  // The badge's text: the count, or "99+" above 99; empty for none.
  static QString badgeText(int unreadCount);

  explicit MessagingKitConversationListCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                            const QString& reuseIdentifier = kReuseIdentifier);

  // Shows the row; `title` is the name to show.
  virtual void setDataModel(const MessagingKitConversationModel& model, const QString& title,
                            const QString& portraitUri);
  const MessagingKitConversationModel& model() const { return model_; }

  std::shared_ptr<UIImageView> headerImageView() const { return portrait_; }
  std::shared_ptr<UILabel> conversationTitle() const { return title_; }
  std::shared_ptr<UILabel> messageContentLabel() const { return content_; }
  std::shared_ptr<UILabel> messageCreatedTimeLabel() const { return time_; }
  std::shared_ptr<UILabel> bubbleTipView() const { return badge_; }

  std::function<void(const MessagingKitConversationModel& model)> onPortraitTapped;

  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("MessagingKitConversationListCell"); }

private:
  MessagingKitConversationModel model_;
  std::shared_ptr<UIImageView> portrait_ = std::make_shared<UIImageView>();
  std::shared_ptr<UILabel> title_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> content_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> time_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> badge_ = std::make_shared<UILabel>();
};
