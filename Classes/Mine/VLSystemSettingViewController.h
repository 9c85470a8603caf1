#pragma once
// "通用设置", pushed by the "我" tab: the account (opens the personal data screen, or the login screen when
// logged out), the article font size (an action sheet), the size of the Caches folder and its clearing, the
// version and the review page. It keeps working copies of "fontSizeStr" and "isOnlyImageInWiFi" taken when the
// view loads and writes both to the user defaults and the app-state record each time it goes away.
//
// The cache is measured and cleared on one absolute, existing Caches directory, both off the main thread; a
// removal that fails is reported ("清除缓存失败") and the size shown is measured again. The review page is
// opened over https.

#include "Account/VLRegisterAndLoginDelegate.h"
#include "Foundation/Subscription.h"
#include "UIKit/UIActionSheetDelegate.h"
#include "UIKit/UITableViewController.h"

#include <QString>
#include <memory>

class ProgressHUD;
class UIActionSheet;
class UILabel;
class VLZMyViewController;

class VLSystemSettingViewController : public UITableViewController,
                                      public UIActionSheetDelegate,
                                      public VLRegisterAndLoginDelegate {
public:
  static constexpr double kRefreshDelay = 1.0;
  static constexpr double kDoneSeconds = 1.0;
  static inline const QString kReviewURL = QStringLiteral(
      "https://itunes.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=%1&pageNumber=0&sortOrdering=2"
      "&type=Purple+Software&mt=8");
  static inline const QString kAppStoreId = QStringLiteral("1050417302");

  explicit VLSystemSettingViewController(UITableViewStyle style = UITableViewStyle::Grouped);

  std::shared_ptr<VLZMyViewController> myVC() const { return myVC_; }
  void setMyVC(std::shared_ptr<VLZMyViewController> tab) { myVC_ = std::move(tab); }

  // The Caches directory as an absolute, existing path; "" when there is none.
  static QString cacheFolder();
  // Bytes of the item at `path` (every file below a folder); 0 when nothing is there.
  static qint64 fileSizeAtPath(const QString& path);
  // "%.2fMB" of a byte count.
  static QString cacheSizeText(qint64 bytes);
  // Removes everything inside `folder`, keeping the folder; false when `folder` is not an absolute, existing
  // directory or when any removal failed.
  static bool clearCacheFolder(const QString& folder);

  QString workingFontSize() const { return workingFontSize_; }
  bool workingWiFiFlag() const { return workingWiFiFlag_; }
  // True while a measurement or a clearing runs.
  bool cacheWorkRunning() const { return measuring_ || clearing_; }

  void account();
  void showFontSheet();
  void cleaning();
  void skipToAppStore();
  void getOutLogin();

  // VLRegisterAndLoginDelegate:
  void getLogin() override;

  // UIActionSheetDelegate:
  void clickedButtonAtIndex(UIActionSheet& actionSheet, qint64 buttonIndex) override;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLSystemSettingViewController"); }

  // UITableViewDataSource:
  qint64 numberOfSectionsInTableView(UITableView& tableView) override { return 3; }
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override {
    return 60;
  }
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override {
    return section == 0 ? 27 : 10;
  }
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
  friend class VLSystemSettingViewControllerTestAPI;
  std::shared_ptr<UILabel> accountLabel() const { return accountLabel_; }
  std::shared_ptr<UILabel> fontLabel() const { return fontLabel_; }
  std::shared_ptr<UILabel> cacheLabel() const { return cacheLabel_; }
  std::shared_ptr<UIActionSheet> fontSheet() const { return fontSheet_; }
  void reloadProfileRow(bool animated);
  void measureCache();
  void clearingEnded(bool removed);
  void refreshLable();
  std::shared_ptr<UILabel> valueLabel(const QString& text, CGFloat cellWidth);

  std::shared_ptr<VLZMyViewController> myVC_;
  QString workingFontSize_;
  bool workingWiFiFlag_ = false;
  QString cacheText_ = cacheSizeText(0);
  std::shared_ptr<UILabel> accountLabel_;
  std::shared_ptr<UILabel> fontLabel_;
  std::shared_ptr<UILabel> cacheLabel_;
  std::shared_ptr<UILabel> versionLabel_;
  std::shared_ptr<UIActionSheet> fontSheet_;
  std::shared_ptr<ProgressHUD> overlay_;
  bool measuring_ = false;
  bool clearing_ = false;
  Subscription refresh_;
};
