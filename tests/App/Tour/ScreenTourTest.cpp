#include "Account/VLPersonalDataViewController.h"
#include "Account/VL_RegisterAndLoginViewController.h"
#include "Activity/VLVorlaAddActivityRouter.h"
#include "Activity/VLVorlaMyActivityViewController.h"
#include "Activity/VLVorlaMyCyclingViewController.h"
#include "Activity/VLVorlaMyPublicFitnessViewController.h"
#include "Home/VLSortDetailViewControl.h"
#include "Home/VLSubcriptionMainViewController.h"
#include "Shell/AppDelegate.h"
#include "Tour/ScreenTour.h"
#include "Shell/rootViewController.h"

#include "DevServer.h"
#include "TestResets.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"
#include "Foundation/UserDefaults.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UITabBarController.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The whole tour under a parallel test run on a small, busy machine (four minutes and more with every core loaded);
// the program itself keeps its own deadline.
constexpr double kBusyMachineDeadline = 480;

// Each tour gets a content server of its own: a tour signs the sample user up for activities, and the next tour
// must find the hub as the first one did.
class ScreenTourTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(server_.start());
    Settings::setValue(QStringLiteral("serverRoot"), server_.rootUrl());
  }
  void TearDown() override {
    Settings::removeValue(QStringLiteral("serverRoot"));
    UIApplication::sharedApplication().reset();
  }

  // As the program does (the harness filled the route table as main does).
  static void launch() {
    auto& application = UIApplication::sharedApplication();
    application.setDelegate(std::make_shared<AppDelegate>());
    application.launch();
  }

  // Distinct colours in a coarse sample: a blank or nearly blank picture has one or two.
  static int colours(const QImage& image) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 7) {
      for (int x = 0; x < image.width(); x += 7) seen.insert(image.pixel(x, y));
    }
    return int(seen.size());
  }

  DevServer server_{DevServer::Scripting::On};
};

}  // namespace

TEST_F(ScreenTourTest, PicturesTheLaunchScreenAndTheFourTabsThenEnds) {
  // A second launch: the root screen comes up directly.
  UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("firstLaunch"));
  launch();
  QTemporaryDir folder;
  ScreenTour tour(folder.filePath(QStringLiteral("shots")), kBusyMachineDeadline);
  ASSERT_TRUE(tour.run()) << tour.error().toStdString();

  const QStringList expected = {"01-launch.png", "02-tab1.png", "03-tab2.png", "04-tab3.png", "05-tab4.png"};
  ASSERT_GE(tour.files().size(), expected.size());
  EXPECT_TRUE(tour.skipped().isEmpty()) << tour.skipped().join(u'\n').toStdString();
  // Every button, bar item, section caption and picker of every screen reads at 3:1 and shows its whole title, but
  // for the captions whose colours their screens are given: the "我" tab's section names (1.9:1), the forward
  // count over a post's comments (2.3:1), "我的线上活动" (2.5:1) and the points page's orange hint (2.4:1).
  const QStringList givenColours = {QStringLiteral("VLZMyHeadView \""), QStringLiteral("UIView \"转发("),
                                    QStringLiteral("UIView \"我的线上活动\""),
                                    QStringLiteral("VLDayAccumulateVorlaSectionHeadView \"(首次做任务有惊喜哦!)\"")};
  QStringList illegible;
  for (const QString& finding : tour.illegibleControls()) {
    const bool given = std::any_of(givenColours.begin(), givenColours.end(),
                                   [&](const QString& caption) { return finding.contains(u": " + caption); });
    if (!given || !finding.contains(QStringLiteral(" label contrast "))) illegible.append(finding);
  }
  EXPECT_TRUE(illegible.isEmpty()) << illegible.join(u'\n').toStdString();
  QList<QImage> pictures;
  for (int i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(QFileInfo(tour.files()[i]).fileName(), expected[i]);
    const QImage picture(tour.files()[i]);
    ASSERT_FALSE(picture.isNull()) << expected[i].toStdString();
    EXPECT_GT(colours(picture), 3) << expected[i].toStdString();
    pictures.append(picture);
  }
  for (int i = 2; i < pictures.size(); ++i) EXPECT_NE(pictures[i], pictures[1]) << "tab " << i << " shows tab 1";

  auto root = ScreenTour::rootScreen();
  ASSERT_TRUE(root);
  EXPECT_TRUE(UIApplication::sharedApplication().isTerminated());
  EXPECT_GT(server_.requestCount(DevServer::longBasePath() + "/recommend/getRecommendPage"), 0);
}

TEST_F(ScreenTourTest, TheFirstLaunchPicturesTheGuideAndEntersTheRootScreen) {
  launch();
  EXPECT_EQ(ScreenTour::rootScreen(), nullptr) << "the first launch shows the guide";
  QTemporaryDir folder;
  ScreenTour tour(folder.path(), kBusyMachineDeadline, ScreenTour::Coverage::LaunchAndTabs);
  ASSERT_TRUE(tour.run()) << tour.error().toStdString();
  EXPECT_GE(tour.files().size(), 5);
  EXPECT_TRUE(ScreenTour::rootScreen());
  EXPECT_TRUE(UIApplication::sharedApplication().isTerminated());
  // Ending as the phone does archives the not-logged-in user's session and subscriptions.
  const QDir documents(Sandbox::documentsDirectory());
  EXPECT_TRUE(documents.exists(QStringLiteral("LocalLoginSingle.data")));
  EXPECT_TRUE(documents.exists(QStringLiteral("LocalThirdType.data")));
}

TEST_F(ScreenTourTest, AFolderThatCannotBeMadeIsReported) {
  launch();
  QTemporaryDir folder;
  QFile blocker(folder.filePath(QStringLiteral("file")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ScreenTour tour(folder.filePath(QStringLiteral("file/shots")));
  EXPECT_FALSE(tour.run());
  EXPECT_TRUE(tour.error().contains(QStringLiteral("file/shots")));
  EXPECT_TRUE(tour.files().isEmpty());
}

TEST_F(ScreenTourTest, AStepThatCannotBeTakenIsSkippedAndTheTourGoesOn) {
  UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("firstLaunch"));
  launch();
  QTemporaryDir folder;
  ScreenTour tour(folder.path(), kBusyMachineDeadline, ScreenTour::Coverage::LaunchAndTabs);
  tour.addStep(QStringLiteral("missing"), [](ScreenTour& t) { return t.fail(QStringLiteral("no such screen")); });
  tour.addStep(QStringLiteral("after"), [](ScreenTour& t) { return t.save(QStringLiteral("after")); });
  ASSERT_TRUE(tour.run()) << tour.error().toStdString();
  EXPECT_EQ(tour.skipped(), QStringList{QStringLiteral("missing: no such screen")});
  EXPECT_TRUE(tour.files().last().endsWith(QStringLiteral("-after.png")));
  EXPECT_TRUE(UIApplication::sharedApplication().isTerminated());
}
