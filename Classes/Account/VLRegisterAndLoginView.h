#pragma once
// The login screen's landing view: the logo header with its back button (tag 2), "注   册" (tag 22) and
// "登   录" (tag 23), and three round platform pictures without actions. The login screen makes one for page 2
// and keeps it, but does not put it on screen. The buttons go to the delegate; without one nothing happens.

#include "UIKit/UIView.h"

#include <memory>
#include <vector>

class UIButton;
class VLLogoAndBackView;
class VLRegisterAndLoginDelegte;

class VLRegisterAndLoginView : public UIView {
public:
  static constexpr qint64 kBackTag = 2;
  static constexpr qint64 kRegisterTag = 22;
  static constexpr qint64 kLoginTag = 23;

  static std::shared_ptr<VLRegisterAndLoginView> initWithFrame(const CGRect& frame);
  explicit VLRegisterAndLoginView(const CGRect& frame);

  void setDelegate(std::weak_ptr<VLRegisterAndLoginDelegte> delegate) { delegate_ = std::move(delegate); }

  std::shared_ptr<VLLogoAndBackView> header() const { return header_; }
  std::shared_ptr<UIButton> registerButton() const { return registerButton_; }
  std::shared_ptr<UIButton> loginButton() const { return loginButton_; }
  // "QQ空间1", "朋友圈", "微博1", left to right.
  const std::vector<std::shared_ptr<UIButton>>& platformButtons() const { return platformButtons_; }

  QString className() const override { return QStringLiteral("VLRegisterAndLoginView"); }

private:
  void build();
  std::shared_ptr<UIButton> borderedButton(const CGRect& frame, const QString& title, qint64 tag);
  void buildPlatformButtons(double top);

  std::weak_ptr<VLRegisterAndLoginDelegte> delegate_;
  std::shared_ptr<VLLogoAndBackView> header_;
  std::shared_ptr<UIButton> registerButton_;
  std::shared_ptr<UIButton> loginButton_;
  std::vector<std::shared_ptr<UIButton>> platformButtons_;
};
