// The desktop's input method composing into text inputs through the window host.
#include "DesktopDriver.h"
#include "ScreenDriver.h"

#include "Foundation/NotificationCenter.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UITextField.h"
#include "UIKit/UITextView.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// The share of dark pixels in `area` (window points) of the window's picture.
double darkShare(ScreenDriver& screen, const QRectF& area) {
  const QImage shot = screen.screenshot();
  // Pixels per point, taken from the picture itself: 750 pixels for a window 375 points wide make
  // 2.
  const double scale = shot.width() / screen.window()->bounds().width();
  // The area is rounded outwards to whole pixels and then cut to the picture, so no pixel outside
  // it is read.
  const QRect pixels = QRectF(area.x() * scale, area.y() * scale, area.width() * scale, area.height() * scale)
                           .toAlignedRect() & shot.rect();
  int dark = 0;
  // QRect's right and bottom are the last pixels inside, hence the inclusive bounds; an empty
  // rectangle has them before its left and top and the loops do not run.
  for (int y = pixels.top(); y <= pixels.bottom(); ++y)
    for (int x = pixels.left(); x <= pixels.right(); ++x) dark += qGray(shot.pixel(x, y)) < 128;
  // An area wholly outside the picture has no pixels; dividing by at least 1 makes its share 0.
  return double(dark) / std::max(1, pixels.width() * pixels.height());
}

// Refuses a change that would make the text longer than the limit, counted in UTF-16 units, and
// keeps every string it was asked about, so a test can tell a refusal from a question never put.
class UnitLimit : public UITextFieldDelegate {
public:
  explicit UnitLimit(qsizetype limit) : limit_(limit) {}
  bool shouldChangeCharactersInRange(UITextField& field, const NSRange& range, const QString& string) override {
    asked.append(string);
    // The length the text would have after the change: what is there, less the part replaced, plus
    // the new string. For two characters added to "ab" that is 4, over a limit of 3.
    return field.text().size() - range.length + string.size() <= limit_;
  }
  QStringList asked;

private:
  qsizetype limit_;
};

// Notes the field's text at each change notification, with a prefix while a composition is open.
// The observer holds this object's address and a reference to the field, so the log must stay
// where it was made and the field must live as long as it is notified.
struct ChangeLog {
  explicit ChangeLog(UITextField& field)
      : subscription(NotificationCenter::defaultCenter().addObserverForName(
            UITextFieldTextDidChangeNotification, &field, [this, &field](const Notification&) {
              seen.append(field.markedTextRange() ? QStringLiteral("marked:") + field.text() : field.text());
            })) {}
  // Declared before the subscription, so it exists before the first notification can come and is
  // destroyed after the subscription.
  QStringList seen;
  Subscription subscription;
};

}  // namespace

// Follows one composition from the first letters to the commit and checks three sides at once: the
// field's text, the changes it reports and what the input method reads back through its queries.
TEST(WindowInputMethod, PreeditIsMarkedTextAndTheCommitReplacesIt) {
  ScreenDriver screen;
  auto field = std::make_shared<UITextField>(CGRect(20, 100, 300, 45));
  screen.show(field);
  DesktopDriver desktop;
  EXPECT_FALSE(desktop.query(Qt::ImEnabled).toBool()) << "no text input, no input method";
  desktop.preedit(QStringLiteral("ni"));
  EXPECT_TRUE(field->text().isEmpty());

  ASSERT_TRUE(field->becomeFirstResponder());
  EXPECT_TRUE(desktop.query(Qt::ImEnabled).toBool());
  // Made after the field has the focus and before the first letters, so the log holds the
  // composition's changes alone.
  ChangeLog log(*field);
  desktop.preedit(QStringLiteral("ni"));
  const QRectF caretAfterN = desktop.query(Qt::ImCursorRectangle).toRectF();
  desktop.preedit(QStringLiteral("nih"));
  ASSERT_TRUE(field->markedTextRange());
  // The second preedit replaces the first rather than adding to it: three letters from position 0,
  // not five.
  EXPECT_EQ(*field->markedTextRange(), NSMakeRange(0, 3));
  const QRectF caret = desktop.query(Qt::ImCursorRectangle).toRectF();
  EXPECT_GT(caret.x(), caretAfterN.x()) << "the candidate window follows the caret";
  // The field lies from 100 to 145 points down the window, so a caret given in the field's own
  // coordinates, 0 to 45, would fall outside this frame.
  EXPECT_TRUE(field->frame().contains(caret.center())) << "in the window's coordinates";
  EXPECT_EQ(desktop.query(Qt::ImSurroundingText).toString(), QString()) << "the preedit is not surrounding text";

  desktop.commit(QStringLiteral("你好"));
  EXPECT_EQ(field->text(), QStringLiteral("你好"));
  EXPECT_FALSE(field->markedTextRange());
  // An empty selection at 2 is the caret after both committed characters.
  EXPECT_EQ(field->selectedRange(), NSMakeRange(2, 0));
  // Three entries for two preedits and a commit: the commit swaps the letters for the characters
  // in one reported change, with no empty or half-replaced text between.
  EXPECT_EQ(log.seen, (QStringList{QStringLiteral("marked:ni"), QStringLiteral("marked:nih"), QStringLiteral("你好")}));
  EXPECT_EQ(desktop.query(Qt::ImSurroundingText).toString(), QStringLiteral("你好"));
  EXPECT_EQ(desktop.query(Qt::ImCursorPosition).toInt(), 2);

  field->resignFirstResponder();
  EXPECT_FALSE(desktop.query(Qt::ImEnabled).toBool());
  desktop.commit(QStringLiteral("们"));
  EXPECT_EQ(field->text(), QStringLiteral("你好")) << "a resigned field takes nothing";
}

// The view's selection counts the composing letters while the input method's cursor position
// leaves them out, so the two differ while a composition is open.
TEST(WindowInputMethod, TheCaretInsideACompositionAndACancelledOne) {
  ScreenDriver screen;
  auto view = std::make_shared<UITextView>(CGRect(0, 100, 375, 150));
  screen.show(view);
  view->setText(QStringLiteral("早上"));
  DesktopDriver desktop;
  ASSERT_TRUE(view->becomeFirstResponder());
  // The second argument is the caret's place within the preedit: 1 is after the first letter, so
  // the view's caret stands at 2 + 1 = 3.
  desktop.preedit(QStringLiteral("hao"), 1);
  EXPECT_EQ(view->text(), QStringLiteral("早上hao"));
  EXPECT_EQ(view->selectedRange(), NSMakeRange(3, 0)) << "the input method's caret, after the h";
  // Still 2, the place where the composition begins in the text that surrounds it.
  EXPECT_EQ(desktop.query(Qt::ImCursorPosition).toInt(), 2);

  // An empty preedit with no commit is how an input method gives up a composition.
  desktop.preedit(QString());
  EXPECT_EQ(view->text(), QStringLiteral("早上")) << "an abandoned composition leaves nothing";
  EXPECT_FALSE(view->markedTextRange());

  // After the cancelled composition a new one must still start and commit as usual.
  desktop.preedit(QStringLiteral("hao"));
  desktop.commit(QStringLiteral("好"));
  EXPECT_EQ(view->text(), QStringLiteral("早上好"));
}

// The delegate's limit applies to what is committed, not to the letters on the way: the pinyin may
// run past it, and only the commit is put to the delegate.
TEST(WindowInputMethod, ACommitTheLimitRefusesLeavesTheTextAsItWas) {
  ScreenDriver screen;
  auto field = std::make_shared<UITextField>(CGRect(20, 100, 300, 45));
  screen.show(field);
  auto limit = std::make_shared<UnitLimit>(3);
  field->setDelegate(limit);
  field->setText(QStringLiteral("ab"));
  DesktopDriver desktop;
  ASSERT_TRUE(field->becomeFirstResponder());
  desktop.preedit(QStringLiteral("nihao"));
  EXPECT_EQ(field->text(), QStringLiteral("abnihao")) << "a composition is shown whatever its length";
  desktop.commit(QStringLiteral("你好"));
  // One question in all: the five letters, which already break the limit of 3, were never asked
  // about.
  EXPECT_EQ(limit->asked, QStringList{QStringLiteral("你好")});
  EXPECT_EQ(field->text(), QStringLiteral("ab")) << "neither the refused commit nor the pinyin stays";
  EXPECT_FALSE(field->markedTextRange());

  // A refusal must not leave the field stuck: one character makes 2 + 1 = 3, which just fits.
  desktop.preedit(QStringLiteral("ni"));
  desktop.commit(QStringLiteral("你"));
  EXPECT_EQ(field->text(), QStringLiteral("ab你"));
}

TEST(WindowInputMethod, EndingEditingCommitsAnOpenCompositionThroughTheFieldsChecks) {
  // With "ab" in the field and "ni" composing the text would be 4 units long: a limit of 10 keeps
  // the letters, a limit of 3 drops them and leaves "ab".
  const struct {
    qsizetype limit;
    QString kept;
  } cases[] = {{10, QStringLiteral("abni")}, {3, QStringLiteral("ab")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    ScreenDriver screen;
    auto background = std::make_shared<UIView>();
    screen.show(background);
    auto field = std::make_shared<UITextField>(CGRect(20, 100, 300, 45));
    background->addSubview(field);
    auto endEditing = std::make_shared<UITapGestureRecognizer>([&field](UIGestureRecognizer&) {
      field->resignFirstResponder();
    });
    // With this off, a tap the background recognises is not taken from the view under the finger,
    // so a tap on the field can still begin editing.
    endEditing->setCancelsTouchesInView(false);
    background->addGestureRecognizer(endEditing);
    auto limit = std::make_shared<UnitLimit>(c.limit);
    field->setDelegate(limit);
    field->setText(QStringLiteral("ab"));
    DesktopDriver desktop;
    screen.tap(field.get());
    ASSERT_TRUE(field->isEditing());
    desktop.preedit(QStringLiteral("ni"));
    // Made after the preedit, so that the only change it can hold is the one that ends the
    // composition.
    ChangeLog log(*field);

    // Well below the field, which ends 145 points down, so the tap falls on the background and its
    // recogniser takes the focus away.
    screen.tap(CGPoint(200, 400));
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(limit->asked, QStringList{QStringLiteral("ni")}) << "the letters are asked about as a commit is";
    EXPECT_EQ(field->text(), c.kept);
    // Both cases report exactly one change. The refused one counts as well, since the text on show
    // goes from "abni" back to "ab".
    EXPECT_EQ(log.seen, QStringList{c.kept}) << "and the change is reported";
    EXPECT_FALSE(desktop.query(Qt::ImEnabled).toBool());
    // The next round shows its views on a window of its own, with nothing left from this one.
    UIWindow::resetAll();
  }
}

// Blocks at the end of a text too long for the field: hidden behind "…" at rest, in view while edited, and so is
// the composition typed after them, with the candidate window's caret rect beside it.
TEST(WindowInputMethod, AnEditedFieldScrollsToItsCaretAndComposition) {
  ScreenDriver screen;
  auto field = std::make_shared<UITextField>(CGRect(20, 100, 200, 45));
  field->setBackgroundColor(Qt::white);
  field->setFont(UIFont::systemFontOfSize(20));
  screen.show(field);
  // Spaces draw nothing, so dark pixels near the field's right end can come only from the blocks,
  // the ellipsis or the caret.
  field->setText(QString(60, u' ') + QStringLiteral("■■■■"));
  // Inside the right part of the field, in window points: 10 short of its right edge at 220 and 10
  // in from its top and bottom, clear of the edges.
  const QRectF end(150, 110, 60, 25);
  EXPECT_LT(darkShare(screen, end), 0.1) << "elided when not edited";

  ASSERT_TRUE(field->becomeFirstResponder());
  EXPECT_GT(darkShare(screen, end), 0.3) << "the text's end shows left of the caret";

  DesktopDriver desktop;
  desktop.preedit(QStringLiteral("■■"));
  ASSERT_TRUE(field->markedTextRange());
  const QRectF caret = desktop.query(Qt::ImCursorRectangle).toRectF();
  EXPECT_TRUE(field->frame().contains(caret)) << "in the window's coordinates";
  // The strip runs from 40 to 2 points left of the caret, so the caret's own dark line is not
  // counted as composition.
  EXPECT_GT(darkShare(screen, QRectF(caret.left() - 40, 110, 38, 25)), 0.3) << "the composition shows before it";

  field->resignFirstResponder();
  EXPECT_LT(darkShare(screen, end), 0.1) << "elided again";
}

// A comment box one line high: each new line scrolls the caret's line into view, and a composition on it shows.
TEST(WindowInputMethod, AnEditedTextViewScrollsToTheCaretsLineAndComposition) {
  ScreenDriver screen;
  // At 38 points high the view has room for about one line of this font, so every further line has
  // to be scrolled to.
  auto view = std::make_shared<UITextView>(CGRect(20, 100, 300, 38));
  view->setFont(UIFont::systemFontOfSize(15));
  screen.show(view);
  DesktopDriver desktop;
  ASSERT_TRUE(view->becomeFirstResponder());
  const QString line = QStringLiteral("■■■■");
  for (int typed = 1; typed <= 3; ++typed) {
    SCOPED_TRACE(typed);
    // The first pass types into the empty view; each later one opens a new line first.
    if (typed > 1) desktop.key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    desktop.commit(line);
    const QRectF caret = desktop.query(Qt::ImCursorRectangle).toRectF();
    EXPECT_TRUE(view->frame().contains(caret)) << "the candidate window's caret is where the view shows it";
    // The strip follows the caret's own line and leaves out 4 points above and below it, so that a
    // neighbouring line showing in part does not count.
    EXPECT_GT(darkShare(screen, QRectF(30, caret.top() + 4, 50, caret.height() - 8)), 0.3) << "its line shows";
  }
  EXPECT_GT(view->contentOffset().y(), 0);

  desktop.preedit(QStringLiteral("■■■"));
  const QRectF caret = desktop.query(Qt::ImCursorRectangle).toRectF();
  EXPECT_TRUE(view->frame().contains(caret));
  EXPECT_GT(darkShare(screen, QRectF(caret.left() - 40, caret.top() + 4, 38, caret.height() - 8)), 0.3)
      << "the composition shows before the caret";
}

// The program takes over a composition the input method holds: the input method is told to drop it, so the next
// letter starts a new composition, and what it commits as it drops one is not typed twice. Its own commits reset
// nothing.
TEST(WindowInputMethod, ACompositionTheProgramTakesOverStartsAfresh) {
  // Each case starts with "你" committed and "tong" composing. Clearing the field drops both, the
  // emoji takes the place of the letters, and unmarking turns them into plain text; the "a" that
  // follows must come after whatever is left.
  const struct {
    const char* what;
    std::function<void(ScreenDriver&, UITextField&)> takeOver;
    QString text;  // after the next letter
  } cases[] = {
      {"the clear button",
       [](ScreenDriver& screen, UITextField& field) {
         // The button's rectangle is in the field's coordinates, while a tap is given in the
         // window's; converting to a null view gives the latter.
         screen.tap(field.convertRectToView(field.clearButtonRectForBounds(field.bounds()), nullptr).center());
       },
       QStringLiteral("a")},
      {"the sent text cleared", [](ScreenDriver&, UITextField& field) { field.setText({}); }, QStringLiteral("a")},
      {"an emoji typed in", [](ScreenDriver&, UITextField& field) { field.insertText(QStringLiteral("😀")); },
       QStringLiteral("你😀a")},
      {"the letters committed", [](ScreenDriver&, UITextField& field) { field.unmarkText(); },
       QStringLiteral("你tonga")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenDriver screen;
    DesktopDriver desktop;
    auto field = std::make_shared<UITextField>(CGRect(20, 100, 300, 45));
    field->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    screen.show(field);
    screen.tap(field.get());
    screen.runFor(0.1);
    ASSERT_TRUE(field->isEditing());
    // Taking the focus may have reset the input method already, so only the difference from this
    // count matters.
    const int resets = desktop.resets();
    desktop.compose(QStringLiteral("ni"));
    desktop.commit(QStringLiteral("你"));
    desktop.compose(QStringLiteral("tong"));
    ASSERT_EQ(field->text(), QStringLiteral("你tong"));
    // The commit of "你" came from the input method itself and must not reset it.
    EXPECT_EQ(desktop.resets(), resets);

    c.takeOver(screen, *field);
    // Gives the loop time to deliver the reset before it is counted and the next letter is typed.
    screen.runFor(0.1);
    EXPECT_EQ(desktop.resets(), resets + 1);
    desktop.compose(QStringLiteral("a"));
    EXPECT_EQ(field->text(), c.text);
    // Only the last unit is marked. With the emoji the text is 4 units long, as the emoji takes
    // two, so the range is 3,1; an old composition carried on would mark more.
    EXPECT_EQ(field->markedTextRange(), NSMakeRange(c.text.size() - 1, 1)) << "a composition of its own";
    UIWindow::resetAll();
  }
}

// A switch to another window in mid-composition: the letters go rather than being typed (the input method commits
// them raw as the focus leaves), the input method is told to drop them, and after the switch back the next keys
// compose afresh into the field.
TEST(WindowInputMethod, ACompositionOpenAsTheWindowLosesTheFocusIsNotTyped) {
  ScreenDriver screen;
  DesktopDriver desktop;
  auto field = std::make_shared<UITextField>(CGRect(20, 100, 300, 45));
  screen.show(field);
  screen.tap(field.get());
  screen.runFor(0.1);
  ASSERT_TRUE(field->isEditing());
  desktop.compose(QStringLiteral("ni"));
  desktop.commit(QStringLiteral("你"));
  desktop.compose(QStringLiteral("tong"));
  // Taken while the composition is open, so the one reset expected below is the switch's own.
  const int resets = desktop.resets();

  ASSERT_TRUE(desktop.switchToAnotherWindow());
  // The earlier commit stays; only the open letters go.
  EXPECT_EQ(field->text(), QStringLiteral("你"));
  EXPECT_FALSE(field->markedTextRange());
  EXPECT_EQ(desktop.resets(), resets + 1);

  ASSERT_TRUE(desktop.switchBack());
  // Losing the window's focus does not end the field's editing, so no tap is needed after the
  // switch back.
  EXPECT_TRUE(field->isEditing());
  desktop.compose(QStringLiteral("a"));
  EXPECT_EQ(field->text(), QStringLiteral("你a"));
  // The mark covers the new letter alone, after the one committed character; the dropped letters
  // have not come back with the focus.
  EXPECT_EQ(field->markedTextRange(), NSMakeRange(1, 1));
  desktop.commit(QStringLiteral("啊"));
  EXPECT_EQ(field->text(), QStringLiteral("你啊"));
}
