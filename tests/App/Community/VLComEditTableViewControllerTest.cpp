/*
 * Drives the community post editor through simulated taps, keys, input-method compositions and
 * alerts, and checks both what the user sees and what reaches the test server. The fixture logs in
 * and loads the served topics; a test then opens an editor for one of them, fills its composing
 * cell and leaves or publishes. Publishing closes the editor first and reports the outcome later
 * through a notification, so tests spin the run loop until the result has arrived. Posting and the
 * multiple-selection photo picker are also exercised directly, without an editor.
 */
#include "Community/Editor/VLComEditTableViewCell.h"
#include "Community/Editor/VLComEditTableViewController.h"
#include "Community/Feeds/TaviNavigationController.h"

#include "AlertDriver.h"
#include "CommunityScreenFixture.h"
#include "DesktopDriver.h"
#include "KeyboardDriver.h"
#include "ScreenDriver.h"
#include "TestEnvironment.h"

#include "Foundation/JSON.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/Settings.h"
#include "Kits/CommunityIdentityMap.h"
#include "Kits/CommunityKit.h"
#include "Kits/CommunityListRequest.h"
#include "Kits/CommunityPosting.h"
#include "Other/VLRoutes.h"
#include "UIKit/PhotoAlbum.h"
#include "UIKit/UIAlertController.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/PhotoGridCell.h"
#include "UIKit/PlaceholderTextView.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScrollView.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One flat colour per picture lets a test recognise it by hue after a round trip through the
// server. The modulo keeps the hue inside the range QColor accepts.
std::shared_ptr<UIImage> picture(int hue) {
  QImage image(60, 40, QImage::Format_RGB32);
  image.fill(QColor::fromHsv(hue % 360, 180, 220));
  return UIImage::imageWithQImage(image);
}

// Hues step by 40 degrees, so up to nine pictures differ: 0, 40, ... 320. A tenth would be 360 %
// 360 = 0, the first colour again. A count of zero gives an empty list.
QList<std::shared_ptr<UIImage>> pictures(int count) {
  QList<std::shared_ptr<UIImage>> list;
  for (int i = 0; i < count; ++i) list.append(picture(i * 40));
  return list;
}

// Holds the state the editor tests share: the screen driver, the navigation stack the editor is
// presented from and the topics the server offers.
class VLComEditTest : public CommunityScreenFixture {
protected:
  // The tests name topics up to "t6", so at least six must be served. A fatal failure here keeps
  // the test body from running with topics that are not there.
  void SetUp() override {
    CommunityScreenFixture::SetUp();
    communityLogin();
    topics_ = fetchTopics();
    ASSERT_GE(topics_.size(), 6);
  }

  // Turns the asynchronous list request into a plain call by spinning the main run loop until the
  // callback has run. The callback writes to locals by reference, so the wait has to come before
  // the return. The error is not looked at; SetUp's size check catches a list that came back
  // short.
  static QList<CommunityTopicRef> fetchTopics() {
    QList<CommunityTopicRef> topics;
    bool done = false;
    CommunityListRequest::allTopics(50)->fetchFirstPage([&](const CommunityList& list, bool, const NSError&) {
      // A community list mixes kinds of records in a variant; those that are not topics are
      // skipped.
      for (const auto& record : list)
        if (auto topic = std::get_if<CommunityTopicRef>(&record)) topics.append(*topic);
      done = true;
    });
    RunLoop::main().runUntil([&] { return done; });
    return topics;
  }

  // Gives null for an id the server did not list. Tests read the name straight from the result, so
  // they must ask for ids that are served.
  CommunityTopicRef topic(const QString& id) const {
    for (const auto& t : topics_)
      if (t->topicId == id) return t;
    return nullptr;
  }

  // The editor as the app topic page opens it: presented in a new navigation controller.
  std::shared_ptr<VLComEditTableViewController> presentEditor(const CommunityTopicRef& inTopic) {
    // Each call builds a new root and stack and shows them in place of the last, so one test can
    // open several editors in turn without closing the earlier ones.
    auto root = std::make_shared<UIViewController>();
    navigation_ = std::make_shared<UINavigationController>(root);
    screen_.show(navigation_);
    // The editor is made through the route, as the app makes it. The cast gives null if the route
    // yields some other controller, and callers assert on that before going on.
    auto editor = std::dynamic_pointer_cast<VLComEditTableViewController>(VLRoutes::make(VLComEditRoute{inTopic}));
    if (!editor) return nullptr;
    root->presentViewController(std::make_shared<TaviNavigationController>(editor), false);
    screen_.runFor(1);
    // The editor is usable once it has a user. The short run afterwards lets the layout follow
    // before a test reads frames or taps.
    RunLoop::main().runUntil([&] { return editor->user() != nullptr; });
    screen_.runFor(0.5);
    return editor;
  }

  // Asks the editor for its cell at each call instead of keeping one, because a rebuild replaces
  // the cell and an old pointer would no longer be the one on screen.
  std::shared_ptr<VLComEditTableViewCell> cell(VLComEditTableViewController& editor) { return editor.composingCell(); }

  ScreenDriver screen_;
  // The stack below the editor. Its presentedViewController() tells the tests whether the editor
  // is still up: null means it has closed and nothing else took its place.
  std::shared_ptr<UINavigationController> navigation_;
  QList<CommunityTopicRef> topics_;
};

TEST_F(VLComEditTest, TheHeaderCentresAOneLineNameAndIndentsALongOne) {
  auto shortOne = presentEditor(topic("t1"));
  ASSERT_TRUE(shortOne);
  EXPECT_EQ(shortOne->topicName()->text(), topic("t1")->name);
  EXPECT_EQ(shortOne->topicName()->textAlignment(), NSTextAlignment::Center);
  EXPECT_EQ(cell(*shortOne)->name()->text(), QStringLiteral("小薇"));
  screen_.saveScreenshot(QStringLiteral("VLComEditTableViewController-short.png"));

  auto longOne = presentEditor(topic("t5"));
  ASSERT_TRUE(longOne);
  // The long name is shown with leading spaces as a first-line indent, so the label's text is not
  // equal to the topic's name here, unlike in the one-line case.
  EXPECT_EQ(longOne->topicName()->text(), QStringLiteral("        ") + topic("t5")->name);
  EXPECT_EQ(longOne->topicName()->textAlignment(), NSTextAlignment::Left);
  // More than one and a half times the one-line height can only come from a name that wrapped. The
  // first editor is still held by its shared pointer, so its label can be measured after the
  // second has replaced it on screen.
  EXPECT_GT(longOne->topicName()->frame().height(), 1.5 * shortOne->topicName()->frame().height());
  // The table header grows with the label, with 30 points added to the label's height, so a
  // wrapped name is not cut.
  EXPECT_DOUBLE_EQ(longOne->tableView()->tableHeaderView()->frame().height(),
                   longOne->topicName()->frame().height() + 30);
}

// Types at the end of a prepared text and compares the total with the limit of 300: 299 + 1 fits,
// 300 + 1 does not. The last case, 290 + 11 = 301, shows that an edit which is too long is dropped
// entirely and not cut down to the ten characters that would fit.
TEST_F(VLComEditTest, TheTextStopsAtThreeHundredUtf16UnitsAndRefusesAnEditWhole) {
  auto editor = presentEditor(topic("t1"));
  ASSERT_TRUE(editor);
  auto text = cell(*editor)->comment();
  struct Case {
    QString before;
    QString typed;
    bool accepted;
  };
  // This code point lies outside the basic plane, so it takes two UTF-16 units though it is one
  // character: 299 + 2 = 301 is refused and 298 + 2 = 300 accepted.
  const QString emoji = QString::fromUcs4(U"\U0001F600", 1);
  const Case cases[] = {
      {QString(299, u'字'), QStringLiteral("a"), true},
      {QString(300, u'字'), QStringLiteral("a"), false},
      {QString(299, u'字'), emoji, false},
      {QString(298, u'字'), emoji, true},
      {QString(290, u'字'), QString(11, u'x'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.before.size() + c.typed.size()));
    ASSERT_TRUE(text->becomeFirstResponder());
    text->setText(c.before);
    // An empty selection behind the last character makes insertText append; with a selection it
    // would replace text and the sums would no longer hold.
    text->setSelectedRange({c.before.size(), 0});
    text->insertText(c.typed);
    EXPECT_EQ(text->text(), c.accepted ? c.before + c.typed : c.before);
    EXPECT_EQ(AlertDriver::isShowing(), !c.accepted);
    if (AlertDriver::isShowing()) {
      EXPECT_EQ(AlertDriver::title(), QStringLiteral("提示"));
      EXPECT_EQ(AlertDriver::message(), QStringLiteral("输入内容不能超过300个字"));
      // The alert has to be answered before the next case, which reads isShowing() again. Left up,
      // the alert of the third case would make the accepted fourth one fail.
      EXPECT_TRUE(AlertDriver::pressButton(QStringLiteral("OK")));
    }
  }
}

// At the limit, the alert the refused commit brings up takes the desktop's keys: the text behind it stays whole,
// and Return answers it.
TEST_F(VLComEditTest, TheLimitAlertTakesTheKeysUntilReturnAnswersIt) {
  auto editor = presentEditor(topic("t1"));
  ASSERT_TRUE(editor);
  // The served profile follows the stored one and rebuilds the cell.
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut());
  auto text = cell(*editor)->comment();
  // The text is already full, so committing a single character would make 301 and must be refused.
  const QString full(300, u'字');
  ASSERT_TRUE(text->becomeFirstResponder());
  text->setText(full);
  DesktopDriver desktop;
  desktop.compose(QStringLiteral("hao"));
  desktop.commit(QStringLiteral("好"));
  screen_.runFor(1);
  ASSERT_TRUE(AlertDriver::isShowing());
  ASSERT_EQ(AlertDriver::message(), QStringLiteral("输入内容不能超过300个字"));

  // Any of these keys would change the text if it reached the editor: a composition, select all
  // followed by Backspace, and a plain letter. The text still being full afterwards shows that the
  // alert took them all.
  desktop.compose(QStringLiteral("ni"));
  desktop.key(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
  desktop.key(Qt::Key_Backspace);
  desktop.key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  desktop.key(Qt::Key_Escape);
  screen_.runFor(1);
  EXPECT_EQ(text->text(), full);
  EXPECT_TRUE(AlertDriver::isShowing()) << "the alert has no cancel action";

  desktop.key(Qt::Key_Return);
  screen_.runFor(1);
  EXPECT_FALSE(AlertDriver::isShowing());
  EXPECT_TRUE(text->isEditing());
  // Backspace is the proof that focus came back: the same key that did nothing under the alert now
  // takes the text from 300 to 299.
  desktop.key(Qt::Key_Backspace);
  EXPECT_EQ(text->text(), QString(299, u'字')) << "keys reach the editor again";
}

// Leaving or publishing while the input method composes past the limit (ibus shows the chosen "你好", fcitx5 the
// pinyin "ni hao"): the composition is refused in the editor, which stays with its text under an alert the keys
// answer; nothing is sent until the text fits.
TEST_F(VLComEditTest, ACompositionPastTheLimitIsRefusedInTheEditorWhetherItLeavesOrPublishes) {
  const QString kCreatePath = QStringLiteral("/community/feed/create");
  struct Case {
    const char* what;
    QString preedit;
    bool publishes;
  };
  // Both forms go past the limit from 299 characters: the two chosen characters make 301, the
  // six-unit pinyin with its space 305. Each is tried with the back button and with publishing,
  // since both end the editing.
  const Case cases[] = {{"ibus, back", QStringLiteral("你好"), false},
                        {"fcitx5, back", QStringLiteral("ni hao"), false},
                        {"ibus, publish", QStringLiteral("你好"), true},
                        {"fcitx5, publish", QStringLiteral("ni hao"), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto editor = presentEditor(topic("t1"));
    ASSERT_TRUE(editor);
    auto text = cell(*editor)->comment();
    const QString typed(299, u'字');
    ASSERT_TRUE(text->becomeFirstResponder());
    text->setText(typed);
    DesktopDriver desktop;
    desktop.preedit(c.preedit);
    // The composition must still be open when the button is tapped. Were it already committed, the
    // case would only repeat the ordinary typing limit.
    ASSERT_TRUE(text->markedTextRange());
    // The server's count runs on over the cases, and the publishing ones add to it, so each case
    // compares with the count it started from.
    const int created = server().requestCount(kCreatePath);
    if (c.publishes) {
      screen_.tapText(QStringLiteral("发布"));
    } else {
      screen_.tap(editor->navigationItem()->leftBarButtonItem()->customView().get());
    }
    screen_.runFor(1);
    ASSERT_TRUE(AlertDriver::isShowing());
    EXPECT_EQ(AlertDriver::message(), QStringLiteral("输入内容不能超过300个字"));
    // The alert belongs to the editor's side. The lower stack still presents the editor's own
    // navigation controller, which shows that the dismissal was held back.
    EXPECT_EQ(navigation_->presentedViewController(), editor->navigationController()) << "the editor stays";
    EXPECT_EQ(text->text(), typed);
    // The composition is gone without having been committed: no marked range is left and the 299
    // characters are unchanged.
    EXPECT_FALSE(text->markedTextRange());

    EXPECT_TRUE(desktop.key(Qt::Key_Return));
    screen_.runFor(1);
    EXPECT_FALSE(AlertDriver::isShowing());
    EXPECT_EQ(server().requestCount(kCreatePath), created) << "nothing past the limit is sent";
    // The back cases end here with their editor still open; the next presentEditor replaces the
    // whole stack.
    if (!c.publishes) continue;
    // With the composition refused, the 299 characters that remain fit, so the same button now
    // publishes.
    screen_.tapText(QStringLiteral("发布"));
    screen_.runFor(1);
    EXPECT_EQ(navigation_->presentedViewController(), nullptr);
    // The editor is gone before the request need have arrived, so the count is waited for and not
    // read at once.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server().requestCount(kCreatePath) > created; }));
    // The body must hold the typed text alone, with no trace of the refused composition.
    const auto body = JSON::parse(server().requests(kCreatePath).last().body).value.toObject();
    EXPECT_EQ(body.value(u"content").toString(), typed);
  }
}

// Whatever presents an alert while its own screen is dismissed (the check that ending the editing runs), the alert
// stays up over the screen that remains and can be answered.
TEST_F(VLComEditTest, TheLimitAlertOfAnEditorDismissedUnderItCanBeAnswered) {
  auto editor = presentEditor(topic("t1"));
  ASSERT_TRUE(editor);
  auto text = cell(*editor)->comment();
  ASSERT_TRUE(text->becomeFirstResponder());
  text->setText(QString(299, u'字'));
  DesktopDriver desktop;
  desktop.preedit(QStringLiteral("ni hao"));
  // Dismisses the stack directly, not by the back button, so the editor has no chance to stay
  // open. Ending the editing still runs the length check, 299 + 6 = 305, and raises the alert
  // while its screen is going away.
  editor->navigationController()->dismissViewControllerAnimated(true);
  screen_.runFor(1);
  const auto shown = navigation_->presentedViewController();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->className(), QStringLiteral("UIAlertController")) << "presented by the screen that remains";
  ASSERT_TRUE(AlertDriver::isShowing());
  EXPECT_TRUE(desktop.key(Qt::Key_Return));
  screen_.runFor(1);
  EXPECT_FALSE(AlertDriver::isShowing());
  // Once answered, the alert leaves nothing presented on the remaining stack, neither itself nor
  // the dismissed editor.
  EXPECT_EQ(navigation_->presentedViewController(), nullptr);
}

TEST_F(VLComEditTest, TheStripPlacesOneToNinePicturesAfterTheAddButton) {
  auto editor = presentEditor(topic("t1"));
  ASSERT_TRUE(editor);
  auto composing = cell(*editor);
  // The whole strip lies inside the row, which would otherwise cut its tiles.
  const auto strip = composing->showImagesScrollView();
  // The strip's bounds are converted to the row's coordinates so that the bottom edges can be
  // compared whatever views lie between them.
  const CGRect stripInRow = strip->convertRectToView(strip->bounds(), composing.get());
  EXPECT_LE(stripInRow.bottom(), composing->bounds().height());
  EXPECT_DOUBLE_EQ(stripInRow.height(), 75);
  struct Case {
    int count;
    double contentHeight;
  };
  // The add button takes a slot too, and a row holds four. Three pictures and the button fill one
  // row and need no scrolling, so the content height is 0; four pictures make five tiles in two
  // rows, 2 * 75 = 150; eight make nine tiles in three rows, 225.
  for (const Case& c : {Case{1, 0}, Case{3, 0}, Case{4, 150}, Case{7, 150}, Case{8, 225}, Case{9, 225}}) {
    SCOPED_TRACE(c.count);
    composing->setCellImagesWith(pictures(c.count));
    ASSERT_EQ(composing->imageViewArray().size(), size_t(c.count));
    EXPECT_EQ(composing->pickerPhotos()->frame(), CGRect(0, 0, 75, 75));
    EXPECT_DOUBLE_EQ(composing->showImagesScrollView()->contentSize().height(), c.contentHeight);
    for (int i = 0; i < c.count; ++i) {
      // Slot 0 belongs to the add button, so picture i sits in slot i + 1. The fourth picture (i =
      // 3) gets slot 4, column 0 of row 1, at (0, 80); the eighth gets slot 8, at (0, 160). A tile
      // of 75 and a gap of 5 make the step of 80.
      const int position = i + 1;
      EXPECT_EQ(composing->imageViewArray()[size_t(i)]->frame(),
                CGRect((position % 4) * 80.0, (position / 4) * 80.0, 75, 75));
    }
  }
}

TEST_F(VLComEditTest, TappingTheSecondPictureDeletesItAndRenumbers) {
  auto editor = presentEditor(topic("t1"));
  ASSERT_TRUE(editor);
  const auto three = pictures(3);
  editor->appendImages(three);
  auto composing = cell(*editor);
  screen_.tap(composing->imageViewArray()[1].get());
  screen_.runFor(0.5);
  // The lists compare shared pointers, so this checks that the very same picture objects remain,
  // in their order.
  ASSERT_EQ(editor->chosenImages(), (QList<std::shared_ptr<UIImage>>{three[0], three[2]}));
  ASSERT_EQ(composing->imageViewArray().size(), 2u);
  // A tile's tag is its index in the strip. The former third picture moved from index 2 to 1 and
  // its tag has to follow, or tag and position would part after a deletion.
  EXPECT_EQ(composing->imageViewArray()[1]->tag(), 1);
  EXPECT_EQ(composing->imageViewArray()[1]->image(), three[2]);
}

TEST_F(VLComEditTest, NinePicturesOnlyShowTheLimit) {
  auto editor = presentEditor(topic("t1"));
  ASSERT_TRUE(editor);
  editor->appendImages(pictures(7));
  // Seven and four would be eleven. The second batch is not refused as a whole, unlike text past
  // its limit: it is taken as far as there is room, up to nine.
  editor->appendImages(pictures(4));
  EXPECT_EQ(editor->chosenImages().size(), 9) << "never past nine";
  screen_.tap(cell(*editor)->pickerPhotos().get());
  screen_.runFor(0.5);
  // The alert may be presented by the editor itself or by the navigation controller around it;
  // either is accepted.
  auto shown = editor->presentedViewController() ? editor->presentedViewController()
                                                 : editor->navigationController()->presentedViewController();
  auto alert = std::dynamic_pointer_cast<UIAlertController>(shown);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), QString());
  EXPECT_EQ(alert->message(), QStringLiteral("图片选择不能超过9张"));
  ASSERT_TRUE(AlertDriver::isShowing());
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("图片选择不能超过9张"));
  // A single OK button shows that the tap led to the notice and not to the sheet that offers
  // picture sources.
  EXPECT_EQ(AlertDriver::buttonTitles(), QStringList{QStringLiteral("OK")});
}

// Selection order is the order of ticking, not of names: "c" then "a". With a maximum of 2, "b" is
// refused until unticking "c" frees a place; "b" then goes behind "a", which moves up to the
// front.
TEST(UIImagePickerControllerMultiple, TicksKeepTheirOrderAndStopAtTheMaximum) {
  auto shared = std::make_shared<UIImagePickerController>();
  UIImagePickerController& picker = *shared;
  picker.setAllowsMultipleSelection(true);
  picker.setMaximumNumberOfSelection(2);
  EXPECT_TRUE(picker.toggleSelectionAtPath(QStringLiteral("c.jpg")));
  EXPECT_TRUE(picker.toggleSelectionAtPath(QStringLiteral("a.jpg")));
  EXPECT_FALSE(picker.toggleSelectionAtPath(QStringLiteral("b.jpg"))) << "past the maximum";
  EXPECT_EQ(picker.selectedPaths(), (QStringList{QStringLiteral("c.jpg"), QStringLiteral("a.jpg")}));
  EXPECT_TRUE(picker.toggleSelectionAtPath(QStringLiteral("c.jpg")));
  EXPECT_TRUE(picker.toggleSelectionAtPath(QStringLiteral("b.jpg")));
  EXPECT_EQ(picker.selectedPaths(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
}

TEST_F(VLComEditTest, PublishingRefusesOnlyNoTextAndNoPictures) {
  struct Case {
    QString text;
    int pictures;
    bool sent;
  };
  // Blank text counts as text and is sent as it stands, without trimming. One picture is enough on
  // its own; only the empty text without pictures is stopped.
  const Case cases[] = {{QString(), 0, false}, {QStringLiteral("   "), 0, true}, {QString(), 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString() + std::to_string(c.pictures));
    auto editor = presentEditor(topic("t2"));
    ASSERT_TRUE(editor);
    cell(*editor)->comment()->setText(c.text);
    editor->appendImages(pictures(c.pictures));
    // The optional keeps two outcomes apart: no notification yet, and a notification whose object
    // is null, which is how a failed post is announced.
    std::optional<const void*> announced;
    auto observer = NotificationCenter::defaultCenter().addObserverForName(
        VLComEditTableViewController::kNotificationPostFeedResultNotification, nullptr,
        [&](const Notification& n) { announced = n.object; });
    screen_.tapText(QStringLiteral("发布"));
    screen_.runFor(1);
    if (!c.sent) {
      EXPECT_EQ(AlertDriver::title(), QStringLiteral("警告"));
      EXPECT_EQ(AlertDriver::message(), QStringLiteral("文字和图片不能同时为空"));
      // The refused editor is still presented, with the warning above it.
      EXPECT_EQ(navigation_->presentedViewController()->className(), QStringLiteral("TaviNavigationController"));
      AlertDriver::pressButton(QStringLiteral("OK"));
      continue;
    }
    EXPECT_EQ(navigation_->presentedViewController(), nullptr) << "the editor closes at once";
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return announced.has_value(); }));
    // The notification carries the created feed as an untyped pointer, so the cast back must name
    // the type the editor posts.
    const auto* feed = static_cast<const CommunityFeed*>(*announced);
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->text, c.text);
    EXPECT_EQ(feed->images.size(), c.pictures);
    ASSERT_EQ(feed->topics.size(), 1);
    EXPECT_EQ(feed->topics[0]->topicId, QStringLiteral("t2"));
    EXPECT_EQ(feed->creator->uid, CommunitySession::sharedSession().uid());
  }
}

TEST_F(VLComEditTest, APushedEditorPopsItselfAndThePostIsTheSessionUsersWhateverItNames) {
  auto root = std::make_shared<UIViewController>();
  navigation_ = std::make_shared<UINavigationController>(root);
  screen_.show(navigation_);
  auto editor = std::dynamic_pointer_cast<VLComEditTableViewController>(VLRoutes::make(VLComEditRoute{topic("t1")}));
  ASSERT_TRUE(editor);
  // Pushed and not presented, so publishing cannot close the editor by dismissing it; it has to
  // take itself off the stack and leave the root alone there.
  navigation_->pushViewController(editor, false);
  screen_.runFor(1);
  ASSERT_TRUE(editor->composingCell());
  editor->composingCell()->comment()->setText(QStringLiteral("先发为敬"));
  editor->publish();
  screen_.runFor(1);
  EXPECT_EQ(navigation_->viewControllers().size(), 1u) << "a pushed editor pops itself";

  // A post whose composer had no profile yet, or names someone else, is still the session user's.
  CommunityFeedEntity entity;
  // The entity claims another author. The returned feed must still name the session's user, which
  // shows that the uid given here does not decide who posts.
  entity.uid = QStringLiteral("someone-else");
  entity.text = QStringLiteral("署名");
  QList<CommunityFeedRef> feeds;
  bool done = false;
  CommunityPosting::postFeed(entity, [&](const QList<CommunityFeedRef>& f, const NSError&) {
    feeds = f;
    done = true;
  });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return done; }));
  ASSERT_EQ(feeds.size(), 1);
  EXPECT_EQ(feeds[0]->creator->uid, CommunitySession::sharedSession().uid());
}

TEST_F(VLComEditTest, AFailedPostToastsNotifiesWithoutAFeedAndComesBackInThatTopicOnly) {
  auto editor = presentEditor(topic("t3"));
  ASSERT_TRUE(editor);
  cell(*editor)->comment()->setText(QStringLiteral("五公里打卡"));
  const auto two = pictures(2);
  editor->appendImages(two);
  // Makes the server answer the create call with an error code, so the post fails after the editor
  // has already closed.
  server().community()->setForcedCode(QStringLiteral("/feed/create"), 50002);
  std::optional<const void*> announced;
  auto observer = NotificationCenter::defaultCenter().addObserverForName(
      VLComEditTableViewController::kNotificationPostFeedResultNotification, nullptr,
      [&](const Notification& n) { announced = n.object; });
  editor->publish();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return announced.has_value(); }));
  // A null object is the sign of failure; the notification is sent all the same, so listeners hear
  // of both outcomes.
  EXPECT_EQ(*announced, nullptr);
  screen_.runFor(0.3);
  EXPECT_TRUE(screen_.visibleTexts().contains(QStringLiteral("图片上传失败")))
      << screen_.visibleTexts().join(u'|').toStdString();
  screen_.saveScreenshot(QStringLiteral("VLComEditTableViewController-failed.png"));
  screen_.runFor(5);

  // Drafts are kept by topic: another topic's editor opens empty, and opening it does not use up
  // the draft of "t3".
  auto other = presentEditor(topic("t4"));
  ASSERT_TRUE(other);
  EXPECT_EQ(cell(*other)->comment()->text(), QString());
  EXPECT_TRUE(other->chosenImages().isEmpty());

  auto again = presentEditor(topic("t3"));
  ASSERT_TRUE(again);
  EXPECT_EQ(cell(*again)->comment()->text(), QStringLiteral("五公里打卡"));
  // The pictures come back as the same objects in the same order, not as copies.
  EXPECT_EQ(again->chosenImages(), two);

  // Opening the editor for "t3" a moment ago already took the draft, so the next one starts empty.
  auto third = presentEditor(topic("t3"));
  EXPECT_EQ(cell(*third)->comment()->text(), QString()) << "a draft comes back once";
}

TEST_F(VLComEditTest, ALogoutForgetsTheDrafts) {
  auto editor = presentEditor(topic("t3"));
  ASSERT_TRUE(editor);
  cell(*editor)->comment()->setText(QStringLiteral("草稿"));
  server().community()->setForcedCode(QStringLiteral("/feed/create"), 50002);
  bool announced = false;
  auto observer = NotificationCenter::defaultCenter().addObserverForName(
      VLComEditTableViewController::kNotificationPostFeedResultNotification, nullptr,
      [&](const Notification&) { announced = true; });
  editor->publish();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return announced; }));
  // Only the notification is posted and the session itself is not ended, so an editor can be
  // opened again at once. Without it, the failed post's text would come back here.
  NotificationCenter::defaultCenter().postNotificationName(CommunityKit::userLogoutSucceedNotification);
  auto reopened = presentEditor(topic("t3"));
  ASSERT_TRUE(reopened);
  EXPECT_EQ(cell(*reopened)->comment()->text(), QString());
}

TEST_F(VLComEditTest, ThePostedPicturesAreServedWithThePost) {
  CommunityFeedEntity entity;
  entity.text = QStringLiteral("带图");
  entity.topics = {topic("t6")};
  entity.images = pictures(3);
  QList<CommunityFeedRef> feeds;
  NSError error;
  bool done = false;
  CommunityPosting::postFeed(entity, [&](const QList<CommunityFeedRef>& f, const NSError& e) {
    feeds = f;
    error = e;
    done = true;
  });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return done; }));
  ASSERT_TRUE(error.isNull()) << error.localizedDescription().toStdString();
  ASSERT_EQ(feeds.size(), 1);
  ASSERT_EQ(feeds[0]->images.size(), 3);
  // The picture's address carries its id as a query value. Section 1 onwards is everything behind
  // the first "=", which is the key the server's store is asked for.
  const auto served = server().community()->image(QUrl(feeds[0]->images[1].original).query().section(u'=', 1));
  ASSERT_TRUE(served);
  // Picture 1 of the batch was made with hue 1 * 40, so it is compared with a fresh picture(40).
  // The tolerance of 6 leaves room for a small colour shift on the way.
  EXPECT_NEAR(QImage::fromData(*served).pixelColor(5, 5).hue(), picture(40)->qImage().pixelColor(5, 5).hue(), 6);

  entity.images = pictures(10);
  // The flag is still true from the first post. Without the reset the wait would end at once and
  // the error of the first call would be read.
  done = false;
  CommunityPosting::postFeed(entity, [&](const QList<CommunityFeedRef>&, const NSError& e) {
    error = e;
    done = true;
  });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return done; }));
  EXPECT_EQ(error.code(), 50001);
}

}  // namespace

// "拍照" is offered only when a camera exists; its shot (the picture as taken, not the square crop) joins the strip.
TEST_F(VLComEditTest, TheCameraIsOfferedOnlyWhenThereIsOneAndItsShotJoinsTheStrip) {
  // The setting below names a file in this folder, which QTemporaryDir deletes when it is
  // destroyed, so it is declared outside the loop and outlives both cases.
  QTemporaryDir folder;
  const QString still = folder.filePath(QStringLiteral("still.png"));
  // The sides differ on purpose: a square crop could not have the size 90 x 60 that is checked at
  // the end.
  QImage shot(90, 60, QImage::Format_RGB32);
  shot.fill(QColor(30, 140, 200));
  ASSERT_TRUE(shot.save(still));
  struct Case {
    QString source;
    QStringList buttons;
  };
  for (const Case& c :
       {Case{QStringLiteral("none"), {QStringLiteral("取消"), QStringLiteral("从相册选择")}},
        Case{still, {QStringLiteral("取消"), QStringLiteral("拍照"), QStringLiteral("从相册选择")}}}) {
    SCOPED_TRACE(c.source.toStdString());
    // The setting decides whether there is a camera: "none" means there is none, and a path to a
    // picture gives a camera whose shot is that file. It is set before the add button is tapped,
    // when the sheet is put together.
    Settings::setValue(QStringLiteral("cameraSource"), c.source);
    auto editor = presentEditor(topic("t1"));
    ASSERT_TRUE(editor);
    screen_.tap(cell(*editor)->pickerPhotos().get());
    screen_.runFor(0.5);
    ASSERT_TRUE(AlertDriver::isShowing());
    EXPECT_EQ(AlertDriver::title(), QStringLiteral("选择图片"));
    auto buttons = AlertDriver::buttonTitles();
    // Both lists are sorted first, so the check is about which buttons are offered and not about
    // their order.
    std::sort(buttons.begin(), buttons.end());
    auto expected = c.buttons;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(buttons, expected);
    if (!c.buttons.contains(QStringLiteral("拍照"))) {
      ASSERT_TRUE(AlertDriver::pressButton(QStringLiteral("取消")));
      continue;
    }
    ASSERT_TRUE(AlertDriver::pressButton(QStringLiteral("拍照")));
    screen_.runFor(1);
    // The sheet's button and the camera page's shutter share this label; the sheet has closed by
    // now, so the search finds the shutter.
    screen_.tap(screen_.findByAccessibilityLabel(QStringLiteral("拍照")));
    screen_.runFor(1);
    ASSERT_TRUE(screen_.findByText(QStringLiteral("选取"))) << "editing is allowed: the crop page comes next";
    screen_.tapText(QStringLiteral("选取"));
    screen_.runFor(1);
    ASSERT_EQ(editor->chosenImages().size(), 1);
    EXPECT_EQ(editor->chosenImages()[0]->size(), CGSize(90, 60)) << "the picture as taken";
    EXPECT_EQ(cell(*editor)->imageViewArray().size(), 1u);
  }
}
