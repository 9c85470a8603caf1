/*
 * Exercises the comment bar that rides on the keyboard: where it stands, what its text field
 * accepts and how a text leaves it. `CommentBar` puts a host on screen, attaches the bar to it and
 * collects the texts it sends. Opening gives the field the keyboard, and the bar then follows the
 * keyboard's top edge, for the system keys as well as for the emoji keyboard. Edits from typing,
 * pasting and the emoji keyboard all meet one limit of 300 UTF-16 units. Sending closes the bar,
 * and so does a tap on the host, which sends nothing.
 */
#include "Community/Feeds/TaviCommentEditView.h"
#include "Community/Feeds/TaviEmojiKeyboardInput.h"
#include "Community/Feeds/TaviiToast.h"

#include "KeyboardDriver.h"
#include "ScreenDriver.h"

#include "Device/Pasteboard.h"
#include "UIKit/Keyboard.h"
#include "UIKit/UIButton.h"
#include "UIKit/UITextField.h"
#include "UIKit/UIWindow.h"
#include "Foundation/OutsideText.h"

#include <gtest/gtest.h>

namespace {

const QString kPair = QString::fromUtf8("😀");  // two UTF-16 units

// The send handler captures `this`, so the helper has to stay in place while its bar is in use.
struct CommentBar {
  ScreenDriver screen;
  std::shared_ptr<UIView> host = std::make_shared<UIView>();
  std::shared_ptr<TaviCommentEditView> bar;
  QStringList sent;

  CommentBar() {
    // The host goes on screen first, as the hidden bar's position is measured against the host's
    // height.
    screen.show(host);
    bar = TaviCommentEditView::initWithSuperView(host);
    bar->setSendCommentHandler([this](const QString& text) { sent << text; });
  }
  UITextField& field() const { return *bar->commentTextField(); }
  void open() {
    bar->presentEditView();
    screen.runFor(0.5);
  }
  // Looks through all windows, since the toast need not be in the one that shows the host.
  bool toastShown() const {
    for (const auto& window : UIWindow::windows())
      if (window->viewWithTag(TaviiToast::kViewTag)) return true;
    return false;
  }
};

TEST(TaviCommentEditView, BuildsTheBarBelowTheHostInItsOrderAndHidden) {
  CommentBar bar;
  const auto& parts = bar.bar->commentInputView()->subviews();
  // Guards the two indexed reads below.
  ASSERT_GE(parts.size(), 3u);
  EXPECT_EQ(parts.at(0), bar.bar->emojiButton());
  EXPECT_EQ(parts.at(1), bar.bar->sendButton());
  EXPECT_EQ(bar.bar->commentTextField()->superview(), bar.host.get()) << "the field floats over the bar";
  EXPECT_FALSE(bar.bar->isShown());
  EXPECT_TRUE(bar.field().isHidden());
  // The closed bar waits directly under the host's bottom edge, out of view.
  EXPECT_EQ(bar.bar->commentInputView()->frame().y(), bar.host->frame().height());
}

TEST(TaviCommentEditView, RidesOnTheKeyboardAndMovesOntoTheEmojiKeyboard) {
  CommentBar bar;
  bar.open();
  ASSERT_TRUE(Keyboard::shared().isVisible());
  const auto barCentre = [&] { return bar.bar->commentInputView()->center(); };
  const double height = TaviCommentEditView::kBarHeight;
  // The bar's centre stands its own height and a further 41.5 points above the keyboard's top
  // edge. The same distance is expected again once the emoji keyboard has replaced the system
  // keys.
  EXPECT_DOUBLE_EQ(barCentre().y(), Keyboard::shared().frame().y() - height - 41.5);
  EXPECT_EQ(bar.field().center(), barCentre());
  EXPECT_EQ(bar.field().placeholder(), QStringLiteral("评论内容不能超过300个字符"));
  const double withSystemKeys = barCentre().y();

  // The emoji button has a keyboard to show only when a maker for it has been registered.
  ASSERT_TRUE(TaviEmojiKeyboardInput::hasMaker());
  bar.screen.tap(bar.bar->emojiButton().get());
  bar.screen.runFor(0.5);
  EXPECT_EQ(bar.field().inputView(), bar.bar->emojiKeyboardView()->keyboardView());
  EXPECT_DOUBLE_EQ(Keyboard::shared().frame().height(), TaviCommentEditView::kEmojiKeyboardHeight);
  EXPECT_DOUBLE_EQ(barCentre().y(), Keyboard::shared().frame().y() - height - 41.5);
  // The two keyboards differ in height, so an unchanged centre would mean that the bar had not
  // followed the switch.
  EXPECT_NE(barCentre().y(), withSystemKeys);
  bar.screen.saveScreenshot(QStringLiteral("TaviCommentEditView-emoji.png"));

  bar.screen.tap(bar.bar->emojiButton().get());
  bar.screen.runFor(0.5);
  EXPECT_EQ(bar.field().inputView(), nullptr) << "back to the system keys";
  EXPECT_DOUBLE_EQ(barCentre().y(), withSystemKeys);
}

// The limit counts UTF-16 units, and an emoji such as `kPair` takes two. From 299 units it would
// reach 301, so it is refused whole rather than cut to its first half; from 298 it ends at exactly
// 300 and stays. A refusal shows the toast.
TEST(TaviCommentEditView, KeepsAtMostThreeHundredUnitsNeverSplittingAPair) {
  struct Case {
    const char* name;
    QString before;
    std::function<void(CommentBar&)> edit;
    QString after;
    bool toast;
  };
  const QString full299 = QString(299, u'字');
  const QList<Case> cases{
      {"typing the 300th unit", full299, [](CommentBar& b) { KeyboardDriver::type(QStringLiteral("a")); },
       full299 + QStringLiteral("a"), false},
      {"typing past 300", full299 + QStringLiteral("a"),
       [](CommentBar& b) { KeyboardDriver::type(QStringLiteral("b")); }, full299 + QStringLiteral("a"), true},
      {"pasting a pair across the limit", full299,
       [](CommentBar& b) {
         UIPasteboard::generalPasteboard().setString(kPair);
         b.field().paste();
       },
       full299, true},
      {"an emoji that would pass 300", full299,
       [](CommentBar& b) { b.bar->emojiKeyBoardView(*b.bar->emojiKeyboardView(), kPair); }, full299, true},
      {"an emoji that fits", QString(298, u'字'),
       [](CommentBar& b) { b.bar->emojiKeyBoardView(*b.bar->emojiKeyboardView(), kPair); },
       QString(298, u'字') + kPair, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommentBar bar;
    // A toast still standing from the previous case would be taken for this one's.
    bar.screen.runFor(10);  // the toast of the case before has gone
    ASSERT_FALSE(bar.toastShown());
    bar.open();
    bar.field().setText(c.before);
    // Text set from code does not announce itself as an edit, so the change handler is called by
    // hand to bring the bar up to date.
    bar.bar->onChangeTextField();
    // Emoji cases call the keyboard's callback directly instead of tapping a key.
    c.edit(bar);
    bar.screen.runFor(0.1);
    EXPECT_EQ(bar.field().text(), c.after);
    EXPECT_LE(bar.field().text().size(), 300);
    EXPECT_EQ(bar.toastShown(), c.toast);
  }
}

TEST(TaviCommentEditView, SendsWhateverItHoldsAndCloses) {
  CommentBar bar;
  bar.open();
  bar.screen.tap(bar.bar->sendButton().get());
  bar.screen.runFor(0.5);
  // The bar passes on an empty text instead of holding it back, so its owner has to deal with one.
  EXPECT_EQ(bar.sent, QStringList{QString()}) << "the owner judges an empty text";
  EXPECT_FALSE(bar.bar->isShown());
  EXPECT_FALSE(Keyboard::shared().isVisible());

  bar.open();
  KeyboardDriver::type(QStringLiteral("好的"));
  // The return key takes the same way as the send button: the text is delivered once and the bar
  // closes.
  KeyboardDriver::pressReturn();
  bar.screen.runFor(0.5);
  EXPECT_EQ(bar.sent, (QStringList{QString(), QStringLiteral("好的")}));
  EXPECT_FALSE(bar.bar->isShown());
}

TEST(TaviCommentEditView, RepliesNameTheAuthorAndATapOnTheHostCloses) {
  CommentBar bar;
  auto comment = std::make_shared<CommunityComment>();
  comment->creator = std::make_shared<CommunityUser>();
  comment->creator->name = QStringLiteral("阿杰");
  // Leftover text from before; opening a reply has to clear it, so it cannot go out as an answer
  // to somebody else.
  bar.field().setText(QStringLiteral("旧的"));
  bar.bar->presentReplyView(comment);
  bar.screen.runFor(0.5);
  // The author's name goes into the placeholder through the isolating helper, not as the bare
  // string.
  EXPECT_EQ(bar.field().placeholder(), QStringLiteral("回复") + OutsideText::isolated(QStringLiteral("阿杰")));
  EXPECT_TRUE(bar.field().text().isEmpty());
  EXPECT_TRUE(bar.bar->isShown());
  // The point lies on the host, well above the bar and the keyboard.
  bar.screen.tap(CGPoint(100, 100));
  bar.screen.runFor(0.5);
  EXPECT_FALSE(bar.bar->isShown());
  EXPECT_TRUE(bar.sent.isEmpty());
}

}  // namespace
