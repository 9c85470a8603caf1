// The desktop's keyboard while an alert or action sheet is up: the alert takes every key, Return and Escape answer
// it, and the text input behind it is neither edited nor composed into.
#include "AlertDriver.h"
#include "DesktopDriver.h"
#include "ScreenDriver.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Subscription.h"
#include "UIKit/UIActionSheet.h"
#include "UIKit/UIAlertController.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UITextField.h"
#include "UIKit/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// Both delegate paths turn the index back into the button's title, so a case can compare what a
// delegate heard with what an action handler appended, in one list of titles. An index pointing at
// the wrong button shows up as a wrong title.
class AnswerRecorder : public UIAlertViewDelegate, public UIActionSheetDelegate {
public:
  void clickedButtonAtIndex(UIAlertView& alert, qint64 index) override {
    answers.append(alert.buttonTitleAtIndex(index));
  }
  void clickedButtonAtIndex(UIActionSheet& sheet, qint64 index) override {
    answers.append(sheet.buttonTitleAtIndex(index));
  }
  QStringList answers;
};

// The test holds shared pointers to both, so it can still inspect the field and present from the
// controller after they are handed to the window.
struct Screen {
  std::shared_ptr<UIViewController> controller = std::make_shared<UIViewController>();
  std::shared_ptr<UITextField> field = std::make_shared<UITextField>(CGRect(20, 100, 300, 45));
};

// The order matters: the field joins the controller's view, the view goes on screen, and only then
// does the field ask for focus. Each test therefore starts with a field that is being edited.
Screen editingScreen(ScreenDriver& driver) {
  Screen screen;
  screen.controller->view()->addSubview(screen.field);
  driver.show(screen.controller);
  screen.field->becomeFirstResponder();
  return screen;
}

// The handlers keep a reference to answers, so that list has to outlive the alert. An empty cancel
// matches none of the titles, which makes every action a default one.
std::shared_ptr<UIAlertController> alertController(UIAlertControllerStyle style, const QStringList& titles,
                                                   const QString& cancel, QStringList& answers) {
  auto alert = UIAlertController::alertControllerWithTitle(QStringLiteral("提示"), QStringLiteral("内容"), style);
  for (const QString& title : titles) {
    const auto actionStyle = title == cancel ? UIAlertActionStyle::Cancel : UIAlertActionStyle::Default;
    alert->addAction(
        UIAlertAction::actionWithTitle(title, actionStyle, [&answers](UIAlertAction& a) { answers.append(a.title()); }));
  }
  return alert;
}

}  // namespace

TEST(AlertKeys, KeysAndCompositionsReachNothingBehindAnAlert) {
  ScreenDriver driver;
  Screen screen = editingScreen(driver);
  screen.field->setText(QStringLiteral("早"));
  DesktopDriver desktop;
  // Leaves "an" as marked text after "早", so the alert arrives in the middle of a composition and
  // has to settle it.
  desktop.compose(QStringLiteral("an"));
  ASSERT_TRUE(screen.field->markedTextRange());
  QStringList answers;
  screen.controller->presentViewController(
      alertController(UIAlertControllerStyle::Alert, {QStringLiteral("确定")}, {}, answers), true);
  // Presenting is animated; the run loop has to turn before the composition's end and the input
  // method's state can be checked.
  driver.runFor(1);
  EXPECT_EQ(screen.field->text(), QStringLiteral("早an")) << "the composition is typed as it showed";
  EXPECT_FALSE(screen.field->markedTextRange());
  EXPECT_FALSE(desktop.query(Qt::ImEnabled).toBool()) << "nothing composes behind the alert";

  // The field is still the one being edited, so these would land in it if the alert did not stand
  // between. The text has to stay "早an" with neither "hao" nor "好" added.
  desktop.compose(QStringLiteral("hao"));
  desktop.commit(QStringLiteral("好"));
  // A true result means the key was consumed. It is expected even for keys that answer nothing,
  // since an unconsumed key could go on to edit the field or move its caret.
  EXPECT_TRUE(desktop.key(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")));
  EXPECT_TRUE(desktop.key(Qt::Key_Backspace));
  EXPECT_TRUE(desktop.key(Qt::Key_Delete));
  EXPECT_TRUE(desktop.key(Qt::Key_Left));
  EXPECT_TRUE(desktop.key(Qt::Key_B, Qt::NoModifier, QStringLiteral("b")));
  // The alert was built with an empty cancel title, so Escape has no button to answer, yet it is
  // still consumed.
  EXPECT_TRUE(desktop.key(Qt::Key_Escape)) << "an alert without a cancel action stays";
  driver.runFor(1);
  EXPECT_EQ(screen.field->text(), QStringLiteral("早an"));
  // Editing is not ended by the alert, only cut off from input. That is why the field takes keys
  // again after the answer without being focused anew.
  EXPECT_TRUE(screen.field->isEditing());
  EXPECT_TRUE(AlertDriver::isShowing());

  // The single action is a default one; Return picks it because there is no other.
  EXPECT_TRUE(desktop.key(Qt::Key_Return));
  driver.runFor(1);
  EXPECT_EQ(answers, QStringList{QStringLiteral("确定")});
  EXPECT_FALSE(AlertDriver::isShowing());
  EXPECT_TRUE(desktop.query(Qt::ImEnabled).toBool());
  desktop.key(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
  desktop.compose(QStringLiteral("ni"));
  // Starting from "早an", the key adds "b" and the composition shows "ni" in the text while it is
  // still marked, which gives "早anbni".
  EXPECT_EQ(screen.field->text(), QStringLiteral("早anbni")) << "the field behind takes keys again";
}

// Return answers the preferred button (the one an alert shows in bold: its cancel button) or the only one; Escape
// the cancel button where there is one.
TEST(AlertKeys, ReturnAnswersThePreferredOrOnlyButtonAndEscapeTheCancelOne) {
  // Selects the class used to put the alert up. Sheet goes through the same controller as
  // Controller and differs only in style.
  enum class Kind { Controller, Sheet, AlertView, ActionSheet };
  const struct {
    const char* what;
    Kind kind;
    QStringList titles;
    // Read only for the two controller kinds. The alert view and action sheet take their cancel
    // button from the first of titles, so those rows must list it first.
    QString cancel;
    int key;
    QString answered;  // empty: the alert stays
  } cases[] = {
      {"only action, Return", Kind::Controller, {QStringLiteral("好")}, {}, Qt::Key_Return, QStringLiteral("好")},
      {"only action, Enter", Kind::Controller, {QStringLiteral("好")}, {}, Qt::Key_Enter, QStringLiteral("好")},
      {"two defaults, Return", Kind::Controller, {QStringLiteral("拍照"), QStringLiteral("相册")}, {}, Qt::Key_Return,
       {}},
      {"cancel and other, Return", Kind::Controller, {QStringLiteral("取消"), QStringLiteral("删除")},
       QStringLiteral("取消"), Qt::Key_Return, QStringLiteral("取消")},
      {"cancel and other, Escape", Kind::Controller, {QStringLiteral("删除"), QStringLiteral("取消")},
       QStringLiteral("取消"), Qt::Key_Escape, QStringLiteral("取消")},
      {"sheet, Escape", Kind::Sheet, {QStringLiteral("拍照"), QStringLiteral("取消")}, QStringLiteral("取消"),
       Qt::Key_Escape, QStringLiteral("取消")},
      {"alert view, Escape", Kind::AlertView, {QStringLiteral("忽略"), QStringLiteral("查看")}, QStringLiteral("忽略"),
       Qt::Key_Escape, QStringLiteral("忽略")},
      {"alert view, Return", Kind::AlertView, {QStringLiteral("忽略"), QStringLiteral("查看")}, QStringLiteral("忽略"),
       Qt::Key_Return, QStringLiteral("忽略")},
      {"action sheet, Escape", Kind::ActionSheet, {QStringLiteral("取消"), QStringLiteral("小")},
       QStringLiteral("取消"), Qt::Key_Escape, QStringLiteral("取消")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Driver, field and answer lists are made anew for each case, so no answer carries over from
    // the row before.
    ScreenDriver driver;
    Screen screen = editingScreen(driver);
    DesktopDriver desktop;
    QStringList answers;
    auto recorder = std::make_shared<AnswerRecorder>();
    switch (c.kind) {
      case Kind::Controller:
      case Kind::Sheet: {
        const auto style = c.kind == Kind::Sheet ? UIAlertControllerStyle::ActionSheet : UIAlertControllerStyle::Alert;
        screen.controller->presentViewController(alertController(style, c.titles, c.cancel, answers), true);
        break;
      }
      case Kind::AlertView:
        // The only reference held here ends with this statement, so the alert has to stay alive
        // through being shown. The first title becomes the cancel button and the rest become the
        // others.
        std::make_shared<UIAlertView>(QStringLiteral("推送消息"), QStringLiteral("新文章"), recorder, c.titles.first(),
                                      c.titles.mid(1))
            ->show();
        break;
      case Kind::ActionSheet:
        // The empty string stands for no destructive button, so the sheet has just its cancel
        // button and the others.
        std::make_shared<UIActionSheet>(QStringLiteral("设置字体"), recorder, c.titles.first(), QString(),
                                        c.titles.mid(1))
            ->showInView(screen.controller->view().get());
        break;
    }
    driver.runFor(1);
    // Without this check, a case that expects no answer could pass its answer comparison although
    // no alert had ever come up.
    ASSERT_TRUE(AlertDriver::isShowing());
    EXPECT_TRUE(desktop.key(c.key));
    driver.runFor(1);
    // A case fills one list at most: handlers write to answers, delegates to the recorder. Joining
    // them lets one comparison serve every kind, and also catches a button answered twice. For two
    // defaults and Return, the joined list is empty and the alert is still showing.
    EXPECT_EQ(answers + recorder->answers, c.answered.isEmpty() ? QStringList() : QStringList{c.answered});
    EXPECT_EQ(AlertDriver::isShowing(), c.answered.isEmpty());
    EXPECT_TRUE(screen.field->text().isEmpty()) << "the key went nowhere else";
    EXPECT_TRUE(screen.field->isEditing());
    // The case with two default buttons leaves its alert up; clearing the windows keeps it from
    // taking the next case's key.
    UIWindow::resetAll();
  }
}

// A screen that presents an alert while it is being dismissed (its view leaving the window, or an answer during
// the animation): the alert stays up, presented by the screen that remains, and its keys and buttons answer it.
TEST(AlertKeys, AnAlertPresentedByAScreenBeingDismissedCanBeAnswered) {
  for (const bool whileLeaving : {true, false}) {
    SCOPED_TRACE(whileLeaving ? "as its view leaves the window" : "during the animation");
    ScreenDriver driver;
    auto base = std::make_shared<UIViewController>();
    driver.show(base);
    auto leaving = std::make_shared<UIViewController>();
    // Presented without animation, so this screen is fully up before its dismissal starts.
    base->presentViewController(leaving, false);
    QStringList answers;
    auto alert = alertController(UIAlertControllerStyle::Alert, {QStringLiteral("OK")}, {}, answers);
    std::shared_ptr<UITextField> field;
    // Declared outside the branch so that the observer is still held when the dismissal further
    // down ends the editing.
    Subscription ended;
    if (whileLeaving) {
      // Ending the field's editing as its view leaves presents the alert, as a refused composition does.
      field = std::make_shared<UITextField>(CGRect(20, 100, 300, 45));
      leaving->view()->addSubview(field);
      field->becomeFirstResponder();
      // Bound to this one field. The handler captures leaving and alert by reference, which works
      // because both live until the end of the loop body.
      ended = NotificationCenter::defaultCenter().addObserverForName(
          UITextFieldTextDidEndEditingNotification, field.get(),
          [&leaving, &alert](const Notification&) { leaving->presentViewController(alert, true); });
    }
    leaving->dismissViewControllerAnimated(true);
    // The animated dismissal has only begun when the call above returns, so this presentation
    // falls inside the animation.
    if (!whileLeaving) leaving->presentViewController(alert, true);
    driver.runFor(1);
    // The alert was presented by the leaving screen but must end up on base, or it would go away
    // together with its presenter.
    EXPECT_EQ(base->presentedViewController(), alert);
    ASSERT_TRUE(AlertDriver::isShowing());
    DesktopDriver desktop;
    EXPECT_TRUE(desktop.key(Qt::Key_Return));
    driver.runFor(1);
    EXPECT_EQ(answers, QStringList{QStringLiteral("OK")});
    EXPECT_FALSE(AlertDriver::isShowing());
    // Null here means that both the dismissed screen and the answered alert have let go of base.
    EXPECT_EQ(base->presentedViewController(), nullptr);
    UIWindow::resetAll();
  }
}
