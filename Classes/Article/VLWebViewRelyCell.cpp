/*
 * Shows a reply with the comment row's shared builders and avatar logic, adding its own font size,
 * white background and height rule. The constructor creates the views once; setReplyCellWithModel
 * then refills them and ends by resizing the cell to its content.
 */
#include "VLWebViewRelyCell.h"

#include "UICopyLable.h"
#include "VLReplyModel.h"
#include "VLWebViewCommentCell.h"


#include "Foundation/URLCoding.h"
#include "Other/VLLabelSizeHeight.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLScreenClass.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UIScreen.h"
#include "Foundation/OutsideText.h"

namespace {

// Serves both the label and the measuring, which must agree for the height to fit.
constexpr CGFloat kReplyFontSize = 14;


}  // namespace

VLWebViewRelyCell::VLWebViewRelyCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  const CGFloat W = VLScreenClass::width();
  setFrame(CGRect(0, 0, W, 107));
  contentView()->setFrame(CGRect(0, 0, W, 107));
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  setBackgroundColor(UIColor::whiteColor());

  VLWebViewCommentCell::buildAuthorViews(replyerHeadImageView_, replyerNameLable_, timeLable_);
  replyLabel_ = VLWebViewCommentCell::makeTextLabel(this, kReplyFontSize);

  for (const std::shared_ptr<UIView>& view : std::initializer_list<std::shared_ptr<UIView>>{
           replyerHeadImageView_, replyLabel_, replyerNameLable_, timeLable_}) {
    contentView()->addSubview(view);
  }
}

// Unlike the comment row, the label always takes the full screen width − 100 and only its height
// is measured. The text is decoded first, so escapes don't add to the height.
void VLWebViewRelyCell::setReplyCellWithModel(const VLReplyModel& model) {
  const CGFloat W = VLScreenClass::width();
  const QString text = URLCoding::stringByRemovingPercentEncoding(model.replyContent);
  NSTextAttributes attributes;
  attributes.font = UIFont::systemFontOfSize(kReplyFontSize);
  const CGFloat height = VLLabelSizeHeight::sizeWithTitle(text, float(W - 100), 500, attributes).height();
  replyLabel_->setFrame(CGRect(90, timeLable_->frame().bottom() + 10, W - 100, height));
  replyLabel_->setText(text);
  replyLabel_->tableDelegate = this;
  replyLabel_->respondNameStr = model.replyerName;

  const auto session = VLLoginSingle::newinstance();
  // Replies are matched to the signed-in reader by name, where comments are matched by id.
  VLWebViewCommentCell::showAvatar(*replyerHeadImageView_, session->isLogined && model.replyerName == session->userName,
                                   model.replyerPhoto);
  timeLable_->setText(model.replyDate);
  replyerNameLable_->setText(model.replyerName.isEmpty() ? QStringLiteral("匿名用户")
                                                         : OutsideText::name(model.replyerName));
  // The margin of 20 belongs to the avatar side only: a text 10 high ends at 75 and the row is 90
  // high, while a text 40 high ends at 105, which is then the height.
  const CGFloat bottom = std::max(replyLabel_->frame().bottom(), replyerHeadImageView_->frame().bottom() + 20);
  setFrame(CGRect(0, 0, W, bottom));
}
