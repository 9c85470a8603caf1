// The community profile settings: the nickname rule while typing and at saving, register-error mode and the
// completion order of a pushed and of a presented screen.

#include "Community/Users/TaviProfileSettingController.h"

#include "AlertDriver.h"
#include "CommunityPeopleFixture.h"

#include "Foundation/NotificationCenter.h"
#include "Kits/CommunityError.h"

#include <gtest/gtest.h>

namespace {

// Drives the profile settings screen against the fixture's community server, pushed on the test
// stack or presented in a navigation controller of its own. The tests set the name field, call the
// screen's handlers directly and let the run loop turn until the alert, notification or completion
// has arrived. A subscription held by the fixture counts profile-update notifications from
// construction on, so a test can also state that none was posted. Teardown puts the sample user
// back because a successful save outlives the test that made it.
class TaviProfileSettingControllerTest : public CommunityPeopleFixture {
protected:
  // Saving changes the sample user's name on the server, which lives for the whole run.
  void TearDown() override {
    // The sample user is written again under its own uid, so a later test does not start from
    // whichever name was saved last.
    server().community()->addUser(
        {sampleUid(), QStringLiteral("小薇"), QStringLiteral("小薇"), 0, 15, QString::number(kSampleUser)});
    CommunityPeopleFixture::TearDown();
  }
  // Reads the uid at the moment of the call, so the session must be logged in by then; the
  // register-error test logs out first and builds its screen with an empty uid instead.
  std::shared_ptr<TaviProfileSettingController> pushed() {
    return open(TaviProfileSettingController::initWithUid(CommunitySession::sharedSession().uid()));
  }
  int notices() const { return notices_; }

  // Declared before the subscription: members are destroyed in reverse order, so the counter
  // outlives the subscription member whose handler increments it.
  int notices_ = 0;
  Subscription noticed_ = NotificationCenter::defaultCenter().addObserverForName(
      TaviProfileSettingController::kUpdateUserProfileSuccessNotification, nullptr,
      [this](const Notification&) { ++notices_; });
};

}  // namespace

// Calls the field's delegate method directly, with an empty range at the end of the text, so every
// case is an insertion after the existing name. An empty replacement stands for the deletion.
TEST_F(TaviProfileSettingControllerTest, TypingRefusesLongNamesAndBadCharactersButNotDeletions) {
  auto screen = pushed();
  struct Case {
    QString before;
    QString typed;
    bool accepted;
    QString notice;
  };
  // Twenty characters is the longest name that passes: adding "a" would make 21 and is refused as
  // too long, while an empty replacement leaves 20 and is accepted.
  const QString full(20, u'名');
  // The refusals after "abc" come from the character rule, not from the length: even the emoji,
  // two UTF-16 units in a QString, makes just five.
  const Case cases[] = {
      {full, QStringLiteral("a"), false, QStringLiteral("用户昵称过长")},
      {full, QString(), true, QString()},
      {QStringLiteral("abc"), QStringLiteral("-"), false, QStringLiteral("昵称只能包含中文、中英文字母、数字和下划线")},
      {QStringLiteral("abc"), QString::fromUcs4(U"😀"), false, QStringLiteral("昵称只能包含中文、中英文字母、数字和下划线")},
      {QStringLiteral("abc"), QStringLiteral("中_1"), true, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    screen->nameField()->setText(c.before);
    EXPECT_EQ(screen->shouldChangeCharactersInRange(*screen->nameField(), {c.before.size(), 0}, c.typed), c.accepted);
    // The notice takes the place of the name field, which stays hidden meanwhile. Running for 1 s
    // outlasts the 0.8 s, so the following case begins with the field visible again.
    if (!c.accepted) {
      EXPECT_EQ(screen->noticeLabel()->text(), c.notice);
      EXPECT_TRUE(screen->nameField()->isHidden());
      screen_.runFor(1);
      EXPECT_FALSE(screen->nameField()->isHidden()) << "the notice goes after 0.8 s";
    }
  }
}

// The refused names come first on one screen, so the zero count after the loop covers all of them
// before the good name is saved.
TEST_F(TaviProfileSettingControllerTest, SavingRefusesBadNamesWithAnAlertAndSavesAGoodOne) {
  auto screen = pushed();
  struct Case {
    QString name;
    QString alert;
  };
  // One character is too short and 21 are too long. Setting the text directly bypasses the typing
  // rule, so saving has to check by itself. The trailing newline matters because "$" in a regular
  // expression also matches just before a final newline, which would let "abc\n" through.
  const Case cases[] = {
      {QStringLiteral("字"), QStringLiteral("用户昵称太短了")},
      {QString(21, u'字'), QStringLiteral("用户昵称过长")},
      {QStringLiteral("a-b"), QStringLiteral("昵称只能包含中文、中英文字母、数字和下划线")},
      {QStringLiteral("abc\n"), QStringLiteral("昵称只能包含中文、中英文字母、数字和下划线")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    screen->nameField()->setText(c.name);
    screen->onClickSave();
    screen_.runFor(0.5);
    // Title, message and button can be read only from an alert that is up, hence the assertion
    // that stops the test. Pressing the button closes it before the next case saves.
    ASSERT_TRUE(AlertDriver::isShowing());
    EXPECT_EQ(AlertDriver::title(), QStringLiteral("抱歉"));
    EXPECT_EQ(AlertDriver::message(), c.alert);
    AlertDriver::pressButton(QStringLiteral("好的"));
  }
  EXPECT_EQ(notices(), 0);
  screen->nameField()->setText(QStringLiteral("新名字_1"));
  screen->onClickSave();
  // The save completes asynchronously. Waiting for the notification also checks an order: the
  // session's user must already carry the new name once the notification has been posted.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return notices() == 1; }));
  EXPECT_EQ(CommunitySession::sharedSession().loggedInUser()->name, QStringLiteral("新名字_1"));
}

// Each completion notes where its screen is at the moment it is called, so the list records both
// the callback order and the state of the navigation.
TEST_F(TaviProfileSettingControllerTest, APushedScreenCompletesBeforePoppingAPresentedOneAfterItsDismissal) {
  QStringList order;
  auto pushedScreen = TaviProfileSettingController::initWithUid(CommunitySession::sharedSession().uid());
  pushedScreen->setCompletion([&](const std::any&, const NSError&) {
    // If the screen is still on top, completion ran ahead of the pop. A pop that came first would
    // leave another controller there and record "after pop".
    order.append(navigation_->topViewController() == pushedScreen ? QStringLiteral("before pop") : QStringLiteral("after pop"));
  });
  open(pushedScreen);
  pushedScreen->nameField()->setText(QStringLiteral("推送的名字"));
  pushedScreen->onClickSave();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !order.isEmpty(); }));
  // Lets the pop finish, so that the second screen is presented from a settled stack.
  screen_.runFor(1);

  auto presentedScreen = TaviProfileSettingController::initWithUid(CommunitySession::sharedSession().uid());
  presentedScreen->setCompletion([&](const std::any&, const NSError&) {
    // The presenter is asked during the callback: null means the dismissal is already over.
    order.append(navigation_->presentedViewController() ? QStringLiteral("still presented") : QStringLiteral("dismissed"));
  });
  navigation_->presentViewController(std::make_shared<UINavigationController>(presentedScreen), false);
  screen_.runFor(0.5);
  presentedScreen->nameField()->setText(QStringLiteral("弹出的名字"));
  presentedScreen->onClickSave();
  // The list still holds "before pop" from the first half, so the second completion makes two
  // entries.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(order, (QStringList{QStringLiteral("before pop"), QStringLiteral("dismissed")}));
}

// Sets up a refused registration: nobody is logged in, and the current account carries "a-b", a
// name the character rule rejects. Saving a corrected name must then end in a login, with a null
// error for the completion and no update notification.
TEST_F(TaviProfileSettingControllerTest, RegisterErrorModeLogsTheRefusedAccountInAgainWithoutAnUpdate) {
  CommunitySession::sharedSession().logout();
  CommunityAccount refused;
  refused.platformType = 0;
  refused.usid = QStringLiteral("refused-1");
  refused.name = QStringLiteral("a-b");
  refused.token = QStringLiteral("sina-token");
  CommunitySession::sharedSession().setCurrentAccount(refused);
  auto screen = TaviProfileSettingController::initWithUid(QString());
  screen->setRegisterError(CommunityError::make(CommunityErrorCode::NameIllegal));
  // An optional keeps "not called yet" apart from "called with a null error", which both look like
  // success in a plain NSError.
  std::optional<NSError> completed;
  screen->setCompletion([&](const std::any&, const NSError& error) { completed = error; });
  navigation_->presentViewController(std::make_shared<UINavigationController>(screen), false);
  screen_.runFor(0.5);
  EXPECT_EQ(screen->nameField()->text(), QStringLiteral("a-b"));
  screen->nameField()->setText(QStringLiteral("改好的名字"));
  screen->onClickSave();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return completed.has_value(); }, 10));
  EXPECT_TRUE(completed->isNull());
  // The expected uid reflects the account set above: platform type 0 and usid "refused-1" give
  // "p0-refused-1". It shows that the same account was logged in, not the sample user.
  EXPECT_EQ(CommunitySession::sharedSession().uid(), QStringLiteral("p0-refused-1"));
  EXPECT_EQ(notices(), 0);
}

TEST_F(TaviProfileSettingControllerTest, TheNameAndTheGenderStartAtOneEdge) {
  auto screen = pushed();
  screen_.runFor(0.5);
  // Both views are converted to window coordinates, since they sit in different parents and their
  // own frames cannot be compared.
  const auto left = [](UIView& view) { return view.convertRectToView(view.bounds(), nullptr).left(); };
  // A button places its title during layout, so the label's frame is current only after this call.
  screen->genderButton()->layoutIfNeeded();
  auto title = screen->genderButton()->titleLabel();
  // An empty title has no meaningful left edge, and the comparison below would prove nothing.
  ASSERT_FALSE(title->text().isEmpty());
  EXPECT_EQ(left(*title), left(*screen->nameField()));
}
