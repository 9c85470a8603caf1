#pragma once
// The first-use guide, the window's root on the first launch: four full-screen pictures stacked vertically and
// paged by swiping up or by a tap in the lower middle of pages 1 to 3. Invisible buttons on the last picture
// enter the application (a new root controller), or open the login screen on its registration or its login form.
// Building the guide registers for notifications and starts significant-change location monitoring.

#include "Shell/VLUserGuideViewImageViewDelegate.h"
#include "UIKit/UIScrollViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <memory>

class UIButton;
class UIScrollView;
class VLCommonSingleValueModel;
class VLNotificationManager;

class VLUserGuideViewController : public UIViewController,
                                  public VLUserGuideViewImageViewDelegate,
                                  public UIScrollViewDelegate {
public:
  static constexpr int kPageCount = 4;
  static constexpr qint64 kScrollViewTag = 101;

  VLUserGuideViewController() = default;

  std::shared_ptr<UIScrollView> scrollView() const { return scrollView_; }
  // The three buttons of the last page.
  std::shared_ptr<UIButton> enterButton() const { return enterButton_; }
  std::shared_ptr<UIButton> registerButton() const { return registerButton_; }
  std::shared_ptr<UIButton> loginButton() const { return loginButton_; }

  void initGuide();
  void permissionToplace();
  // Presents a new root controller.
  void enter();
  // The login screen on its registration form (whetherTouchRegister) or its login form (whetherTouchLogin).
  void enterRegister();
  void enterLogin();

  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("VLUserGuideViewController"); }

  // VLUserGuideViewImageViewDelegate: pages 1 to 3 turn to the next one.
  void pageTurn(qint64 tag) override;

  // UIScrollViewDelegate: the pages next to the one shown read their pictures.
  void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
  void addButtons(UIView& lastPage);
  // Loads the pictures of the page at `offsetY` and of its neighbours.
  void loadPicturesNear(CGFloat offsetY);
  // Presents the login screen with `flag` set for it; without a login screen the flag is put back.
  void presentLogin(bool VLCommonSingleValueModel::*flag);

  std::shared_ptr<UIScrollView> scrollView_;
  std::shared_ptr<VLCommonSingleValueModel> commonSingleValueModel_;
  std::shared_ptr<VLNotificationManager> notificationManager_;
  std::shared_ptr<UIButton> enterButton_;
  std::shared_ptr<UIButton> registerButton_;
  std::shared_ptr<UIButton> loginButton_;
};
