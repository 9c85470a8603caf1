// The desktop's editing keys through the window host: paste, copy, cut, the caret keys, Delete and Escape.
#include "DesktopDriver.h"
#include "ScreenDriver.h"

#include "Device/Pasteboard.h"
#include "UIKit/Keyboard.h"
#include "UIKit/UITextField.h"
#include "UIKit/UITextView.h"

#include <gtest/gtest.h>

namespace {

// Refuses any edit that would pass the limit, a paste included, as a whole.
class RefusingLimit : public UITextFieldDelegate {
public:
  // The limit counts QString's UTF-16 units, not visible characters, so one emoji uses two of
  // them.
  explicit RefusingLimit(qsizetype limit) : limit_(limit) {}
  bool shouldChangeCharactersInRange(UITextField& field, const NSRange& range, const QString& string) override {
    // The length the text would have after the edit: what is there, less the range replaced, plus
    // what comes in. With "ab" and a limit of 4, pasting 你好 gives 2 - 0 + 2 = 4 and passes, while
    // 你好吗 gives 5 and the whole paste is turned down.
    return field.text().size() - range.length + string.size() <= limit_;
  }

private:
  qsizetype limit_;
};

// Leaves the field on screen, filled and holding the first responder, which the key tests need
// before they send anything. A delegate set afterwards has no say over this first text.
std::shared_ptr<UITextField> editingField(ScreenDriver& screen, const QString& text) {
  auto field = std::make_shared<UITextField>(CGRect(20, 100, 300, 45));
  screen.show(field);
  field->setText(text);
  field->becomeFirstResponder();
  return field;
}

}  // namespace

TEST(WindowKeyCommands, PastingTypesThePasteboardTextAsOneEditTheLimitTakesOrRefusesWhole) {
  const struct {
    const char* name;
    QString pasted;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString expected;
  } cases[] = {
      {"Ctrl+V within the limit", QStringLiteral("你好"), Qt::Key_V, Qt::ControlModifier, QStringLiteral("ab你好")},
      {"Shift+Insert within the limit", QStringLiteral("😀"), Qt::Key_Insert, Qt::ShiftModifier, QStringLiteral("ab😀")},
      {"over the limit, refused whole", QStringLiteral("你好吗"), Qt::Key_V, Qt::ControlModifier, QStringLiteral("ab")},
      {"nothing on the pasteboard", QString(), Qt::Key_V, Qt::ControlModifier, QStringLiteral("ab")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenDriver screen;
    auto field = editingField(screen, QStringLiteral("ab"));
    auto limit = std::make_shared<RefusingLimit>(4);
    field->setDelegate(limit);
    UIPasteboard::generalPasteboard().setString(c.pasted);
    DesktopDriver desktop;
    // Each case sends the control character that Ctrl+V carries as its text, even Shift+Insert.
    // The exact comparison below therefore also fails if that character is typed into the field,
    // most plainly in the case with nothing to paste.
    desktop.key(c.key, c.modifiers, QStringLiteral("\x16"));
    EXPECT_EQ(field->text(), c.expected);
  }
}

TEST(WindowKeyCommands, CopyAndCutTakeTheSelectionAndSelectAllMakesOne) {
  ScreenDriver screen;
  auto field = editingField(screen, QStringLiteral("早上好"));
  DesktopDriver desktop;
  // Known text put there first, so that a copy which wrongly wrote an empty selection would show
  // as a change.
  UIPasteboard::generalPasteboard().setString(QStringLiteral("旧的"));
  desktop.key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(UIPasteboard::generalPasteboard().string(), QStringLiteral("旧的")) << "no selection, nothing copied";

  field->setSelectedRange(NSMakeRange(0, 2));
  desktop.key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(UIPasteboard::generalPasteboard().string(), QStringLiteral("早上"));
  EXPECT_EQ(field->text(), QStringLiteral("早上好"));
  // Cuts the selection that the copy left in place: 早上 goes, 好 stays, and selecting all then gives
  // the range (0, 1).
  desktop.key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(field->text(), QStringLiteral("好"));
  desktop.key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(field->selectedRange(), NSMakeRange(0, 1));

  // The field now holds 好 while the pasteboard still holds 早上 from the cut, so a copy that went
  // through would be seen.
  field->setSecureTextEntry(true);
  desktop.key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(UIPasteboard::generalPasteboard().string(), QStringLiteral("早上")) << "a password is never copied";
}

TEST(WindowKeyCommands, CaretKeysMoveByCharactersAndLinesAndDeleteGoesForward) {
  ScreenDriver screen;
  auto view = std::make_shared<UITextView>(CGRect(0, 100, 375, 150));
  screen.show(view);
  view->setText(QStringLiteral("a😀b\n第二行"));
  ASSERT_TRUE(view->becomeFirstResponder());
  view->setSelectedRange(NSMakeRange(1, 0));
  DesktopDriver desktop;
  // The steps build on one another, each starting from the caret and text the last one left.
  // Offsets in the first text are a at 0, the emoji at 1 and 2, b at 3, the line break at 4, and
  // the second line from 5 to its end at 8. Deleting at 4 removes the break and joins the lines,
  // which is why Home then goes to 0 and not to 5.
  const struct {
    int key;
    qsizetype caret;
    QString text;
  } steps[] = {
      {Qt::Key_Right, 3, QStringLiteral("a😀b\n第二行")},  // over the emoji's two units
      {Qt::Key_Left, 1, QStringLiteral("a😀b\n第二行")},
      {Qt::Key_End, 4, QStringLiteral("a😀b\n第二行")},  // the end of the first line
      {Qt::Key_Right, 5, QStringLiteral("a😀b\n第二行")},
      {Qt::Key_End, 8, QStringLiteral("a😀b\n第二行")},
      {Qt::Key_Home, 5, QStringLiteral("a😀b\n第二行")},
      {Qt::Key_Delete, 5, QStringLiteral("a😀b\n二行")},
      {Qt::Key_Left, 4, QStringLiteral("a😀b\n二行")},
      {Qt::Key_Delete, 4, QStringLiteral("a😀b二行")},
      {Qt::Key_Home, 0, QStringLiteral("a😀b二行")},
      {Qt::Key_Left, 0, QStringLiteral("a😀b二行")},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
    // A key counts as handled even when it changes nothing, as the last Left at offset 0 does.
    EXPECT_TRUE(desktop.key(step.key));
    EXPECT_EQ(view->selectedRange(), NSMakeRange(step.caret, 0));
    EXPECT_EQ(view->text(), step.text);
  }
  // The range covers the emoji and b, units 1 to 3, so its end is 4; a move on from that end would
  // give 5.
  view->setSelectedRange(NSMakeRange(1, 3));
  desktop.key(Qt::Key_Right);
  EXPECT_EQ(view->selectedRange(), NSMakeRange(4, 0)) << "a selection collapses to its end";
}

TEST(WindowKeyCommands, EscapeResignsTheFirstResponderAndTheKeyboardGoes) {
  ScreenDriver screen;
  auto field = editingField(screen, QString());
  ASSERT_TRUE(Keyboard::shared().isVisible());
  DesktopDriver desktop;
  // Shows that typing reaches the field before Escape, so the refusal of b further down can only
  // come from the lost first responder.
  EXPECT_TRUE(desktop.key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
  EXPECT_TRUE(desktop.key(Qt::Key_Escape));
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_FALSE(Keyboard::shared().isVisible());
  EXPECT_FALSE(desktop.key(Qt::Key_B, Qt::NoModifier, QStringLiteral("b")));
  EXPECT_EQ(field->text(), QStringLiteral("a"));
}
