#include "VLDefineGifView.h"

#include "Foundation/Bundle.h"
#include "UIKit/UIScreen.h"

VLDefineGifView::VLDefineGifView(const CGRect& frame, double startTop, const QString& gifName) : UIView(frame) {
  const CGSize screen = UIScreen::mainScreen().bounds().size();
  const double width = screen.width() / kWidthDivisor;
  showGifView_ =
      std::make_shared<GifView>(CGRect(screen.width() * 0.5 - width * 0.5, startTop, width, screen.height()));
  showGifView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  showGifView_->loadData(Bundle::mainBundle().dataForResource(gifName, QStringLiteral("gif")).value_or(QByteArray()));
  addSubview(showGifView_);
}

void VLDefineGifView::willMoveToSuperview(UIView* newSuperview) {
  // Screens drop the loading view once their answer is in; its animation has no one left to show it to.
  if (!newSuperview && showGifView_) showGifView_->stopAnimating();
  UIView::willMoveToSuperview(newSuperview);
}
