// The text system a class can derive from: the storage reports each batch of edits once, with the edited range
// as it is after the batch; a text view made on a container types through the storage, shows what the storage's
// owner changes, and its container follows the view's width.
#include "KeyboardDriver.h"
#include "ScreenDriver.h"

#include "UIKit/NSLayoutManager.h"
#include "UIKit/NSTextContainer.h"
#include "UIKit/NSTextStorage.h"
#include "UIKit/UITextView.h"

#include <gtest/gtest.h>

namespace {

// What the storage reported during one processing round, copied so that it can be checked after
// the storage has cleared its own record.
struct Batch {
  int mask = 0;
  NSRange range;
  qint64 changeInLength = 0;
  QString text;
};

// Records what each processing round sees, and restyles nothing.
class RecordingStorage : public NSTextStorage {
public:
  void processEditing() override {
    // Recorded before the base class runs, while the mask, range and length change still describe
    // this batch. By the end of the edit the mask is 0 again.
    batches.push_back({editedMask(), editedRange(), changeInLength(), string()});
    NSTextStorage::processEditing();
  }
  std::vector<Batch> batches;
};

struct TextSystem {
  std::shared_ptr<RecordingStorage> storage = std::make_shared<RecordingStorage>();
  std::shared_ptr<NSLayoutManager> layoutManager = std::make_shared<NSLayoutManager>();
  std::shared_ptr<NSTextContainer> container = std::make_shared<NSTextContainer>();
  // Links storage, layout manager and container in a chain, so a text view given only the
  // container can reach the storage.
  TextSystem() {
    storage->addLayoutManager(layoutManager);
    layoutManager->addTextContainer(container);
  }
};

NSTextAttributes coloured(const QColor& colour) {
  NSTextAttributes attributes;
  attributes.foregroundColor = colour;
  return attributes;
}

NSTextAttributes large(const QColor& colour) {
  NSTextAttributes attributes = coloured(colour);
  attributes.font = UIFont::systemFontOfSize(30);
  return attributes;
}

}  // namespace

TEST(NSTextStorage, EachBatchIsProcessedOnceWithItsRangeAfterTheEdits) {
  struct Case {
    const char* name;
    std::function<void(NSTextStorage&)> edit;
    int mask;
    NSRange range;
    qint64 changeInLength;
  };
  const int both = NSTextStorage::EditedCharacters | NSTextStorage::EditedAttributes;
  const Case cases[] = {
      {"insert", [](NSTextStorage& s) { s.replaceCharactersInRange(NSMakeRange(2, 0), QStringLiteral("ab")); },
       both, NSMakeRange(2, 2), 2},
      {"delete", [](NSTextStorage& s) { s.replaceCharactersInRange(NSMakeRange(1, 3), QString()); }, both,
       NSMakeRange(1, 0), -3},
      {"attributes", [](NSTextStorage& s) { s.setAttributes(coloured(Qt::red), NSMakeRange(1, 2)); },
       NSTextStorage::EditedAttributes, NSMakeRange(1, 2), 0},
      {"a batch of two edits",
       [](NSTextStorage& s) {
         // Between begin and end the edits are collected. Without the pair, each of the two calls
         // would be processed as a batch of its own.
         s.beginEditing();
         s.replaceCharactersInRange(NSMakeRange(0, 1), QStringLiteral("xyz"));  // 0..3 now
         // This position counts after the first edit. Joined with 0 to 3, the range up to 6 gives
         // (0, 6), and one character replaced by three gives a change of 2.
         s.setAttributes(coloured(Qt::red), NSMakeRange(5, 1));
         s.endEditing();
       },
       both, NSMakeRange(0, 6), 2},
      {"an insert before an earlier edit moves it",
       [](NSTextStorage& s) {
         s.beginEditing();
         s.setAttributes(coloured(Qt::red), NSMakeRange(4, 1));
         // The earlier edit covered 4 to 5 and moves to 6 to 7. Joined with the inserted 0 to 2
         // this gives (0, 7); without the shift the range would end at 5.
         s.replaceCharactersInRange(NSMakeRange(0, 0), QStringLiteral("ab"));  // the red one is at 6 now
         s.endEditing();
       },
       both, NSMakeRange(0, 7), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingStorage storage;
    storage.replaceCharactersInRange(NSMakeRange(0, 0), QStringLiteral("012345"));
    // Filling the storage is an edit too and has already recorded a batch, which must not be
    // counted with the case's own.
    storage.batches.clear();
    c.edit(storage);
    // The assertion stops the test before index 0 is read from an empty list, and it also catches
    // a batch processed twice.
    ASSERT_EQ(storage.batches.size(), 1u);
    EXPECT_EQ(storage.batches[0].mask, c.mask);
    EXPECT_EQ(storage.batches[0].range, c.range);
    EXPECT_EQ(storage.batches[0].changeInLength, c.changeInLength);
    EXPECT_EQ(storage.editedMask(), 0) << "the batch is over";
  }
}

TEST(NSTextStorage, AttributesByNameAndLineRanges) {
  NSTextStorage storage;
  // Eight characters: line breaks at 2, 5 and 6, so the lines start at 0, 3, 6 and 7, the third
  // being empty apart from its break.
  storage.setAttributedString(NSAttributedString(QStringLiteral("一行\n二行\n\n末")));
  storage.addAttribute(QStringLiteral("contentType"), QStringLiteral("2"), NSMakeRange(3, 2));
  // Ends at 4, inside the named attribute's range of 3 to 5, so the two characters there now
  // differ in colour.
  storage.addAttributes(coloured(Qt::blue), NSMakeRange(0, 4));
  NSRange effective;
  EXPECT_EQ(storage.attribute(QStringLiteral("contentType"), 4, &effective).text(), QStringLiteral("2"));
  // The range follows the named attribute alone: the change of colour at 4 doesn't cut it.
  EXPECT_EQ(effective, NSMakeRange(3, 2));
  EXPECT_EQ(storage.attributesAtIndex(3).foregroundColor, QColor(Qt::blue)) << "adding keeps named attributes";
  EXPECT_EQ(storage.attributesAtIndex(3).customAttribute(QStringLiteral("contentType")).text(), QStringLiteral("2"));
  // Adding a null value takes the attribute away, here over the whole text.
  storage.addAttribute(QStringLiteral("contentType"), NSAttributeValue(), NSMakeRange(0, storage.length()));
  EXPECT_TRUE(storage.attribute(QStringLiteral("contentType"), 4).isNull());

  struct Case {
    NSRange range;
    NSRange line;
  };
  // A line includes its break. (1, 3) reaches into the second line and gives both, (0, 6), while
  // (0, 3) stops right after the first break and gives one. A position at the end of the text, or
  // far past it as 99, gives the last line.
  for (const Case& c : {Case{NSMakeRange(0, 0), NSMakeRange(0, 3)}, Case{NSMakeRange(1, 1), NSMakeRange(0, 3)},
                        Case{NSMakeRange(3, 0), NSMakeRange(3, 3)}, Case{NSMakeRange(1, 3), NSMakeRange(0, 6)},
                        Case{NSMakeRange(0, 3), NSMakeRange(0, 3)}, Case{NSMakeRange(6, 0), NSMakeRange(6, 1)},
                        Case{NSMakeRange(8, 0), NSMakeRange(7, 1)}, Case{NSMakeRange(99, 0), NSMakeRange(7, 1)}}) {
    // Packs both numbers into one for the failure message: (1, 3) appears as 103.
    SCOPED_TRACE(c.range.location * 100 + c.range.length);
    EXPECT_EQ(storage.lineRangeForRange(c.range), c.line);
  }
}

TEST(NSTextStorage, ATextViewOnAContainerTypesThroughTheStorage) {
  ScreenDriver driver;
  TextSystem system;
  // Only the container is passed in; the view finds the storage through it, as the next check
  // shows.
  auto view = std::make_shared<UITextView>(CGRect(0, 100, 300, 120), system.container);
  driver.show(view);
  EXPECT_EQ(view->textStorage(), system.storage);
  EXPECT_DOUBLE_EQ(system.container->size().width(), 300) << "follows the view's width";

  // Typing goes to the first responder, so this must succeed before the keyboard is used.
  ASSERT_TRUE(view->becomeFirstResponder());
  ASSERT_TRUE(KeyboardDriver::type(QStringLiteral("你好")));
  ASSERT_TRUE(KeyboardDriver::type(QStringLiteral("\b")));
  EXPECT_EQ(system.storage->string(), QStringLiteral("你"));
  // Two characters and one deletion make at least three batches. More are allowed, since the view
  // may also edit the storage for reasons of its own.
  ASSERT_GE(system.storage->batches.size(), 3u);
  // Deleting the second character leaves an empty range at its place, 1, and a length change of
  // -1.
  EXPECT_EQ(system.storage->batches.back().range, NSMakeRange(1, 0));
  EXPECT_EQ(system.storage->batches.back().changeInLength, -1);
  EXPECT_EQ(system.storage->attributesAtIndex(0).font, view->font()) << "typed text takes the typing attributes";

  // What the storage's owner changes shows in the view at once.
  system.storage->replaceCharactersInRange(NSMakeRange(1, 0), QStringLiteral("们好"));
  // The three characters are the typed one and the two just inserted, so the whole text turns red
  // and large.
  system.storage->setAttributes(large(Qt::red), NSMakeRange(0, 3));
  EXPECT_EQ(view->text(), QStringLiteral("你们好"));
  EXPECT_EQ(view->attributedText().attributesAtIndex(2).foregroundColor, QColor(Qt::red));
  EXPECT_FALSE(driver.saveScreenshot(QStringLiteral("text-view-on-a-container.png")).isEmpty());
  const QImage shot = driver.screenshot();
  int reds = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      // Adds 1 for a pixel that is clearly red. The limits leave out the pale edges of the glyphs,
      // so the count rests on their solid parts.
      reds += c.red() > 200 && c.green() < 60 && c.blue() < 60;
    }
  }
  EXPECT_GT(reds, 20) << "the layout manager draws the storage's colours";

  view->setFrame(CGRect(0, 100, 200, 120));
  // Gives the view time to lay itself out at the new width before the container is measured.
  driver.runFor(0.1);
  EXPECT_DOUBLE_EQ(system.container->size().width(), 200);
  system.storage->beginEditing();
  // The range uses the old length, which is read before the replacement. The attributes that
  // follow need the new length of 60.
  system.storage->replaceCharactersInRange(NSMakeRange(0, system.storage->length()), QString(60, QChar(0x5b57)));
  system.storage->setAttributes(large(Qt::black), NSMakeRange(0, 60));
  system.storage->endEditing();
  // Six characters of 30 points fit in 190, so sixty take ten lines, and lines slightly taller
  // than 30 points bring the height over 300.
  EXPECT_GT(view->contentSize().height(), 300) << "sixty characters of 30 points wrap over ten lines in 190 points";
  // Position 60 is behind the last character, a valid place for the caret though no character
  // stands there.
  const CGRect caret = view->caretRectForPosition(60);
  EXPECT_GT(caret.height(), 30);
  // The caret's top must lie within two caret heights of the content's bottom, which rules out a
  // caret left on an earlier line.
  EXPECT_GT(caret.top(), view->contentSize().height() - 2 * caret.height()) << "the caret ends the last line";
}
