/*
 * Builds and fills the row that the message lists share. The constructor creates the subviews once
 * at default positions; a subclass then calls showPerson for the avatar and name, and placeBody
 * for the quote and time. The subclass sets the text line itself, since placeBody only changes its
 * height.
 */
#include "VLMyMessageViewCell.h"

#include "Foundation/URLCoding.h"
#include "Other/VLFontScale.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPalette.h"
#include "Other/VLScreenClass.h"
#include "UIKit/CALayer.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "Foundation/OutsideText.h"

#include <QUrl>

namespace {


}  // namespace

VLMyMessageViewCell::VLMyMessageViewCell() : UITableViewCell(UITableViewCellStyle::Default, kReuseIdentifier) {
  const CGFloat W = VLScreenClass::width();
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  userHeadView_ = std::make_shared<UIImageView>(CGRect(15, 20, 50, 50));
  // Half of the 50-point side gives a circle, and clipping is what cuts the picture to it.
  userHeadView_->layer().setCornerRadius(25);
  userHeadView_->setClipsToBounds(true);
  userHeadView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  contentView()->addSubview(userHeadView_);
  userRespondNameLable_ = std::make_shared<UILabel>(CGRect(79, 20, W - 94, 20));
  userRespondNameLable_->setTextColor(VLPalette::kDeepAccent);
  contentView()->addSubview(userRespondNameLable_);
  userRespondLable_ = std::make_shared<UILabel>(CGRect(79, 50, W - 94, 20));
  userRespondLable_->setTextColor(VLPalette::kText);
  contentView()->addSubview(userRespondLable_);
  // The starting positions are those placeBody gives for a text height of 20: the box at 50 + 20 +
  // 20 = 90 and the time at 90 + 40 + 10 = 140.
  orignRespondView_ = std::make_shared<UIView>(CGRect(15, 90, W - 30, 40));
  orignRespondView_->setBackgroundColor(VLPalette::kDarkSeparator);
  orignRespondLable_ = std::make_shared<UILabel>(CGRect(3, 2, W - 36, 34));
  orignRespondLable_->setTextColor(VLPalette::kTertiaryText);
  orignRespondLable_->setFont(UIFont::systemFontOfSize(VLFontScale::kFootnote));
  orignRespondLable_->setNumberOfLines(2);
  orignRespondView_->addSubview(orignRespondLable_);
  contentView()->addSubview(orignRespondView_);
  timeLable_ = std::make_shared<UILabel>(CGRect(W - 132, 140, 200, 20));
  timeLable_->setTextColor(VLPalette::kTertiaryText);
  contentView()->addSubview(timeLable_);
}

void VLMyMessageViewCell::showPerson(const QString& name, const QString& photo) {
  const auto placeholder = UIImage::imageNamed(QStringLiteral("未登录"));
  auto session = VLLoginSingle::newinstance();
  // The empty check keeps a nameless sender from matching a session that has no user name.
  if (!name.isEmpty() && name == session->userName) {
    // A reused cell may still be loading the picture of its former row; without the cancel, that
    // picture could arrive later and replace this one.
    userHeadView_->cancelImageLoad();
    userHeadView_->setImage(session->userPhoto ? session->userPhoto : placeholder);
  } else if (photo.isEmpty()) {
    userHeadView_->cancelImageLoad();
    userHeadView_->setImage(placeholder);
  } else {
    userHeadView_->setImageWithURL(QUrl(photo), placeholder);
  }
  userRespondNameLable_->setText(name.isEmpty() ? QStringLiteral("匿名用户") : OutsideText::name(name));
}

void VLMyMessageViewCell::placeBody(CGFloat textHeight, const QString& escapedComment, const QString& date) {
  CGRect text = userRespondLable_->frame();
  text.setHeight(textHeight);
  userRespondLable_->setFrame(text);
  // For a textHeight of 44 the text ends at 94, the box runs from 114 to 154 and the time starts
  // at 164.
  orignRespondView_->setFrame(CGRect(15, text.bottom() + 20, VLScreenClass::width() - 30, 40));
  orignRespondLable_->setText(URLCoding::stringByRemovingPercentEncoding(escapedComment));
  timeLable_->setFrame(CGRect(VLScreenClass::width() - 132, orignRespondView_->frame().bottom() + 10, 200, 20));
  timeLable_->setText(date);
}
