#pragma once
// The row layout both message lists share, for the screen width W: a round 50 x 50 avatar, the name in the
// accent colour ("匿名用户" when empty), a text line, the quoted comment (unescaped, at most two lines) in a grey
// box and the time. The user's own name shows the session's avatar; others' avatars download from their
// address, with "未登录" until they arrive or when there is none.

#include "UIKit/UITableViewCell.h"

#include <memory>

class UIImageView;
class UILabel;

class VLMyMessageViewCell : public UITableViewCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("messageCellIdentifier");

  VLMyMessageViewCell();

  std::shared_ptr<UIImageView> userHeadView() const { return userHeadView_; }
  std::shared_ptr<UILabel> userRespondNameLable() const { return userRespondNameLable_; }
  std::shared_ptr<UILabel> userRespondLable() const { return userRespondLable_; }
  std::shared_ptr<UIView> orignRespondView() const { return orignRespondView_; }
  std::shared_ptr<UILabel> orignRespondLable() const { return orignRespondLable_; }
  std::shared_ptr<UILabel> timeLable() const { return timeLable_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLMyMessageViewCell"); }

protected:
  void showPerson(const QString& name, const QString& photo);
  // The text line of `height` at y 50, then the quote box and the time below it.
  void placeBody(CGFloat textHeight, const QString& escapedComment, const QString& date);

private:
  std::shared_ptr<UIImageView> userHeadView_;
  std::shared_ptr<UILabel> userRespondNameLable_;
  std::shared_ptr<UILabel> userRespondLable_;
  std::shared_ptr<UIView> orignRespondView_;
  std::shared_ptr<UILabel> orignRespondLable_;
  std::shared_ptr<UILabel> timeLable_;
};
