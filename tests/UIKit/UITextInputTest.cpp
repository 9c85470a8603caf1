// Text fields and text views typed into through the first responder, with the stand-in keyboard's notifications.
#include "KeyboardDriver.h"
#include "ScreenDriver.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "UIKit/Keyboard.h"
#include "UIKit/UITextField.h"
#include "UIKit/UITextView.h"

#include <gtest/gtest.h>

namespace {

// Answers the edit questions of both fields and text views with one length rule, and records what
// it was asked so that tests can check it. Sizes are QString sizes, so the limit counts UTF-16
// units: 😀 uses up two of them.
class LimitDelegate : public UITextFieldDelegate, public UITextViewDelegate {
public:
  explicit LimitDelegate(qsizetype limit) : limit_(limit) {}
  bool shouldChangeCharactersInRange(UITextField& field, const NSRange& range, const QString& string) override {
    // Stored before the verdict, so refused edits are in the list as well; a test can look at
    // back() straight after a refusal.
    ranges.push_back(range);
    // This is the length the edit would leave. With a limit of 5, one more letter after "abcde"
    // gives 5 - 0 + 1 = 6 and is refused, while a backspace gives 5 - 1 + 0 = 4 and passes.
    return field.text().size() - range.length + string.size() <= limit_;
  }
  bool shouldChangeTextInRange(UITextView& view, const NSRange& range, const QString& text) override {
    ranges.push_back(range);
    return view.text().size() - range.length + text.size() <= limit_;
  }
  bool textFieldShouldReturn(UITextField&) override {
    ++returns;
    return true;
  }
  bool textFieldShouldClear(UITextField&) override {
    // Counted whichever answer follows, so a refused clear still shows that the delegate was
    // asked.
    ++clears;
    return allowClear;
  }
  void textViewDidChange(UITextView&) override { ++viewChanges; }

  std::vector<NSRange> ranges;
  int returns = 0;
  int clears = 0;
  int viewChanges = 0;
  bool allowClear = true;

private:
  qsizetype limit_;
};

// Collects keyboard notifications from its construction on, so it has to exist before the
// responder change under test. The observers capture this, so a copied or moved log would leave
// them writing into the first object.
struct KeyboardLog {
  KeyboardLog() {
    for (const QString& name : {UIKeyboardWillShowNotification, UIKeyboardDidShowNotification,
                                UIKeyboardWillHideNotification, UIKeyboardDidHideNotification}) {
      // The name is captured by value: the loop variable refers to an element of a temporary list
      // that is gone by the time a notification arrives.
      subscriptions.push_back(
          NotificationCenter::defaultCenter().addObserverForName(name, nullptr, [this, name](const Notification& n) {
            names.append(name);
            // Each notification replaces the one before, so after a show or hide pair this holds
            // the values of the Did notification.
            last = n.userInfo;
          }));
    }
  }
  QStringList names;
  QVariantMap last;
  // Declared last and therefore destroyed first, while the names and values its callbacks write to
  // still exist.
  std::vector<Subscription> subscriptions;
};

std::shared_ptr<UITextField> showField(ScreenDriver& driver, const CGRect& frame = CGRect(20, 100, 300, 45)) {
  auto field = std::make_shared<UITextField>(frame);
  driver.show(field);
  return field;
}

}  // namespace

TEST(UITextInputTest, DelegateLimitsTheLengthAndCanRefuseEdits) {
  ScreenDriver driver;
  auto field = showField(driver);
  auto delegate = std::make_shared<LimitDelegate>(5);
  field->setDelegate(delegate);
  int changed = 0;
  field->addTarget([&](UIControl&) { ++changed; }, UIControlEvents::EditingChanged);
  int notified = 0;
  auto subscription = NotificationCenter::defaultCenter().addObserverForName(
      UITextFieldTextDidChangeNotification, field.get(), [&](const Notification&) { ++notified; });
  driver.tap(field.get());
  ASSERT_TRUE(field->isFirstResponder());
  EXPECT_TRUE(field->isEditing());
  // The result is true even though the delegate turns down the last two letters, so it doesn't
  // tell whether all of the text went in.
  EXPECT_TRUE(KeyboardDriver::type(QStringLiteral("abcdefg")));
  EXPECT_EQ(field->text(), QStringLiteral("abcde"));
  EXPECT_EQ(changed, 5);
  EXPECT_EQ(notified, 5);
  // The refused "f" leaves the caret at 5, so "g" is asked about with the same empty range.
  EXPECT_EQ(delegate->ranges.back(), NSMakeRange(5, 0));
  KeyboardDriver::type(QStringLiteral("\b"));
  EXPECT_EQ(field->text(), QStringLiteral("abcd"));
  // A backspace is put to the delegate as the range of the character it removes, here the "e" at
  // index 4.
  EXPECT_EQ(delegate->ranges.back(), NSMakeRange(4, 1));

  field->setText(QStringLiteral("code"));
  // Five accepted letters and one backspace make 6; setText must not add a seventh.
  EXPECT_EQ(changed, 6) << "text set in code sends nothing";
}

TEST(UITextInputTest, ReturnKeyAsksTheDelegateAndNeverTypes) {
  ScreenDriver driver;
  auto field = showField(driver);
  auto delegate = std::make_shared<LimitDelegate>(300);
  field->setDelegate(delegate);
  int endedOnExit = 0;
  field->addTarget([&](UIControl&) { ++endedOnExit; }, UIControlEvents::EditingDidEndOnExit);
  field->becomeFirstResponder();
  // The field hands the newline to textFieldShouldReturn instead of inserting it. The limit of 300
  // leaves plenty of room, so the length rule can't be what keeps it out.
  KeyboardDriver::type(QStringLiteral("好\n"));
  EXPECT_EQ(field->text(), QStringLiteral("好"));
  EXPECT_EQ(delegate->returns, 1);
  EXPECT_EQ(endedOnExit, 1);
}

TEST(UITextInputTest, SecureEntryShowsOneBulletPerCharacter) {
  ScreenDriver driver;
  auto field = showField(driver);
  field->setSecureTextEntry(true);
  // Three characters but four UTF-16 units, since the emoji is a surrogate pair. Bullets counted
  // by size() would come to four, which is what the two checks below tell apart.
  field->setText(QStringLiteral("a😀中"));
  EXPECT_EQ(field->displayText(), QString(3, QChar(0x2022)));
  EXPECT_EQ(field->text().size(), 4);
  field->setPlaceholder(QStringLiteral("密码"));
  field->setPlaceholderColor(QColor(Qt::white));
  field->setText({});
  // With the text empty, the placeholder is what accessibility reads, in plain characters although
  // the field is still secure.
  EXPECT_EQ(field->accessibilityText(), QStringLiteral("密码"));
}

TEST(UITextInputTest, PlaceholderIsDrawnInItsColour) {
  ScreenDriver driver;
  auto field = showField(driver, CGRect(0, 100, 375, 60));
  field->setBackgroundColor(QColor(Qt::black));
  field->setFont(UIFont::systemFontOfSize(40));
  // Solid blocks at a large size have fully covered pixels inside, so the exact colour comparison
  // below isn't upset by blended glyph edges.
  field->setPlaceholder(QStringLiteral("■■■■"));
  field->setPlaceholderColor(QColor(255, 0, 0));
  const QImage shot = driver.screenshot();
  bool red = false;
  // At two pixels to the point, row 260 is point 130, halfway down a field that spans 100 to 160.
  for (int x = 0; x < 300 && !red; ++x) red = QColor(shot.pixel(x, 260)) == QColor(255, 0, 0);
  EXPECT_TRUE(red);
}

TEST(UITextInputTest, ClearButtonEmptiesTheFieldUnlessTheDelegateRefuses) {
  ScreenDriver driver;
  auto field = showField(driver);
  auto delegate = std::make_shared<LimitDelegate>(50);
  field->setDelegate(delegate);
  field->setClearButtonMode(UITextFieldViewMode::WhileEditing);
  field->setText(QStringLiteral("张三"));
  EXPECT_FALSE(field->isClearButtonVisible()) << "only while editing";
  field->becomeFirstResponder();
  ASSERT_TRUE(field->isClearButtonVisible());
  const CGRect clear = field->clearButtonRectForBounds(field->bounds());
  // The clear button's rect is in the field's own coordinates, while the tap needs a window point;
  // a null view converts to the window.
  const CGPoint inWindow = field->convertPointToView(clear.center(), nullptr);
  delegate->allowClear = false;
  driver.tap(inWindow);
  EXPECT_EQ(field->text(), QStringLiteral("张三"));
  delegate->allowClear = true;
  driver.tap(inWindow);
  EXPECT_EQ(field->text(), QString());
  // Both taps reached the delegate, so the first one left the text alone because of the answer and
  // not because it missed the button.
  EXPECT_EQ(delegate->clears, 2);
}

TEST(UITextInputTest, KeyboardPostsFramesDurationAndCurve) {
  ScreenDriver driver;
  auto field = showField(driver);
  auto other = std::make_shared<UITextField>(CGRect(20, 200, 300, 45));
  driver.window()->addSubview(other);
  KeyboardLog log;
  field->becomeFirstResponder();
  EXPECT_EQ(log.names, (QStringList{UIKeyboardWillShowNotification, UIKeyboardDidShowNotification}));
  // The keyboard sits on the bottom edge of a 667 point high window, so its top is at 667 - 253 =
  // 414.
  EXPECT_EQ(log.last.value(UIKeyboardFrameEndUserInfoKey).toRectF(), CGRect(0, 667 - 253, 375, 253));
  EXPECT_DOUBLE_EQ(log.last.value(UIKeyboardAnimationDurationUserInfoKey).toDouble(), 0.25);
  EXPECT_EQ(log.last.value(UIKeyboardAnimationCurveUserInfoKey).toInt(), 7);
  EXPECT_TRUE(Keyboard::shared().isVisible());

  log.names.clear();
  // Set before the field takes over, so the keyboard's next show already has the number pad's
  // height of 216.
  other->setKeyboardType(UIKeyboardType::NumberPad);
  other->becomeFirstResponder();
  EXPECT_FALSE(field->isEditing());
  EXPECT_EQ(log.names, (QStringList{UIKeyboardWillShowNotification, UIKeyboardDidShowNotification}))
      << "no hide between fields";
  EXPECT_EQ(log.last.value(UIKeyboardFrameEndUserInfoKey).toRectF(), CGRect(0, 667 - 216, 375, 216));

  log.names.clear();
  other->resignFirstResponder();
  EXPECT_EQ(log.names, (QStringList{UIKeyboardWillHideNotification, UIKeyboardDidHideNotification}));
  // The end frame of a hide starts at the window's bottom edge, which puts the keyboard just out
  // of sight.
  EXPECT_EQ(log.last.value(UIKeyboardFrameEndUserInfoKey).toRectF().top(), 667);
  EXPECT_FALSE(Keyboard::shared().isVisible());
}

TEST(UITextInputTest, CustomInputViewReplacesTheKeyboard) {
  ScreenDriver driver;
  auto field = showField(driver);
  auto emoji = std::make_shared<UIView>(CGRect(0, 0, 375, 200));
  field->setInputView(emoji);
  KeyboardLog log;
  field->becomeFirstResponder();
  // The keyboard frame takes its height from the input view: 667 - 200 = 467. The view was created
  // at the origin and is moved there when shown.
  EXPECT_EQ(log.last.value(UIKeyboardFrameEndUserInfoKey).toRectF(), CGRect(0, 467, 375, 200));
  EXPECT_EQ(Keyboard::shared().keyboardView(), emoji);
  EXPECT_EQ(emoji->window(), driver.window().get());
  EXPECT_EQ(emoji->frame(), CGRect(0, 467, 375, 200));
  field->resignFirstResponder();
  // Resigning takes the view out of the hierarchy again, while the test still holds it through its
  // own pointer.
  EXPECT_EQ(emoji->superview(), nullptr);
}

TEST(UITextInputTest, MarkedTextIsPartOfTheTextUntilCommitted) {
  ScreenDriver driver;
  auto field = showField(driver);
  field->becomeFirstResponder();
  QStringList seen;
  auto subscription = NotificationCenter::defaultCenter().addObserverForName(
      UITextFieldTextDidChangeNotification, field.get(), [&](const Notification&) {
        // Reads the field during the notification, so the list also shows whether the marked range
        // was already set or cleared at the moment of posting.
        seen.append(field->markedTextRange() ? QStringLiteral("marked:") + field->text() : field->text());
      });
  KeyboardDriver::type(QStringLiteral("我"));
  // The empty second argument commits nothing, so "ni" stays marked after the "我" at index 0,
  // giving the range (1, 2).
  KeyboardDriver::compose({QStringLiteral("n"), QStringLiteral("ni")}, {});
  ASSERT_TRUE(field->markedTextRange());
  EXPECT_EQ(*field->markedTextRange(), NSMakeRange(1, 2));
  EXPECT_EQ(field->textInputModePrimaryLanguage(), QStringLiteral("zh-Hans"));
  // Replaces the marked "ni" instead of adding to it, and ends the composition before the
  // notification goes out: the last entry seen has no "marked:" prefix.
  field->insertText(QStringLiteral("你"));
  EXPECT_FALSE(field->markedTextRange());
  EXPECT_EQ(field->text(), QStringLiteral("我你"));
  EXPECT_EQ(seen, (QStringList{QStringLiteral("我"), QStringLiteral("marked:我n"), QStringLiteral("marked:我ni"),
                               QStringLiteral("我你")}));
}

TEST(UITextInputTest, TextViewSelectedRangeCountsUtf16Units) {
  ScreenDriver driver;
  auto view = std::make_shared<UITextView>(CGRect(0, 100, 375, 150));
  driver.show(view);
  auto delegate = std::make_shared<LimitDelegate>(8);
  view->setDelegate(delegate);
  view->setText(QStringLiteral("中文😀"));
  EXPECT_EQ(view->selectedRange(), NSMakeRange(4, 0));
  // The emoji takes up units 2 and 3, so index 3 would split its surrogate pair and the caret
  // moves back to 2.
  view->setSelectedRange(NSMakeRange(3, 0));
  EXPECT_EQ(view->selectedRange(), NSMakeRange(2, 0)) << "never inside an emoji";
  // A range that runs past the end is cut to the text: from 1, only 3 of the 4 units remain.
  view->setSelectedRange(NSMakeRange(1, 40));
  EXPECT_EQ(view->selectedRange(), NSMakeRange(1, 3));

  driver.tap(view.get());
  ASSERT_TRUE(view->isFirstResponder());
  // Set after the tap, so the typing position doesn't depend on where the tap put the caret.
  view->setSelectedRange(NSMakeRange(4, 0));
  // The size goes from 4 to 5, 7 and then exactly 8, so all three are allowed. Unlike a field, the
  // text view inserts the newline.
  KeyboardDriver::type(QStringLiteral("好😀\n"));
  EXPECT_EQ(view->text(), QStringLiteral("中文😀好😀\n"));
  EXPECT_EQ(view->selectedRange(), NSMakeRange(8, 0));
  KeyboardDriver::type(QStringLiteral("多"));
  EXPECT_EQ(view->text().size(), 8) << "the delegate's limit holds";
  // Removes the newline and then the whole emoji, two units in one step: 8, 7, 5.
  KeyboardDriver::type(QStringLiteral("\b\b"));
  EXPECT_EQ(view->text(), QStringLiteral("中文😀好"));
  EXPECT_EQ(view->selectedRange(), NSMakeRange(5, 0));
  // Three accepted insertions and two deletions; neither setText nor the refused "多" is counted.
  EXPECT_EQ(delegate->viewChanges, 5);
  EXPECT_GT(view->contentSize().height(), 0);
}
