#pragma once
// One full-screen picture of the about screen, numbered 1 to 4 by its tag. Page 1 carries a back button that
// fires on touch-down; pages 1 to 3 a 150 x 150 tap area centred at the bottom that asks to turn the page.

#include "VLAboutVorlaDelegate.h"

#include "UIKit/UIImageView.h"

#include <memory>

class UIButton;
class UIGestureRecognizer;

class VLAboutVorlaImageView : public UIImageView {
public:
  static constexpr int kLastPage = 4;

  VLAboutVorlaImageView(const CGRect& frame, const QString& withImage, qint64 withTag);

  std::shared_ptr<UIView> downTapView() const { return downTapView_; }
  std::shared_ptr<UIButton> backButton() const { return backButton_; }
  std::shared_ptr<UIImageView> backImage() const { return backImage_; }
  std::weak_ptr<VLAboutVorlaDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLAboutVorlaDelegate> delegate) { delegate_ = std::move(delegate); }

  void popToMenu();
  void pageTurn(UIGestureRecognizer& recognizer);

  // UIView:
  QString className() const override { return QStringLiteral("VLAboutVorlaImageView"); }

private:
  std::shared_ptr<UIView> downTapView_;
  std::shared_ptr<UIButton> backButton_;
  std::shared_ptr<UIImageView> backImage_;
  std::weak_ptr<VLAboutVorlaDelegate> delegate_;
};
