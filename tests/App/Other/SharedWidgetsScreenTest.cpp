/*
 * Renders the share sheet, the loading animation and two toasts through ScreenDriver and judges
 * them by the pixels of screenshots. The stages run in one test, one after another on the same
 * screen: show something, let time pass until it has settled, take a shot, save it and sample it.
 * Positions are given in points of a 375-point-wide page and converted to pixels by the helpers.
 */
#include "Other/ProgressHUDToast.h"
#include "Other/VLDefineGifView.h"
#include "Other/VLProgressHUD.h"
#include "Other/VLShareView.h"
#include "VLShareViewTestAPI.h"

#include "Kits/ShareLoginBackend.h"
#include "ScreenDriver.h"
#include "UIKit/UIButton.h"

#include <gtest/gtest.h>

namespace {

// The scale comes from the shot itself, so any pixel density works: in a shot 750 wide the point
// (180, 100) is pixel (360, 200).
QColor pixelAt(const QImage& shot, const CGPoint& point) {
  const double scale = shot.width() / 375.0;
  return shot.pixelColor(int(point.x() * scale), int(point.y() * scale));
}

// The tolerance applies to each channel separately and includes its limit; alpha is ignored.
bool near(const QColor& a, const QColor& b, int tolerance = 6) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

std::shared_ptr<UIView> whitePage() {
  auto page = std::make_shared<UIView>(CGRect(0, 0, 375, 667));
  page->setBackgroundColor(Qt::white);
  return page;
}

}  // namespace

TEST(SharedWidgetsScreen, ShareSheetLoadingAnimationAndToasts) {
  ScreenDriver screen;
  screen.show(whitePage());

  // The share sheet, open with QQ installed.
  VLShareViewTestAPI::forgetInstance();
  // Set before shareInstance() is called, after the old instance was dropped, so that the sheet
  // shown here does not depend on earlier tests.
  ShareLoginBackend::setQQInstalled(true);
  auto sheet = VLShareView::shareInstance();
  sheet->shareViewWithVc(nullptr, "", nullptr, "正文", "标题", "http://vorla.example/p");
  screen.runFor(1.0);
  QImage shot = screen.screenshot();
  ASSERT_FALSE(shot.isNull());
  EXPECT_FALSE(screen.saveScreenshot("share_sheet.png").isEmpty());
  // Converting to a null view gives window coordinates, which are what the screenshot uses.
  const CGRect cancel = sheet->cancelBtn()->convertRectToView(sheet->cancelBtn()->bounds(), nullptr);
  EXPECT_TRUE(near(pixelAt(shot, CGPoint(cancel.x() + 20, cancel.center().y())), QColor(255, 209, 69)));
  EXPECT_TRUE(near(pixelAt(shot, CGPoint(180, 100)), QColor(153, 153, 153)));  // white under black at 0.4
  for (qint64 tag = VLShareView::kSinaTag; tag <= VLShareView::kQzoneTag; ++tag) {
    UIView* button = sheet->bottomView()->viewWithTag(tag);
    const CGRect rect = button->convertRectToView(button->bounds(), nullptr);
    int coloured = 0, all = 0;
    // Samples one pixel per point and wants more than a sixth of them to differ from white, which
    // a blank button would not reach.
    for (double y = rect.top(); y < rect.bottom(); y += 1)
      for (double x = rect.left(); x < rect.right(); x += 1, ++all)
        if (!near(pixelAt(shot, CGPoint(x, y)), Qt::white, 8)) ++coloured;
    EXPECT_GT(coloured, all / 6) << "icon " << tag;  // every icon draws
  }
  sheet->cancelBtnAction();
  screen.runFor(1.0);
  VLShareViewTestAPI::forgetInstance();

  // The loading animation over a page.
  auto loading = std::make_shared<VLDefineGifView>(CGRect(0, 0, 375, 667), -100, "loading");
  screen.show(loading);
  screen.runFor(0.1);
  shot = screen.screenshot();
  EXPECT_FALSE(screen.saveScreenshot("loading_view.png").isEmpty());
  int accentPixels = 0;
  for (int y = 0; y < shot.height(); y += 2)
    for (int x = 0; x < shot.width(); x += 2)
      if (near(shot.pixelColor(x, y), QColor(255, 209, 69), 10)) ++accentPixels;
  EXPECT_GT(accentPixels, 20);
  // Drawn aspect-fit: square, centred at start top + H / 2, nothing stretched to the view's full height.
  EXPECT_TRUE(near(pixelAt(shot, CGPoint(187, 30)), Qt::white, 1));
  loading->removeFromSuperview();

  // A text toast and the error toast.
  auto page = whitePage();
  screen.show(page);
  VLProgressHUD::setHud(page, "收藏成功", 0.375);
  ProgressHUDToast::showError("网络错误", page);
  // At half a second both toasts are still up; after one more second both must have removed
  // themselves from the page.
  screen.runFor(0.5);
  shot = screen.screenshot();
  EXPECT_FALSE(screen.saveScreenshot("toasts.png").isEmpty());
  EXPECT_LT(pixelAt(shot, CGPoint(187.5 - 50, 333.5 + 0.375 * 667)).lightness(), 128);  // dark panel under the text
  screen.runFor(1.0);
  EXPECT_TRUE(page->subviews().empty());
}
