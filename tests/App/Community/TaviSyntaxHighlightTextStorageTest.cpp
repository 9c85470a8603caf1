// Topic and mention colouring as the user types into a text view made on the highlighting storage.
#include "Community/Editor/TaviSyntaxHighlightTextStorage.h"

#include "KeyboardDriver.h"
#include "ScreenDriver.h"

#include "UIKit/NSLayoutManager.h"
#include "UIKit/NSTextContainer.h"
#include "UIKit/UITextView.h"

#include <gtest/gtest.h>

namespace {

// Both topics and mentions are expected in this one colour; the contentType attribute tells them
// apart.
const QColor kBlue(0x4A, 0x90, 0xE2);

// Builds a text view whose text lives in the highlighting storage, so that typed characters pass
// through the storage's colouring.
struct HighlightingTextView {
  std::shared_ptr<TaviSyntaxHighlightTextStorage> storage = std::make_shared<TaviSyntaxHighlightTextStorage>();
  std::shared_ptr<UITextView> view;

  // The chain is joined from the storage outwards: layout manager, container, then the view made
  // on that container. The view must be on screen and first responder before KeyboardDriver types,
  // as typing goes to the focused view.
  explicit HighlightingTextView(ScreenDriver& driver) {
    auto layoutManager = std::make_shared<NSLayoutManager>();
    storage->addLayoutManager(layoutManager);
    auto container = std::make_shared<NSTextContainer>();
    layoutManager->addTextContainer(container);
    view = std::make_shared<UITextView>(CGRect(0, 100, 375, 160), container);
    driver.show(view);
    EXPECT_TRUE(view->becomeFirstResponder());
  }
  QString contentType(qint64 index) const {
    return storage->attribute(QStringLiteral("contentType"), index).text();
  }
  // When a range is passed, it receives the stretch of text carrying the attribute, which lets a
  // test check that the whole word was marked.
  QString contentText(qint64 index, NSRange* range = nullptr) const {
    return storage->attribute(QStringLiteral("contentText"), index, range).text();
  }
  bool isBlue(qint64 index) const { return storage->attributesAtIndex(index).foregroundColor == kBlue; }
};

}  // namespace

// A word is coloured when it is both listed as a check word and matched by a topic or mention
// pattern; the cases break one condition at a time.
TEST(TaviSyntaxHighlightTextStorage, OnlyCheckWordsThatMatchTheirPatternAreColoured) {
  struct Case {
    const char* name;
    QStringList checkWords;
    QString typed;
    // An index inside the word, not its start: in "看#校园#了" the topic covers 1 to 4 and the test
    // looks at 2.
    qint64 wordAt;
    QString contentType;  // empty: not coloured
    QString contentText;
  };
  const Case cases[] = {
      {"no check words", {}, QStringLiteral("看#校园#和@小明"), 1, {}, {}},
      {"a topic check word", {QStringLiteral("#校园#")}, QStringLiteral("看#校园#了"), 2, QStringLiteral("2"),
       QStringLiteral("#校园#")},
      {"a mention check word", {QStringLiteral("@小明")}, QStringLiteral("你好@小明 "), 3, QStringLiteral("1"),
       QStringLiteral("@小明")},
      {"a matching mention that is no check word", {QStringLiteral("@小红")}, QStringLiteral("你好@小明 "), 3, {}, {}},
      {"a check word that matches no pattern", {QStringLiteral("校园")}, QStringLiteral("看校园"), 1, {}, {}},
      {"case counts", {QStringLiteral("@tom")}, QStringLiteral("hi @Tom"), 4, {}, {}},
      {"same case", {QStringLiteral("@Tom")}, QStringLiteral("hi @Tom"), 4, QStringLiteral("1"),
       QStringLiteral("@Tom")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new driver, storage and view for each case keep check words and colours from carrying
    // over.
    ScreenDriver driver;
    HighlightingTextView text(driver);
    text.storage->setChectWords(c.checkWords);
    ASSERT_TRUE(KeyboardDriver::type(c.typed));
    EXPECT_EQ(text.view->text(), c.typed);
    EXPECT_EQ(text.contentType(c.wordAt), c.contentType);
    EXPECT_EQ(text.isBlue(c.wordAt), !c.contentType.isEmpty());
    NSRange range;
    EXPECT_EQ(text.contentText(c.wordAt, &range), c.contentText);
    if (!c.contentText.isEmpty()) {
      // For "看#校园#了" the range has to be location 1, length 4; a shorter one would mean that only
      // part of the word was marked.
      EXPECT_EQ(text.storage->string().mid(range.location, range.length), c.contentText) << "the whole word";
    }
    // In each case the first character is ordinary text before the word, so colouring must not
    // spill backwards.
    EXPECT_FALSE(text.isBlue(0));
    EXPECT_EQ(text.view->attributedText(), text.storage->attributedString()) << "the view shows the storage";
  }
}

// Before typing, the second line starts at index 4, and index 5 lies between 看 and its topic.
// Inserting one character there moves that topic to 6-8 and the last line's topic to 10-12, which
// gives the indices 7 and 10 checked below.
TEST(TaviSyntaxHighlightTextStorage, TypingMidLineRestylesThatLineOnly) {
  ScreenDriver driver;
  HighlightingTextView text(driver);
  text.view->setText(QStringLiteral("#甲#\n看#甲#\n#甲#"));
  // Check words given after the text colour nothing until something is edited or `update` runs.
  text.storage->setChectWords({QStringLiteral("#甲#")});
  text.view->setSelectedRange(NSMakeRange(5, 0));
  ASSERT_TRUE(KeyboardDriver::type(QStringLiteral("好")));
  EXPECT_EQ(text.storage->string(), QStringLiteral("#甲#\n看好#甲#\n#甲#"));
  EXPECT_FALSE(text.isBlue(0)) << "the line before";
  EXPECT_TRUE(text.isBlue(7)) << "the edited line";
  EXPECT_EQ(text.contentText(7), QStringLiteral("#甲#"));
  EXPECT_FALSE(text.isBlue(10)) << "the line after";

  // Unlike an edit, `update` restyles the whole text, so the lines before and after get their
  // colour too.
  text.storage->update();
  for (qint64 at : {0, 7, 10}) EXPECT_TRUE(text.isBlue(at)) << at;
  EXPECT_FALSE(driver.saveScreenshot(QStringLiteral("highlighting-text-view.png")).isEmpty());
  EXPECT_EQ(text.view->attributedText().attributesAtIndex(10).foregroundColor, kBlue) << "shown at once";
}

TEST(TaviSyntaxHighlightTextStorage, UpdatePaintsBlackAndTellsTheBlockOfEachMatch) {
  ScreenDriver driver;
  HighlightingTextView text(driver);
  text.storage->setChectWords({QStringLiteral("@小明")});
  ASSERT_TRUE(KeyboardDriver::type(QStringLiteral("@小明 ")));
  ASSERT_TRUE(text.isBlue(1));
  // The word stops being a check word: restyling only adds, so it stays blue until `update`.
  text.storage->setChectWords({});
  ASSERT_TRUE(KeyboardDriver::type(QStringLiteral("!")));
  EXPECT_TRUE(text.isBlue(1));

  // One entry for each call of the block: how many matches it was given, and for which pattern.
  std::vector<std::pair<qsizetype, QString>> told;
  text.storage->setUpdateBlock([&](const QList<TextMatch>& matches, const QString& pattern) {
    told.emplace_back(matches.size(), pattern);
  });
  text.view->setText(QStringLiteral("@甲 @乙 #话题#"));
  // Setting the text is an edit and may already have called the block, so the list is emptied to
  // leave only the calls made by `update`.
  told.clear();
  text.storage->update();
  // The check words are still empty, so nothing is coloured again after the black repaint, yet the
  // block is told of the matches: it depends on the patterns, not on the check words.
  for (qint64 at = 0; at < text.storage->length(); ++at) {
    EXPECT_EQ(text.storage->attributesAtIndex(at).foregroundColor, QColor(Qt::black)) << at;
  }
  // At least once for each match (the restyling after the repaint tells again), always with all the matches of
  // its pattern in the restyled range.
  const auto mentions = std::count(told.begin(), told.end(),
                                   std::pair<qsizetype, QString>(2, TaviSyntaxHighlightTextStorage::kMentionPattern));
  const auto topics = std::count(told.begin(), told.end(),
                                 std::pair<qsizetype, QString>(1, TaviSyntaxHighlightTextStorage::kTopicPattern));
  // Two mentions mean at least two calls for that pattern, and one topic at least one.
  EXPECT_GE(mentions, 2);
  EXPECT_GE(topics, 1);
  // The sum leaves no room for a call with another pattern or another number of matches, such as a
  // mention call with only one.
  EXPECT_EQ(size_t(mentions + topics), told.size());
}
