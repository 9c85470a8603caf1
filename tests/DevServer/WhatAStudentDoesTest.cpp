// What a newly registered student does comes back to them, through the routes the screens use: the channels list
// what they subscribed, the article page answers their own vote and subscription, and the points page and the
// activity pages count what they did on the server's day.
#include "NewStudentFixture.h"

#include "ArticleVotes.h"

#include <QJsonArray>
#include <QSet>
#include <atomic>

namespace {

// Each test talks to the one static server_ of the suite, so tests stay apart by registering their
// own students. What the server counts over every reader, such as an article's votes, is not kept
// apart that way, so tests that expect exact counts need article ids of their own.
class WhatAStudentDoesTest : public NewStudentFixture {
protected:
  static void SetUpTestSuite() {
    // The base setup has to run first, because the next line already uses server_. The clock is a
    // function that loads now_ whenever it is called, so moving now_ is enough to move the
    // server's time.
    NewStudentFixture::SetUpTestSuite();
    server_->setClock([] { return now_.load(); });
  }

  // Adds 86400 seconds, so 1000 becomes 87400, the same time on the following day. Nothing here
  // sets the clock back, and later tests of the suite go on from the moved day.
  static void nextDay() { now_ = now_ + 24 * 60 * 60; }

  Student newStudent() { return registerAndLogIn(nextPhone()); }
  // The first profile as the program sends it: a portrait, nickname and sex.
  void firstProfile(const Student& student) {
    // A failed ASSERT_EQ returns from this helper only; the calling test is marked as failed but
    // runs on.
    ASSERT_EQ(updateInfo(student, QStringLiteral("小林"), QStringLiteral("男"), QString(),
                         pngBase64(QSize(80, 80), Qt::darkCyan)),
              1);
  }

  // A category subscribed or unsubscribed on its page or under an article: the group's first-level id + 1.
  int subscribe(const Student& student, qint64 firstType, qint64 thirdType, bool subscribe = true) {
    // The verb decides both the path and the key of the reply, and the two must change together. 1
    // means done; a reply without the key reads as 0, so a failed request fails a caller that
    // expects 1.
    const QString verb = subscribe ? QStringLiteral("subscriThirdType") : QStringLiteral("removeSubscri");
    return post(kLong + QStringLiteral("/subscri/%1/%2/%3/%4").arg(verb).arg(student.userId).arg(firstType).arg(thirdType),
                {}, student.token)
        .value(subscribe ? "subscriResult" : "removeSubscriResult")
        .toInt();
  }
  QJsonObject channelPage(const Student& student, qint64 item, qint64 page) {
    return get(kLong + QStringLiteral("/page/mainPage/%1/%2/%3/0").arg(item).arg(student.userId).arg(page),
               student.token);
  }
  // The category names of a channel's pages, to its last.
  QSet<QString> listedCategories(const Student& student, qint64 item) {
    QSet<QString> names;
    // Pages count from 1. The reply that sets isLast is the empty one past the end, so it is left
    // without reading its rows. The limit of 99 pages ends the loop even if isLast never comes.
    for (qint64 page = 1; page < 100; ++page) {
      const QJsonObject reply = channelPage(student, item, page);
      if (reply.value("isLast").toInt() != 0) break;
      for (const QJsonValue& article : reply.value("result").toArray()) names << article["thirdTypeName"].toString();
    }
    return names;
  }
  // The other-info reply as the article screen asks for it; the logged-out reader is -1 without a token.
  QJsonObject otherInfo(const Student* reader, qint64 pageId) {
    // Asking for this reply also counts as reading the article: the test of the day's tasks earns
    // its reading points through this call alone. A null reader sends -1 and an empty token.
    return get(kLong + QStringLiteral("/page/getPageOtherInfo/%1/%2").arg(reader ? reader->userId : -1).arg(pageId),
               reader ? reader->token : QByteArray());
  }
  // A choice of 1 is counted in praNum and 0 in criNum. The result is 1 when the vote was taken
  // and 0 when it was refused.
  int vote(const Student& voter, qint64 pageId, int choice) {
    return post(kLong + QStringLiteral("/page/pageContentComment/%1/%2/%3").arg(voter.userId).arg(pageId).arg(choice),
                {}, voter.token)
        .value("pageContentCommentResult")
        .toInt();
  }
  QJsonObject points(const Student& student) {
    return get(kShort + QStringLiteral("/user/accumulate/%1").arg(student.userId), student.token);
  }

  // Seconds, starting at an arbitrary 1000. It is static because SetUpTestSuite is, and because
  // the clock's lambda captures nothing and can outlive a single test object.
  static inline std::atomic<double> now_ = 1000;
};

// item is the channel asked for in channelPage, while firstType goes into the subscription's path;
// the two are equal in each row below. The name is a UTF-16 literal rather than a QString so that
// the table can be constexpr.
struct OutsideCategory {
  qint64 item;
  qint64 firstType;
  qint64 thirdType;
  const char16_t* name;
};

// One category of each channel's group that the channel's four samples do not hold.
constexpr OutsideCategory kOutside[] = {
    {2, 2, 27, u"化学"}, {3, 3, 57, u"Excel"}, {4, 4, 86, u"留学百科"}, {5, 5, 140, u"炫彩动漫"}};

}  // namespace

// A new student for each row makes that row's category the only subscription, so any other name on
// the page is an error.
TEST_F(WhatAStudentDoesTest, EachChannelListsACategorySubscribedOutsideItsSamplesAndNothingOnceItIsGone) {
  for (const OutsideCategory& category : kOutside) {
    const QString name = QString::fromUtf16(category.name);
    SCOPED_TRACE(name.toStdString());
    const Student student = newStudent();
    ASSERT_EQ(subscribe(student, category.firstType, category.thirdType), 1);
    const QJsonObject first = channelPage(student, category.item, 1);
    EXPECT_EQ(first.value("isLast").toInt(), 0);
    // Without this check the loops below would pass on an empty list, having compared nothing.
    ASSERT_FALSE(first.value("result").toArray().isEmpty());
    for (const char* list : {"result", "title"}) {
      for (const QJsonValue& article : first.value(list).toArray())
        EXPECT_EQ(article["thirdTypeName"].toString(), name) << list;
    }
    // The article opens with the title its row showed.
    const QJsonValue row = first.value("result").toArray().at(1);
    // The request goes straight to the server because the article's body is searched as text, not
    // read as a JSON object like the other replies.
    DevServerRequest request;
    request.method = QStringLiteral("GET");
    request.path = kLong + QStringLiteral("/page/getPageInfo/%1/%2").arg(row["pageId"].toInteger()).arg(student.userId);
    EXPECT_TRUE(QString::fromUtf8(server_->answer(request).body).contains(row["pageTitle"].toString()));

    ASSERT_EQ(subscribe(student, category.firstType, category.thirdType, false), 1);
    // With the only subscription gone, the first page is already the one past the end: isLast is 1
    // and there are no rows. listedCategories relies on this form to stop.
    const QJsonObject none = channelPage(student, category.item, 1);
    EXPECT_EQ(none.value("isLast").toInt(), 1);
    EXPECT_TRUE(none.value("result").toArray().isEmpty());
  }
}

// Saves the whole focus in one request, then walks the channels' pages. The results are sets, so
// the order of the rows and repeated categories do not matter to the comparison.
TEST_F(WhatAStudentDoesTest, EverySubscribedCategoryOfTheChannelsGroupIsListedOverItsPages) {
  const Student student = newStudent();
  // Every ability category but one, each twice; and a subject category filed under ability, which is not its.
  QJsonArray ability;
  QSet<QString> expected;
  const QStringList names{"Word", "Excel", "PPT", "图像处理", "视频制作", "交际礼仪", "沟通口才", "成长力", "行动力",
                          "影响力", "思考力", "领导力", "逻辑思维", "创新思维", "情感调节", "时间管理"};
  // Ids 56 to 71 are 16 categories, matching the 16 names above; 57, for example, is Excel, as in
  // kOutside.
  for (qint64 id = 56; id <= 71; ++id) ability << id << id;
  for (const QString& name : names) expected << name;
  // 27 is 化学 of the subject group, as in kOutside. Listed under channel 3 it would be a
  // seventeenth name and break the equality; it must not turn up in channel 2 either, which is
  // expected to be empty.
  ability << 27;
  QJsonArray interest;
  for (qint64 id = 103; id <= 147; ++id) interest << id;
  // The place in the array chooses the group: index 0 belongs to channel 2, index 1 to channel 3
  // and index 3 to channel 5.
  const QJsonObject focus{{"updateFocusStr", QJsonArray{QJsonArray(), ability, QJsonArray(), interest}}};
  ASSERT_EQ(post(kLong + QStringLiteral("/subscri/changeUserFocus/%1").arg(student.userId), focus, student.token)
                .value("changeResult")
                .toInt(),
            1);
  EXPECT_EQ(listedCategories(student, 3), expected);
  // 103 to 147 are 45 ids, and the set reaches 45 only if each of them is listed under a different
  // name.
  EXPECT_EQ(listedCategories(student, 5).size(), 45);
  EXPECT_TRUE(listedCategories(student, 2).isEmpty()) << "the subject group has no subscription";
}

TEST_F(WhatAStudentDoesTest, AVoteIsTheReadersOwnAndCountedForEveryReader) {
  const Student first = newStudent();
  const Student second = newStudent();
  // Votes are counted over every reader, so this article and the next one must get no votes from
  // other tests of the suite; the counts below start from 0.
  const qint64 page = 311;
  const QJsonObject before = otherInfo(&first, page);
  // No vote is -1 because 0 is itself a choice, the weak one.
  EXPECT_EQ(before.value("userChoice").toInt(), -1);
  EXPECT_EQ(before.value("praNum").toInt(), 0);

  ASSERT_EQ(vote(first, page, 1), 1);
  EXPECT_EQ(vote(first, page, 1), 0) << "one vote a reader";
  EXPECT_EQ(vote(first, page, 0), 0) << "a vote is not changed";
  // The two refused votes must leave the first as it was: still choice 1, counted once.
  const QJsonObject reopened = otherInfo(&first, page);
  EXPECT_EQ(reopened.value("userChoice").toInt(), 1);
  EXPECT_EQ(reopened.value("praNum").toInt(), 1);

  const QJsonObject seenByAnother = otherInfo(&second, page);
  EXPECT_EQ(seenByAnother.value("userChoice").toInt(), -1);
  EXPECT_EQ(seenByAnother.value("praNum").toInt(), 1);
  ASSERT_EQ(vote(second, page, 0), 1);
  const QJsonObject afterBoth = otherInfo(nullptr, page);
  EXPECT_EQ(afterBoth.value("userChoice").toInt(), -1) << "the logged-out reader";
  EXPECT_EQ(afterBoth.value("praNum").toInt(), 1);
  EXPECT_EQ(afterBoth.value("criNum").toInt(), 1);
  EXPECT_EQ(otherInfo(&second, page).value("userChoice").toInt(), 0);
  EXPECT_EQ(otherInfo(&first, page + 1).value("userChoice").toInt(), -1) << "another article";

  EXPECT_EQ(vote(second, page + 1, 2), 0) << "neither good nor weak";
  // The copy keeps the second student's token and takes the first one's id. Neither has a vote on
  // this article yet, so the refusal cannot come from the rule of one vote a reader.
  Student impostor = second;
  impostor.userId = first.userId;
  EXPECT_EQ(vote(impostor, page + 1, 1), 0) << "the token's user is not the one named";
  EXPECT_EQ(otherInfo(&first, page + 1).value("praNum").toInt(), 0);
}

TEST(ArticleVotes, TheOldestVoteGoesWithItsCountPastAUsersBoundAndTheFullestUsersPastEverybodys) {
  // At most 3 votes are kept for a user and 5 for everybody together.
  ArticleVotes votes(3, 5);
  for (qint64 page = 1; page <= 3; ++page) ASSERT_TRUE(votes.vote(7, page, ArticleVotes::kGood));
  ASSERT_TRUE(votes.vote(8, 1, ArticleVotes::kWeak));
  // User 7 already holds pages 1, 2 and 3, so this fourth vote pushes out the oldest, page 1. Its
  // good count drops to 0 with it, and 4 votes remain in all.
  ASSERT_TRUE(votes.vote(7, 4, ArticleVotes::kGood));
  EXPECT_EQ(votes.choice(7, 1), ArticleVotes::kNoVote) << "the user's own bound";
  EXPECT_EQ(votes.counts(1).good, 0);
  EXPECT_EQ(votes.counts(1).weak, 1) << "another user's vote stays";

  ASSERT_TRUE(votes.vote(9, 10, ArticleVotes::kGood));
  // The vote before this one filled the 5 places, so a sixth needs room. User 7 holds 3 votes,
  // more than users 8 and 9, and loses the oldest left, page 2.
  ASSERT_TRUE(votes.vote(9, 11, ArticleVotes::kGood)) << "past everybody's bound";
  EXPECT_EQ(votes.choice(7, 2), ArticleVotes::kNoVote) << "the user holding the most gives way";
  EXPECT_EQ(votes.choice(8, 1), ArticleVotes::kWeak);
  EXPECT_EQ(votes.choice(9, 10), ArticleVotes::kGood);
  EXPECT_EQ(votes.counts(11).good, 1);
  EXPECT_FALSE(votes.vote(-1, 5, ArticleVotes::kGood)) << "the logged-out reader";
}

TEST_F(WhatAStudentDoesTest, TheCategoryCardSaysWhetherTheReaderSubscribesTheArticlesCategory) {
  const Student reader = newStudent();
  const Student other = newStudent();
  ASSERT_EQ(subscribe(reader, 3, 57), 1);
  // Category 57 is the reader's only subscription, so the channel's first row is an article of it.
  const qint64 channelArticle = channelPage(reader, 3, 1).value("result").toArray().at(0)["pageId"].toInteger();
  const QJsonValue categoryArticle = get(kLong + "/page/thirdPage/57/1").value("result").toArray().at(0);
  EXPECT_EQ(categoryArticle["thirdTypeName"].toString(), QStringLiteral("Excel")) << "the card names its category";
  // The same category reached two ways, from the channel and from the category's own page; the
  // answer must not depend on where the article was found.
  for (const qint64 page : {channelArticle, categoryArticle["pageId"].toInteger()}) {
    SCOPED_TRACE(page);
    EXPECT_EQ(otherInfo(&reader, page).value("isSubscri").toInt(), 1);
    EXPECT_EQ(otherInfo(&other, page).value("isSubscri").toInt(), 0);
    EXPECT_EQ(otherInfo(nullptr, page).value("isSubscri").toInt(), 0);
  }
  // 58 is in the same group as 57, which shows that the subscription is matched by category and
  // not by group.
  EXPECT_EQ(otherInfo(&reader, get(kLong + "/page/thirdPage/58/1").value("result").toArray().at(0)["pageId"].toInteger())
                .value("isSubscri")
                .toInt(),
            0)
      << "PPT, not subscribed";
  EXPECT_EQ(otherInfo(&reader, 311).value("isSubscri").toInt(), 0) << "an article of no category of the tree";
  ASSERT_EQ(subscribe(reader, 3, 57, false), 1);
  EXPECT_EQ(otherInfo(&reader, channelArticle).value("isSubscri").toInt(), 0);
}

TEST_F(WhatAStudentDoesTest, ANewStudentStartsAtTheFirstLevelWithNothingDone) {
  const QJsonObject fresh = points(newStudent());
  EXPECT_EQ(fresh.value("level").toInt(), 1);
  EXPECT_EQ(fresh.value("userCoin").toInt(), 0);
  EXPECT_GT(fresh.value("levelTopCoin").toInt(), 0);
  for (const char* field : {"todayCoin", "readArticleCoin", "collectArticleCoin", "articleCommentCoin",
                            "shareArticleCoin", "articlePraiseCoin", "activityGongyipaoCoin", "activityLaunchCardCoin",
                            "activityShareCoin", "completeUserInfo"})
    EXPECT_EQ(fresh.value(field).toInt(), 0) << field;
}

// Does each task several times, reads the day's points, then moves the clock and reads them again.
// The results of the single requests are not looked at; the points page is what is checked.
TEST_F(WhatAStudentDoesTest, TheDaysArticleTasksCountOnceAnArticleUpToTheirTopsAndAgainTheNextDay) {
  const Student student = newStudent();
  const auto collect = [&](qint64 page, int action) {
    post(kLong + "/user/doCollect", {{"userId", student.userId}, {"pageId", page}, {"actionType", action}},
         student.token);
  };
  const auto comment = [&](qint64 page) {
    post(kLong + "/page/addComment",
         {{"senderId", student.userId}, {"pageId", page}, {"comment", "%E5%A5%BD"}, {"toComId", -1}}, student.token);
  };
  const auto share = [&](qint64 page) {
    post(kLong + QStringLiteral("/page/transmit/%1/%2").arg(page).arg(student.userId), {}, student.token);
  };
  // 101 to 125 are 25 different articles, five more than the day pays for.
  for (qint64 page = 101; page <= 125; ++page) otherInfo(&student, page);
  otherInfo(&student, 101);
  // Collected, taken back and collected again, article 101 still counts once; with 102 that makes
  // 2.
  collect(101, 1);
  collect(101, 0);
  collect(101, 1);
  collect(102, 1);
  // Two comments on one article bring 2 points, while the repeated share below brings only 1.
  comment(101);
  comment(101);
  share(103);
  share(103);
  vote(student, 101, 1);
  vote(student, 102, 0);

  const QJsonObject day = points(student);
  EXPECT_EQ(day.value("readArticleCoin").toInt(), 20) << "25 articles, at most 20";
  EXPECT_EQ(day.value("collectArticleCoin").toInt(), 2);
  EXPECT_EQ(day.value("articleCommentCoin").toInt(), 2);
  EXPECT_EQ(day.value("shareArticleCoin").toInt(), 1);
  EXPECT_EQ(day.value("articlePraiseCoin").toInt(), 1) << "only 好文";
  // 20 for reading, 2 for collecting, 2 for comments, 1 for the share and 1 for the good vote.
  EXPECT_EQ(day.value("todayCoin").toInt(), 26);
  EXPECT_EQ(day.value("level").toInt(), 1);
  EXPECT_EQ(day.value("userCoin").toInt(), 26);

  // Someone else's token counts nothing for the student.
  const Student other = newStudent();
  // Article 104 has not been shared before, so a share wrongly counted would show as 2.
  post(kLong + QStringLiteral("/page/transmit/104/%1").arg(student.userId), {}, other.token);
  EXPECT_EQ(points(student).value("shareArticleCoin").toInt(), 1);

  // The day's counters begin at 0 again while userCoin runs on: one article reopened gives 1 for
  // the day and 26 + 1 = 27 in all.
  nextDay();
  otherInfo(&student, 101);
  const QJsonObject next = points(student);
  EXPECT_EQ(next.value("readArticleCoin").toInt(), 1) << "a new day counts the same article again";
  EXPECT_EQ(next.value("collectArticleCoin").toInt(), 0);
  EXPECT_EQ(next.value("todayCoin").toInt(), 1);
  EXPECT_EQ(next.value("userCoin").toInt(), 27) << "the points stay";
}

TEST_F(WhatAStudentDoesTest, ThePersonalDataIsCompleteOnceEveryFieldAndAPortraitAreSaved) {
  struct Case {
    const char* name;
    QString nickname;
    QString photo;
    QString schoolYear;
    // 1 or 0, used both as the expected flag and as the factor of the 100 points.
    int complete;
  };
  const QString portrait = pngBase64(QSize(80, 80), Qt::darkCyan);
  const Case cases[] = {
      {"everything", QStringLiteral("小林"), portrait, QStringLiteral("2015"), 1},
      {"no portrait", QStringLiteral("小林"), QString(), QStringLiteral("2015"), 0},
      {"no entrance year", QStringLiteral("小林"), portrait, QStringLiteral("0"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Student student = newStudent();
    EXPECT_EQ(points(student).value("completeUserInfo").toInt(), 0) << "only the registration";
    // The save succeeds in every case; only the points depend on whether the data is complete.
    ASSERT_EQ(updateInfo(student, c.nickname, QStringLiteral("女"), QStringLiteral("复旦大学"), c.photo, c.schoolYear),
              1);
    const QJsonObject after = points(student);
    EXPECT_EQ(after.value("completeUserInfo").toInt(), c.complete);
    EXPECT_EQ(after.value("todayCoin").toInt(), 100 * c.complete);
  }
  // A second save completes nothing more.
  Student student = newStudent();
  firstProfile(student);
  // The points must stay at 100 and not become 200.
  firstProfile(student);
  EXPECT_EQ(points(student).value("todayCoin").toInt(), 100);
  EXPECT_EQ(logIn(student).value("userCoin").toInt(), 100) << "the login's points";
}

TEST_F(WhatAStudentDoesTest, TheActivityPagesAgreeOnWhatTheStudentEarnedAndGave) {
  const Student student = newStudent();
  const auto join = [&](qint64 activity) {
    return post(kShort + QStringLiteral("/activity/joinActivity/%1/%2").arg(student.userId).arg(activity), {},
                student.token)
        .value("joinActivityResult")
        .toInt();
  };
  // The shape of data depends on the activity: a plain number for 11, 12 and 13, an object with
  // the group and its count for 14.
  const auto launch = [&](qint64 activity, const QJsonValue& data) {
    return post(kShort + "/activity/launch", {{"activityId", activity}, {"userId", student.userId}, {"data", data}},
                student.token)
        .value("launchResult")
        .toInt();
  };
  const auto checkInPage = [&](qint64 activity) {
    return get(kShort + QStringLiteral("/activity/activityPage/%1/%2").arg(activity).arg(student.userId),
               student.token);
  };
  const auto shareCard = [&](qint64 activity) {
    return post(kShort + QStringLiteral("/activity/recordShareLaunchCardInfo/%1/%2").arg(activity).arg(student.userId),
                {}, student.token)
        .value("result")
        .toInt();
  };
  const auto mine = [&] { return get(kShort + QStringLiteral("/activity/myActivity/%1").arg(student.userId), student.token); };

  ASSERT_EQ(join(12), 1);
  EXPECT_EQ(checkInPage(12).value("coin").toInt(), 10) << "the join's reward";
  EXPECT_EQ(mine().value("coin").toInt(), 10);
  // This must stay before the join of 11 below, since it checks the refusal for an activity not
  // yet joined.
  EXPECT_EQ(shareCard(11), 0) << "an activity not joined";

  ASSERT_EQ(join(11), 1);
  // 13 and 14 are checked in below without a join of their own, and the student's list is expected
  // to hold five activities although only three joins are made and paid.
  ASSERT_EQ(join(16), 1);
  ASSERT_EQ(launch(12, 5.0), 1);
  ASSERT_EQ(launch(12, 3.0), 1);
  // 3000 is taken as 2.1 km, that is 0.7 m each, and the expected 2 points are for the whole
  // kilometres. This check-in must come before the day's 30 points are used up, because the page
  // of 11 is expected to show 10 for it.
  ASSERT_EQ(launch(11, 3000), 1);  // 2.1 km
  for (int group = 1; group <= 4; ++group)
    ASSERT_EQ(launch(14, QJsonObject{{"progress", group}, {"numPerGroup", 20}}), 1);
  ASSERT_EQ(launch(13, 6000), 1);
  ASSERT_EQ(shareCard(12), 1);

  const QJsonObject day = points(student);
  // Four activities at 10 points each would be 40; the top holds them at 30.
  EXPECT_EQ(day.value("activityLaunchCardCoin").toInt(), 30) << "four activities checked in, at most 30";
  EXPECT_EQ(day.value("activityShareCoin").toInt(), 10);
  EXPECT_EQ(day.value("activityGongyipaoCoin").toInt(), 2) << "2.1 km";
  EXPECT_EQ(day.value("activityTopCoin").toInt(), 30);

  qint64 earned = 0;
  double given = 0;
  const QJsonObject activities = mine();
  // Adds up what each activity's own page reports, to compare it with the totals of the list.
  for (const QJsonValue& row : activities.value("activities").toArray()) {
    const QJsonObject page = checkInPage(row["activityId"].toInteger());
    earned += page.value("coin").toInteger();
    given += page.value("moneyCount").toDouble();
    EXPECT_EQ(row["hasLaunched"].toInt(), row["activityId"].toInteger() == 15 ? 0 : 1);
  }
  EXPECT_EQ(activities.value("activities").toArray().size(), 5);
  EXPECT_EQ(activities.value("coin").toInteger(), earned);
  // The sum is made of doubles, so the comparison allows the last bits to differ.
  EXPECT_DOUBLE_EQ(activities.value("moneyCount").toDouble(), given);
  // Three joins, three check-ins within the top, a card share and two kilometres.
  EXPECT_EQ(earned, 30 + 30 + 10 + 2);
  // Equal only because this student has read no article and saved no profile, so the activities
  // are the day's one source of points.
  EXPECT_EQ(day.value("todayCoin").toInteger(), earned);
  EXPECT_EQ(checkInPage(12).value("moneyCount").toDouble(), 0) << "cycling gives no donation";
  // 10 for the join, 10 for the check-in and 2 for the kilometres.
  EXPECT_EQ(checkInPage(11).value("coin").toInt(), 10 + 10 + 2);
}
