#pragma once
// The header of the login screen's forms: a back button whose tag names the page it leaves, and the logo, sized
// from a 667-point-high design so that it scales with the screen height.

#include "UIKit/UIView.h"

#include <functional>
#include <memory>

class UIButton;
class UIImageView;

class VLLogoAndBackView : public UIView {
public:
  explicit VLLogoAndBackView(const CGRect& frame = {});

  // Without a name the logo stays empty.
  void setBackButtonTag(qint64 tag, const QString& andLogoImage);

  // A tap on the back button tells its tag.
  void onBackTapped(std::function<void(qint64 tag)> action);

  std::shared_ptr<UIButton> leftBarBtn() const { return leftBarBtn_; }
  std::shared_ptr<UIImageView> logoImageView() const { return logoImageView_; }

  QString className() const override { return QStringLiteral("VLLogoAndBackView"); }

private:
  std::shared_ptr<UIButton> leftBarBtn_;
  std::shared_ptr<UIImageView> logoImageView_;
};
