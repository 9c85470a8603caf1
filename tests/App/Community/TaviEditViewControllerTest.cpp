// The community post editor: the edit model, check words and highlighting, the length rules, forwards, posting,
// the announcement questions, drafts, pictures and the layout, through the program's routes and the local server.
#include "TaviEditViewControllerTestAPI.h"

#include "Community/Editor/TaviEditViewModel.h"
#include "Community/Editor/TaviForwardChain.h"
#include "Community/Editor/TaviFriendTableViewController.h"
#include "Community/Editor/TaviLocationListController.h"
#include "Community/Editor/TaviLocationTableViewCell.h"
#include "Community/Feeds/TaviNavigationController.h"

#include "AlertDriver.h"
#include "CommunityEditorSample.h"
#include "CommunityScreenFixture.h"
#include "KeyboardDriver.h"
#include "ScreenDriver.h"

#include "Device/LocationManager.h"
#include "Device/LocationReplaySource.h"
#include "Foundation/Bundle.h"
#include "Foundation/JSON.h"
#include "Foundation/Settings.h"
#include "Kits/CommunityListRequest.h"
#include "Other/TaviCommunityRoutes.h"
#include "Other/VLRoutes.h"
#include "UIKit/UIImage.h"
#include "UIKit/UINavigationController.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// The colour of highlighted check words in the editor, and of the first row in the location
// picker.
const QColor kBlue(0x4A, 0x90, 0xE2);
const QString kCreatePath = QStringLiteral("/community/feed/create");
const QString kForwardPath = QStringLiteral("/community/feed/forward");
// A sample user whose community session may post announcements; the default sample user is not
// asked about them when posting.
constexpr qint64 kAnnouncer = 1106;

// Different hues give pictures that can be told apart; the modulo keeps the hue within the range
// QColor accepts.
std::shared_ptr<UIImage> picture(int hue) {
  QImage image(60, 40, QImage::Format_RGB32);
  image.fill(QColor::fromHsv(hue % 360, 180, 220));
  return UIImage::imageWithQImage(image);
}

CommunityUserRef user(const QString& uid, const QString& name) {
  auto made = std::make_shared<CommunityUser>();
  made->uid = uid;
  made->name = name;
  return made;
}

// Passing an `origin` makes the post a forward of it, so nested calls build a chain; without one
// it is an original post.
CommunityFeedRef feed(const QString& id, const CommunityUserRef& creator, const QString& text,
                      const CommunityFeedRef& origin = nullptr) {
  auto made = std::make_shared<CommunityFeed>();
  made->feedId = id;
  made->creator = creator;
  made->text = text;
  made->originFeed = origin;
  return made;
}

// Drives the real editor against the in-process server, so what a case checks is both the screen
// and the request body the server received.
class TaviEditTest : public CommunityScreenFixture {
protected:
  void SetUp() override {
    // The base sets the server root, which the login request needs.
    CommunityScreenFixture::SetUp();
    communityLogin();
  }

  // The editor as the feed lists open it: through its route, presented in a new community navigation controller.
  template <class Route>
  std::shared_ptr<TaviEditViewController> present(const Route& route) {
    auto root = std::make_shared<UIViewController>();
    screen_.show(std::make_shared<UINavigationController>(root));
    auto editor = std::dynamic_pointer_cast<TaviEditViewController>(VLRoutes::make(route));
    if (!editor) return nullptr;
    // The editor gets a navigation controller of its own, because the friend and location pickers
    // are pushed onto it.
    root->presentViewController(std::make_shared<TaviNavigationController>(editor), false);
    // Lets the presentation and the editor's first loading settle before a case touches it.
    screen_.runFor(1);
    return editor;
  }

  // Null when the server returns no record for the id, so callers that depend on the post assert
  // it first.
  static CommunityFeedRef fetchFeed(const QString& id) {
    CommunityFeedRef found;
    bool done = false;
    CommunityListRequest::oneFeed(id)->fetchFirstPage([&](const CommunityList& list, bool, const NSError&) {
      const auto feeds = communityRecordsOf<CommunityFeedRef>(list);
      if (!feeds.isEmpty()) found = feeds.first();
      done = true;
    });
    RunLoop::main().runUntil([&] { return done; });
    return found;
  }

  // `before` is the request count taken ahead of the action. Waiting for the count to pass it
  // keeps an earlier request to the same path from being mistaken for the new one. An empty object
  // comes back when nothing arrives in time.
  static QJsonObject waitForBody(const QString& path, int before) {
    const bool arrived = RunLoop::main().runUntil([&] { return server().requestCount(path) > before; });
    if (!arrived) return {};
    return JSON::parse(server().requests(path).last().body).value.toObject();
  }

  // Picks a followed user in the friend picker the @ button opens.
  void mentionThroughPicker(TaviEditViewController& editor, const QString& name) {
    editor.showAtFriend(true);
    screen_.runFor(1);
    // The friends are loaded from the server, so the name appears some time after the picker does.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return screen_.findByText(name) != nullptr; }));
    screen_.tapText(name);
    screen_.runFor(1);
  }

  // Goes through the keyboard, so the editor's checks on each insertion run; setting the text
  // directly would bypass them. The caret is put behind the last unit first, wherever it was.
  void typeAtEnd(TaviEditViewController& editor, const QString& text) {
    TaviEditViewControllerTestAPI api(editor);
    api.textView().becomeFirstResponder();
    api.textView().setSelectedRange(NSMakeRange(api.textView().text().size(), 0));
    KeyboardDriver::type(text);
  }

  ScreenDriver screen_;
};

}  // namespace

// The cursor ends behind the insertion: 3 + 3 = 6 in the first case. A cursor of 10 in a text of 3
// is brought back to the end, and four inserted units give 7. An empty insertion changes nothing
// but still notifies once.
TEST(TaviEditViewModel, InsertsAtTheCursorMovesItBehindAndAlwaysTellsTheObservers) {
  struct Case {
    const char* name;
    QString content;
    qsizetype cursor;
    QString inserted;
    QString expected;
    qsizetype expectedCursor;
  };
  const Case cases[] = {
      {"a topic word in the middle", QStringLiteral("abcdef"), 3, QStringLiteral("#a#"), QStringLiteral("abc#a#def"), 6},
      {"a cursor past the end appends", QStringLiteral("abc"), 10, QStringLiteral("@小明 "), QStringLiteral("abc@小明 "), 7},
      {"an empty insertion", QStringLiteral("abc"), 1, QString(), QStringLiteral("abc"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = std::make_shared<TaviEditViewModel>();
    model->takeEditContent(c.content);
    // The content is loaded and the cursor placed before the observer is added, so only the
    // insertion itself can be heard.
    model->setSeletedRange(NSMakeRange(c.cursor, 0));
    QStringList told;
    const Subscription observation =
        model->addObserver(TaviEditViewModel::kEditContentKey, [&](const QString& value) { told.append(value); });
    model->editContentAppendKvoString(c.inserted);
    EXPECT_EQ(model->editContent(), c.expected);
    EXPECT_EQ(model->seletedRange().location, c.expectedCursor);
    EXPECT_EQ(told, QStringList{c.expected});
  }
}

TEST(TaviForwardChain, StopsAtAPostSeenBeforeAndAfterItsBound) {
  auto a = user(QStringLiteral("ua"), QStringLiteral("A"));
  auto looping = feed(QStringLiteral("f1"), a, QStringLiteral("one"));
  auto second = feed(QStringLiteral("f2"), a, QStringLiteral("two"), looping);
  // Closes the loop: f1 forwards f2, which forwards f1 again.
  looping->originFeed = second;
  const TaviForwardChain loop(looping);
  // The walk takes f1 as a forward, reaches f2 and stops there, as the next post was already seen.
  // f2 then serves as the root.
  EXPECT_EQ(loop.forwards().size(), 1);
  EXPECT_EQ(loop.root(), second);

  CommunityFeedRef deep = feed(QStringLiteral("root"), a, QStringLiteral("root"));
  // Five more levels than the bound, each wrapping the one before, so the true root lies out of
  // reach.
  for (int i = 0; i < TaviForwardChain::kMaxDepth + 5; ++i) deep = feed(QString::number(i), a, QString(), deep);
  EXPECT_EQ(TaviForwardChain(deep).forwards().size(), TaviForwardChain::kMaxDepth);
}

// The forwarded post is itself a forward, so two posts matter: the request names the top of the
// chain, while the preview shows the original at its root.
TEST_F(TaviEditTest, AForwardOfAForwardChainCarriesTheChainTextMentionsEachCreatorOnceAndShowsTheOriginal) {
  const CommunityFeedRef top = fetchFeed(CommunityEditorSample::kChainTop);
  ASSERT_TRUE(top);
  auto editor = present(TaviForwardEditRoute{top});
  ASSERT_TRUE(editor);
  TaviEditViewControllerTestAPI api(*editor);
  // The leading space leaves room for the user's own comment in front of the quoted chain.
  EXPECT_EQ(api.textView().text(), QStringLiteral(" //@跑步的猫：冲鸭 @阿杰 //@阿杰：终于不用抢座了 "));
  EXPECT_TRUE(api.preview().text().startsWith(QStringLiteral("@林小夕：期末周的图书馆")));
  EXPECT_EQ(editor->originFeed()->feedId, CommunityEditorSample::kChainRoot);
  QStringList names;
  for (const auto& follower : editor->editViewModel()->followers()) names.append(follower->name);
  // 阿杰 appears twice in the text but is kept as one follower, which is what keeps the list of
  // related users in the request free of duplicates.
  EXPECT_EQ(names.count(QStringLiteral("跑步的猫")), 1);
  EXPECT_EQ(names.count(QStringLiteral("阿杰")), 1);
  // Index 4 is the first character of the name: a space, two slashes and the @ come before it.
  EXPECT_EQ(api.storage().attributesAtIndex(4).foregroundColor, kBlue) << "the chain's mention is highlighted";

  const int before = server().requestCount(kForwardPath);
  editor->postContent();
  const QJsonObject body = waitForBody(kForwardPath, before);
  EXPECT_EQ(body.value(u"feed_id").toString(), CommunityEditorSample::kChainTop);
  EXPECT_EQ(body.value(u"content").toString(), api.textView().text()) << "an empty comment is sent";
  const QJsonArray uids = body.value(u"related_uids").toArray();
  EXPECT_EQ(uids.size(), 2) << "each mentioned user once";
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return screen_.findByText(QStringLiteral("消息发送成功")) != nullptr; }));
}

// A mention is a link between a word in the text and a followed user. It lasts as long as the word
// is intact, and breaking the word drops the user for good.
TEST_F(TaviEditTest, AMentionLivesWhileItsWordStandsWholeAndIsFree) {
  auto editor = present(TaviPostEditRoute{});
  ASSERT_TRUE(editor);
  TaviEditViewControllerTestAPI api(*editor);
  typeAtEnd(*editor, QStringLiteral("你好"));
  mentionThroughPicker(*editor, QStringLiteral("阿杰"));
  EXPECT_EQ(api.textView().text(), QStringLiteral("你好@阿杰 "));
  ASSERT_EQ(editor->editViewModel()->followers().size(), 1);
  EXPECT_EQ(api.storage().attributesAtIndex(3).foregroundColor, kBlue);
  // Only 你好 is counted; the mention picked from the list is taken off the length.
  EXPECT_EQ(editor->getRealTextLength(), 2) << "a highlighted mention costs nothing";

  api.textView().becomeFirstResponder();
  // Places the caret between the name and its trailing space, so the deletion takes the name's
  // last character.
  api.textView().setSelectedRange(NSMakeRange(5, 0));
  api.textView().deleteBackward();
  EXPECT_EQ(api.textView().text(), QStringLiteral("你好@阿 "));
  EXPECT_TRUE(editor->editViewModel()->followers().isEmpty());
  EXPECT_NE(api.storage().attributesAtIndex(3).foregroundColor, kBlue);

  // Typed at the caret the deletion left behind, which restores the same text without the link to
  // the user.
  KeyboardDriver::type(QStringLiteral("杰"));
  EXPECT_EQ(api.textView().text(), QStringLiteral("你好@阿杰 "));
  EXPECT_TRUE(editor->editViewModel()->followers().isEmpty()) << "retyping does not bring the user back";
  EXPECT_NE(api.storage().attributesAtIndex(3).foregroundColor, kBlue);
  // Now the word is ordinary text: two characters, the @ and the two of the name. The trailing
  // space does not count.
  EXPECT_EQ(editor->getRealTextLength(), 5) << "the same word typed counts";
}

TEST_F(TaviEditTest, ATopicPickedTwiceIsAddedAndInsertedTwice) {
  auto editor = present(TaviPostEditRoute{});
  ASSERT_TRUE(editor);
  TaviEditViewControllerTestAPI api(*editor);
  // The topics come from the server, so the list is empty for a while after the editor opens.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !api.topicList()->topicsArray().isEmpty(); }));
  const CommunityTopicRef topic = api.topicList()->topicsArray().first();
  api.topicList()->chooseTopic(topic);
  api.topicList()->chooseTopic(topic);
  const QString word = QStringLiteral("#%1#").arg(topic->name);
  EXPECT_EQ(api.textView().text(), word + word);
  // Picking is not deduplicated: the model holds the topic twice, once for each word in the text.
  EXPECT_EQ(editor->editViewModel()->topics().size(), 2);
  EXPECT_EQ(api.storage().attributesAtIndex(1).foregroundColor, kBlue);
  // Both occurrences are free. If each of the two equal entries took off both matches, the length
  // would fall below zero.
  EXPECT_EQ(editor->getRealTextLength(), 0) << "repeated check words subtract once per match";
}

// The minimum is five characters and applies to text; a picture alone may go out without any. Each
// case opens a new editor, and a refused one must leave the server's request count unchanged.
TEST_F(TaviEditTest, ThePostButtonRefusesTooLittleAndTooMuchAndSendsTheRest) {
  const qint32 maximum = CommunitySession::sharedSession().maxFeedLength();
  // The editor's limit comes from the session, so this ties the message about three characters too
  // many to the server's own limit.
  ASSERT_EQ(maximum, CommunityStore::kMaxFeedLength);
  struct Case {
    const char* name;
    QString text;
    int pictures;
    QString refusal;  // empty: sent
  };
  const Case cases[] = {
      {"blank", QStringLiteral("  \n"), 0, QStringLiteral("文字内容不能为空")},
      {"four characters", QStringLiteral("四个字呀"), 0, QStringLiteral("发布的内容太少啦，再多写点内容。")},
      {"five characters", QStringLiteral("五个字呀呀"), 0, {}},
      {"pictures only", QString(), 1, {}},
      {"three over", QString(maximum + 3, u'字'), 0, QStringLiteral("内容过长,超出3个字符")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto editor = present(TaviPostEditRoute{});
    ASSERT_TRUE(editor);
    TaviEditViewControllerTestAPI(*editor).textView().setText(c.text);
    // Setting the text from code does not notify the delegate, so the editor is told by hand.
    editor->textViewDidChange(TaviEditViewControllerTestAPI(*editor).textView());
    for (int i = 0; i < c.pictures; ++i) editor->dealWithOriginImages({picture(i * 50)});
    const int before = server().requestCount(kCreatePath);
    editor->postContent();
    screen_.runFor(0.5);
    if (c.refusal.isEmpty()) {
      // No alert may stand in the way of a text that is accepted.
      EXPECT_FALSE(AlertDriver::isShowing());
      const QJsonObject body = waitForBody(kCreatePath, before);
      EXPECT_EQ(body.value(u"images").toArray().size(), c.pictures);
    } else {
      ASSERT_TRUE(AlertDriver::isShowing());
      EXPECT_EQ(AlertDriver::title(), QStringLiteral("抱歉"));
      // The message for an overlong text names the excess, here maximum + 3 less the maximum, not
      // the limit.
      EXPECT_EQ(AlertDriver::message(), c.refusal);
      AlertDriver::pressButton(QStringLiteral("好"));
      EXPECT_EQ(server().requestCount(kCreatePath), before);
    }
  }
}

// The check looks at the length before the insertion, so at exactly the maximum one more character
// still goes in. At maximum + 1 the next is dropped and the notice appears. Posting checks the
// length again.
TEST_F(TaviEditTest, AtTheMaximumOneMoreInsertionPassesAndTheNextShowsTheNoticeForAMoment) {
  auto editor = present(TaviPostEditRoute{});
  ASSERT_TRUE(editor);
  TaviEditViewControllerTestAPI api(*editor);
  const qint32 maximum = editor->maxTextLength();
  api.textView().setText(QString(maximum, u'字'));
  editor->textViewDidChange(api.textView());
  typeAtEnd(*editor, QStringLiteral("a"));
  EXPECT_EQ(api.textView().text().size(), maximum + 1);
  KeyboardDriver::type(QStringLiteral("b"));
  EXPECT_EQ(api.textView().text().size(), maximum + 1);
  EXPECT_FALSE(api.notice().isHidden());
  screen_.runFor(0.5);
  // The notice is still up after half a second and gone after 0.9 s.
  EXPECT_FALSE(api.notice().isHidden());
  screen_.runFor(0.4);
  EXPECT_TRUE(api.notice().isHidden());
  // Deleting has to work above the limit, or the user could not get back under it.
  api.textView().deleteBackward();
  EXPECT_EQ(api.textView().text().size(), maximum);
}

// The editor puts these two characters in itself, so the keyboard's own insertion must not add
// them a second time.
TEST_F(TaviEditTest, TypedAtAndHashAreInsertedByTheEditorOnce) {
  auto editor = present(TaviPostEditRoute{});
  ASSERT_TRUE(editor);
  TaviEditViewControllerTestAPI api(*editor);
  typeAtEnd(*editor, QStringLiteral("看"));
  KeyboardDriver::type(QStringLiteral("#"));
  EXPECT_EQ(api.textView().text(), QStringLiteral("看#"));
  EXPECT_FALSE(api.textView().isFirstResponder()) << "the topic list shows where the keyboard was";

  // The caret and the focus have to be restored first, as the # took the keyboard away.
  typeAtEnd(*editor, QStringLiteral("@"));
  screen_.runFor(1);
  EXPECT_EQ(api.textView().text(), QStringLiteral("看#@"));
  auto navigation = editor->navigationController();
  ASSERT_TRUE(navigation);
  // Typing the @ pushed the friend picker; it is left below without a choice.
  ASSERT_TRUE(std::dynamic_pointer_cast<TaviFriendTableViewController>(navigation->topViewController()));
  (void)navigation->popViewControllerAnimated(false);
  screen_.runFor(1);
  EXPECT_EQ(api.textView().text(), QStringLiteral("看#@")) << "a lone @ stays";

  const CommunityFeedRef top = fetchFeed(CommunityEditorSample::kChainRoot);
  auto forward = present(TaviForwardEditRoute{top});
  ASSERT_TRUE(forward);
  TaviEditViewControllerTestAPI forwardApi(*forward);
  typeAtEnd(*forward, QStringLiteral("#"));
  // The space is the forward's own beginning. No topic list is involved here.
  EXPECT_EQ(forwardApi.textView().text(), QStringLiteral(" #")) << "in a forward # is plain text";
}

TEST_F(TaviEditTest, AnAnnouncementIsAskedBeforeAnythingIsSentAndARefusalAsksAgain) {
  // The session has to be ended before another user can take it over.
  CommunitySession::sharedSession().logout();
  communityLogin(kAnnouncer);
  ASSERT_TRUE(CommunitySession::sharedSession().mayPostAnnouncements());
  struct Case {
    const char* name;
    QString answer;
    int type;
  };
  // The answer decides the post's type: 否 sends 0, 是 sends 1.
  for (const Case& c : {Case{"否", QStringLiteral("否"), 0}, Case{"是", QStringLiteral("是"), 1}}) {
    SCOPED_TRACE(c.name);
    auto editor = present(TaviPostEditRoute{});
    ASSERT_TRUE(editor);
    // Long enough to pass the minimum length; a shorter text would bring up the refusal instead of
    // the question.
    TaviEditViewControllerTestAPI(*editor).textView().setText(QStringLiteral("社团活动的公告内容"));
    const int before = server().requestCount(kCreatePath);
    editor->postContent();
    screen_.runFor(1);
    ASSERT_TRUE(AlertDriver::isShowing());
    EXPECT_EQ(AlertDriver::message(), QStringLiteral("是否需要将本条内容标记为公告？"));
    EXPECT_EQ(server().requestCount(kCreatePath), before) << "nothing is sent before the answer";
    AlertDriver::pressButton(c.answer);
    // The fallback of -1 keeps a missing field or a request that never came from passing as type
    // 0.
    EXPECT_EQ(waitForBody(kCreatePath, before).value(u"type").toInt(-1), c.type);
  }

  // The server refuses the announcement once and the editor asks whether to send it as a normal
  // post. The two rounds cover both answers.
  for (const bool resend : {true, false}) {
    SCOPED_TRACE(resend ? "resent" : "kept");
    // Refuses a single request, so the second attempt in the resend round gets through. The store
    // knows the route without the /community prefix that the request counter uses.
    server().community()->refuseNext(QStringLiteral("/feed/create"), 10004);
    auto editor = present(TaviPostEditRoute{});
    ASSERT_TRUE(editor);
    TaviEditViewControllerTestAPI(*editor).textView().setText(QStringLiteral("被拒绝的公告内容"));
    editor->postContent();
    screen_.runFor(1);
    // Counted after `postContent`, because nothing goes out until the question is answered.
    const int before = server().requestCount(kCreatePath);
    AlertDriver::pressButton(QStringLiteral("是"));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server().requestCount(kCreatePath) > before; }));
    // The refusal still has to travel back to the editor.
    ASSERT_TRUE(RunLoop::main().runUntil([] { return AlertDriver::isShowing(); }));
    EXPECT_EQ(AlertDriver::message(), QStringLiteral("你没有发公告的权限，是否标记为非公告重新发送？"));
    EXPECT_EQ(screen_.findByText(QStringLiteral("对不起，你没有这个操作的权限")), nullptr) << "no toast";
    // The refused post is put in the draft slot before the user decides, so it is kept whatever
    // the answer.
    ASSERT_TRUE(CommunitySession::sharedSession().draftFeed());
    AlertDriver::pressButton(resend ? QStringLiteral("是") : QStringLiteral("否"));
    if (resend) {
      // The refused request is number before + 1, so the wait has to go past it to catch the
      // resent one, which carries type 0.
      EXPECT_EQ(waitForBody(kCreatePath, before + 1).value(u"type").toInt(-1), 0);
      EXPECT_TRUE(RunLoop::main().runUntil([] { return !CommunitySession::sharedSession().draftFeed(); }));
    } else {
      screen_.runFor(1);
      // One request in all, the refused one: declining sends nothing and leaves the draft for
      // later.
      EXPECT_EQ(server().requestCount(kCreatePath), before + 1);
      EXPECT_TRUE(CommunitySession::sharedSession().draftFeed());
    }
  }
}

// Fills a post with text, a mention, a place and two pictures, lets the server refuse it, and
// follows the draft from the session's single slot into the next editor and out to the server.
TEST_F(TaviEditTest, ARefusedPostComesBackWholeInTheNextNewPostOnlyAndASuccessEmptiesTheSlot) {
  auto editor = present(TaviPostEditRoute{});
  ASSERT_TRUE(editor);
  typeAtEnd(*editor, QStringLiteral("草稿的内容"));
  mentionThroughPicker(*editor, QStringLiteral("阿杰"));
  editor->editViewModel()->setLocationDescription(QStringLiteral("北京大学"));
  editor->dealWithOriginImages({picture(10), picture(90)});
  // This code stays in force until it is cleared, unlike a single refusal.
  server().community()->setForcedCode(QStringLiteral("/feed/create"), 50001);
  const int before = server().requestCount(kCreatePath);
  editor->postContent();
  ASSERT_TRUE(RunLoop::main().runUntil([] { return CommunitySession::sharedSession().draftFeed() != nullptr; }));
  server().community()->clearForcedCodes();
  // A failed post is not repeated by itself.
  EXPECT_EQ(server().requestCount(kCreatePath), before + 1);

  const CommunityFeedRef top = fetchFeed(CommunityEditorSample::kChainRoot);
  auto forward = present(TaviForwardEditRoute{top});
  ASSERT_TRUE(forward);
  EXPECT_EQ(TaviEditViewControllerTestAPI(*forward).textView().text(), QStringLiteral(" ")) << "a forward never loads it";

  // Opened after the forward, which shows that the forward did not use up the draft either.
  auto next = present(TaviPostEditRoute{});
  ASSERT_TRUE(next);
  TaviEditViewControllerTestAPI api(*next);
  EXPECT_EQ(api.textView().text(), QStringLiteral("草稿的内容@阿杰 "));
  // The mention returns as a follower and not only as text, so the user is among the related ids
  // when the draft is sent.
  EXPECT_EQ(next->editViewModel()->followers().size(), 1);
  EXPECT_EQ(api.locationLabel().text(), QStringLiteral("北京大学"));
  EXPECT_EQ(next->originImages().size(), 2);
  // Opening the location picker and leaving it makes the editor appear a second time, which must
  // not load the draft's pictures again.
  next->showLocationPicker();
  screen_.runFor(1);
  (void)next->navigationController()->popViewControllerAnimated(false);
  screen_.runFor(1);
  EXPECT_EQ(next->originImages().size(), 2) << "the draft's pictures are added once";
  EXPECT_EQ(api.strip()->arrayImages().size(), 2);

  const int sent = server().requestCount(kCreatePath);
  next->postContent();
  const QJsonObject body = waitForBody(kCreatePath, sent);
  EXPECT_EQ(body.value(u"location").toObject().value(u"name").toString(), QStringLiteral("北京大学"));
  EXPECT_EQ(body.value(u"related_uids").toArray().size(), 1);
  // The slot is emptied when the success answer arrives, which is later than the request seen
  // above.
  EXPECT_TRUE(RunLoop::main().runUntil([] { return !CommunitySession::sharedSession().draftFeed(); }));
}

// The editor's list of originals and the strip's tiles are separate lists that have to stay in
// step, index for index.
TEST_F(TaviEditTest, PicturesFollowTheStripAndAreReEncodedAsJpeg) {
  auto editor = present(TaviPostEditRoute{});
  ASSERT_TRUE(editor);
  TaviEditViewControllerTestAPI api(*editor);
  const QList<std::shared_ptr<UIImage>> three{picture(0), picture(120), picture(240)};
  editor->dealWithOriginImages(three);
  // Deleting in the strip reaches the editor through the strip's delete block.
  api.strip()->deleteImageAtIndex(1);
  screen_.runFor(0.5);
  ASSERT_EQ(editor->originImages().size(), 2);
  EXPECT_EQ(editor->originImages().at(1), three.at(2)) << "deleting the second tile removes the second picture";

  // Two are left after the delete, and seven more reach the limit of nine exactly.
  editor->dealWithOriginImages({picture(1), picture(2), picture(3), picture(4), picture(5), picture(6), picture(7)});
  ASSERT_EQ(editor->originImages().size(), 9);
  // Both picture buttons have to refuse at the limit, with the same message.
  for (const auto& button : {api.toolButtons().at(1), api.toolButtons().at(2)}) {
    screen_.tap(button);
    screen_.runFor(0.5);
    ASSERT_TRUE(AlertDriver::isShowing());
    EXPECT_EQ(AlertDriver::message(), QStringLiteral("图片最多只能选9张"));
    AlertDriver::pressButton(QStringLiteral("好"));
  }

  const auto original = picture(77);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  original->qImage().save(&buffer, "JPEG", 90);
  // Compares decoded pixels: the editor's result has to match the picture after one trip through
  // JPEG at quality 90, losses included.
  EXPECT_EQ(TaviEditViewController::compressImage(original)->qImage(), QImage::fromData(bytes, "JPEG"));
}

// Five slots of 48 take 240 points, and the rest is split into six equal gaps, one at each end and
// four between. At a width of 320 the gap is 13.33, so the centres are at 37.33, 98.67 and on in
// steps of 61.33.
TEST_F(TaviEditTest, TheToolBarSpacesItsFiveSlotsEvenly) {
  auto editor = present(TaviPostEditRoute{});
  ASSERT_TRUE(editor);
  TaviEditViewControllerTestAPI api(*editor);
  // Types nothing; the call is there to focus the text view, which brings up the keyboard and the
  // tool bar.
  typeAtEnd(*editor, QString());
  screen_.runFor(0.5);
  ASSERT_FALSE(api.toolBar().isHidden());
  const double width = api.toolBar().frame().width();
  const double gap = (width - 240) / 6;
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(api.toolButtons().at(i)->center().x(), gap + 24 + i * (48 + gap), 0.01);
  }
  ASSERT_TRUE(api.topicHint());
  EXPECT_FALSE(api.topicHint()->isHidden()) << "the topic hint invites a topic";
  screen_.saveScreenshot(QStringLiteral("TaviEditViewController-new.png"));
}

namespace {

// Adds control over where the device says it is. Source, permission and replay setting are shared
// by the whole program, so they are put back after each case.
class TaviLocationPickerTest : public TaviEditTest {
protected:
  void TearDown() override {
    // The setting goes before the default source is chosen, because that source plays the log the
    // setting names.
    Settings::removeValue(QStringLiteral("locationReplayLog"));
    CLLocationManager::useDefaultSource();
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
    TaviEditTest::TearDown();
  }
  static CLLocation northOfPlaces(double metres) {
    // A degree of latitude is about 111,000 metres, so 20 metres are roughly 0.00018 degrees.
    return CLLocation(CommunityEditorSample::kPlacesLatitude + metres / 111000, CommunityEditorSample::kPlacesLongitude);
  }
  // Null when the screen on top is not the picker, which the callers assert.
  std::shared_ptr<TaviLocationListController> openPicker(TaviEditViewController& editor) {
    editor.showLocationPicker();
    screen_.runFor(1);
    return std::dynamic_pointer_cast<TaviLocationListController>(editor.navigationController()->topViewController());
  }
};

}  // namespace

// The replay stands at the sample places after 2 seconds and 20 metres north of them after 10.
// Each of these fixes is expected to cause one request for nearby places.
TEST_F(TaviLocationPickerTest, PlacesFollowTheWalkAndAChoiceSetsOrClearsTheLocationBar) {
  CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
  auto replay = std::make_shared<LocationReplaySource>(
      QList<LocationReplaySource::Fix>{{2, northOfPlaces(0)}, {10, northOfPlaces(20)}});
  CLLocationManager::setSourceFactory([replay] { return replay; });
  auto editor = present(TaviPostEditRoute{});
  ASSERT_TRUE(editor);
  auto picker = openPicker(*editor);
  ASSERT_TRUE(picker);
  // Opening the picker ran one second, and the first fix comes at two, so nothing has been asked
  // yet.
  EXPECT_EQ(picker->tableView()->numberOfRowsInSection(0), 0) << "no rows before the first answer";
  const int before = server().requestCount(QStringLiteral("/community/places/nearby"));
  screen_.runFor(2);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return picker->tableView()->numberOfRowsInSection(0) > 0; }));
  // The row for hiding the location comes in front of the places, so the first place is row 1.
  EXPECT_EQ(picker->tableView()->numberOfRowsInSection(0), 6) << "\"不显示位置\" and five places";
  auto first = std::dynamic_pointer_cast<TaviLocationTableViewCell>(
      picker->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->locationName()->text(), QStringLiteral("不显示位置"));
  EXPECT_EQ(first->locationName()->textColor(), kBlue);
  EXPECT_TRUE(first->locationDetail()->isHidden());
  // Carries the replay past its second fix at 10 seconds.
  screen_.runFor(9);
  EXPECT_TRUE(RunLoop::main().runUntil(
      [&] { return server().requestCount(QStringLiteral("/community/places/nearby")) >= before + 2; }))
      << "a 20 m move asks again";
  picker->choosePlaceAtRow(1);
  screen_.runFor(1);
  TaviEditViewControllerTestAPI api(*editor);
  EXPECT_EQ(api.locationLabel().text(), QStringLiteral("北京大学"));
  EXPECT_FALSE(api.locationBar().isHidden());

  auto again = openPicker(*editor);
  ASSERT_TRUE(again);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return again->tableView()->numberOfRowsInSection(0) > 0; }));
  // Row 0 clears the place chosen before and hides the bar, rather than leaving the old name in
  // it.
  again->choosePlaceAtRow(0);
  screen_.runFor(1);
  EXPECT_TRUE(api.locationLabel().text().isEmpty());
  EXPECT_TRUE(api.locationBar().isHidden());
}

// Runs the walk in the bundled NMEA log through the source the program itself sets up, in contrast
// to the hand-made replay above.
TEST_F(TaviLocationPickerTest, TheShippedCampusWalkIsPlayedThroughTheDefaultSource) {
  const QString log = Bundle::mainBundle().pathForResource(QStringLiteral("Recordings/campus-walk"),
                                                           QStringLiteral("nmea"));
  ASSERT_FALSE(log.isEmpty());
  const QList<LocationReplaySource::Fix> walk = LocationReplaySource::fromNmeaFile(log)->fixes();
  // The comparisons below need a first and a second fix.
  ASSERT_GE(walk.size(), 2);
  EXPECT_NEAR(walk.first().location.coordinate().latitude, CommunityEditorSample::kPlacesLatitude, 1e-6);
  EXPECT_NEAR(walk.first().location.coordinate().longitude, CommunityEditorSample::kPlacesLongitude, 1e-6);
  // Compares the first two fixes; a shorter step would not make the picker ask again.
  EXPECT_GT(walk[1].location.distanceFromLocation(walk[0].location), 15) << "each fix passes the picker's filter";

  // Set before the default source is chosen, so that the source finds the log.
  Settings::setValue(QStringLiteral("locationReplayLog"), log);
  CLLocationManager::useDefaultSource();
  CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
  auto editor = present(TaviPostEditRoute{});
  ASSERT_TRUE(editor);
  const QString path = QStringLiteral("/community/places/nearby");
  const int before = server().requestCount(path);
  auto picker = openPicker(*editor);
  ASSERT_TRUE(picker);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return picker->tableView()->numberOfRowsInSection(0) > 0; }));
  EXPECT_EQ(picker->tableView()->numberOfRowsInSection(0), 6) << "\"不显示位置\" and five places";
  // Waits as long as the log itself takes between its first two fixes.
  screen_.runFor(walk[1].offset - walk[0].offset);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server().requestCount(path) >= before + 2; }))
      << "the walk's next fix asks again";
  // Drops the requests that earlier cases made to the same path.
  const QList<DevServerRequest> asked = server().requests(path).mid(before);
  const auto near = [](const DevServerRequest& r, const char* name, double value) {
    // A millionth of a degree of latitude is about a tenth of a metre, enough to absorb the
    // rounding of coordinates written as text.
    return std::abs(r.queryItem(QString::fromLatin1(name)).toDouble() - value) < 1e-6;
  };
  const CLLocationCoordinate2D second = walk[1].location.coordinate();
  // Looks for one request with both coordinates of the second fix; the order and number of the
  // others do not matter.
  EXPECT_TRUE(std::any_of(asked.cbegin(), asked.cend(), [&](const DevServerRequest& r) {
    return near(r, "latitude", second.latitude) && near(r, "longitude", second.longitude);
  })) << "asked where the log's second fix stands";
}

// A denied permission has to be reported as soon as the picker opens, and its table stays empty.
// The source has no fixes, so nothing else could fill it.
TEST_F(TaviLocationPickerTest, RefusedAuthorisationShowsTheAlert) {
  CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::Denied);
  CLLocationManager::setSourceFactory(
      [] { return std::make_shared<LocationReplaySource>(QList<LocationReplaySource::Fix>{}); });
  auto editor = present(TaviPostEditRoute{});
  ASSERT_TRUE(editor);
  auto picker = openPicker(*editor);
  ASSERT_TRUE(picker);
  ASSERT_TRUE(AlertDriver::isShowing());
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("此应用程序没有权限访问地理位置信息，请在隐私设置里启用"));
  // The result tells whether the alert had a button with this title.
  EXPECT_TRUE(AlertDriver::pressButton(QStringLiteral("好的")));
  EXPECT_EQ(picker->tableView()->numberOfRowsInSection(0), 0);
}
