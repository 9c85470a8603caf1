/*
 * Drives the tab through its table delegate and checks which screen is pushed or presented, what
 * the profile row shows and what reaches the server. select() stands for a tap on a row, and
 * backToTab() returns to the root between cases. The row's content comes from the shared login
 * session, so tests change that session first and then trigger a refresh with getLogin(), a
 * notification or a real login. State set on shared objects, such as the network question and the
 * share sheet, is put back at the end of the test that changed it.
 */
#include "MineFixture.h"

#include "AccountRoutes.h"
#include "Account/ScreenLogin.h"
#include "Account/VLPersonalDataViewController.h"
#include "Account/VL_RegisterAndLoginViewController.h"
#include "Home/VLSubcriptionMainViewController.h"
#include "Foundation/NotificationCenter.h"
#include "Mine/VLAboutVorlaViewController.h"
#include "Mine/VLInvationCodeViewController.h"
#include "Mine/VLMainFeedBackViewController.h"
#include "Mine/VLSystemSettingViewController.h"
#include "Mine/VLZMyTableViewCell.h"
#include "Mine/VLZMyViewController.h"
#include "Other/VLToast.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLSessionFiles.h"
#include "Other/VLShareView.h"
#include "Other/VLWhetherReachableModel.h"
#include "Foundation/RunLoop.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"

#include <gtest/gtest.h>

namespace {

class VLZMyViewControllerTest : public MineFixture {
protected:
  // Calls the delegate method directly, so the row need not be on screen, then runs the loop for a
  // second to let a push or presentation finish.
  void select(qint64 section, qint64 row) {
    tab_->didSelectRowAtIndexPath(*tab_->tableView(), NSIndexPath(section, row));
    driver_.runFor(1);
  }

  // Asks the table again on each call, as a refresh may have replaced the cell. The result is null
  // when the table has no such cell or it is of another type.
  std::shared_ptr<VLZMyTableViewCell> profileCell() {
    return std::dynamic_pointer_cast<VLZMyTableViewCell>(tab_->tableView()->cellForRowAtIndexPath(NSIndexPath(0, 0)));
  }
};

}  // namespace

TEST_F(VLZMyViewControllerTest, ShowsTheSectionsAndTheLoggedOutProfileRow) {
  auto& table = *tab_->tableView();
  // The calls below ask for sections 0 to 3, so the test stops here if the count differs.
  ASSERT_EQ(table.numberOfSections(), 4);
  EXPECT_EQ((QList<qint64>{table.numberOfRowsInSection(0), table.numberOfRowsInSection(1),
                           table.numberOfRowsInSection(2), table.numberOfRowsInSection(3)}),
            (QList<qint64>{1, 3, 1, 5}));
  EXPECT_NE(driver_.findByText(QStringLiteral("日积Vorla")), nullptr);
  EXPECT_EQ(driver_.findByText(QStringLiteral("助力商城")), nullptr) << "the shop row is never shown";
  EXPECT_EQ(profileCell()->nameLabel()->text(), QStringLiteral("点击登录"));
  // This compares shared pointers, not pixels: the row must show the very object that imageNamed
  // gives for that name.
  EXPECT_EQ(profileCell()->userImageView()->image(), UIImage::imageNamed(VLZMyViewController::kDefaultAvatar));
  driver_.saveScreenshot(QStringLiteral("mine-tab-logged-out.png"));
}

TEST_F(VLZMyViewControllerTest, LoggedOutTheGatedRowsPresentTheLoginScreenAndOpenNothing) {
  struct Case {
    qint64 section, row;
    const char* event;  // nullptr: no event
  };
  // Of these rows just the profile row records an event; the other two must present the login
  // screen without one.
  const Case cases[] = {{0, 0, "clickSideSlideHeadToLoginOrRegister"}, {2, 0, nullptr}, {3, 2, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.section << "/" << c.row);
    // The event list keeps growing over the cases. Remembering its length lets mid() pick out what
    // this tap added.
    const qsizetype eventsBefore = analyticsEvents().size();
    select(c.section, c.row);
    auto login = std::dynamic_pointer_cast<VL_RegisterAndLoginViewController>(presented());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->loginStyle(), 1);
    // One controller on the stack means that no page was pushed underneath the login screen.
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
    const QStringList events = analyticsEvents().mid(eventsBefore);
    EXPECT_EQ(events, c.event ? QStringList{QString::fromLatin1(c.event)} : QStringList{});
    backToTab();
  }
}

TEST_F(VLZMyViewControllerTest, EachRowOpensItsPage) {
  // Without a session, rows 0/0, 2/0 and 3/2 would present the login screen instead of pushing
  // their page.
  logIn(42, QStringLiteral("小薇"));
  // Row 3/1 is left out because it pushes no page: it shares the application and has a test of its
  // own.
  const std::pair<NSIndexPath, QString> cases[] = {
      {{0, 0}, "VLPersonalDataViewController"},       {{1, 0}, "VLSubcriptionMainViewController"},
      {{1, 1}, "VLMyCollectionViewController"},       {{1, 2}, "VLMyFooterViewController"},
      {{2, 0}, "VLDayAccumulateVorlaViewController"}, {{3, 0}, "VLSystemSettingViewController"},
      {{3, 2}, "VLInvationCodeViewController"},       {{3, 3}, "VLMainFeedBackViewController"},
      {{3, 4}, "VLAboutVorlaViewController"},
  };
  for (const auto& [indexPath, screen] : cases) {
    select(indexPath.section(), indexPath.row());
    // The tab itself plus the one pushed page. The size is asserted before top() is looked at, as
    // the tab would otherwise be examined in place of the page.
    ASSERT_EQ(navigation_->viewControllers().size(), 2u) << screen.toStdString();
    EXPECT_EQ(top()->className(), screen);
    EXPECT_TRUE(top()->hidesBottomBarWhenPushed()) << screen.toStdString();
    EXPECT_EQ(presented(), nullptr);
    // The cast succeeds for the subscriptions page alone, so the other cases pass over this check.
    if (auto subscriptions = std::dynamic_pointer_cast<VLSubcriptionMainViewController>(top())) {
      EXPECT_EQ(subscriptions->segmentIndex(), 1) << "my subscriptions open on their own segment";
    }
    backToTab();
  }
}

TEST_F(VLZMyViewControllerTest, TheShopOpensWithoutALogin) {
  // Called directly, because the table shows no row that leads to the shop.
  tab_->pushShop();
  driver_.runFor(1);
  EXPECT_EQ(top()->className(), QStringLiteral("VLShopViewController"));
  EXPECT_TRUE(top()->hidesBottomBarWhenPushed());
  EXPECT_EQ(presented(), nullptr);
}

TEST_F(VLZMyViewControllerTest, FeedbackAndAboutNeedNoLogin) {
  for (const auto& [row, screen] : {std::pair{3, "VLMainFeedBackViewController"}, {4, "VLAboutVorlaViewController"}}) {
    select(3, row);
    EXPECT_EQ(top()->className(), QString::fromLatin1(screen));
    EXPECT_EQ(presented(), nullptr);
    backToTab();
  }
}

TEST_F(VLZMyViewControllerTest, AnAnonymousUserIsShownPlaceholdersThatAreNotStored) {
  logIn(42, QString());
  // The refresh comes from the notification here, not from a direct getLogin() call, so this also
  // checks that the tab listens for it.
  NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("USER_RELOGIN_SUCCEED"));
  driver_.runFor(1);
  auto cell = profileCell();
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->nameLabel()->text(), QStringLiteral("匿名用户"));
  EXPECT_EQ(cell->userImageView()->image(), UIImage::imageNamed(VLZMyViewController::kDefaultAvatar));
  // The cell has shown both placeholders by now, so a refresh that wrote them into the session
  // would be caught here.
  auto session = VLLoginSingle::newinstance();
  EXPECT_TRUE(session->userName.isEmpty()) << "the archived record keeps no placeholder name";
  EXPECT_EQ(session->userPhoto, nullptr) << "nor the default avatar, which a profile save would upload";
  driver_.saveScreenshot(QStringLiteral("mine-tab-anonymous.png"));
}

TEST_F(VLZMyViewControllerTest, ALoginRefreshesTheProfileRowAndALogoutClearsIt) {
  // The local user's archive, which the logout restores.
  ASSERT_TRUE(
      VLSessionFiles::archiveSession(VLSessionFiles::localLoginSinglePath(), VLSessionFiles::localThirdTypePath()));
  // Logging in has to follow the archiving above; the other way round, the archive would hold this
  // account and the logout would bring it back.
  logIn(42, QStringLiteral("小薇"));
  auto avatar = UIImage::imageWithQImage(QImage(40, 40, QImage::Format_RGB32));
  // The picture goes straight into the session, so the row shows it only after getLogin() has read
  // the session again. The same object is expected in the cell below.
  VLLoginSingle::newinstance()->userPhoto = avatar;
  tab_->getLogin();
  driver_.runFor(1);
  EXPECT_EQ(profileCell()->nameLabel()->text(), QStringLiteral("小薇"));
  EXPECT_EQ(profileCell()->userImageView()->image(), avatar);
  EXPECT_LT(profileCell()->nameLabel()->frame().width(), 100) << "narrowed to the name";
  driver_.saveScreenshot(QStringLiteral("mine-tab-logged-in.png"));

  select(0, 0);
  auto profile = std::dynamic_pointer_cast<VLPersonalDataViewController>(top());
  ASSERT_TRUE(profile);
  profile->askLogout();
  // askLogout() only raises a question. Nothing is logged out until button 1 of the alert is
  // tapped, which also leads back to the tab.
  const auto alerts = UIAlertView::pendingAlerts();
  ASSERT_FALSE(alerts.empty());
  alerts.front()->buttonTapped(1);
  driver_.runFor(1);
  EXPECT_EQ(top(), tab_);
  EXPECT_EQ(profileCell()->nameLabel()->text(), QStringLiteral("点击登录"));
}

TEST_F(VLZMyViewControllerTest, APushedArticleOpensOnlyWhileTheTabIsVisible) {
  auto state = VLCommonSingleValueModel::newinstance();
  // The hidden round goes first because it pushes nothing and leaves the tab on top. The visible
  // round leaves the article screen there, so the rounds cannot be swapped.
  for (const bool visible : {false, true}) {
    state->isMyView = visible;
    state->TitleIsroot = true;
    NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("ClickOneRemote"));
    driver_.runFor(1);
    EXPECT_EQ(top()->className(), visible ? QStringLiteral("VLInfoWebViewController") : tab_->className());
    // The flag is used up by opening the article: it stays true while the tab is hidden and turns
    // false once the page has been pushed.
    EXPECT_EQ(state->TitleIsroot, !visible);
  }
}

TEST_F(VLZMyViewControllerTest, SharingTheApplicationNeedsTheNetworkAndReportsASuccessForTheUser) {
  // The question is set for the whole process, so it answers for other tests too until the last
  // line of this one clears it.
  VLWhetherReachableModel::setReachabilityQuestion([] { return false; });
  select(3, 1);
  EXPECT_TRUE(toasts(*tab_->view()).contains(VLToast::kNetworkFailure));
  EXPECT_FALSE(VLShareView::shareInstance()->isShow());

  driver_.runFor(2);
  VLWhetherReachableModel::setReachabilityQuestion([] { return true; });
  select(3, 1);
  auto sheet = VLShareView::shareInstance();
  EXPECT_TRUE(sheet->isShow());
  ASSERT_TRUE(sheet->shareSuccess());
  // Calls the sheet's callback by hand with true, in place of a share that succeeded, so no real
  // share target is needed.
  sheet->shareSuccess()(true);
  const QString report = QStringLiteral("/vorlaversion1/share/shareApp/-1");
  // The report goes out asynchronously, hence the wait of up to 5 s. The count is checked again
  // below because the result of the wait is not used.
  RunLoop::main().runUntil([&] { return server().requestCount(report) == 1; }, 5);
  EXPECT_EQ(server().requestCount(report), 1) << "logged out, the report names user -1";
  // The sheet is a shared instance and would still be showing for a later test if it were not
  // closed.
  sheet->cancelBtnAction();
  driver_.runFor(1);
  VLWhetherReachableModel::setReachabilityQuestion({});
}

TEST_F(VLZMyViewControllerTest, ALoginShowsTheAccountsPortraitOnceItArrives) {
  ASSERT_TRUE(ScreenLogin::logIn(*tab_, AccountRoutes::kSamplePhone, AccountRoutes::kSamplePassword));
  backToTab();
  const auto session = VLLoginSingle::newinstance();
  // The portrait loads after the login's answer: the row shows it once it is there.
  RunLoop::main().runUntil([&] { return session->userPhoto != nullptr; }, 10);
  ASSERT_TRUE(session->userPhoto);
  // No refresh is requested here, unlike in the test above that calls getLogin(): the row has to
  // pick up the portrait by itself.
  driver_.runFor(1);
  EXPECT_EQ(profileCell()->userImageView()->image(), session->userPhoto);
}

TEST_F(VLZMyViewControllerTest, TheConversationButtonIsWhiteAtEveryVisit) {
  // Looks the button up anew at each call. A missing button gives an invalid colour, which is not
  // equal to white, so the check fails instead of dereferencing null.
  const auto buttonColour = [&] {
    auto* button = driver_.findByText(QStringLiteral("会话"));
    return button ? button->tintColor() : QColor();
  };
  EXPECT_EQ(buttonColour(), QColor(Qt::white)) << "first visit";
  logIn(42, QStringLiteral("小薇"));
  // 个人设置 dresses the bar for itself; back on the tab the button keeps its colour.
  select(0, 0);
  // Makes sure that another screen really was on top; otherwise the second check would just repeat
  // the first visit.
  ASSERT_EQ(top()->className(), QStringLiteral("VLPersonalDataViewController"));
  backToTab();
  EXPECT_EQ(buttonColour(), QColor(Qt::white)) << "after another screen";
}
