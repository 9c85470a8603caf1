// The album picker on every road that opens it, in the launched application: its title "照片" reads on its bar
// whichever screen came before (the bars' appearance may give every title its colour, or none), and a picture of
// one bit a pixel picked there shows in its own two colours where the screen shows it, never as a dot grid of
// black and white.
#include "ShellTestFixture.h"

#include "ImagePickerDriver.h"
#include "ScreenDriver.h"

#include "Account/VLPersonalDataViewController.h"
#include "Account/VLPrivacyPolicyViewController.h"
#include "Account/VL_RegisterAndLoginViewController.h"
#include "Community/Editor/VLComEditTableViewController.h"
#include "Community/Users/TaviProfileSettingController.h"
#include "Home/VLSortDetailViewControl.h"
#include "Mine/VLFeedBackViewController.h"
#include "Other/TaviTools.h"
#include "Other/VLAllTypeInfoModel.h"
#include "Other/VLContrast.h"
#include "Other/VLRoutes.h"
#include "Other/VLThreeSortModel.h"
#include "Other/VLTwoSortModel.h"
#include "Shell/rootViewController.h"
#include "Tour/ScreenLegibility.h"

#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "UIKit/PhotoAlbum.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIAlertController.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITabBarController.h"

#include <QDir>
#include <QImage>
#include <cstdlib>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

namespace {

// The album's one picture: 1200 pixels square at one bit a pixel, its left half one colour, its right the other.
const QColor kLeftColour(201, 31, 117);
const QColor kRightColour(23, 171, 131);

class AlbumPickerRoadsTest : public ShellTestFixture {
protected:
  void SetUp() override {
    ShellTestFixture::SetUp();
    UserDefaults::standardUserDefaults().setBool(true, "firstLaunch");
    QImage picture(1200, 1200, QImage::Format_Mono);
    picture.setColorTable({kLeftColour.rgb(), kRightColour.rgb()});
    picture.fill(0);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = picture.width() / 2; x < picture.width(); ++x) picture.setPixel(x, y, 1);
    QDir().mkpath(PhotoAlbum::directory());
    const QString path = PhotoAlbum::directory() + QStringLiteral("/two-colours.png");
    ASSERT_TRUE(picture.save(path));
    ASSERT_EQ(QImage(path).depth(), 1);
    launch();
    RunLoop::main().runFor(1);
    mine_ = tab(3);
    ASSERT_TRUE(mine_);
  }

  std::shared_ptr<UINavigationController> tab(int index) {
    auto tabs = delegate_->rootVC()->rootTabBarController();
    tabs->setSelectedIndex(index);
    RunLoop::main().runFor(0.5);
    return std::dynamic_pointer_cast<UINavigationController>(tabs->selectedViewController());
  }

  // A category page of a light colour shown on 精选 and left again.
  void showALightCategoryPage() {
    std::shared_ptr<VLThreeSortModel> light;
    for (const auto& group : VLAllTypeInfoModel::newinstance()->allTypeArray) {
      for (const auto& two : group) {
        if (!light && !two->subArray.isEmpty() &&
            VLContrast::isLight(TaviTools::colorWithHexString(two->typeThreeColorStr)))
          light = two->subArray.front();
      }
    }
    ASSERT_TRUE(light);
    auto navigation = tab(0);
    navigation->pushViewController(VLRoutes::make(VLCategoryRoute::fromChannel(*light)), false);
    RunLoop::main().runFor(1);
    ASSERT_TRUE(std::dynamic_pointer_cast<VLSortDetailViewControl>(navigation->topViewController()));
    navigation->popToRootViewControllerAnimated(false);
    RunLoop::main().runFor(0.5);
  }

  void showThePrivacyPage() {
    mine_->pushViewController(std::make_shared<VLPrivacyPolicyViewController>(), false);
    RunLoop::main().runFor(1);
    mine_->popToRootViewControllerAnimated(false);
    RunLoop::main().runFor(0.5);
  }

  // A screen pushed on the "我" tab, laid out.
  template <class Screen>
  std::shared_ptr<Screen> pushed(std::shared_ptr<UIViewController> screen) {
    mine_->pushViewController(screen, false);
    RunLoop::main().runFor(1);
    return std::dynamic_pointer_cast<Screen>(screen);
  }

  // The roads to the album, each opening it from its screen.
  void openFromTheFirstProfile() {
    auto login = std::dynamic_pointer_cast<VL_RegisterAndLoginViewController>(VLRoutes::make(VLLoginRoute{}));
    mine_->topViewController()->presentViewController(login, false);
    RunLoop::main().runFor(1);
    login->choosePhoto();
  }
  void openFromThePersonalData() {
    pushed<VLPersonalDataViewController>(VLRoutes::make(VLPersonalDataRoute{}))->pickHeadPhoto();
  }
  void openFromTheFeedback() {
    pushed<VLFeedBackViewController>(std::make_shared<VLFeedBackViewController>(UITableViewStyle::Grouped))->addImage();
  }
  void openFromTheCommunityProfile() {
    pushed<TaviProfileSettingController>(TaviProfileSettingController::initWithUid(QString()))
        ->onClickChangeUserImage();
  }
  // "+" → "从相册选择".
  void openFromThePostEditor() {
    pushed<VLComEditTableViewController>(VLRoutes::make(VLComEditRoute{}))->showImagePicker();
    RunLoop::main().runFor(1);
    if (auto choice = std::dynamic_pointer_cast<UIAlertController>(presentedOnTop()))
      choice->actionTapped(qint64(choice->actions().size()) - 1);
    RunLoop::main().runFor(1);
  }

  std::shared_ptr<UIViewController> presentedOnTop() {
    std::shared_ptr<UIViewController> top = delegate_->rootVC();
    while (top && top->presentedViewController()) top = top->presentedViewController();
    return top;
  }

  // Whatever is presented over the root screen goes, the last presented first, and the "我" tab is at its root.
  void backToTheTab() {
    auto top = presentedOnTop();
    while (top && top->presentingViewController()) {
      auto below = top->presentingViewController();
      below->dismissViewControllerAnimated(false);
      RunLoop::main().runFor(0.5);
      top = below;
    }
    mine_->popToRootViewControllerAnimated(false);
    RunLoop::main().runFor(0.5);
  }

  // The picker on top, pictured: what the legibility check finds of its title.
  QStringList titleFindings() {
    RunLoop::main().runFor(1);
    if (!std::dynamic_pointer_cast<UIImagePickerController>(presentedOnTop())) return {QStringLiteral("no album")};
    QStringList findings;
    for (const QString& finding : ScreenLegibility::check(QStringLiteral("album"), Renderer::renderScreen()))
      if (finding.contains(QStringLiteral("照片"))) findings << finding;
    return findings;
  }

  // Pixels of the screen within a few steps of the colour.
  static int pixelsOf(const QImage& screen, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < screen.height(); ++y) {
      for (int x = 0; x < screen.width(); ++x) {
        const QColor pixel = screen.pixelColor(x, y);
        const int steps = std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                          std::abs(pixel.blue() - colour.blue());
        if (steps < 24) ++count;
      }
    }
    return count;
  }

  ScreenDriver screen_;
  ImagePickerDriver picker_{screen_};
  std::shared_ptr<UINavigationController> mine_;
};

}  // namespace

TEST_F(AlbumPickerRoadsTest, TheTitleReadsOnEveryRoadWhicheverScreenCameBefore) {
  const std::pair<const char*, std::function<void()>> roads[] = {
      {"first profile", [this] { openFromTheFirstProfile(); }},
      {"个人设置 → 头像", [this] { openFromThePersonalData(); }},
      {"feedback", [this] { openFromTheFeedback(); }},
      {"community profile → 头像", [this] { openFromTheCommunityProfile(); }},
      {"post editor → 从相册选择", [this] { openFromThePostEditor(); }},
  };
  // Right after the launch no screen has set the bars' titles; a light category page gives its own bar dark ones,
  // the privacy page makes every bar's white.
  const std::pair<const char*, std::function<void()>> moments[] = {
      {"after the launch", [] {}},
      {"after a light category page", [this] { showALightCategoryPage(); }},
      {"after the privacy page", [this] { showThePrivacyPage(); }},
  };
  for (const auto& [moment, before] : moments) {
    SCOPED_TRACE(moment);
    before();
    mine_ = tab(3);
    for (const auto& [road, open] : roads) {
      SCOPED_TRACE(road);
      open();
      const QStringList findings = titleFindings();
      EXPECT_TRUE(findings.isEmpty()) << findings.join(u'\n').toStdString();
      backToTheTab();
    }
  }
}

TEST_F(AlbumPickerRoadsTest, APictureOfOneBitAPixelShowsInItsTwoColoursOnEveryRoad) {
  const std::pair<const char*, std::function<void()>> roads[] = {
      // The portrait square is kept as the album gives it.
      {"个人设置 → 头像",
       [this] {
         openFromThePersonalData();
         ASSERT_TRUE(picker_.choosePicture(0));
         ASSERT_TRUE(picker_.pressChoose());
       }},
      {"feedback",
       [this] {
         openFromTheFeedback();
         ASSERT_TRUE(picker_.choosePicture(0));
         ASSERT_TRUE(picker_.pressChoose());
       }},
      // A tick, then the album's "完成".
      {"post editor",
       [this] {
         openFromThePostEditor();
         ASSERT_TRUE(picker_.choosePicture(0));
         ASSERT_TRUE(picker_.picker());
         picker_.picker()->finishSelection();
       }},
  };
  for (const auto& [road, pick] : roads) {
    SCOPED_TRACE(road);
    pick();
    RunLoop::main().runFor(1);
    ASSERT_FALSE(std::dynamic_pointer_cast<UIImagePickerController>(presentedOnTop())) << "the album stayed";
    const QImage shown = Renderer::renderScreen();
    EXPECT_GT(pixelsOf(shown, kLeftColour), 100);
    EXPECT_GT(pixelsOf(shown, kRightColour), 100);
    backToTheTab();
  }
}
