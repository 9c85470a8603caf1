// Attributed text in text views: runs draw in their colours, typed text keeps the style around the caret, and
// the view's own font and colour restyle plain text. Also the editing both text inputs share.
#include "KeyboardDriver.h"
#include "ScreenDriver.h"

#include "UIKit/Renderer.h"
#include "UIKit/UITextField.h"
#include "UIKit/UITextView.h"

#include <gtest/gtest.h>

namespace {

const QColor kTopicBlue(0x4A, 0x90, 0xE2);
const UIFont kFont15 = UIFont::systemFontOfSize(15);

// An empty optional leaves that attribute unset, so a style can carry just a font or just a
// colour.
NSTextAttributes style(std::optional<UIFont> font, std::optional<QColor> colour) {
  NSTextAttributes attributes;
  attributes.font = font;
  attributes.foregroundColor = colour;
  return attributes;
}

// The post editor's colouring: all black in 15 pt, the topic word blue.
NSAttributedString coloured(const QString& text, qint64 location, qint64 length) {
  NSMutableAttributedString string(text, style(kFont15, QColor(Qt::black)));
  // Only the colour is given here, so the topic keeps the 15 pt font from the line above.
  string.addAttributes(style(std::nullopt, kTopicBlue), location, length);
  return string;
}

std::shared_ptr<UITextView> showTextView(ScreenDriver& driver) {
  auto view = std::make_shared<UITextView>(CGRect(0, 100, 375, 120));
  driver.show(view);
  return view;
}

}  // namespace

TEST(UITextViewAttributedText, RunsDrawInTheirColours) {
  auto view = std::make_shared<UITextView>(CGRect(0, 0, 300, 80));
  // No colour is set for the base style, so the second half also checks that uncoloured text is
  // drawn dark.
  NSMutableAttributedString text(QStringLiteral("红色黑色"), style(UIFont::systemFontOfSize(30), std::nullopt));
  text.addAttributes(style(std::nullopt, QColor(Qt::red)), 0, 2);
  view->setAttributedText(text);
  EXPECT_EQ(view->attributedText(), NSAttributedString(text));
  EXPECT_EQ(view->text(), QStringLiteral("红色黑色"));

  // Renders the view directly at scale 1, with no window or screen driver involved.
  const QImage image = Renderer::renderView(*view, 1);
  // The start values lie outside the image, so the first matching pixel replaces them. If a colour
  // were missing, the order check at the end would still pass; the two pixel counts are what catch
  // that.
  int reds = 0, darks = 0, lastRedX = -1, firstDarkX = image.width();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // The loose thresholds accept slightly blended pixels, and the background must match neither
      // test. The comma keeps both updates under the same if.
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++reds, lastRedX = std::max(lastRedX, x);
      if (c.red() < 60 && c.green() < 60 && c.blue() < 60) ++darks, firstDarkX = std::min(firstDarkX, x);
    }
  }
  EXPECT_GT(reds, 30);
  EXPECT_GT(darks, 30);
  // Comparing x alone works because the text stays on one line: four characters of about 30 points
  // need 120 of the 300 available.
  EXPECT_LT(lastRedX, firstDarkX) << "the red run comes first";
}

TEST(UITextViewAttributedText, TypedTextTakesTheStyleBeforeTheCaret) {
  struct Case {
    const char* name;
    qsizetype caret;
    QColor colour;
  };
  const QString text = QStringLiteral("看#话题#好");
  // The topic covers indices 1 to 4. Caret 5 follows the blue "#" at 4, and caret 3 follows the
  // blue "话" at 2. Caret 1 follows the black "看", although the next character is blue. Caret 0 has
  // nothing before it and gets the black of the text's start.
  for (const Case& c : {Case{"after the topic", 5, kTopicBlue}, Case{"inside the topic", 3, kTopicBlue},
                        Case{"before the topic", 1, QColor(Qt::black)}, Case{"at the start", 0, QColor(Qt::black)},
                        Case{"at the end", 6, QColor(Qt::black)}}) {
    SCOPED_TRACE(c.name);
    // A new screen and view for each case, so no typed character or typing style carries over to
    // the next.
    ScreenDriver driver;
    auto view = showTextView(driver);
    view->setAttributedText(coloured(text, 1, 4));
    ASSERT_TRUE(view->becomeFirstResponder());
    // Comes after the text and focus are set, so that neither step can move the caret away from
    // the case's position.
    view->setSelectedRange(NSMakeRange(c.caret, 0));
    ASSERT_TRUE(KeyboardDriver::type(QStringLiteral("字")));
    // Makes sure that the index read next holds the new character and not an old neighbour, whose
    // colour could match by chance.
    ASSERT_EQ(view->text().mid(c.caret, 1), QStringLiteral("字"));
    const NSTextAttributes typed = view->attributedText().attributesAtIndex(c.caret);
    EXPECT_EQ(typed.foregroundColor, c.colour);
    EXPECT_EQ(typed.font, kFont15);
  }
}

TEST(UITextViewAttributedText, TypingAttributesAndRestylingTheWholeText) {
  ScreenDriver driver;
  auto view = showTextView(driver);
  view->setFont(kFont15);
  view->setText(QStringLiteral("你好"));
  // Plain text carries the view's font and colour.
  EXPECT_EQ(view->attributedText().attributesAtIndex(1).font, kFont15);
  EXPECT_EQ(view->attributedText().attributesAtIndex(1).foregroundColor, QColor(Qt::black));

  ASSERT_TRUE(view->becomeFirstResponder());
  // Overrides the black that the caret would take from "好". Both characters typed next must be
  // red, so the style lasts beyond the first keystroke.
  view->setTypingAttributes(style(kFont15, QColor(Qt::red)));
  KeyboardDriver::type(QStringLiteral("红"));
  KeyboardDriver::type(QStringLiteral("也"));
  EXPECT_EQ(view->attributedText().attributesAtIndex(2).foregroundColor, QColor(Qt::red));
  EXPECT_EQ(view->attributedText().attributesAtIndex(3).foregroundColor, QColor(Qt::red));
  KeyboardDriver::type(QStringLiteral("\b\b"));
  // Deleting the two red characters leaves the caret behind "好", and the typing style is taken
  // from there again; the red set in code doesn't survive.
  EXPECT_EQ(view->typingAttributes().foregroundColor, QColor(Qt::black)) << "back after the black text";

  view->setAttributedText(coloured(QStringLiteral("#话题#"), 0, 4));
  EXPECT_EQ(view->textColor(), kTopicBlue) << "the view's colour is the text's start";
  // Setting the view's colour recolours the text it already holds and leaves the font alone, as
  // the checks below show.
  view->setTextColor(QColor(Qt::black));
  EXPECT_EQ(view->attributedText().runs().size(), 1u);
  EXPECT_EQ(view->attributedText().attributesAtIndex(0).foregroundColor, QColor(Qt::black));
  EXPECT_EQ(view->attributedText().attributesAtIndex(0).font, kFont15);
}

// The same keys give the same text, selection and delegate questions in a field and in a text view.
TEST(TextInputEditing, FieldsAndTextViewsEditAlike) {
  // Allows every edit and stores its range, so the ranges depend only on how the input handles the
  // keys.
  struct Recorder : UITextFieldDelegate, UITextViewDelegate {
    std::vector<NSRange> ranges;
    bool shouldChangeCharactersInRange(UITextField&, const NSRange& range, const QString&) override {
      ranges.push_back(range);
      return true;
    }
    bool shouldChangeTextInRange(UITextView&, const NSRange& range, const QString&) override {
      ranges.push_back(range);
      return true;
    }
  };
  ScreenDriver driver;
  auto field = std::make_shared<UITextField>(CGRect(0, 80, 375, 40));
  auto view = std::make_shared<UITextView>(CGRect(0, 140, 375, 120));
  driver.show(field);
  driver.show(view);
  // One recorder for each input, so the two range lists can be compared with the same expected
  // list without mixing.
  auto fieldRecorder = std::make_shared<Recorder>();
  auto viewRecorder = std::make_shared<Recorder>();
  field->setDelegate(fieldRecorder);
  view->setDelegate(viewRecorder);

  // Wraps the two classes' own text and selection calls, so one loop can drive both. The lambdas
  // refer to the local field and view, which must outlive the list.
  struct Input {
    UIResponder* responder;
    std::function<QString()> text;
    std::function<NSRange()> selection;
    std::function<void(const NSRange&)> select;
    std::shared_ptr<Recorder> recorder;
  };
  const std::vector<Input> inputs = {
      {field.get(), [&] { return field->text(); }, [&] { return field->selectedRange(); },
       [&](const NSRange& r) { field->setSelectedRange(r); }, fieldRecorder},
      {view.get(), [&] { return view->text(); }, [&] { return view->selectedRange(); },
       [&](const NSRange& r) { view->setSelectedRange(r); }, viewRecorder},
  };
  for (const Input& input : inputs) {
    SCOPED_TRACE(input.responder == field.get() ? "field" : "text view");
    ASSERT_TRUE(input.responder->becomeFirstResponder());
    KeyboardDriver::type(QStringLiteral("中😀"));
    // The emoji takes up units 1 and 2, so a caret at 2 would split it and goes back to 1.
    input.select(NSMakeRange(2, 0));
    EXPECT_EQ(input.selection(), NSMakeRange(1, 0)) << "never inside an emoji";
    // Back to the end of the text, so the composition starts at index 3.
    input.select(NSMakeRange(3, 0));
    KeyboardDriver::compose({QStringLiteral("n"), QStringLiteral("ni")}, {});
    KeyboardDriver::type(QStringLiteral("\b"));  // shortens the composition without asking
    EXPECT_EQ(input.text(), QStringLiteral("中😀n"));
    // Lengthens the remaining "n" to "ni" again and then commits, which replaces those two marked
    // units with "你".
    KeyboardDriver::compose({QStringLiteral("ni")}, QStringLiteral("你"));
    EXPECT_EQ(input.text(), QStringLiteral("中😀你"));
    // Deletes "你", one unit, and then the emoji, two units.
    KeyboardDriver::type(QStringLiteral("\b\b"));
    EXPECT_EQ(input.text(), QStringLiteral("中"));
    EXPECT_EQ(input.selection(), NSMakeRange(1, 0));
    // In order: "中" typed at 0, the emoji at 1, "你" replacing the marked "ni" at 3, then the two
    // deletions. The composition steps and the backspace inside them leave no entry, because only
    // the commit asks the delegate.
    EXPECT_EQ(input.recorder->ranges, (std::vector<NSRange>{NSMakeRange(0, 0), NSMakeRange(1, 0), NSMakeRange(3, 2),
                                                            NSMakeRange(3, 1), NSMakeRange(1, 2)}));
  }
}
