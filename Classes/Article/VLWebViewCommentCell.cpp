/*
 * The constructor creates the views once, and setCommentCellWithModel refills them for each
 * comment, so everything that differs between rows must be overwritten there. Positions chain
 * downwards: the name label places the time label, the time label places the text, and the lower
 * of text and avatar sets the row's height. The static builders and showAvatar also serve the
 * reply row, so a change to them shows in both kinds of row.
 */
#include "VLWebViewCommentCell.h"

#include "UICopyLable.h"
#include "VLCommentModel.h"

#include "Other/VLFontScale.h"
#include "Other/VLLabelSizeHeight.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPalette.h"
#include "Other/VLServerNumber.h"
#include "Other/VLThumpButton.h"

#include "Foundation/JSON.h"
#include "Foundation/URLCoding.h"
#include "Other/VLLabelSizeHeight.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLScreenClass.h"
#include "Other/VLThumpButton.h"
#include "UIKit/CALayer.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UIScreen.h"
#include "Foundation/OutsideText.h"

#include <QUrl>

namespace {

// Used for the label and for measuring its text in fillText. If the two differed, the frame would
// no longer fit the drawn lines.
constexpr CGFloat kCommentFontSize = 12.5;
constexpr CGFloat kCommentMaxHeight = 500;


std::shared_ptr<UIImage> unknownAvatar() { return UIImage::imageNamed(QStringLiteral("未登录")); }

}  // namespace

VLWebViewCommentCell::VLWebViewCommentCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  const CGFloat W = VLScreenClass::width();
  setFrame(CGRect(0, 0, W, kBuiltHeight));
  contentView()->setFrame(CGRect(0, 0, W, kBuiltHeight));
  separatorView_ = std::make_shared<UIView>(CGRect(10, 0, W - 20, 1));
  separatorView_->setBackgroundColor(VLPalette::kLightSeparator);
  addSubview(separatorView_);

  // Made without a frame; fillText gives it one for each comment.
  commentLabel_ = makeTextLabel(this, kCommentFontSize);
  commentLabel_->isHaveHot = false;
  // Has to run before buildControls, which copies the time label's font to the buttons.
  buildAuthorViews(userHeadImageView_, userNameLable_, timeLable_);

  buildControls();
  // Later subviews lie above earlier ones, so thumbUp_, added last, stays over its icon where the
  // two overlap.
  for (const std::shared_ptr<UIView>& view : std::initializer_list<std::shared_ptr<UIView>>{
           thumpImageView_, replyButton_, replyImageView_, userHeadImageView_, commentLabel_, userNameLable_,
           timeLable_, thumbUp_}) {
    contentView()->addSubview(view);
  }
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  setBackgroundColor(VLPalette::kBackground);
}

std::shared_ptr<UICopyLable> VLWebViewCommentCell::makeTextLabel(UITableViewCell* cell, CGFloat fontSize) {
  auto label = std::make_shared<UICopyLable>();
  label->setNumberOfLines(0);
  label->tableDelegate = cell;
  label->cellDelegate = cell;
  label->setTextColor(VLPalette::kText);
  label->setHighlightedTextColor(VLPalette::kDetailText);
  label->setFont(UIFont::systemFontOfSize(fontSize));
  return label;
}

// Replaces whatever the three pointers held and leaves adding the views to the caller. The frames
// are the base of both rows' layout: the avatar spans 20 to 70, the name 20 to 30 and the time, 10
// below the name, 40 to 55.
void VLWebViewCommentCell::buildAuthorViews(std::shared_ptr<UIImageView>& avatar, std::shared_ptr<UILabel>& name,
                                            std::shared_ptr<UILabel>& time) {
  avatar = std::make_shared<UIImageView>(CGRect(20, 20, 50, 50));
  // Half the side of 50, which makes a circle; without the clipping below, the picture would show
  // its square corners.
  avatar->layer().setCornerRadius(25);
  avatar->setClipsToBounds(true);

  name = std::make_shared<UILabel>(CGRect(90, 20, 170, 10));
  name->setNumberOfLines(1);
  name->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  name->setTextColor(VLPalette::kDeepAccent);
  name->setTextAlignment(NSTextAlignment::Left);

  const CGRect nameFrame = name->frame();
  time = std::make_shared<UILabel>(CGRect(nameFrame.left(), nameFrame.bottom() + 10, 100, 15));
  time->setTextColor(VLPalette::kDetailText);
  time->setNumberOfLines(1);
  time->setTextAlignment(NSTextAlignment::Left);
  time->setFont(UIFont::systemFontOfSize(VLFontScale::kFine));
}

void VLWebViewCommentCell::buildControls() {
  thumbUp_ = std::make_shared<VLThumpButton>();
  thumbUp_->setTitleColor(VLPalette::kDetailText, UIControlState::Normal);
  thumbUp_->titleLabel()->setFont(timeLable_->font());
  thumbUp_->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Center);
  thumbUp_->setClipsToBounds(true);
  // One registration for the cell's life, however often the row is filled again.
  thumbUp_->addTarget(
      this, [this](UIControl&) { thumUpDiscuss(*thumbUp_); }, UIControlEvents::TouchUpInside);
  thumpImageView_ = std::make_shared<UIImageView>();

  replyButton_ = std::make_shared<VLThumpButton>();
  replyButton_->titleLabel()->setFont(thumbUp_->titleLabel()->font());
  replyButton_->setTitleColor(VLPalette::kDetailText, UIControlState::Normal);
  replyButton_->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Center);
  replyImageView_ = std::make_shared<UIImageView>();
}

// The order matters: the text must have its new frame before the height is taken from it. The
// index path is renewed on each fill, because a reused cell would otherwise report a praise tap
// for its earlier row.
void VLWebViewCommentCell::setCommentCellWithModel(const VLCommentModel& model, const NSIndexPath& withIndexPath) {
  setViewWithCommentModel(model);
  const QString name = jsonString(model.userName);
  userNameLable_->setText(name.isEmpty() ? QStringLiteral("匿名用户") : OutsideText::name(name));
  timeLable_->setText(jsonString(model.date));
  fillText(model);
  fillAvatar(model);
  fillCounts(model);
  thumbUp_->indexPath = withIndexPath;
  // The text starts at 65, so a text 100 high ends at 165 and the row becomes 185 high. An empty
  // or one-line text ending above the avatar's bottom at 70 gives 90.
  const CGFloat textBottom = commentLabel_->frame().bottom();
  const CGFloat avatarBottom = userHeadImageView_->frame().bottom();
  setFrame(CGRect(0, 0, VLScreenClass::width(), std::max(textBottom, avatarBottom) + 20));
}

// The percent escapes are decoded before measuring, so the measured string is the one shown. The
// label takes the measured size, at most the screen width − 100 wide, which from its left edge at
// 90 leaves 10 free at the right.
void VLWebViewCommentCell::fillText(const VLCommentModel& model) {
  const QString text = URLCoding::stringByRemovingPercentEncoding(jsonString(model.comContent));
  NSTextAttributes attributes;
  attributes.font = UIFont::systemFontOfSize(kCommentFontSize);
  const CGRect size =
      VLLabelSizeHeight::sizeWithTitle(text, float(VLScreenClass::width() - 100), kCommentMaxHeight, attributes);
  commentLabel_->setText(text);
  commentLabel_->setFrame(CGRect(90, timeLable_->frame().bottom() + 10, size.width(), size.height()));
  commentLabel_->tableDelegate = this;
  commentLabel_->respondNameStr = jsonString(model.userName);
}

// Compares receiverId with the session's user id. The empty check comes before the conversion, so
// a comment without an id is never matched by whatever number an empty value would turn into.
bool VLWebViewCommentCell::isOwnComment(const VLCommentModel& model) {
  const auto session = VLLoginSingle::newinstance();
  return session->isLogined && !jsonString(model.receiverId).isEmpty() &&
         jsonInteger(model.receiverId) == session->userID;
}

void VLWebViewCommentCell::fillAvatar(const VLCommentModel& model) {
  showAvatar(*userHeadImageView_, isOwnComment(model), jsonString(model.userPhoto));
}

void VLWebViewCommentCell::showAvatar(UIImageView& avatar, bool own, const QString& address) {
  // A reused avatar may still be loading the previous comment's picture. The first two branches
  // start no load of their own, so without this the old picture could arrive late and replace
  // theirs.
  avatar.cancelImageLoad();
  if (own) {
    const auto photo = VLLoginSingle::newinstance()->userPhoto;
    // The session may have no picture yet, even for a signed-in reader.
    avatar.setImage(photo ? photo : unknownAvatar());
  } else if (address.isEmpty()) {
    avatar.setImage(unknownAvatar());
  } else {
    avatar.setImageWithURL(QUrl(address), unknownAvatar());
  }
}

// Needs no cell, so a height can be had before the row exists. It takes the text still escaped and
// decodes it itself; passing decoded text would decode it twice.
CGFloat VLWebViewCommentCell::rowHeight(const QString& escapedText) {
  NSTextAttributes attributes;
  attributes.font = UIFont::systemFontOfSize(VLFontScale::kBody);
  const CGFloat h = VLLabelSizeHeight::sizeWithTitle(URLCoding::stringByRemovingPercentEncoding(escapedText),
                                                     float(VLScreenClass::width() - 100), kCommentMaxHeight, attributes)
                        .height();
  // Both branches meet at 90 when h is 10, so the height grows without a jump: h = 0 gives 90, h =
  // 40 gives 120.
  return h > 10 ? h + 80 : 90;
}

// Each number is kept in its button's count as well as in the title, so code that is handed the
// button can read it without parsing text.
void VLWebViewCommentCell::fillCounts(const VLCommentModel& model) {
  thumbUp_->count = VLServerNumber::count<int>(model.praiseNum);
  // Any value other than 0 counts as praised.
  const bool praised = jsonInteger(model.hasPraised) != 0;
  thumpImageView_->setImage(UIImage::imageNamed(praised ? QStringLiteral("已点赞") : QStringLiteral("点赞")));
  thumbUp_->setTitle(QString::number(thumbUp_->count), UIControlState::Normal);
  replyButton_->count = VLServerNumber::count<int>(model.replyNum);
  replyButton_->setTitle(QString::number(replyButton_->count), UIControlState::Normal);
  replyImageView_->setImage(UIImage::imageNamed(QStringLiteral("正文评论")));
}

// Uses only the cell's width and the name label's top, not the model. At a width of 375 the reply
// icon starts at 275, the reply button spans 285 to 325, and the praise button and its icon start
// at 325.
void VLWebViewCommentCell::setViewWithCommentModel(const VLCommentModel&) {
  const CGFloat w = frame().width();
  const CGFloat t = userNameLable_->frame().top();
  thumbUp_->setFrame(CGRect(w - 50, t - 4, 60, 20));
  thumpImageView_->setFrame(CGRect(w - 50, t - 2, 15, 15));
  replyButton_->setFrame(CGRect(w - 90, t - 4, 40, 20));
  replyImageView_->setFrame(CGRect(w - 100, t, 15, 15));
}

// The delegate is held weakly: once it is gone, a tap does nothing.
void VLWebViewCommentCell::thumUpDiscuss(VLThumpButton& sender) {
  if (auto delegate = delegate_.lock()) delegate->thumUpDiscuss(sender);
}
