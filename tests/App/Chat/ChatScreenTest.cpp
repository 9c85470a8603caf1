// The chat screen over the hub's sample conversations, opened through the chat route: the back button's count,
// the settings button by type and membership, the own portrait, the location-share start's height, the unknown
// message, the set-up the screen adds to the kit's and the sent photos in the album.
#include "ChatFixture.h"

#include "ScreenDriver.h"

#include "Foundation/SystemLog.h"
#include "Kits/MessagingKitImagePreviewController.h"
#include "MessagingHub.h"
#include "Kits/MessagingKitUnknownMessageCell.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLRoutes.h"
#include "Tour/ScreenLegibility.h"
#include "Foundation/Sandbox.h"
#include "UIKit/PhotoAlbum.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationItem.h"

#include <QPainter>

// Gives the tests the chat's title label, and lets them hand the chat a discussion of their own
// making in place of the hub's answer. The label pointer does not own, so the chat must outlive
// its use.
class ZelChatViewControllerTestAPI {
public:
  static void discussionAnswered(ZelChatViewController& chat, const MessagingDiscussion& discussion) {
    chat.discussionAnswered(discussion);
  }
  static UILabel* titleLabel(ZelChatViewController& chat) { return chat.titleLabel_.get(); }
};

namespace {

const QString kSecond = QString::number(ChatFixture::kSecondUser);

// Tests connect the kit, wait for the sample data they need, then call open and inspect the chat
// it returns. The helpers turn the bar's buttons into plain strings, so that a failed comparison
// shows what was found.
class ChatScreenTest : public ChatFixture {
protected:
  // The name serves as both user name and title. Every call builds a fresh navigation controller
  // and shows it, so no chat of an earlier case lies beneath the new one.
  std::shared_ptr<ZelChatViewController> open(int type, const QString& targetId, const QString& name = "阿杰") {
    auto chat = std::dynamic_pointer_cast<ZelChatViewController>(VLRoutes::make(
        VLChatRoute{.conversationType = type, .targetId = targetId, .userName = name, .title = name}));
    EXPECT_TRUE(chat);
    // Pushed over another screen, as every opener does, so that its back button has somewhere to go.
    auto navigation = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    screen_.show(navigation);
    navigation->pushViewController(chat, false);
    screen_.runFor(1);
    return chat;
  }
  // The picture of the settings button: "发现", "删除小灰", another, or none.
  static QString settingsButton(ZelChatViewController& chat) {
    const auto item = chat.navigationItem()->rightBarButtonItem();
    // Each way of not finding a known picture has its own word, so a failure tells a missing item
    // from a custom view of another class or an unexpected image.
    if (!item) return QStringLiteral("none");
    const auto button = std::dynamic_pointer_cast<UIButton>(item->customView());
    if (!button) return QStringLiteral("not a button");
    // The image is tested for null before the comparison, so that a button without a picture
    // cannot match a name that yields none either.
    for (const QString& name : {ZelChatViewController::kPrivateSettingsImage, ZelChatViewController::kSettingsImage})
      if (button->currentImage() && button->currentImage() == UIImage::imageNamed(name)) return name;
    return QStringLiteral("another picture");
  }
  static QString backText(ZelChatViewController& chat) {
    const auto item = chat.navigationItem()->leftBarButtonItem();
    if (!item || !item->customView()) return {};
    // The button's own title label comes first; the count is in the label added over it.
    const auto& subviews = item->customView()->subviews();
    // Walking backwards finds the label added last. A forward walk would stop at the button's own
    // title label.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
      if (auto label = std::dynamic_pointer_cast<UILabel>(*it)) return label->text();
    return {};
  }
  // Empty until the kit has a discussion, which lets the same call serve as a wait condition and
  // as the source of the id.
  static QString seededDiscussion() {
    const auto discussions = MessagingKit::sharedKit().getConversationList({2});
    return discussions.isEmpty() ? QString() : discussions.first().targetId;
  }
  // Gives the first match or -1. Callers check for a negative result before casting to size_t,
  // where -1 would become a huge index.
  static qint64 indexOfKind(ZelChatViewController& chat, MessagingMessageKind kind) {
    const auto& models = chat.conversationDataRepository();
    for (size_t i = 0; i < models.size(); ++i)
      if (models[i].kind() == kind) return qint64(i);
    return -1;
  }

  ScreenDriver screen_;
};

}  // namespace

TEST_F(ChatScreenTest, TheBackButtonCountsUnreadMessagesOfTheOtherConversations) {
  // The edges of the text: zero and negative counts show no number, 999 is the last one written
  // out, and from 1000 on dots replace the digits.
  const std::pair<int, QString> texts[] = {
      {0, " 会话"}, {-1, " 会话"}, {1, " 会话(1)"}, {999, " 会话(999)"}, {1000, " 会话(...)"}, {5000, " 会话(...)"}};
  for (const auto& [count, text] : texts) EXPECT_EQ(ZelChatViewController::backButtonText(count), text) << count;

  connectKit();
  ASSERT_TRUE(waitFor([] { return MessagingKit::sharedKit().getConversation(1, kSecond).has_value(); }));
  // The seeded conversations are read once this chat is open; what is left unread counts.
  auto chat = open(1, kSecond);
  // The starting count is read from the kit, not fixed, so the test holds however many sample
  // messages are unread.
  const int unread = MessagingKit::sharedKit().unreadCount(ZelChatViewController::kBackButtonCountedTypes);
  EXPECT_EQ(backText(*chat), ZelChatViewController::backButtonText(unread));

  // A second client in the same process, with a directory of its own so that its stored data stays
  // apart from the shared kit's.
  MessagingKit other(Sandbox::temporaryDirectory() + "/second-client");
  bool connected = false;
  other.connectWithToken(server().accounts()->issueToken(1102), [&](const QString&) { connected = true; }, {}, {});
  ASSERT_TRUE(waitFor([&] { return connected; }));
  bool sent = false;
  // User 1102 writes to the demo user while the chat with kSecond is open. The message belongs to
  // another conversation, so the back button must rise by exactly one without the chat being
  // reopened.
  other.sendTextMessage(1, QString::number(kDemoUser), "在吗", [&](qint64) { sent = true; }, {});
  ASSERT_TRUE(waitFor([&] { return sent; }));
  ASSERT_TRUE(waitFor([&] { return backText(*chat) == ZelChatViewController::backButtonText(unread + 1); }));

  // Taken before the tap, because a popped screen no longer has a navigation controller to ask.
  const auto navigation = chat->navigationController();
  screen_.tap(chat->navigationItem()->leftBarButtonItem()->customView().get());
  screen_.runFor(1);
  EXPECT_NE(navigation->topViewController(), chat);
}

TEST_F(ChatScreenTest, TheSettingsButtonFollowsTheTypeAndTheMembership) {
  connectKit();
  // The table below calls seededDiscussion() as it is built, so the discussion must have arrived
  // by then.
  ASSERT_TRUE(waitFor([] { return !seededDiscussion().isEmpty(); }));
  struct Case {
    int type;
    QString target;
    QString button;
  } const cases[] = {{4, "room1", "none"},
                     {1, kSecond, ZelChatViewController::kPrivateSettingsImage},
                     {3, "1", ZelChatViewController::kSettingsImage},
                     {6, "1104", ZelChatViewController::kSettingsImage},
                     {7, "news", ZelChatViewController::kSettingsImage},
                     {2, seededDiscussion(), ZelChatViewController::kSettingsImage},
                     // The hub refuses an unknown discussion: the first button stays.
                     {2, "no-such-discussion", ZelChatViewController::kSettingsImage}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    auto chat = open(c.type, c.target);
    // For type 2 the button depends on an answer that comes after opening. Looking earlier would
    // see the first button whatever the answer said.
    ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "the kit's answer about the discussion";
    screen_.runFor(1);
    EXPECT_EQ(settingsButton(*chat), c.button);
  }

  // A member keeps the button and a non-member loses it. An empty member list does not count as
  // being outside: the button stays.
  struct Members {
    QStringList ids;
    QString button;
  } const memberships[] = {{{QString::number(kDemoUser), kSecond}, ZelChatViewController::kSettingsImage},
                           {{kSecond, "1102"}, "none"},
                           {{}, ZelChatViewController::kSettingsImage}};
  for (const auto& m : memberships) {
    SCOPED_TRACE(m.ids.join(',').toStdString());
    auto chat = open(2, "d1");
    // The hub's reply about "d1" has to be handled before the made-up one is passed in; arriving
    // later, it could change the button again.
    ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "the hub's own answer first";
    ZelChatViewControllerTestAPI::discussionAnswered(*chat, {"d1", "讨论组", kSecond, m.ids, 0});
    // Checked with no wait in between, so discussionAnswered has to update the bar before it
    // returns.
    EXPECT_EQ(settingsButton(*chat), m.button);
  }
}

TEST_F(ChatScreenTest, OnlyOnesOwnPortraitInAPrivateChatOpensThePersonalData) {
  connectKit();
  // Makes the demo user the one logged in, so that this id is one's own in the cases below.
  VLLoginSingle::newinstance()->userID = kDemoUser;
  // The second and third cases each change one condition of the first: the conversation type, then
  // the tapped user. Either change is enough to keep the page closed.
  struct Case {
    int type;
    QString tapped;
    bool opens;
  } const cases[] = {{1, QString::number(kDemoUser), true}, {2, QString::number(kDemoUser), false}, {1, kSecond, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    auto chat = open(c.type, c.type == 1 ? kSecond : "d1");
    chat->didTapMessageCellPortrait(c.tapped);
    screen_.runFor(1);
    const auto top = chat->navigationController()->topViewController();
    EXPECT_EQ(top->className() == "VLPersonalDataViewController", c.opens);
    // The page not being on top could also mean that some other screen had opened, so the negative
    // cases require the chat itself to be still there.
    EXPECT_EQ(top == chat, !c.opens);
  }
}

TEST_F(ChatScreenTest, ALocationShareStartIs66PointsHighAndAnUnknownMessageGetsTheKitsCell) {
  connectKit();
  // The test looks up particular kinds among the sample messages, so it waits until at least seven
  // of them are stored.
  ASSERT_TRUE(waitFor([] { return MessagingKit::sharedKit().getLatestMessages(1, kSecond, 50).size() >= 7; }));
  // The capture starts before the chat opens, so lines logged while its first cells are built are
  // kept too.
  SystemLog::Capture log;
  auto chat = open(1, kSecond);
  auto& collection = *chat->conversationMessageCollectionView();
  const qint64 start = indexOfKind(*chat, MessagingMessageKind::LocationShareStart);
  ASSERT_GE(start, 0);
  // The flag is set on the stored model and the size asked for again, so both heights come from
  // the same message: 66 plus kTimeHeight with the time shown, 66 alone without it.
  for (const bool timeShown : {true, false}) {
    chat->conversationDataRepository()[size_t(start)].isDisplayMessageTime = timeShown;
    const auto size =
        chat->sizeForItemAtIndexPath(collection, *collection.collectionViewLayout(), NSIndexPath::indexPathForItem(start, 0));
    ASSERT_TRUE(size);
    // The time row comes on top, so that the next row's notice does not lie under the bubble.
    EXPECT_EQ(size->height(), 66 + (timeShown ? MessagingKitMessageLayout::kTimeHeight : 0));
    EXPECT_EQ(size->width(), collection.bounds().width());
  }
  // A text message serves as the counter-check, showing that 66 is not simply given to every row.
  const qint64 text = indexOfKind(*chat, MessagingMessageKind::Text);
  const auto textSize =
      chat->sizeForItemAtIndexPath(collection, *collection.collectionViewLayout(), NSIndexPath::indexPathForItem(text, 0));
  ASSERT_TRUE(textSize);
  EXPECT_NE(textSize->height(), 66);

  const qint64 unknown = indexOfKind(*chat, MessagingMessageKind::Unknown);
  ASSERT_GE(unknown, 0);
  // The cell is requested directly from the chat, so the row need not be scrolled into view.
  const auto cell = chat->cellForItemAtIndexPath(collection, NSIndexPath::indexPathForItem(unknown, 0));
  EXPECT_TRUE(std::dynamic_pointer_cast<MessagingKitUnknownMessageCell>(cell));
  EXPECT_TRUE(log.contains("message objectName = VL:Sticker"));
}

TEST_F(ChatScreenTest, TheScreenSetsUpItsTitleNamesPanelAndBackground) {
  connectKit();
  // Names beside the messages are shown in the discussion but not in the private chat, where the
  // other person is already named in the title.
  struct Case {
    int type;
    bool showsNames;
  } const cases[] = {{1, false}, {2, true}};
  for (const auto& c : cases) {
    auto chat = open(c.type, c.type == 1 ? kSecond : "d1", "林小夕");
    EXPECT_EQ(chat->displayUserNameInCell(), c.showsNames);
    EXPECT_TRUE(chat->enableSaveNewPhotoToLocalSystem());
    QStringList titles;
    for (const auto& item : chat->pluginBoardView()->items()) titles.append(item.title);
    // The comparison covers the order as well as the set, so an extra, missing or moved panel
    // entry fails.
    EXPECT_EQ(titles, QStringList({"照片", "拍摄", "位置共享"}));
    auto* title = ZelChatViewControllerTestAPI::titleLabel(*chat);
    ASSERT_TRUE(title);
    // Compares pointers: the bar must hold this very label, or later changes to its text would not
    // be seen.
    EXPECT_EQ(chat->navigationItem()->titleView().get(), title);
    EXPECT_EQ(title->text(), "林小夕");
    EXPECT_EQ(title->frame().size(), CGSizeMake(100, 50)) << "the bar centres it";
    EXPECT_EQ(title->textColor(), QColor(Qt::white));
    // Without a background picture the kit's own backgrounds stay.
    EXPECT_FALSE(chat->backgroundView());
    EXPECT_NE(chat->conversationMessageCollectionView()->backgroundColor().alpha(), 0);
    // One call has to change the label, the title and the user name together. The new name differs
    // from the one given to open, so old values cannot pass.
    chat->showName("周末出游讨论组");
    EXPECT_EQ(title->text(), "周末出游讨论组");
    EXPECT_EQ(chat->title(), "周末出游讨论组");
    EXPECT_EQ(chat->userName(), "周末出游讨论组");
  }

  QImage tile(20, 20, QImage::Format_ARGB32);
  tile.fill(Qt::darkCyan);
  // Built directly, not through open, because the background picture has to be in place before the
  // chat is shown and sets itself up.
  auto chat = std::make_shared<ZelChatViewController>();
  chat->setTargetId(kSecond);
  chat->setBackgroundImage(UIImage::imageWithQImage(tile));
  screen_.show(std::make_shared<UINavigationController>(chat));
  screen_.runFor(1);
  ASSERT_TRUE(chat->backgroundView());
  EXPECT_EQ(chat->backgroundView()->image(), chat->backgroundImage());
  // The message list lies over the picture, so its own background must be fully transparent for
  // the picture to show. Without a picture the alpha checked above is not 0.
  EXPECT_EQ(chat->conversationMessageCollectionView()->backgroundColor().alpha(), 0);
}

TEST_F(ChatScreenTest, APictureTapOpensThePreviewAndASentPhotoGoesToTheAlbum) {
  connectKit();
  ASSERT_TRUE(waitFor([] { return MessagingKit::sharedKit().getLatestMessages(1, kSecond, 50).size() >= 7; }));
  auto chat = open(1, kSecond);
  const qint64 picture = indexOfKind(*chat, MessagingMessageKind::Picture);
  ASSERT_GE(picture, 0);
  // The stored model goes straight to the tap handler, so the test does not depend on where the
  // picture's cell is drawn.
  chat->didTapMessageCellContent(chat->conversationDataRepository()[size_t(picture)]);
  screen_.runFor(1);
  // The navigation controller presents for the screens it holds.
  auto presenter = chat->navigationController();
  // The preview is presented inside a navigation controller of its own, so it takes two steps to
  // reach: the presented controller, then its top screen.
  auto navigation = std::dynamic_pointer_cast<UINavigationController>(presenter->presentedViewController());
  ASSERT_TRUE(navigation);
  auto preview = std::dynamic_pointer_cast<MessagingKitImagePreviewController>(navigation->topViewController());
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->title(), "图片预览");
  // The bar holds the application's white title on a dark colour.
  const QColor bar = navigation->navigationBar()->effectiveBarColor();
  EXPECT_GE(ScreenLegibility::contrast(QColor(Qt::white).rgb(), bar.rgb()), ScreenLegibility::kMinimumContrast);
  // The picture is decoded off the main thread.
  ASSERT_TRUE(waitFor([&] { return preview->image() != nullptr; }));
  EXPECT_GT(preview->image()->size().width(), 120) << "the original picture, not the 120-point thumbnail";
  screen_.saveScreenshot(QStringLiteral("chat-picture-preview.png"));
  // The preview is closed before the second half, which goes on using the chat beneath it.
  presenter->dismissViewControllerAnimated(false);
  screen_.runFor(1);

  // The album is counted first, so pictures already in it do not matter; only the increase by one
  // does.
  const qsizetype before = PhotoAlbum::picturePaths().size();
  QImage photo(120, 90, QImage::Format_RGB32);
  photo.fill(Qt::darkGreen);
  chat->sendPickedPicture({}, UIImage::imageWithQImage(photo));
  // The wait allows for the photo being stored after sendPickedPicture has returned.
  EXPECT_TRUE(waitFor([&] { return PhotoAlbum::picturePaths().size() == before + 1; }));
}

// Screens of the application set every bar's title colour (white after a category page or the feedback form, dark
// after a light category page): the photo picker of the chat's "照片" keeps a title that reads on its own bar.
TEST_F(ChatScreenTest, ThePhotoPickersTitleReadsWhateverTheBarsAppearance) {
  connectKit();
  auto chat = open(1, kSecond);
  // White and black are the two extremes: whatever the shade of the picker's bar, a title that
  // simply took over the shared colour would be hard to read in at least one round.
  for (const QColor& title : {QColor(Qt::white), QColor(Qt::black)}) {
    SCOPED_TRACE(title.name().toStdString());
    // Set before the picker opens, so that its new bar is created under this appearance. Only the
    // colour is given; the other attribute is left unset.
    UINavigationBar::appearance().titleTextAttributes = UITextAttributes{std::nullopt, title};
    chat->pluginBoardViewDidSelect(MessagingKitConversationViewController::kPluginPhoto);
    screen_.runFor(1);
    auto presenter = chat->navigationController();
    ASSERT_TRUE(std::dynamic_pointer_cast<UIImagePickerController>(presenter->presentedViewController()));
    screen_.saveScreenshot(QStringLiteral("chat-photo-picker.png"));
    // The check returns a list of complaints about the rendered screen, so an empty list is the
    // passing result.
    EXPECT_EQ(ScreenLegibility::check(QStringLiteral("chat-photo-picker"), Renderer::renderScreen()), QStringList());
    // Each round needs a newly presented picker. One left open would still carry the bar made
    // under the previous colour.
    presenter->dismissViewControllerAnimated(false);
    screen_.runFor(1);
  }
}

TEST_F(ChatScreenTest, AFriendRequestSayingTheDefaultWordsShowsThemOnce) {
  connectKit();
  const QString words = QStringLiteral("你好，我想加你为好友");
  // The request is put in through the hub itself and reaches the kit as any delivered message
  // would, so the test must wait for it to arrive.
  server().messagingHub()->deliverContactRequest(QStringLiteral("1104"), QString::number(kDemoUser), words);
  QString target;
  // Other conversations of type 6 may be in the list, so the right one is recognised by its last
  // message and not by its position.
  ASSERT_TRUE(waitFor([&] {
    for (const auto& conversation : MessagingKit::sharedKit().getConversationList({6}))
      if (conversation.lastestMessage.content.value(u"message").toString() == words) target = conversation.targetId;
    return !target.isEmpty();
  }));
  auto chat = open(6, target);
  // The two checks belong together: the first requires the words to be on the screen, the second
  // rules out the form that joins them to themselves with a colon, as sender's text and default
  // text would be if both were shown.
  EXPECT_TRUE(screen_.findByText(words));
  EXPECT_EQ(screen_.findByText(words + QStringLiteral("：") + words), nullptr);
}
