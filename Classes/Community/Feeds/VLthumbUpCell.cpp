#include "VLthumbUpCell.h"

#include "VLHighlightedText.h"
#include "VLMessageRowLayout.h"

#include "Other/TaviRelativeTimeString.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "Foundation/OutsideText.h"

namespace {

const QString kLikeLiked = QStringLiteral("赞了你");

}  // namespace

VLthumbUpCell::VLthumbUpCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  initView();
}

void VLthumbUpCell::initView() {
  setRowHeight(80);
  thumbUpImageView_ = VLMessageRowLayout::makePortrait();
  thumbUpNameLabel_ = VLMessageRowLayout::makeNameLabel();
  thumbUpNameLabel_->setNumberOfLines(2);
  timeLabel_ = VLMessageRowLayout::makeTimeLabel(*thumbUpNameLabel_);
  thumbUpView_ = VLMessageRowLayout::makeQuoteBox(thumbUpImageView_->frame().bottom() + 10);
  thumbContentLabel_ = VLMessageRowLayout::makeQuoteLabel(*thumbUpView_);
  thumbUpView_->addSubview(thumbContentLabel_);
  for (const auto& view :
       std::initializer_list<std::shared_ptr<UIView>>{thumbUpImageView_, thumbUpNameLabel_, timeLabel_, thumbUpView_})
    contentView()->addSubview(view);
  // The row's own view: the tap cannot outlive the row.
  contentView()->addGestureRecognizer(
      std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { tapOnCell(); }));
  setRowHeight(thumbUpView_->frame().bottom() + 10);
}

void VLthumbUpCell::setRowHeight(double height) {
  setFrame(CGRect(0, 0, UIScreen::mainScreen().bounds().width(), height));
  contentView()->setFrame(frame());
}

void VLthumbUpCell::setThumbUpCell(const CommunityLikeRef& like) {
  const CommunityUserRef creator = like ? like->creator : nullptr;
  VLMessageRowLayout::fillUser(*thumbUpImageView_, creator);
  thumbUpNameLabel_->setAttributedText(VLHighlightedText::colourFirst(
      QStringLiteral("%1 %2").arg(OutsideText::isolated(VLMessageRowLayout::nameOf(creator)), kLikeLiked), kLikeLiked));
  const CGRect name = thumbUpNameLabel_->frame();
  const CGRect time = timeLabel_->frame();
  timeLabel_->setFrame(CGRect(time.left(), name.bottom() + 5, time.width(), time.height()));
  timeLabel_->setText(like ? TaviRelativeTimeString(like->create_time) : QString());
  VLMessageRowLayout::fillQuote(*thumbUpView_, *thumbContentLabel_, like ? like->feed : nullptr,
                                thumbUpImageView_->frame().bottom() + 10);
  setRowHeight(thumbUpView_->frame().bottom() + 10);
}

void VLthumbUpCell::tapOnCell() {
  if (auto delegate = delegate_.lock()) delegate->clickThumbUp(tag());
}
