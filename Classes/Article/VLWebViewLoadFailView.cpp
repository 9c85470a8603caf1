/*
 * A tap on the retry button runs sendRequest, which passes it to a weakly held delegate. The view
 * neither loads anything nor removes itself; both are left to the owner.
 */
#include "VLWebViewLoadFailView.h"

#include "UIKit/CALayer.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIColor.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "Other/VLPalette.h"

namespace {

const QColor kDarkText = VLPalette::kText;

}  // namespace

VLWebViewLoadFailView::VLWebViewLoadFailView(const CGRect& frame) : UIView(frame) {
  const CGRect screen = UIScreen::mainScreen().bounds();
  failLabel_ = std::make_shared<UILabel>(CGRect(0.5 * screen.width() - 60, 0.5 * screen.height() - 15, 80, 30));
  failLabel_->setText(QStringLiteral("加载失败"));
  failLabel_->setTextColor(kDarkText);
  failLabel_->setTextAlignment(NSTextAlignment::Center);

  const CGRect label = failLabel_->frame();
  // Starts 1 to the right of the label and shares its top. On a screen 375 wide the label spans
  // 127.5 to 207.5 and the button 208.5 to 258.5.
  failButton_ = std::make_shared<UIButton>(CGRect(label.right() + 1, label.top(), 50, 30));
  failButton_->layer().setBorderWidth(1);
  failButton_->layer().setBorderColor(kDarkText);
  failButton_->setTitle(QStringLiteral("重试"), UIControlState::Normal);
  failButton_->setTitleColor(UIColor::blackColor(), UIControlState::Normal);
  failButton_->addTarget([this](UIControl&) { sendRequest(); }, UIControlEvents::TouchUpInside);

  addSubview(failButton_);
  addSubview(failLabel_);
}

void VLWebViewLoadFailView::sendRequest() {
  // Locking keeps the owner alive during the call. The owner may drop this view in it, so no
  // member is used afterwards.
  if (auto owner = delegate_.lock()) owner->sendRequest();
}
