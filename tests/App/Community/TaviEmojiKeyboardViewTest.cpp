/*
 * Drives the emoji keyboard on a simulated screen and checks its paging, taps and category choice.
 * Most tests first write an emoji list of known length to a temporary folder, then build a
 * keyboard that reads it, so page counts and code points can be worked out by hand. The list must
 * be in place before the keyboard is made. Scrolling is done by setting the content offset, at 375
 * points a page.
 */
#include "Community/Editor/TaviEmojiKeyboardView.h"
#include "Community/Editor/TaviEmojiPageView.h"

#include "ScreenDriver.h"

#include "Foundation/Bundle.h"
#include "Foundation/Settings.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIPageControl.h"
#include "UIKit/UIScrollView.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Both callbacks append to one list, so a test sees the order of events as well as any surplus
// one.
class RecordingKeyboardDelegate : public TaviEmojiKeyboardViewDelegate {
public:
  void emojiKeyBoardView(TaviEmojiKeyboardInput&, const QString& emoji) override { events.append(emoji); }
  void emojiKeyBoardViewDidPressBackSpace(TaviEmojiKeyboardInput&) override { events.append(QStringLiteral("⌫")); }
  QStringList events;
};

// A resource folder whose emoji list holds `count` emoji (none: no list at all).
class EmojiResources {
public:
  // Emoji i is code point 0x1F600 + i, so a test can compute which one belongs at a given place.
  // The assignment to codePoint_ is there because fromUcs4 needs an address to read from.
  explicit EmojiResources(int count) {
    QDir(dir_.path()).mkpath(QStringLiteral("TaviSDKResources.bundle"));
    if (count > 0) {
      QStringList emoji;
      for (int i = 0; i < count; ++i) emoji.append(QString::fromUcs4(&(codePoint_ = char32_t(0x1F600 + i)), 1));
      QFile file(dir_.filePath(QStringLiteral("TaviSDKResources.bundle/EmojisList.plist")));
      file.open(QIODevice::WriteOnly);
      file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>People</key><string>" +
                 emoji.join(QLatin1Char(' ')).toUtf8() + "</string></dict></plist>");
    }
    Settings::setValue(QStringLiteral("resourcesPath"), dir_.path());
  }
  // The setting is shared by the whole process, so it must be cleared before the next test. The
  // folder itself goes afterwards, when dir_ is destroyed.
  ~EmojiResources() { Settings::removeValue(QStringLiteral("resourcesPath")); }

private:
  QTemporaryDir dir_;
  char32_t codePoint_ = 0;
};

// Returns null if the maker yields another type, so callers assert on the result. EXPECT is used
// here because ASSERT can't return from a function that has a value to return.
std::shared_ptr<TaviEmojiKeyboardView> shownKeyboard(ScreenDriver& screen) {
  auto keyboard = std::dynamic_pointer_cast<TaviEmojiKeyboardView>(
      TaviEmojiKeyboardInput::make(CGRect(0, 451, 375, TaviEmojiKeyboardView::kDefaultHeight)));
  EXPECT_TRUE(keyboard) << "the program registers the emoji keyboard's maker";
  if (!keyboard) return nullptr;
  auto host = std::make_shared<UIView>(CGRect(0, 0, 375, 667));
  host->addSubview(keyboard);
  screen.show(host);
  screen.runFor(0.1);
  return keyboard;
}

// Sorts by x because subview order need not follow page order; front is then the leftmost page and
// back the rightmost. The pointers are not owned, so collect them again after scrolling.
std::vector<TaviEmojiPageView*> visiblePages(TaviEmojiKeyboardView& keyboard) {
  std::vector<TaviEmojiPageView*> pages;
  for (const auto& view : keyboard.emojiPagesScrollView()->subviews())
    if (auto* page = dynamic_cast<TaviEmojiPageView*>(view.get())) pages.push_back(page);
  std::sort(pages.begin(), pages.end(), [](auto* a, auto* b) { return a->frame().x() < b->frame().x(); });
  return pages;
}

TEST(TaviEmojiKeyboardView, TheBundlesListGivesPagesOfTwentyWithBackspaceBottomRight) {
  ScreenDriver screen;
  auto keyboard = shownKeyboard(screen);
  ASSERT_TRUE(keyboard);
  EXPECT_GE(keyboard->emojiListForCategory(QStringLiteral("People")).size(), 41);
  screen.saveScreenshot(QStringLiteral("TaviEmojiKeyboardView-first.png"));

  // Created only now, so the keyboard above used the program's own list. 41 emoji at 20 a page
  // make 20 + 20 + 1, hence three pages.
  EmojiResources resources(41);
  auto fresh = shownKeyboard(screen);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->numberOfPagesForCategory(QStringLiteral("People")), 3);
  EXPECT_EQ(fresh->pageControl()->numberOfPages(), 3);
  auto pages = visiblePages(*fresh);
  ASSERT_EQ(pages.size(), 2u) << "page 0 and its neighbour";
  EXPECT_EQ(pages[0]->buttons().size(), 21u);
  const auto backSpace = pages[0]->buttons().back();
  EXPECT_EQ(backSpace->tag(), TaviEmojiPageView::kBackSpaceTag);
  EXPECT_EQ(backSpace->frame(), pages[0]->buttonFrameAtIndex(20));
  EXPECT_GT(backSpace->frame().x(), pages[0]->buttons()[5]->frame().x());
  EXPECT_GT(backSpace->frame().y(), pages[0]->buttons()[13]->frame().y());

  // Page 2 starts at 750 and holds one emoji plus backspace. Backspace must stay in slot 20 rather
  // than move up to slot 1.
  fresh->emojiPagesScrollView()->setContentOffset({2 * 375.0, 0});
  pages = visiblePages(*fresh);
  ASSERT_FALSE(pages.empty());
  auto* last = pages.back();
  EXPECT_DOUBLE_EQ(last->frame().x(), 750);
  ASSERT_EQ(last->buttons().size(), 2u);
  EXPECT_EQ(last->buttons()[0]->frame(), last->buttonFrameAtIndex(0));
  EXPECT_EQ(last->buttons()[1]->frame(), last->buttonFrameAtIndex(20));
}

TEST(TaviEmojiKeyboardView, ThePageChangesOnceTheScrollPassesTheMiddle) {
  EmojiResources resources(41);
  ScreenDriver screen;
  auto keyboard = shownKeyboard(screen);
  ASSERT_TRUE(keyboard);
  struct Case {
    double offset;
    qint64 page;
  };
  // The page boundaries lie at 187.5 and 562.5, so each pair of offsets straddles one. The last
  // case jumps back from page 2 to page 0 on the same keyboard.
  for (const Case& c : {Case{187, 0}, Case{188, 1}, Case{562, 1}, Case{563, 2}, Case{100, 0}}) {
    SCOPED_TRACE(c.offset);
    keyboard->emojiPagesScrollView()->setContentOffset({c.offset, 0});
    EXPECT_EQ(keyboard->pageControl()->currentPage(), c.page);
  }
}

TEST(TaviEmojiKeyboardView, APageControlTapMovesOnePageAnimated) {
  EmojiResources resources(41);
  ScreenDriver screen;
  auto keyboard = shownKeyboard(screen);
  ASSERT_TRUE(keyboard);
  auto control = keyboard->pageControl();
  // Taps two points inside the control's right edge, the side that moves forward. The current page
  // changes at once, while the scroll offset reaches 375 only after the animation has run.
  screen.tap(
      control->convertPointToView(CGPoint(control->bounds().width() - 2, control->bounds().height() / 2), nullptr));
  EXPECT_EQ(control->currentPage(), 1);
  EXPECT_LT(keyboard->emojiPagesScrollView()->contentOffset().x(), 375) << "the scroll is animated";
  screen.runFor(1);
  EXPECT_DOUBLE_EQ(keyboard->emojiPagesScrollView()->contentOffset().x(), 375);
}

TEST(TaviEmojiKeyboardView, TapsSendTheEmojiOrOnlyTheBackspace) {
  EmojiResources resources(41);
  ScreenDriver screen;
  auto keyboard = shownKeyboard(screen);
  ASSERT_TRUE(keyboard);
  auto delegate = std::make_shared<RecordingKeyboardDelegate>();
  keyboard->setDelegate(delegate);
  auto* page = visiblePages(*keyboard)[0];
  screen.tap(page->buttons()[2].get());
  screen.tap(page->buttons().back().get());
  // Button 2 carries 0x1F600 + 2. Comparing the whole list also proves that backspace sends no
  // emoji of its own.
  EXPECT_EQ(delegate->events, (QStringList{QString::fromUcs4(U"\U0001F602", 1), QStringLiteral("⌫")}));
}

TEST(TaviEmojiKeyboardView, TenPagesKeepAHandfulOfPageViews) {
  EmojiResources resources(200);
  ScreenDriver screen;
  auto keyboard = shownKeyboard(screen);
  ASSERT_TRUE(keyboard);
  ASSERT_EQ(keyboard->pageControl()->numberOfPages(), 10);
  for (int page = 1; page < 10; ++page) {
    keyboard->emojiPagesScrollView()->setContentOffset({page * 375.0, 0});
    // Checked at every step, since views that pile up while scrolling would exceed four well
    // before page 9.
    EXPECT_LE(keyboard->pageViews().size(), 4u);
  }
  auto pages = visiblePages(*keyboard);
  ASSERT_FALSE(pages.empty());
  EXPECT_DOUBLE_EQ(pages.back()->frame().x(), 9 * 375.0);
  // Page 9 begins at emoji 9 * 20 = 180, which is 0x1F600 + 0xB4. A page view still showing
  // another page's titles would fail here.
  EXPECT_EQ(pages.back()->buttons()[0]->titleForState(UIControlState::Normal),
            QString::fromUcs4(U"\U0001F6B4", 1));  // emoji 180
}

TEST(TaviEmojiKeyboardView, AMissingListGivesNoPagesAndAHiddenControl) {
  EmojiResources resources(0);
  ScreenDriver screen;
  auto keyboard = shownKeyboard(screen);
  ASSERT_TRUE(keyboard);
  EXPECT_EQ(keyboard->numberOfPagesForCategory(keyboard->category()), 0);
  EXPECT_TRUE(visiblePages(*keyboard).empty());
  EXPECT_EQ(keyboard->pageControl()->numberOfPages(), 0) << "a control without pages draws no dot";
}

TEST(TaviEmojiKeyboardView, ADataSourceChoosesACategoryThatHasNoEmoji) {
  struct Objects : TaviEmojiKeyboardViewDataSource {
    // Index 1 selects "Objects"; the unmodified base class used below leaves the keyboard on
    // "People".
    std::optional<qint64> defaultCategoryForEmojiKeyboardView(TaviEmojiKeyboardInput&) override { return 1; }
  };
  auto source = std::make_shared<Objects>();
  auto keyboard = TaviEmojiKeyboardView::initWithFrame(CGRect(0, 0, 375, 216), source);
  EXPECT_EQ(keyboard->category(), QStringLiteral("Objects"));
  EXPECT_EQ(keyboard->numberOfPagesForCategory(keyboard->category()), 0);
  auto silent = std::make_shared<TaviEmojiKeyboardViewDataSource>();
  EXPECT_EQ(TaviEmojiKeyboardView::initWithFrame(CGRect(0, 0, 375, 216), silent)->category(), QStringLiteral("People"));
}

}  // namespace
