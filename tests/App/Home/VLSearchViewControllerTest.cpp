/*
 * Drives the search screen against the local server and checks when it sends a search, what it
 * shows and which answers it drops. SetUp gives the screen four categories and puts it on show
 * with its field being edited. Typed text then takes two ways: it is matched at once against the
 * category names, shown in section 0, and after a pause or the search button it goes to the
 * server, whose articles fill section 1. Articles reach titleArray() first and the table later, so
 * the cases wait for the array and then run on before they count rows.
 */
#include "Home/VLSearchViewController.h"
#include "Home/VLSortDetailViewControl.h"

#include "DevServerFixture.h"
#include "DevServerReply.h"
#include "DesktopDriver.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Other/VLThreeSortModel.h"
#include "ScreenDriver.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIFont.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITextField.h"

#include <gtest/gtest.h>

namespace {

// Whatever follows this prefix in a request's path is the text searched for. The cases compare it
// unescaped, although searchURL() escapes it.
const QString kSearchPrefix = DevServer::longBasePath() + "/page/search/";

class SearchScreenTest : public DevServerFixture {
protected:
  void SetUp() override {
    // Set before the screen exists, so any address it builds from the setting leads to the local
    // server.
    Settings::setValue(QStringLiteral("serverRoot"), rootUrl());
    screen_ = std::make_shared<VLSearchViewController>();
    // Two pairs: the first differs only in the case of its Latin letters, the second shares a
    // beginning. One query can so find two names, and the list order can be checked.
    QStringList names{QStringLiteral("Python编程"), QStringLiteral("考研"), QStringLiteral("PYTHON进阶"),
                      QStringLiteral("考研英语")};
    VLThreeSortList nodes;
    for (const QString& name : names) {
      // Only the name is filled in. A case that opens a category's page sets the ids itself.
      auto node = std::make_shared<VLThreeSortModel>();
      node->name = name;
      nodes << node;
    }
    // Names and nodes are filled in the same order, so one index means the same category in both:
    // 1 is 考研.
    screen_->setAllType3StringArray(names);
    screen_->setAllType3Array(nodes);
    navigation_ = std::make_shared<UINavigationController>(screen_);
    driver_.show(navigation_);
    // type() names no field, so the search field has to be the one being edited, and that needs
    // the screen to be on show first.
    screen_->searchBar()->becomeFirstResponder();
  }
  // The searches sent, oldest first: the result rows' pictures are asked for beside them.
  static QStringList searchPaths() {
    QStringList paths;
    for (const auto& request : server().requests()) {
      if (request.path.startsWith(kSearchPrefix)) paths << request.path;
    }
    return paths;
  }
  static int searches() { return int(searchPaths().size()); }
  QStringList categoryNames() const {
    QStringList names;
    for (const auto& node : screen_->searchTypeArray()) names << node->name;
    return names;
  }

  ScreenDriver driver_;
  std::shared_ptr<VLSearchViewController> screen_;
  std::shared_ptr<UINavigationController> navigation_;
};

}  // namespace

TEST_F(SearchScreenTest, FiveQuickKeysSendOneRequestHalfASecondAfterTheLast) {
  // The keys come 0.2 s apart, under the half second of the delay, so each has to start the wait
  // anew. After the loop the first key is 1.0 s old and the last 0.2 s; a wait counted from the
  // first key would already have sent something.
  for (const char* key : {"校", "园", "跑", "步", "路"}) {
    driver_.type(QString::fromUtf8(key));
    driver_.runFor(0.2);
  }
  EXPECT_EQ(searches(), 0);
  // 0.2 + 0.35 = 0.55 s since the last key, just past the delay.
  driver_.runFor(0.35);
  RunLoop::main().runUntil([&] { return searches() == 1 && !screen_->titleArray().isEmpty(); });
  EXPECT_EQ(searches(), 1);
  EXPECT_EQ(searchPaths().value(0), kSearchPrefix + QStringLiteral("校园跑步路"));
  EXPECT_EQ(screen_->tableView()->numberOfRowsInSection(1), 0) << "results show a second after the answer";
  EXPECT_FALSE(screen_->searchBar()->isEditing()) << "the keyboard goes at once";
  // The same articles that gave no rows above now give one row each, as the second before they are
  // shown has passed.
  driver_.runFor(1.0);
  EXPECT_EQ(screen_->tableView()->numberOfRowsInSection(1), screen_->titleArray().size());
  EXPECT_TRUE(driver_.findByText(QStringLiteral("校园跑步路线推荐")));
  driver_.saveScreenshot(QStringLiteral("home-search.png"));
}

TEST_F(SearchScreenTest, TheSearchButtonRightAfterTypingSendsOneRequestAndEmptyTextClearsWithoutOne) {
  driver_.type("校园");
  // Pressed with the typing delay still running. The two seconds that follow outlast it, so a
  // delayed search that was not called off would be counted as a second one.
  screen_->searchBarSearchButtonClicked(*screen_->searchBar());
  driver_.runFor(2);
  RunLoop::main().runUntil([&] { return !screen_->titleArray().isEmpty(); });
  driver_.runFor(2);
  EXPECT_EQ(searches(), 1);

  screen_->searchBar()->setText(QString());
  // The delegate method is called directly, so the case does not depend on setText() reporting the
  // change.
  screen_->textDidChange(*screen_->searchBar(), QString());
  // Longer than the typing delay, so a search for the empty text would have been sent by now.
  driver_.runFor(2);
  EXPECT_EQ(searches(), 1);
  EXPECT_TRUE(screen_->titleArray().isEmpty());
  EXPECT_TRUE(screen_->searchTypeArray().isEmpty());
  EXPECT_EQ(screen_->tableView()->numberOfRowsInSection(1), 0);
}

TEST_F(SearchScreenTest, CategoriesMatchRegardlessOfCaseAndEarlierMatchesStayUntilTheTextIsEmptied) {
  driver_.type("py");
  EXPECT_EQ(categoryNames(), (QStringList{"Python编程", "PYTHON进阶"}));
  // The text is now python编, which only Python编程 contains.
  driver_.type("thon编");
  EXPECT_EQ(categoryNames(), (QStringList{"Python编程", "PYTHON进阶"})) << "kept though it no longer matches";
  // Seven backspaces for seven characters: two of "py" and five of "thon编". One fewer would leave
  // text in the field and the matches in place.
  driver_.type(QString(7, QLatin1Char('\b')));
  EXPECT_TRUE(categoryNames().isEmpty());
  // Only the 考 pair may appear: names kept from before the field was emptied would show up in
  // front of it.
  driver_.type("考");
  EXPECT_EQ(categoryNames(), (QStringList{"考研", "考研英语"}));
  // The section title fits above its 6-point bottom margin, uncut by the search bar.
  const double titleHeight = UIFont::systemFontOfSize(13).lineHeight();
  EXPECT_GE(screen_->tableView()->rectForHeaderInSection(0).height(), titleHeight + 6);
}

TEST_F(SearchScreenTest, TheTextIsOneEscapedPathSegment) {
  for (const QString& text :
       {QStringLiteral("a/b"), QStringLiteral("x?y=1"), QStringLiteral("t#f"), QStringLiteral("中 文")}) {
    SCOPED_TRACE(text.toStdString());
    const QString url = VLSearchViewController::searchURL(text);
    // "/page/search/" is 13 characters long, so this is all that follows it. An unescaped slash
    // would therefore stay visible in the segment.
    const QString segment = url.mid(url.indexOf("/page/search/") + 13);
    EXPECT_FALSE(segment.contains('/'));
    EXPECT_FALSE(segment.contains('?'));
    EXPECT_FALSE(segment.contains('#'));
    EXPECT_FALSE(segment.contains(' '));
    // Decoding has to give back the very text, so dropping the awkward characters would not pass:
    // a/b has to travel as a%2Fb.
    EXPECT_EQ(QUrl::fromPercentEncoding(segment.toUtf8()), text);
  }
}

TEST_F(SearchScreenTest, ALateAnswerToAnOlderSearchNeverReplacesTheNewerOne) {
  // The answer's title is the text searched for, so the article shown tells which search it came
  // from.
  server().setOverrideHandler("GET", kSearchPrefix + "{text}", [](const DevServerRequest& request) {
    DevServerReply reply = DevServerReply::json(QJsonObject{
        {"searchResult", QJsonArray{QJsonObject{{"pageId", 1}, {"pageTitle", request.arguments.value(0)}}}}});
    // The first search answers slowly.
    if (request.arguments.value(0) == QStringLiteral("旧")) reply.delay = 1.5;
    return reply;
  });
  driver_.type("旧");
  screen_->searchBarSearchButtonClicked(*screen_->searchBar());
  // The run loop has not turned since the first search, so both are under way together.
  screen_->searchBar()->setText(QStringLiteral("新"));
  screen_->searchBarSearchButtonClicked(*screen_->searchBar());
  RunLoop::main().runUntil([&] { return !screen_->titleArray().isEmpty(); });
  // The first wait ends with the quick answer. This one lasts until the slow one, 1.5 s late, has
  // come in as well; without it the case would pass before the old answer had its chance to
  // replace the new.
  RunLoop::main().runUntil([&] { return RunLoop::main().externalWork() == 0; }, 5);
  driver_.runFor(2);
  ASSERT_EQ(screen_->titleArray().size(), 1);
  EXPECT_EQ(screen_->titleArray().at(0)->pageTitle, QStringLiteral("新"));
}

TEST_F(SearchScreenTest, AFailedSearchShowsItsTextOverTheEarlierResults) {
  server().setOverrideHandler("GET", kSearchPrefix + "{text}",
                              [](const DevServerRequest&) { return DevServerReply::error(500); });
  driver_.type("x");
  screen_->searchBarSearchButtonClicked(*screen_->searchBar());
  RunLoop::main().runUntil([&] {
    // The failure label takes the place of the table's header view. The cast brings both sides to
    // the same pointer type.
    return screen_->tableView()->tableHeaderView().get() == static_cast<UIView*>(screen_->loadingFailedLable().get());
  });
  // Asked again because runUntil() also returns when its time is up, and its result is not looked
  // at here.
  EXPECT_EQ(screen_->tableView()->tableHeaderView().get(), static_cast<UIView*>(screen_->loadingFailedLable().get()));
}

TEST_F(SearchScreenTest, TappingAFoundCategoryOpensItsPage) {
  // Index 1 is 考研. The three ids differ, so a mix-up between the levels would show on the opened
  // page.
  auto node = screen_->allType3Array().at(1);
  node->TypeOneID = 3;
  node->TypeTowID = 31;
  node->TypeThreeID = 311;
  driver_.type("考研");
  // The matches have just changed; the layout has to catch up before the table can be asked for
  // the new row's cell.
  screen_->tableView()->layoutIfNeeded();
  auto* row = screen_->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).get();
  ASSERT_NE(row, nullptr);
  driver_.tap(row);
  driver_.runFor(1.0);
  auto page = std::dynamic_pointer_cast<VLSortDetailViewControl>(navigation_->topViewController());
  // The cast gives null if any other kind of page is on top, so this has to stop the case before
  // the page is read.
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->thirdTypeName, QStringLiteral("考研"));
  EXPECT_EQ(page->firstTypeId, 3);
  EXPECT_EQ(page->secondTypeID, 31);
  EXPECT_FALSE(screen_->searchBar()->isEditing());
}

TEST_F(SearchScreenTest, EmptyingTheFieldMakesAnswersStillOnTheirWayStale) {
  struct Case {
    const char* name;
    double answerDelay;  // the answer lands before or after the field is emptied
  };
  // With 1.0 s the field is emptied before the answer comes; with 0.0 s the articles are already
  // in titleArray() but not yet shown. Both must end with nothing on the screen.
  for (const Case& c : {Case{"answer still on its way", 1.0}, Case{"answer waiting to be shown", 0.0}}) {
    SCOPED_TRACE(c.name);
    server().setOverrideHandler("GET", kSearchPrefix + "{text}", [&c](const DevServerRequest&) {
      DevServerReply reply =
          DevServerReply::json(QJsonObject{{"searchResult", QJsonArray{QJsonObject{{"pageId", 1}}}}});
      reply.delay = c.answerDelay;
      return reply;
    });
    driver_.type("校园");
    screen_->searchBarSearchButtonClicked(*screen_->searchBar());
    if (c.answerDelay == 0.0) RunLoop::main().runUntil([&] { return !screen_->titleArray().isEmpty(); });
    screen_->searchBar()->setText(QString());
    screen_->textDidChange(*screen_->searchBar(), QString());
    // The late answer has to be in before the checks, or they would only show that it had not come
    // yet.
    RunLoop::main().runUntil([&] { return RunLoop::main().externalWork() == 0; }, 5);
    driver_.runFor(2);
    EXPECT_TRUE(screen_->titleArray().isEmpty());
    EXPECT_EQ(screen_->tableView()->numberOfRowsInSection(1), 0);
    EXPECT_EQ(screen_->tableView()->tableHeaderView(), nullptr);
  }
}

TEST_F(SearchScreenTest, AnOpenCompositionHoldsTheSearchAndItsCommitSendsOne) {
  DesktopDriver desktop;
  driver_.type("校");
  // Shorter than the typing delay, so the search for 校 is still waiting when the composition
  // opens.
  driver_.runFor(0.2);
  // Each call replaces the letters being composed. They stay open for 4 × 0.3 + 1.0 = 2.2 s, far
  // beyond the delay, so any search not held back would be counted.
  for (const char* keys : {"y", "yu", "yua", "yuan"}) {
    desktop.preedit(QString::fromLatin1(keys));
    driver_.runFor(0.3);
  }
  driver_.runFor(1.0);
  EXPECT_EQ(searches(), 0) << "neither the text before the composition nor its letters are searched";
  ASSERT_TRUE(screen_->searchBar()->isEditing());
  EXPECT_EQ(screen_->searchBar()->text(), QStringLiteral("校yuan"));

  desktop.commit(QStringLiteral("园"));
  // The delay counts from the commit. The wait after it allows for the request and its answer, and
  // the two seconds after that would bring out a second search.
  driver_.runFor(VLSearchViewController::kSearchDelay);
  RunLoop::main().runUntil([&] { return searches() == 1 && !screen_->titleArray().isEmpty(); });
  driver_.runFor(2);
  EXPECT_EQ(searches(), 1);
  EXPECT_EQ(searchPaths().value(0), kSearchPrefix + QStringLiteral("校园"));
}

TEST_F(SearchScreenTest, AnAnswerArrivingDuringACompositionLeavesItOpen) {
  DesktopDriver desktop;
  driver_.type("校");
  screen_->searchBarSearchButtonClicked(*screen_->searchBar());
  // The composition opens after the search was sent and before its answer is handled. An answer
  // otherwise ends the editing, which here would cut the composition short.
  desktop.preedit(QStringLiteral("yuan"));
  RunLoop::main().runUntil([&] { return !screen_->titleArray().isEmpty(); });
  driver_.runFor(2);
  EXPECT_TRUE(screen_->searchBar()->isEditing());
  EXPECT_TRUE(screen_->searchBar()->searchField()->markedTextRange());
  EXPECT_EQ(searches(), 1);
}
