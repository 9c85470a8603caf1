/*
 * Drives the school picker against the sample server: a test opens it over a host screen, types
 * through the text view's delegate call, waits on the main run loop for the list or prompt to
 * change, then checks the requests sent and the rows shown. A choice is followed further, into the
 * shared login session, the school-change flag and the registration form. These shared objects
 * outlive a picker, so the choice test resets the flag before looking at it. Two tests stand
 * apart: one feeds replies straight to the data class, the other covers the privacy page.
 */
#include "Account/VLCustomTextField.h"
#include "VLSchoolLocationViewControllerTestAPI.h"
#include "Account/VLPrivacyPolicyViewController.h"
#include "Account/VLRegisterView.h"
#include "Account/VLSchoolLocationAllData.h"
#include "Account/VLSchoolLocationHeadView.h"
#include "Account/VLSchoolLocationModel.h"
#include "Account/VLSchoolLocationViewController.h"
#include "Article/VLWebViewLoadFailView.h"

#include "AccountRoutes.h"
#include "DevServerReply.h"
#include "LoginScreenFixture.h"
#include "TestEnvironment.h"
#include "Foundation/RunLoop.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewCell.h"
#include "UIKit/UITextView.h"
#include "VL_RegisterAndLoginViewControllerTestAPI.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// The typed text is appended as the last path segment, so the prefix alone matches every search,
// whatever its text.
const QString kSearchPrefix = DevServer::longBasePath() + "/user/searchSchool/";

class SchoolSearchTest : public LoginScreenFixture {
protected:
  // registerEnter is set before the picker is presented, so it already holds when the view comes
  // up. The half second lets the presentation finish before a test types or taps.
  std::shared_ptr<VLSchoolLocationViewController> openPicker(bool registerEnter) {
    auto picker = std::make_shared<VLSchoolLocationViewController>();
    picker->setRegisterEnter(registerEnter);
    host_->presentViewController(picker, false);
    driver_.runFor(0.5);
    return picker;
  }
  // Types a new text: the text view tells its delegate of the change.
  static void typeText(VLSchoolLocationViewController& picker, const QString& text) {
    auto textView = picker.headView()->schoolNameTextView();
    // The text is set first because the delegate call takes the view itself; the picker has
    // reacted by the time typeText returns, as the checks made straight after it need.
    textView->setText(text);
    picker.textViewDidChange(*textView);
  }
  static QStringList names(const VLSchoolLocationViewController& picker) {
    QStringList list;
    for (const auto& school : picker.schools()) list << school->schoolName;
    return list;
  }
};

}  // namespace

TEST(VLSchoolLocationAllData, ReadsTheSchoolsInOrderAndNothingFromABadReply) {
  VLSchoolLocationAllData data;
  // Of the three entries the number 5 is skipped, which leaves two. The repeated name is kept as a
  // second school, and its missing location reads as an empty string.
  data.setDataWithDictionary(QJsonObject{
      {"searchSchoolResult", QJsonArray{QJsonObject{{"schoolName", "南京大学"}, {"schoolLocation", "江苏省南京市"}}, 5,
                                        QJsonObject{{"schoolName", "南京大学"}}}}});
  ASSERT_EQ(data.schoolSelectArray.size(), 2);
  EXPECT_EQ(data.schoolSelectArray[0]->schoolLocation, QStringLiteral("江苏省南京市"));
  EXPECT_EQ(data.schoolSelectArray[1]->schoolName, QStringLiteral("南京大学"));
  EXPECT_EQ(data.schoolSelectArray[1]->schoolLocation, QString());
  // The same object still holds two schools here, so an empty array also proves that a missing
  // key, or a string in place of the array, clears the earlier result.
  for (const QJsonObject& bad : {QJsonObject{}, QJsonObject{{"searchSchoolResult", "北京大学"}}}) {
    data.setDataWithDictionary(bad);
    EXPECT_TRUE(data.schoolSelectArray.isEmpty());
  }
}

TEST_F(SchoolSearchTest, EachChangeSendsOneEscapedSearchAndOnlyTheNewestAnswerShows) {
  auto picker = openPicker(false);
  EXPECT_EQ(VLSchoolLocationViewControllerTestAPI::promptLabel(*picker)->text(), QStringLiteral("请手动输入您的学校"));
  // The older search answers last.
  server().setOverride(kSearchPrefix + "北",
                       DevServerReply::json(AccountRoutes::searchSchoolReply("北")).withDelay(0.5));
  typeText(*picker, QStringLiteral("北"));
  typeText(*picker, QStringLiteral("北京/大学?"));
  typeText(*picker, QStringLiteral("北京师范"));
  EXPECT_TRUE(VLSchoolLocationViewControllerTestAPI::promptLabel(*picker)->text().isEmpty());
  RunLoop::main().runUntil([&] { return requestsTo(kSearchPrefix) == 3; });
  // The delayed answer for the first text must have come in before the names are compared, or the
  // check would pass without a stale answer having been tried.
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "all three answered";
  EXPECT_EQ(names(*picker), (QStringList{"北京师范大学", "北京师范大学珠海分校"}));
  EXPECT_EQ(picker->tableView()->numberOfRowsInSection(0), 2);
  // The slash and the question mark stay inside the one segment; the Chinese text travels as UTF-8 escapes.
  const auto requests = server().requests();
  // An unescaped question mark would start the query and be cut from the path, so finding it in
  // r.path shows that it was escaped.
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                          [](const DevServerRequest& r) { return r.path == kSearchPrefix + "北京/大学?"; }));
  EXPECT_EQ(requestsTo(kSearchPrefix + "北京/大学"), 1);

  // Emptying the text empties the list at once, and no timer keeps searching.
  typeText(*picker, QString());
  EXPECT_TRUE(picker->schools().isEmpty());
  EXPECT_EQ(VLSchoolLocationViewControllerTestAPI::promptLabel(*picker)->text(), QStringLiteral("请手动输入您的学校"));
  // Five idle seconds leave the count at 3: the empty text sent no search, and neither did
  // anything left over from the earlier texts.
  driver_.runFor(5);
  EXPECT_EQ(requestsTo(kSearchPrefix), 3);
}

TEST_F(SchoolSearchTest, AFailedSearchKeepsTheListAndShowsThePrompt) {
  auto picker = openPicker(false);
  typeText(*picker, QStringLiteral("复旦"));
  // A list must be on display before the next search fails, otherwise there would be nothing to
  // keep.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return picker->schools().size() == 1; }));
  server().setOverride(kSearchPrefix + "复旦大", DevServerReply::error(500));
  typeText(*picker, QStringLiteral("复旦大"));
  // Typing blanks the prompt, so its return marks the moment when the failure has been handled.
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] { return !VLSchoolLocationViewControllerTestAPI::promptLabel(*picker)->text().isEmpty(); }));
  EXPECT_EQ(names(*picker), QStringList{"复旦大学"});
  // An answer that arrives but lacks the result key counts as no schools and empties the list,
  // unlike the error 500 above, which left it alone.
  server().setOverride(kSearchPrefix + "复旦大学", DevServerReply::json(QJsonObject{{"other", 1}}));
  typeText(*picker, QStringLiteral("复旦大学"));
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return picker->schools().isEmpty(); }));
}

TEST_F(SchoolSearchTest, AChoiceIsAChangeOfThePersonalDataOnlyOutsideRegistration) {
  for (const bool registerEnter : {false, true}) {
    // The first pass leaves the flag true, so it is cleared again before the registration pass,
    // which expects false.
    VLCommonSingleValueModel::newinstance()->schoolchangeBool = false;
    auto picker = openPicker(registerEnter);
    typeText(*picker, QStringLiteral("交通"));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return picker->schools().size() == 2; }));
    picker->tableView()->reloadData();
    driver_.runFor(0.1);
    // Row 1 is the second of the two answers, 西安交通大学. Choosing it stores the name in the session
    // and closes the picker.
    picker->didSelectRowAtIndexPath(*picker->tableView(), NSIndexPath(0, 1));
    driver_.runFor(1);
    EXPECT_EQ(host_->presentedViewController(), nullptr);
    EXPECT_EQ(VLLoginSingle::newinstance()->userSchool, QStringLiteral("西安交通大学"));
    EXPECT_EQ(VLCommonSingleValueModel::newinstance()->schoolchangeBool, !registerEnter);
  }
  // The back button writes nothing.
  VLCommonSingleValueModel::newinstance()->schoolchangeBool = false;
  // The session still holds the loop's choice, so leaving with 浙江 searched but not chosen would
  // show up as a changed name.
  auto picker = openPicker(false);
  typeText(*picker, QStringLiteral("浙江"));
  RunLoop::main().runUntil([&] { return !picker->schools().isEmpty(); });
  driver_.tap(picker->backButton().get());
  driver_.runFor(1);
  EXPECT_EQ(host_->presentedViewController(), nullptr);
  EXPECT_EQ(VLLoginSingle::newinstance()->userSchool, QStringLiteral("西安交通大学"));
  EXPECT_FALSE(VLCommonSingleValueModel::newinstance()->schoolchangeBool);
}

TEST_F(SchoolSearchTest, TheRegistrationSchoolFieldOpensThePickerAndShowsTheChoice) {
  auto screen = open();
  screen->haveNoCounter();
  VL_RegisterAndLoginViewControllerTestAPI::registerView(*screen)->nextStepDone();
  driver_.runFor(1);
  // Focus on the school field is what opens the picker, so the form is first moved on with
  // nextStepDone().
  ASSERT_TRUE(VL_RegisterAndLoginViewControllerTestAPI::registerView(*screen)->schoolName()->becomeFirstResponder());
  driver_.runFor(1);
  auto picker = std::dynamic_pointer_cast<VLSchoolLocationViewController>(screen->presentedViewController());
  ASSERT_TRUE(picker);
  EXPECT_TRUE(picker->registerEnter());
  typeText(*picker, QStringLiteral("武汉"));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return picker->schools().size() == 1; }));
  picker->didSelectRowAtIndexPath(*picker->tableView(), NSIndexPath(0, 0));
  driver_.runFor(1);
  EXPECT_EQ(screen->presentedViewController(), nullptr);
  // The chosen name travels back into the form's own field, while the personal-data flag stays
  // false because the picker was opened with registerEnter set.
  EXPECT_EQ(VL_RegisterAndLoginViewControllerTestAPI::registerView(*screen)->schoolName()->text(), QStringLiteral("武汉大学"));
  EXPECT_FALSE(VLCommonSingleValueModel::newinstance()->schoolchangeBool);
}

TEST_F(SchoolSearchTest, ThePrivacyPageLoadsFromTheServerRootAndRetriesAfterAFailure) {
  auto screen = open();
  screen->privacyPolicy();
  driver_.runFor(1);
  auto page = std::dynamic_pointer_cast<VLPrivacyPolicyViewController>(screen->presentedViewController());
  ASSERT_TRUE(page);
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return server().requestCount("/PrivacyPolicy.html") >= 1; }, 20.0));

  // The error is handed to the page's web view callback directly, so the failure view appears
  // without the server having to refuse anything.
  page->didFailLoadWithError(*page->privacyPolicyWebView(), NSError(QStringLiteral("NSURLErrorDomain"), -1009));
  driver_.runFor(0.5);
  auto failure = page->webviewLoadFailView();
  ASSERT_TRUE(failure);
  EXPECT_TRUE(driver_.findByText(QStringLiteral("加载失败")));
  // The count is taken before the retry, so the wait below is met by a new request and not by the
  // first load.
  const int loads = server().requestCount("/PrivacyPolicy.html");
  failure->sendRequest();
  EXPECT_EQ(failure->superview(), nullptr);
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return server().requestCount("/PrivacyPolicy.html") > loads; }, 20.0));

  // The back arrow works while a failure shows.
  page->showFail();
  // The retry took the earlier failure view away, so a second one is put up before the back button
  // is tapped.
  driver_.runFor(0.5);
  driver_.tap(page->backButton().get());
  driver_.runFor(1);
  EXPECT_EQ(screen->presentedViewController(), nullptr);
}
