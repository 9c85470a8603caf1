/*
 * Drives the nickname and sex editors, which work on the shared VLCommonSingleValueModel and leave
 * the saving to another screen. Confirming a choice writes the value and its change flag there and
 * pops the editor; going back writes nothing. Most cases deal with the 50-unit nickname limit,
 * which must hold for typing, pasting and input methods but must not cut a composition that is
 * still open. Text arrives through simulated keys, desktop input events or direct calls, and the
 * field, its counter and the shared model are then compared.
 */
#include "Account/VLChangeNameViewController.h"
#include "VLPersonalSexChooseViewControllerTestAPI.h"
#include "Account/VLPersonalSexChooseViewController.h"

#include "DesktopDriver.h"
#include "KeyboardDriver.h"
#include "ScreenDriver.h"
#include "Device/Pasteboard.h"
#include "Other/VLCommonSingleValueModel.h"
#include "UIKit/Keyboard.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewCell.h"
#include "UIKit/UITextField.h"

#include <gtest/gtest.h>

namespace {

// Shows the editors on a navigation stack whose root stays in place, so an editor that closes
// itself leaves exactly one controller.
class ProfileEditorsTest : public ::testing::Test {
protected:
  // The model is shared by all cases, so its values and flags are set anew; the two-unit nickname
  // 小薇 is the starting length in all the counts below.
  void SetUp() override {
    auto record = VLCommonSingleValueModel::newinstance();
    record->userName = QStringLiteral("小薇");
    record->userSex = QStringLiteral("男");
    record->namechangeBool = false;
    record->sexchangeBool = false;
    navigation_ = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    driver_.show(navigation_);
  }
  // Makes a new editor on each call and lets the push settle, so that the field has focus and the
  // rows exist before a case uses them.
  template <typename Screen>
  std::shared_ptr<Screen> pushEditor() {
    auto screen = std::make_shared<Screen>();
    navigation_->pushViewController(screen, false);
    driver_.runFor(1);
    return screen;
  }
  bool popped() const { return navigation_->viewControllers().size() == 1; }

  ScreenDriver driver_;
  std::shared_ptr<UINavigationController> navigation_;
};

}  // namespace

// The limit counts UTF-16 units, of which an emoji takes two, so a plain cut at 50 could leave
// half a character.
TEST(VLChangeNameViewController, TheLimitKeepsFiftyUnitsAndNeverSplitsASurrogatePair) {
  const QString emoji = QStringLiteral("😀");
  // 49 letters and an emoji make 51 units, and a cut at 50 would split the pair, so just the 49
  // letters stay. With 48 letters the emoji ends exactly at 50 and is kept, and only the b after
  // it goes.
  const struct {
    QString text;
    QString kept;
  } cases[] = {
      {QString(50, u'a'), QString(50, u'a')},
      {QString(51, u'a'), QString(50, u'a')},
      {QString(49, u'a') + emoji, QString(49, u'a')},
      {QString(48, u'a') + emoji + u'b', QString(48, u'a') + emoji},
      {QString(), QString()},
  };
  for (const auto& c : cases) EXPECT_EQ(VLChangeNameViewController::limitedName(c.text), c.kept) << c.text.size();
}

TEST_F(ProfileEditorsTest, TheNicknameIsCutAndCountedOnceTheCompositionEnds) {
  auto editor = pushEditor<VLChangeNameViewController>();
  auto field = editor->nameTextField();
  EXPECT_EQ(field->text(), QStringLiteral("小薇"));
  EXPECT_EQ(editor->countLabel()->text(), QStringLiteral("2/50"));
  ASSERT_TRUE(field->isFirstResponder());

  // 2 + 50 makes 52 units, and the last two are cut.
  KeyboardDriver::type(QString(50, u'x'));
  EXPECT_EQ(field->text().size(), 50);
  EXPECT_EQ(editor->countLabel()->text(), QStringLiteral("50/50"));

  // Five backspaces bring the text to 45, leaving room for the composition to cross the limit.
  KeyboardDriver::type(QStringLiteral("\b\b\b\b\b"));
  EXPECT_EQ(editor->countLabel()->text(), QStringLiteral("45/50"));
  Keyboard::shared().setPrimaryLanguage(QStringLiteral("zh-Hans"));
  // The empty commit text leaves the composition open: 45 + 7 letters gives 52 units in the field,
  // while the counter still shows 45.
  ASSERT_TRUE(KeyboardDriver::compose({"n", "ni", "nih", "niha", "nihao", "nihaoma"}, QString()));
  EXPECT_GT(field->text().size(), 50) << "an open composition is not cut";
  EXPECT_EQ(editor->countLabel()->text(), QStringLiteral("45/50")) << "nor counted";
  // Ends the composition with its letters kept as ordinary text, after which the limit applies
  // again.
  field->unmarkText();
  KeyboardDriver::type(QStringLiteral("好"));
  EXPECT_EQ(field->text().size(), 50);
  EXPECT_EQ(editor->countLabel()->text(), QStringLiteral("50/50"));
  // The keyboard language is shared, so it is put back for the cases that follow.
  Keyboard::shared().setPrimaryLanguage(QStringLiteral("en-US"));
}

// The same rule through desktop input-method events rather than the keyboard driver.
TEST_F(ProfileEditorsTest, TheDesktopInputMethodComposesTheNicknameWhichIsCutOnlyWhenTheCompositionEnds) {
  auto editor = pushEditor<VLChangeNameViewController>();
  auto field = editor->nameTextField();
  ASSERT_TRUE(field->isFirstResponder());
  KeyboardDriver::type(QString(47, u'x'));
  ASSERT_EQ(editor->countLabel()->text(), QStringLiteral("49/50"));
  Keyboard::shared().setPrimaryLanguage(QStringLiteral("zh-Hans"));
  DesktopDriver desktop;
  // Each preedit replaces the one before it, so only the five letters of nihao count: 49 + 5 = 54.
  for (const char* keys : {"n", "ni", "nih", "niha", "nihao"}) desktop.preedit(QString::fromLatin1(keys));
  EXPECT_EQ(field->text().size(), 54) << "an open composition is not cut";
  EXPECT_EQ(editor->countLabel()->text(), QStringLiteral("49/50")) << "nor counted";
  // The commit replaces those letters with two characters, 49 + 2 = 51, so only 你 fits.
  desktop.commit(QStringLiteral("你好"));
  EXPECT_EQ(field->text(), QStringLiteral("小薇") + QString(47, u'x') + QStringLiteral("你"));
  EXPECT_EQ(editor->countLabel()->text(), QStringLiteral("50/50"));
  EXPECT_FALSE(field->markedTextRange());
}

// Losing focus must end a composition in the same way as a commit, with its letters kept and then
// cut.
TEST_F(ProfileEditorsTest, ATapElsewhereDuringACompositionCommitsItAndTheNicknameIsCutAndCounted) {
  auto editor = pushEditor<VLChangeNameViewController>();
  auto field = editor->nameTextField();
  KeyboardDriver::type(QString(46, u'x'));
  Keyboard::shared().setPrimaryLanguage(QStringLiteral("zh-Hans"));
  DesktopDriver desktop;
  for (const char* keys : {"z", "zh", "zho", "zhon", "zhong"}) desktop.preedit(QString::fromLatin1(keys));
  ASSERT_EQ(editor->countLabel()->text(), QStringLiteral("48/50"));

  // The field holds 2 + 46 + 5 = 53 units at this point; once zhong is committed, the cut to 50
  // leaves zh.
  driver_.tap(CGPoint(200, 400));
  EXPECT_FALSE(field->isEditing());
  EXPECT_FALSE(field->markedTextRange());
  EXPECT_EQ(field->text(), QStringLiteral("小薇") + QString(46, u'x') + QStringLiteral("zh"));
  EXPECT_EQ(editor->countLabel()->text(), QStringLiteral("50/50"));
  Keyboard::shared().setPrimaryLanguage(QStringLiteral("en-US"));
}

// Covers presses from an instant click to a long hold, since touch handling may treat a quick
// release differently from a held one.
TEST_F(ProfileEditorsTest, AClickOfAnyLengthOnTheNicknameStartsEditingIt) {
  auto editor = pushEditor<VLChangeNameViewController>();
  auto field = editor->nameTextField();
  // Converting to a null view gives window coordinates, which the driver's touches use.
  const CGPoint onField = field->convertPointToView(field->bounds().center(), nullptr);
  for (const double hold : {0.0, 0.05, 0.1, 0.3}) {
    SCOPED_TRACE(hold);
    // The field takes focus when the editor opens and again on each pass, so editing has to be
    // ended before every press.
    driver_.tap(CGPoint(200, 400));
    ASSERT_FALSE(field->isEditing()) << "a tap elsewhere ends editing";
    auto touch = driver_.touchDown(onField);
    // With a hold of 0 the release follows the press with no run-loop time between them.
    if (hold > 0) driver_.runFor(hold);
    driver_.touchUp(touch);
    // No extra time is granted after the release: editing must have begun by now.
    driver_.runFor(0);
    EXPECT_TRUE(field->isEditing());
  }
}

TEST_F(ProfileEditorsTest, APasteIntoTheNicknameKeepsItsFirstFiftyUnits) {
  auto editor = pushEditor<VLChangeNameViewController>();
  auto field = editor->nameTextField();
  UIPasteboard::generalPasteboard().setString(QString(30, u'y'));
  DesktopDriver desktop;
  desktop.key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(editor->countLabel()->text(), QStringLiteral("32/50")) << "within the limit";
  // The second paste would make 2 + 30 + 30 = 62 units; 12 are cut, leaving 48 of the pasted
  // letters.
  desktop.key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(field->text(), QStringLiteral("小薇") + QString(48, u'y'));
  EXPECT_EQ(editor->countLabel()->text(), QStringLiteral("50/50"));
}

// Goes through the three ways out: an empty name is refused and stays, a confirmed one is kept and
// leaves, and the back button leaves without keeping anything.
TEST_F(ProfileEditorsTest, ConfirmingKeepsTheNicknameForSavingAndAnEmptyOneIsRefused) {
  auto editor = pushEditor<VLChangeNameViewController>();
  // An empty text must not reach the model, so both the old name and the cleared flag are checked
  // after the refusal.
  editor->nameTextField()->setText(QString());
  editor->saveChanges();
  driver_.runFor(0.2);
  EXPECT_TRUE(driver_.findByText(QStringLiteral("不能为空")));
  EXPECT_FALSE(VLCommonSingleValueModel::newinstance()->namechangeBool);
  EXPECT_EQ(VLCommonSingleValueModel::newinstance()->userName, QStringLiteral("小薇"));
  EXPECT_FALSE(popped());

  driver_.runFor(2);
  editor->nameTextField()->setText(QStringLiteral("小薇"));
  editor->saveChanges();
  driver_.runFor(1);
  EXPECT_TRUE(popped());
  EXPECT_TRUE(VLCommonSingleValueModel::newinstance()->namechangeBool) << "an unchanged nickname still counts";

  // Cleared by hand, so that a flag found after going back could only come from the back button.
  VLCommonSingleValueModel::newinstance()->namechangeBool = false;
  editor = pushEditor<VLChangeNameViewController>();
  editor->nameTextField()->setText(QStringLiteral("别的"));
  driver_.tap(editor->backButton().get());
  driver_.runFor(1);
  EXPECT_TRUE(popped());
  EXPECT_EQ(VLCommonSingleValueModel::newinstance()->userName, QStringLiteral("小薇"));
  EXPECT_FALSE(VLCommonSingleValueModel::newinstance()->namechangeBool);
}

// Row 0 is 男 and row 1 is 女. Choosing a different sex sets the flag, and choosing the current one
// clears it, unlike the nickname, where confirming an unchanged name sets it.
TEST_F(ProfileEditorsTest, TheSexChooserChecksTheCurrentSexAndChoosingItAgainClearsTheFlag) {
  auto chooser = pushEditor<VLPersonalSexChooseViewController>();
  auto table = VLPersonalSexChooseViewControllerTestAPI::sexChooseTableview(*chooser);
  EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath(0, 0))->accessoryType(), UITableViewCellAccessoryType::Checkmark);
  EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath(0, 1))->accessoryType(), UITableViewCellAccessoryType::None);
  driver_.tap(table->cellForRowAtIndexPath(NSIndexPath(0, 1)).get());
  driver_.runFor(1);
  EXPECT_TRUE(popped());
  EXPECT_EQ(VLCommonSingleValueModel::newinstance()->userSex, QStringLiteral("女"));
  EXPECT_TRUE(VLCommonSingleValueModel::newinstance()->sexchangeBool);

  // The second chooser opens with 女 current and the flag still set by the first choice, so the
  // cleared flag below shows that choosing the same row resets it.
  chooser = pushEditor<VLPersonalSexChooseViewController>();
  chooser->didSelectRowAtIndexPath(*VLPersonalSexChooseViewControllerTestAPI::sexChooseTableview(*chooser),
                                   NSIndexPath(0, 1));
  driver_.runFor(1);
  EXPECT_EQ(VLCommonSingleValueModel::newinstance()->userSex, QStringLiteral("女"));
  EXPECT_FALSE(VLCommonSingleValueModel::newinstance()->sexchangeBool);
}
