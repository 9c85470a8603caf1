/*
 * Lays out one category row and turns taps on its follow button into delegate calls.
 * setThreeSortSubscriptionWithModel puts the category and its parent on the button and picks the
 * icons; followTapped later reads the category back from the button and goes through addFocus or
 * CancelFocus. The button is thus the only place where the row keeps its nodes, and the delegate
 * receives them with it.
 */
#include "VLThreeSortSubscriptionViewCell.h"

#include "VLthreeSortSubscriptionDelegate.h"

#include "Other/VLColumnSortButton.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "Other/VLThreeSortModel.h"
#include "Other/VLTwoSortModel.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

namespace {

constexpr CGFloat kThreeSortButtonWidth = 50;
constexpr CGFloat kThreeSortButtonHeight = 40;
constexpr CGFloat kThreeSortStateIconSide = 20;

}  // namespace

VLThreeSortSubscriptionViewCell::VLThreeSortSubscriptionViewCell(UITableViewCellStyle style,
                                                                 const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  // The row takes three quarters of the screen: with a width of 400 the cell is 300 wide and the
  // button covers x 250 to 300.
  const CGFloat width = UIScreen::mainScreen().bounds().width() * 0.75;
  setFrame(CGRect(0, 0, width, kHeight));
  contentView()->setFrame(CGRect(0, 0, width, kHeight));
  type3ImageView_ = std::make_shared<UIImageView>(CGRect(30, 17.5, 25, 25));
  type3ImageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  type3Name_ = std::make_shared<UILabel>(CGRect(80, 20, 150, 20));
  type3Name_->setTextColor(VLPalette::kLabelText);
  type3Name_->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
  button_ = std::make_shared<VLColumnSortButton>(
      CGRect(width - kThreeSortButtonWidth, 0, kThreeSortButtonWidth, kThreeSortButtonHeight));
  button_->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Right);
  button_->setTitleColor(VLPalette::kQuietText, UIControlState::Normal);
  // The frame is relative to the button, which starts at the row's top. The icon therefore spans y
  // 20 to 40 and is centred on 30, half of kHeight, like the category icon and the name.
  imageView_ = std::make_shared<UIImageView>(CGRect(0, 20, kThreeSortStateIconSide, kThreeSortStateIconSide));
  button_->addSubview(imageView_);
  button_->addTarget([this](UIControl&) { followTapped(); }, UIControlEvents::TouchUpInside);
  contentView()->addSubview(type3ImageView_);
  contentView()->addSubview(type3Name_);
  contentView()->addSubview(button_);
}

void VLThreeSortSubscriptionViewCell::setThreeSortSubscriptionWithModel(
    const std::shared_ptr<VLThreeSortModel>& model, const std::shared_ptr<VLTwoSortModel>& andTwoSortModel) {
  // The button's cellDelegate stays empty: the cell owns the button, so a strong link back would keep every
  // cell alive for good, and the page needs only the two nodes.
  button_->findType_2Delegate = andTwoSortModel;
  button_->findType_3Delegate = model;
  const QString name = model ? model->name : QString();
  const auto icon = UIImage::imageNamed(name);
  // The category's name doubles as its picture's name; a category without a bundled picture gets
  // the placeholder.
  type3ImageView_->setImage(icon ? icon : UIImage::imageNamed(QStringLiteral("载入中小图")));
  type3Name_->setText(name);
  // A null model counts as not subscribed: the row shows an empty name and the follow icon.
  const bool subscribed = model && model->isIntrest;
  imageView_->setImage(UIImage::imageNamed(subscribed ? QStringLiteral("取消关注.png") : QStringLiteral("关注.png")));
}

void VLThreeSortSubscriptionViewCell::followTapped() {
  const auto node = button_->findType_3Delegate;
  // The row has not been filled yet, or was filled with a null model, so there is nothing to
  // follow.
  if (!node) return;
  // This choice changes neither isIntrest nor the state icon. The icon is picked only in
  // setThreeSortSubscriptionWithModel, so the row has to be filled again to show a new state.
  if (node->isIntrest) CancelFocus(*button_);
  else addFocus(*button_);
}

void VLThreeSortSubscriptionViewCell::addFocus(VLColumnSortButton& button) {
  // The listener is locked for the length of the call; if it is gone, the request is dropped.
  if (auto listener = delegate.lock()) listener->addInterestCell(button);
}

void VLThreeSortSubscriptionViewCell::CancelFocus(VLColumnSortButton& button) {
  if (auto listener = delegate.lock()) listener->removecell(button);
}
