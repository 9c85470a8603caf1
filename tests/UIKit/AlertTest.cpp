// Alert views, action sheets and alert controllers pressed through the screen, with the indexes delegates hear.
#include "AlertDriver.h"
#include "ScreenDriver.h"

#include "Foundation/RunLoop.h"
#include "UIKit/AlertContentView.h"
#include "UIKit/UIActionSheet.h"
#include "UIKit/UIAlertController.h"
#include "UIKit/UIAlertView.h"

#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Pairs the tag with the index, so a test can tell which alert was answered as well as how. The
// defaulted comparison lets whole vectors of clicks be compared.
struct Click {
  qint64 tag;
  qint64 index;
  bool operator==(const Click&) const = default;
};

// Keeps clicks and dismissals in separate lists in the order they arrive, so a callback that is
// missing or repeated changes a list's length. Alerts and sheets are kept apart as well.
class AlertRecorder : public UIAlertViewDelegate, public UIActionSheetDelegate {
public:
  void clickedButtonAtIndex(UIAlertView& alert, qint64 index) override { alertClicks.push_back({alert.tag(), index}); }
  void didDismissWithButtonIndex(UIAlertView& alert, qint64 index) override { dismissed.push_back(index); }
  void clickedButtonAtIndex(UIActionSheet& sheet, qint64 index) override {
    sheetClicks.push_back({sheet.tag(), index});
  }
  // Adding a view here leaves a trace on the sheet: the later count of two subviews holds only if
  // this callback has run.
  void willPresentActionSheet(UIActionSheet& sheet) override {
    sheet.addSubview(std::make_shared<UIView>(CGRect(0, 0, 10, 10)));
  }
  std::vector<Click> alertClicks;
  std::vector<qint64> dismissed;
  std::vector<Click> sheetClicks;
};

// The white background gives screenshots a known colour behind the alert.
std::shared_ptr<UIViewController> plainScreen() {
  auto controller = std::make_shared<UIViewController>();
  controller->view()->setBackgroundColor(QColor(Qt::white));
  return controller;
}

}  // namespace

// The cancel button has index 0 and the other buttons follow from 1, so pressing "好" must report
// 1. The tag set before showing has to come back with the click.
TEST(AlertTest, AlertViewTellsItsDelegateTheButtonIndexAndKeepsItsTag) {
  ScreenDriver driver;
  driver.show(plainScreen());
  auto recorder = std::make_shared<AlertRecorder>();
  auto alert = std::make_shared<UIAlertView>(QStringLiteral("提示"), QStringLiteral("自动登录失败，请重新登录"),
                                             recorder, QStringLiteral("取消"), QStringList{QStringLiteral("好")});
  alert->setTag(123);
  EXPECT_EQ(alert->cancelButtonIndex(), 0);
  EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
  alert->show();
  ASSERT_TRUE(AlertDriver::isShowing());
  EXPECT_EQ(AlertDriver::title(), QStringLiteral("提示"));
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("自动登录失败，请重新登录"));
  EXPECT_EQ(AlertDriver::buttonTitles(), (QStringList{QStringLiteral("取消"), QStringLiteral("好")}));
  driver.saveScreenshot(QStringLiteral("controllers-alert.png"));

  // The run loop is not turned between the press and the checks: by the time this returns, both
  // callbacks have arrived and the alert is gone.
  EXPECT_TRUE(AlertDriver::pressButton(QStringLiteral("好")));
  EXPECT_EQ(recorder->alertClicks, (std::vector<Click>{{123, 1}}));
  EXPECT_EQ(recorder->dismissed, (std::vector<qint64>{1}));
  EXPECT_FALSE(AlertDriver::isShowing());
  EXPECT_FALSE(alert->isVisible());
  EXPECT_FALSE(AlertDriver::pressButton(QStringLiteral("好"))) << "nothing left to press";
}

// Two alerts are shown one after the other, but only the first is visible. Answering it brings up
// the second, without another call to show.
TEST(AlertTest, AlertsShownTogetherWaitTheirTurn) {
  ScreenDriver driver;
  driver.show(plainScreen());
  auto recorder = std::make_shared<AlertRecorder>();
  auto first = std::make_shared<UIAlertView>(QStringLiteral("推送消息"), QStringLiteral("新文章"), recorder,
                                             QStringLiteral("忽略"), QStringList{QStringLiteral("查看")});
  first->setTag(122);
  auto second = std::make_shared<UIAlertView>(QStringLiteral("新消息"), QStringLiteral("vorla"), recorder,
                                              QStringLiteral("知道了"));
  first->show();
  second->show();
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(second->isVisible());
  // Index 0 is the first alert's cancel button, "忽略".
  EXPECT_TRUE(AlertDriver::pressButtonAtIndex(0));
  EXPECT_TRUE(second->isVisible());
  EXPECT_EQ(AlertDriver::title(), QStringLiteral("新消息"));
  EXPECT_TRUE(AlertDriver::pressButton(QStringLiteral("知道了")));
  // The second alert was given no tag, so its click carries 0. Its only button is the cancel one,
  // which also has index 0.
  EXPECT_EQ(recorder->alertClicks, (std::vector<Click>{{122, 0}, {0, 0}}));
}

// Numbering starts with the destructive button if there is one, goes on through the others and
// ends with cancel. Three others and no destructive button give 0, 1 and 2, with cancel at 3; a
// destructive button alone gives 0, with cancel at 1.
TEST(AlertTest, ActionSheetIndexesPutDestructiveFirstAndCancelLast) {
  struct Case {
    QString destructive;
    QStringList others;
    QString press;
    qint64 expected;
    qint64 cancelIndex;
  };
  const std::vector<Case> cases = {
      {{},
       {QStringLiteral("小号字体"), QStringLiteral("中号字体"), QStringLiteral("大号字体")},
       QStringLiteral("中号字体"),
       1,
       3},
      {{},
       {QStringLiteral("小号字体"), QStringLiteral("中号字体"), QStringLiteral("大号字体")},
       QStringLiteral("取消"),
       3,
       3},
      {QStringLiteral("保存图片到相册"), {}, QStringLiteral("保存图片到相册"), 0, 1},
      {QStringLiteral("确定"), {}, QStringLiteral("取消"), 1, 1},
  };
  for (const Case& c : cases) {
    ScreenDriver driver;
    auto screen = plainScreen();
    driver.show(screen);
    auto recorder = std::make_shared<AlertRecorder>();
    auto sheet = std::make_shared<UIActionSheet>(QStringLiteral("设置字体"), recorder, QStringLiteral("取消"),
                                                 c.destructive, c.others);
    sheet->setTag(7);
    // Checked before the sheet is shown: the index follows from the titles alone.
    EXPECT_EQ(sheet->cancelButtonIndex(), c.cancelIndex);
    sheet->showInView(screen->view().get());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->subviews().size(), 2u) << "the delegate adds to the sheet before it shows";
    EXPECT_TRUE(AlertDriver::pressButton(c.press)) << c.press.toStdString();
    EXPECT_EQ(recorder->sheetClicks, (std::vector<Click>{{7, c.expected}})) << c.press.toStdString();
    EXPECT_FALSE(sheet->isVisible());
    // The class also tracks which sheet is up, and that has to be cleared together with the
    // sheet's own visible state.
    EXPECT_EQ(UIActionSheet::visibleActionSheet(), nullptr);
  }
}

// Code in a handler may want to present something else, so the presenter must be free by the time
// the handler runs.
TEST(AlertTest, AlertControllerRunsTheActionHandlerAfterItHasGone) {
  ScreenDriver driver;
  auto screen = plainScreen();
  driver.show(screen);
  auto alert =
      UIAlertController::alertControllerWithTitle(QStringLiteral("选择图片"), {}, UIAlertControllerStyle::Alert);
  QStringList handled;
  bool presenterWasCovered = false;
  // The handlers refer to handled and presenterWasCovered in this function, so the alert has to be
  // answered before the function returns.
  for (const QString& title : {QStringLiteral("取消"), QStringLiteral("拍照"), QStringLiteral("从相册选择")}) {
    const auto style = title == QStringLiteral("取消") ? UIAlertActionStyle::Cancel : UIAlertActionStyle::Default;
    alert->addAction(UIAlertAction::actionWithTitle(title, style, [&, screen](UIAlertAction& action) {
      handled.append(action.title());
      // Records the presenter's state at the moment the handler runs. False is also the starting
      // value, so the check below means something only together with the one that the handler was
      // called.
      presenterWasCovered = screen->presentedViewController() != nullptr;
    }));
  }
  // The alert already has a cancel action, so this one is dropped and the count stays at three.
  alert->addAction(UIAlertAction::actionWithTitle(QStringLiteral("再取消"), UIAlertActionStyle::Cancel, nullptr));
  EXPECT_EQ(alert->actions().size(), 3u) << "one cancel action only";

  screen->presentViewController(alert, true);
  RunLoop::main().runFor(1);
  EXPECT_EQ(AlertDriver::buttonTitles(),
            (QStringList{QStringLiteral("取消"), QStringLiteral("拍照"), QStringLiteral("从相册选择")}));
  EXPECT_TRUE(screen->view()->window()) << "the presenter stays on screen under an alert";
  // With false the press returns while the alert is still on its way out, which allows a look at
  // the time between press and handler.
  EXPECT_TRUE(AlertDriver::pressButton(QStringLiteral("从相册选择"), false));
  EXPECT_TRUE(handled.isEmpty()) << "the alert is still going away";
  RunLoop::main().runFor(1);
  EXPECT_EQ(handled, QStringList{QStringLiteral("从相册选择")});
  EXPECT_FALSE(presenterWasCovered);
  EXPECT_FALSE(AlertDriver::isShowing());
}

TEST(AlertTest, ActionSheetStyleControllerPutsCancelApartAtTheBottom) {
  ScreenDriver driver;
  auto screen = plainScreen();
  driver.show(screen);
  auto sheet = UIAlertController::alertControllerWithTitle({}, {}, UIAlertControllerStyle::ActionSheet);
  QString chosen;
  sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("取消"), UIAlertActionStyle::Cancel,
                                                  [&](UIAlertAction& a) { chosen = a.title(); }));
  sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("删除"), UIAlertActionStyle::Default,
                                                  [&](UIAlertAction& a) { chosen = a.title(); }));
  // Shown without animation, so the frames can be read at once.
  screen->presentViewController(sheet, false);
  auto* content = driver.find<AlertContentView>();
  ASSERT_TRUE(content);
  // Buttons are listed in the order their actions were added, not by position: 0 is cancel and 1
  // is "删除", although cancel is drawn lowest.
  const CGRect cancel = content->buttons()[0]->frame();
  const CGRect remove = content->buttons()[1]->frame();
  EXPECT_GT(cancel.top(), remove.bottom());
  // The screen is 667 points high and cancel keeps 8 points from its bottom edge, so it ends at
  // 659.
  EXPECT_NEAR(cancel.bottom(), 667 - 8, 0.5);
  EXPECT_TRUE(AlertDriver::pressButtonAtIndex(1));
  EXPECT_EQ(chosen, QStringLiteral("删除"));
}

// A screen half black, half white under the sheet: where the sheet's groups lie, both halves look the same, so no
// text behind them can be read.
TEST(AlertTest, NothingBehindAnActionSheetShowsThroughIt) {
  ScreenDriver driver;
  auto screen = plainScreen();
  // Covers the left 187 of 375 points; the rest keeps the white of the plain screen.
  auto black = std::make_shared<UIView>(CGRect(0, 0, 187, 667));
  black->setBackgroundColor(Qt::black);
  screen->view()->addSubview(black);
  driver.show(screen);
  // An empty weak pointer means that the sheet has no delegate, and it must still show.
  auto sheet = std::make_shared<UIActionSheet>(QStringLiteral("删除并且退出讨论组"), std::weak_ptr<UIActionSheetDelegate>(),
                                               QStringLiteral("取消"), QStringLiteral("确定"), QStringList{});
  sheet->showInView(screen->view().get());
  auto* content = driver.find<AlertContentView>();
  ASSERT_TRUE(content);
  const QImage shot = driver.screenshot();
  // Frames are in points and the screenshot in pixels. An image 750 pixels wide would give a scale
  // of 2, so x 30 is read at pixel 60.
  const double scale = shot.width() / 375.0;
  const CGRect panel = content->panelFrame();
  // Three heights inside the panel, near its top, middle and bottom, then one in the cancel
  // button: 667 - 8 - 20 = 639, which is 20 points above its lower edge.
  for (double y : {panel.top() + 10, panel.center().y(), panel.bottom() - 10, 667 - 8 - 20.0}) {
    SCOPED_TRACE(y);
    // The two columns mirror each other, 30 points from either edge, so one lies over black and
    // the other over white at the same place in the sheet.
    const QColor overBlack = shot.pixelColor(int(30 * scale), int(y * scale));
    const QColor overWhite = shot.pixelColor(int(345 * scale), int(y * scale));
    // Lightness runs from 0 to 255; a difference of 1 leaves room for rounding.
    EXPECT_LE(std::abs(overBlack.lightness() - overWhite.lightness()), 1);
  }
}
