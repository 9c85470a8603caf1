/*
 * Runs the settings table, whose rows lead to the account, the font size sheet, the cache clearing
 * and the review page. Values shown at the right of rows live in labels that are kept as members,
 * so that later results can change them without a table reload. Measuring and clearing the cache
 * run in the background on a path taken beforehand, and come back through weak references to
 * update the screen. Font and image settings are edited as working copies and written back when
 * the view disappears.
 */
#include "VLSystemSettingViewController.h"

#include "VLMineNavigationItem.h"
#include "VLZMyViewController.h"

#include "Article/VLArticlePageScripts.h"
#include "Foundation/Bundle.h"
#include "Foundation/Dispatch.h"
#include "Foundation/FileManager.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/UserDefaults.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPalette.h"
#include "Other/VLProgressHUD.h"
#include "Other/VLRoutes.h"
#include "Other/VLToast.h"
#include "Other/VLWhetherLoginModel.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/UIActionSheet.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"

#include <QDir>
#include <QUrl>

namespace {

// The row counts come from this list, while the index paths in this file name rows by position;
// moving a title means changing those too.
const QList<QStringList>& settingRowTitles() {
  static const QList<QStringList> titles{{QStringLiteral("  我的账号")},
                                         {QStringLiteral("  文章字体大小"), QStringLiteral("  清理缓存")},
                                         {QStringLiteral("  当前版本"), QStringLiteral("  给我评分")}};
  return titles;
}

const NSIndexPath kCacheRow(1, 1);
const NSIndexPath kMyProfileRow(0, 0);

}  // namespace

VLSystemSettingViewController::VLSystemSettingViewController(UITableViewStyle style) : UITableViewController(style) {}

// The cache folder

QString VLSystemSettingViewController::cacheFolder() {
  const QString folder = Sandbox::cachesDirectory();
  bool isDirectory = false;
  // A relative path would be resolved against the working directory, so it is turned down like an
  // empty one or a plain file.
  if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || !FileManager::fileExistsAtPath(folder, &isDirectory) ||
      !isDirectory) {
    return {};
  }
  return QDir::cleanPath(folder);
}

qint64 VLSystemSettingViewController::fileSizeAtPath(const QString& path) {
  // The empty path that cacheFolder returns when there is no folder counts as 0 bytes, and the row
  // then reads "0.00MB".
  return path.isEmpty() ? 0 : FileManager::sizeOfItemAtPath(path);
}

QString VLSystemSettingViewController::cacheSizeText(qint64 bytes) {
  // One MB is 1024 * 1024 bytes here, so 1572864 bytes give "1.50MB".
  return QString::asprintf("%.2fMB", double(bytes) / 1048576.0);
}

bool VLSystemSettingViewController::clearCacheFolder(const QString& folder) {
  bool isDirectory = false;
  // The checks of cacheFolder are repeated because this method takes any path and deletes what is
  // inside it. The empty result of cacheFolder therefore ends as false and is reported as a failed
  // clearing.
  if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || !FileManager::fileExistsAtPath(folder, &isDirectory) ||
      !isDirectory) {
    return false;
  }
  return FileManager::removeContentsOfDirectory(folder);
}

// The screen

void VLSystemSettingViewController::viewDidLoad() {
  tableView()->setScrollsToTop(false);
  VLMineNavigationItem::install(*this, QStringLiteral("通用设置"), QStringLiteral("返回"));
  // The sheet's buttons come from the same list that clickedButtonAtIndex indexes, which ties a
  // button number to a font name.
  fontSheet_ = std::make_shared<UIActionSheet>(
      QStringLiteral("设置字体"), std::static_pointer_cast<UIActionSheetDelegate>(sharedSelf(this)),
      QStringLiteral("取消"), QString(), VLArticlePageScripts::fontSizeNames());
  auto state = VLCommonSingleValueModel::newinstance();
  workingWiFiFlag_ = state->isOnlyImageInWiFi;
  workingFontSize_ = state->fontSizeStr;
}

void VLSystemSettingViewController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  VLMineNavigationItem::showBar(*this);
  // The measurement ends later, so the reload below still shows the previous cacheText_; the label
  // is corrected when the result arrives. The reload also brings the account row up to date after
  // a login or logout on another screen.
  measureCache();
  tableView()->reloadData();
}

void VLSystemSettingViewController::viewWillDisappear(bool) {
  // The stored defaults and the shared state receive the same values, so that the two agree once
  // this view has gone.
  auto& defaults = UserDefaults::standardUserDefaults();
  defaults.setBool(workingWiFiFlag_, QStringLiteral("isOnlyImageInWiFi"));
  defaults.setObject(workingFontSize_, QStringLiteral("fontSizeStr"));
  defaults.synchronize();
  auto state = VLCommonSingleValueModel::newinstance();
  state->isOnlyImageInWiFi = workingWiFiFlag_;
  state->fontSizeStr = workingFontSize_;
}

// The table

qint64 VLSystemSettingViewController::numberOfRowsInSection(UITableView&, qint64 section) {
  // A section outside the list gives an empty entry and so 0 rows.
  return settingRowTitles().value(section).size();
}

std::shared_ptr<UILabel> VLSystemSettingViewController::valueLabel(const QString& text, CGFloat cellWidth) {
  // The label ends 30 points before the right edge, which leaves room for the disclosure arrow: in
  // a cell 375 wide it runs from 100 to 345.
  auto label = std::make_shared<UILabel>(CGRect(100, 0, cellWidth - 130, 60));
  label->setTextAlignment(NSTextAlignment::Right);
  label->setTextColor(VLPalette::kSystemGrey);
  label->setText(text);
  return label;
}

std::shared_ptr<UITableViewCell> VLSystemSettingViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                      const NSIndexPath& indexPath) {
  const CGFloat width = table.bounds().width();
  // Cells are built anew instead of being reused, so each label member points to the label built
  // last for its row. Until a row has been built its member is null, hence the null checks before
  // the labels are used.
  auto cell = std::make_shared<UITableViewCell>(CGRect(0, 0, width, 60));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->textLabel()->setText(settingRowTitles().value(indexPath.section()).value(indexPath.row()));
  const bool versionRow = indexPath.section() == 2 && indexPath.row() == 0;
  cell->setAccessoryType(versionRow ? UITableViewCellAccessoryType::None
                                    : UITableViewCellAccessoryType::DisclosureIndicator);
  std::shared_ptr<UILabel> value;
  if (indexPath.section() == 0) {
    accountLabel_ = value =
        valueLabel(VLWhetherLoginModel::userWhetherLogin() ? VLLoginSingle::newinstance()->userCounter
                                                           : QStringLiteral("您还未登录"),
                   width);
  } else if (indexPath == NSIndexPath(1, 0)) {
    fontLabel_ = value = valueLabel(workingFontSize_, width);
  } else if (indexPath == kCacheRow) {
    cacheLabel_ = value = valueLabel(cacheText_, width);
  } else if (versionRow) {
    versionLabel_ = value = valueLabel(Bundle::mainBundle().shortVersionString(), width);
  }
  if (value) cell->contentView()->addSubview(value);
  return cell;
}

void VLSystemSettingViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  if (indexPath == kMyProfileRow) return account();
  if (indexPath == NSIndexPath(1, 0)) return showFontSheet();
  if (indexPath == kCacheRow) return cleaning();
  // The version row matches none of these branches, so a tap on it does nothing.
  if (indexPath == NSIndexPath(2, 1)) skipToAppStore();
}

// Account

void VLSystemSettingViewController::account() {
  if (!VLWhetherLoginModel::userWhetherLogin()) {
    VLZMyViewController::presentLogin(*this, std::static_pointer_cast<VLRegisterAndLoginDelegate>(sharedSelf(this)));
    return;
  }
  // The hooks are handed on to another screen, so they hold weak references and keep neither this
  // screen nor the tab alive. The tab is captured on its own, which lets updatedInfo reach it even
  // after this screen has gone.
  auto weak = weakSelf(this);
  VLPersonalDataHooks hooks;
  hooks.getOutLogin = [weak] {
    if (auto screen = weak.lock()) screen->getOutLogin();
  };
  hooks.updatedInfo = [tab = std::weak_ptr<VLZMyViewController>(myVC_)](const std::shared_ptr<UIImage>&) {
    if (auto me = tab.lock()) me->profileSaved();
  };
  auto screen = VLRoutes::make(VLPersonalDataRoute{std::move(hooks)});
  auto navigation = navigationController();
  if (screen && navigation) navigation->pushViewController(screen, true);
}

void VLSystemSettingViewController::reloadProfileRow(bool animated) {
  if (!myVC_) return;
  // The same index path serves two tables: in this one it is the account row, here it names the
  // first row of the table in myVC_.
  myVC_->tableView()->reloadRowsAtIndexPaths(
      {kMyProfileRow}, animated ? UITableViewRowAnimation::Automatic : UITableViewRowAnimation::None);
}

// Called through the delegate that account passes to the login screen; the logout counterpart
// below arrives through the getOutLogin hook instead.
void VLSystemSettingViewController::getLogin() { reloadProfileRow(true); }

void VLSystemSettingViewController::getOutLogin() { reloadProfileRow(false); }

// Font size

void VLSystemSettingViewController::showFontSheet() { fontSheet_->showInView(view().get()); }

void VLSystemSettingViewController::clickedButtonAtIndex(UIActionSheet&, qint64 buttonIndex) {
  // An index outside the names leaves the label as it was, so the line after this block copies
  // back the size already chosen.
  if (buttonIndex >= 0 && buttonIndex < VLArticlePageScripts::fontSizeNames().size() && fontLabel_) {
    fontLabel_->setText(VLArticlePageScripts::fontSizeNames()[buttonIndex]);
  }
  if (fontLabel_) workingFontSize_ = fontLabel_->text();
}

// Cache

void VLSystemSettingViewController::measureCache() {
  // A measurement that is still running will deliver its result to the current label, so a second
  // one is not started.
  if (measuring_) return;
  measuring_ = true;
  const QString folder = cacheFolder();
  // The worker captures only the path, not the screen, so leaving during a long measurement is
  // harmless to it; the result is then dropped because the weak reference no longer locks.
  Dispatch::globalAsync<qint64>([folder] { return fileSizeAtPath(folder); },
                                [weak = weakSelf(this)](qint64 bytes) {
                                  auto screen = weak.lock();
                                  if (!screen) return;
                                  screen->measuring_ = false;
                                  screen->cacheText_ = cacheSizeText(bytes);
                                  if (screen->cacheLabel_) screen->cacheLabel_->setText(screen->cacheText_);
                                });
}

void VLSystemSettingViewController::cleaning() {
  // Further taps are ignored until clearing_ is reset, which happens in clearingEnded after a
  // failure and in refreshLable after a success. Both paths also have to hide and release
  // overlay_.
  if (clearing_) return;
  clearing_ = true;
  overlay_ = ProgressHUD::showHUDAddedTo(view(), true);
  overlay_->setLabelText(QStringLiteral("正在清理..."));
  overlay_->setRemoveFromSuperViewOnHide(true);
  const QString folder = cacheFolder();
  Dispatch::globalAsync<bool>([folder] { return clearCacheFolder(folder); },
                              [weak = weakSelf(this)](bool removed) {
                                if (auto screen = weak.lock()) screen->clearingEnded(removed);
                              });
}

void VLSystemSettingViewController::clearingEnded(bool removed) {
  if (removed) {
    // After a success the busy overlay stays for another kRefreshDelay, and clearing_ remains true
    // during that time.
    refresh_ = RunLoop::main().schedule(kRefreshDelay, TimerModes::Default, [weak = weakSelf(this)] {
      if (auto screen = weak.lock()) screen->refreshLable();
    });
    return;
  }
  clearing_ = false;
  if (overlay_) overlay_->hide(true);
  overlay_.reset();
  VLToast::show(view(), QStringLiteral("清除缓存失败"));
  // A failed removal may still have deleted part of the files, so the old size can no longer be
  // relied on.
  measureCache();
}

void VLSystemSettingViewController::refreshLable() {
  clearing_ = false;
  // The removal reported full success, so zero is shown without measuring again. The text is
  // stored as well as shown, because a row built later takes it from cacheText_.
  cacheText_ = cacheSizeText(0);
  if (cacheLabel_) cacheLabel_->setText(cacheText_);
  if (overlay_) overlay_->hide(true);
  overlay_.reset();
  // The tick is a second overlay, shown after the busy one is told to hide; it needs no member
  // because it hides and removes itself after kDoneSeconds.
  auto done = ProgressHUD::showHUDAddedTo(view(), true);
  done->setCustomView(std::make_shared<UIImageView>(UIImage::imageNamed(QStringLiteral("勾.png"))));
  done->setMode(ProgressHUDMode::CustomView);
  done->setLabelText(QStringLiteral("清除缓存成功"));
  done->setRemoveFromSuperViewOnHide(true);
  done->hide(true, kDoneSeconds);
}

// Review page

void VLSystemSettingViewController::skipToAppStore() {
  UIApplication::sharedApplication().openURL(QUrl(kReviewURL.arg(kAppStoreId)));
}
