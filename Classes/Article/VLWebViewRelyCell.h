#pragma once
// One reply row of the reply screen: the replier's round avatar, name and time, and the copyable reply text. The
// replies carry no sender id, so the reader's own replies are known by the session's name.

#include "UIKit/UITableViewCell.h"

#include <memory>

class UICopyLable;
class UIImageView;
class UILabel;
class VLReplyModel;

class VLWebViewRelyCell : public UITableViewCell {
public:
  VLWebViewRelyCell(UITableViewCellStyle style, const QString& reuseIdentifier);

  std::shared_ptr<UICopyLable> replyLabel() const { return replyLabel_; }
  std::shared_ptr<UIImageView> replyerHeadImageView() const { return replyerHeadImageView_; }
  std::shared_ptr<UILabel> replyerNameLable() const { return replyerNameLable_; }
  std::shared_ptr<UILabel> timeLable() const { return timeLable_; }

  void setReplyCellWithModel(const VLReplyModel& model);

  QString className() const override { return QStringLiteral("VLWebViewRelyCell"); }

private:
  std::shared_ptr<UICopyLable> replyLabel_;
  std::shared_ptr<UIImageView> replyerHeadImageView_;
  std::shared_ptr<UILabel> replyerNameLable_;
  std::shared_ptr<UILabel> timeLable_;
};
