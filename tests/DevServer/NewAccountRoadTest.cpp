// A student who registers a new number finds what they entered kept and answered as theirs, through the routes the
// screens use: the registration, the first profile, the personal page's save, the logins and every read that
// names the user.
#include "NewStudentFixture.h"

#include "AccountStore.h"
#include "CategoryTree.h"
#include "CommunityStore.h"
#include "ContactsStore.h"
#include "CraftedFiles.h"
#include "Foundation/PictureHeader.h"
#include "MessagingHub.h"
#include "UploadedPortrait.h"

#include <QJsonArray>
#include <QSet>

namespace {

// Adds to the registering student a reader for answered picture addresses and a client of the
// community routes. communityLogIn() stores the session token that community() then sends, so a
// case logs in there before it acts as a member. GoogleTest builds a new object for each case, so
// the token starts empty, while the static server_ and its accounts carry over; nextPhone() keeps
// the cases apart.
class NewAccountRoadTest : public NewStudentFixture {
protected:
  // A route the reply names by its address, as an image downloader fetches it.
  DevServerReply fetch(const QString& url) {
    DevServerRequest request;
    request.method = QStringLiteral("GET");
    // The root is cut by length, not compared, so the address must begin with rootUrl(). The rest
    // splits at the question mark: "/a/b?x=1" gives the path "/a/b" and the query "x=1"; without
    // one the query is empty.
    const QString local = url.mid(server_->rootUrl().size());
    request.path = local.section(u'?', 0, 0);
    request.query = local.section(u'?', 1);
    return server_->answer(std::move(request));
  }
  QSize servedPicture(const QString& url) {
    // The body is decoded, so a size proves that a readable picture came. Another status gives the
    // invalid QSize(), and an undecodable body a null image's 0 x 0; neither equals a size the
    // cases expect.
    const DevServerReply reply = fetch(url);
    return reply.status == 200 ? QImage::fromData(reply.body).size() : QSize();
  }

  // The community's requests carry its session token.
  QJsonObject community(const QString& method, const QString& route, const QJsonObject& body = {}) {
    DevServerRequest request;
    request.method = method;
    // The route comes without its prefix and may carry a query: "/user/profile?uid=u7" is asked as
    // the path "/community/user/profile" with the query "uid=u7".
    request.path = QStringLiteral("/community") + route.section(u'?', 0, 0);
    request.query = route.section(u'?', 1);
    if (method == u"POST") request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    if (!communityToken_.isEmpty()) request.headers.append({"X-Community-Token", communityToken_});
    // A reply that is no JSON object becomes an empty one. Cases that expect success therefore
    // read err_code with toInt(-1), so that a missing code cannot pass for 0.
    return QJsonDocument::fromJson(server_->answer(std::move(request)).body).object();
  }
  // A member as the user centre reads it.
  const QJsonObject profileOf(const QString& uid) {
    const QJsonObject reply = community(QStringLiteral("GET"), "/user/profile?uid=" + uid);
    // With no items, at(0) gives an undefined value and so an empty object. The const return type
    // makes [] on the result the reading operator, which does not insert missing keys.
    return reply.value("data").toObject().value("items").toArray().at(0).toObject();
  }
  // The login's community step as the account screens send it, the gender 1 for "男".
  QJsonObject communityLogIn(const Student& student, const QString& name, int gender) {
    // Cleared first, so that this login goes out without an earlier session's header. A login that
    // fails leaves it empty, and later community requests then carry no session.
    communityToken_.clear();
    const QJsonObject reply = community(QStringLiteral("POST"), QStringLiteral("/user/login"),
                                        {{"platform_type", 15},
                                         {"usid", QString::number(student.userId)},
                                         {"name", name},
                                         {"gender", gender},
                                         {"token", QString(student.token)}});
    communityToken_ = reply["data"]["session_token"].toString().toLatin1();
    return reply;
  }

  QByteArray communityToken_;
};

// An empty school in a save means no change, while a filled one replaces what is kept: the
// registration gives 复旦大学, the empty save leaves it, and the last save puts 清华大学 in its place.
TEST_F(NewAccountRoadTest, TheSchoolOfTheRegistrationIsAnsweredAtEveryLoginUntilTheStudentChangesIt) {
  Student student{nextPhone()};
  student.userId = registerNumber(student.phone);
  ASSERT_GT(student.userId, 0);
  // This login is more than a check: it takes the student by reference and stores the token that
  // updateInfo() sends below.
  EXPECT_EQ(logIn(student).value("school").toString(), QStringLiteral("复旦大学"));

  ASSERT_EQ(updateInfo(student, QStringLiteral("小林同学"), QStringLiteral("男"), QString()), 1);
  EXPECT_EQ(logIn(student).value("school").toString(), QStringLiteral("复旦大学"))
      << "the first profile's empty school keeps the registered one";

  ASSERT_EQ(updateInfo(student, QStringLiteral("小林同学"), QStringLiteral("男"), QStringLiteral("清华大学")), 1);
  const QJsonObject login = logIn(student);
  EXPECT_EQ(login.value("school").toString(), QStringLiteral("清华大学"));
  EXPECT_EQ(login.value("userName").toString(), QStringLiteral("小林同学"));
}

TEST_F(NewAccountRoadTest, ANewAccountHasNoCollectionsWhileTheDemoAccountKeepsItsSamples) {
  Student student = registerAndLogIn(nextPhone());
  const QJsonObject login = logIn(student);
  EXPECT_EQ(login.value("userCollect").toString(), QString());
  // The fallback -1 keeps a missing count from passing for zero: both the login and the list must
  // answer an explicit 0.
  EXPECT_EQ(login.value("userCollectedNum").toInt(-1), 0);
  const QJsonObject list = get(kLong + QStringLiteral("/user/getCollectList/%1/1").arg(student.userId), student.token);
  EXPECT_EQ(list.value("count").toInt(-1), 0);
  EXPECT_TRUE(list.value("collectList").toArray().isEmpty());

  const QJsonObject demo = post(kLong + "/user/login",
                                {{"telnumber", AccountRoutes::kSamplePhone}, {"password", AccountRoutes::kSamplePassword}});
  EXPECT_EQ(demo.value("userCollectedNum").toInt(), 12);
}

TEST_F(NewAccountRoadTest, TheSampleAccountsLogInSubscribedToWhatTheirChannelsList) {
  // Turns userFocusId, an array of groups that are themselves arrays of entries, into the bare
  // thirdTypeId numbers in the order answered, so that one comparison covers the groups, their ids
  // and their order.
  const auto subscribed = [](const QJsonObject& login) {
    QList<QList<qint64>> groups;
    for (const QJsonValue& group : login.value("userFocusId").toArray()) {
      groups.append(QList<qint64>());
      for (const QJsonValue& entry : group.toArray()) groups.last().append(entry["thirdTypeId"].toInteger());
    }
    return groups;
  };
  QList<QList<qint64>> samples;
  for (int group = 0; group < CategoryTree::kGroupCount; ++group) samples.append(CategoryTree::sampleIds(group));
  for (const QString& phone :
       {AccountRoutes::kSamplePhone, AccountRoutes::kSecondPhone, QStringLiteral("13800138025")}) {
    SCOPED_TRACE(phone.toStdString());
    const QJsonObject login =
        post(kLong + "/user/login", {{"telnumber", phone}, {"password", AccountRoutes::kSamplePassword}});
    EXPECT_EQ(subscribed(login), samples);
    // Their channel's first page lists what their subscriptions name.
    const qint64 userId = login.value("userId").toInteger();
    const QJsonObject page =
        get(kLong + QStringLiteral("/page/mainPage/3/%1/1/0").arg(userId), login.value("token").toString().toLatin1());
    // Without this an empty page would pass, as the loop below would check nothing.
    ASSERT_FALSE(page.value("result").toArray().isEmpty());
    for (const QJsonValue& article : page.value("result").toArray())
      EXPECT_TRUE(samples.at(1).contains(CategoryTree::named(article["thirdTypeName"].toString())->thirdType));
  }
  Student student = registerAndLogIn(nextPhone());
  // The expected value has no groups at all, which differs from a list of empty groups: a login
  // that answered [[], []] would fail here.
  EXPECT_EQ(subscribed(logIn(student)), QList<QList<qint64>>()) << "a new account subscribed nothing yet";
}

TEST_F(NewAccountRoadTest, TheBodyDataGivenAtTheFirstSignUpIsAnsweredAtEveryLaterLogin) {
  Student student = registerAndLogIn(nextPhone());
  Student other = registerAndLogIn(nextPhone());
  // Gives 1 for values kept, 0 for refused ones and -1 when the reply has no result. The student
  // is captured by reference: a logIn(student) between two calls stores a new token, and the next
  // call sends that one.
  const auto giveBody = [&](qint64 height, qint64 weight) {
    return post(kShort + "/activity/setBodyInfo", {{"userId", student.userId}, {"height", height}, {"weight", weight}},
                student.token)
        .value("setBodyInfoResult")
        .toInt(-1);
  };
  // Either field counts, so an account that kept half of a refused pair is caught too.
  const auto hasBody = [](const QJsonObject& login) { return login.contains("height") || login.contains("weight"); };
  EXPECT_FALSE(hasBody(logIn(student))) << "a new account's login: the first sign-up asks";
  const QJsonObject demo = post(kLong + "/user/login", {{"telnumber", AccountRoutes::kSamplePhone},
                                                        {"password", AccountRoutes::kSamplePassword}});
  EXPECT_FALSE(hasBody(demo)) << "nor has the demo account given any";

  // One bad value refuses the pair: the login after these two calls may show neither the 60 sent
  // with 99 nor the 170 sent with 151.
  EXPECT_EQ(giveBody(99, 60), 0);
  EXPECT_EQ(giveBody(170, 151), 0);
  EXPECT_FALSE(hasBody(logIn(student))) << "refused values are not kept";
  EXPECT_EQ(giveBody(172, 61), 1);
  const QJsonObject later = logIn(student);
  EXPECT_EQ(later.value("height").toInteger(), 172);
  EXPECT_EQ(later.value("weight").toInteger(), 61);
  EXPECT_EQ(giveBody(250, 30), 1);
  EXPECT_EQ(logIn(student).value("height").toInteger(), 250) << "the latest given";
  EXPECT_FALSE(hasBody(logIn(other))) << "nobody else's";
}

TEST_F(NewAccountRoadTest, AHundredRegistrationsTakeNoIdThatAnotherUserHoldsInAnyStore) {
  // Gathers the ids that others hold before the loop registers anyone. The contacts and the
  // messaging hub are asked by this same number further down, so a number given twice would mix
  // two people's data.
  QSet<qint64> held = server_->community()->numberedUids();
  for (const auto& member : AccountStore::sampleMembers()) held.insert(member.userId);
  held.insert(AccountRoutes::kSampleUserId);
  held.insert(AccountRoutes::kPlatformUserId);
  // The second user was not inserted by hand, so finding it shows that the community or the sample
  // members really contributed; with a set left empty, the check against it in the loop would
  // prove nothing.
  ASSERT_TRUE(held.contains(AccountRoutes::kSecondUserId));

  QSet<qint64> given;
  Student last;
  for (int i = 0; i < 100; ++i) {
    last = Student{nextPhone()};
    last.userId = registerNumber(last.phone);
    ASSERT_GT(last.userId, 0) << i;
    EXPECT_FALSE(held.contains(last.userId)) << "registration " << i + 1 << " got " << last.userId;
    EXPECT_FALSE(given.contains(last.userId)) << last.userId;
    given.insert(last.userId);
  }
  // The last one starts with nothing of anybody's: its community login makes a new member, and it has no chat
  // contacts and no messages waiting.
  logIn(last);
  const QString id = QString::number(last.userId);
  const QJsonObject community = post(QStringLiteral("/community/user/login"),
                                     {{"platform_type", 15}, {"usid", id}, {"name", "新同学"}, {"token", QString(last.token)}});
  EXPECT_EQ(community["data"]["user"]["uid"].toString(), QString(u'u' + id));
  EXPECT_EQ(community["data"]["user"]["registered"].toInt(-1), 0);
  EXPECT_TRUE(server_->contacts()->friendEntries(id, QString()).isEmpty());
  EXPECT_EQ(server_->messagingHub()->heldCount(id), 0);
  EXPECT_EQ(get(kLong + QStringLiteral("/thirdPart/user/getUserInfo/%1").arg(id)).value("userName").toString(),
            QStringLiteral("新同学"));
}

TEST_F(NewAccountRoadTest, TheUploadedPortraitIsAnsweredWhereverTheStudentsPhotoIsAndReplacesTheOneBefore) {
  Student student = registerAndLogIn(nextPhone());
  ASSERT_EQ(updateInfo(student, QStringLiteral("小林同学"), QStringLiteral("男"), QString(),
                       pngBase64({80, 80}, Qt::red)),
            1);
  const QString photo = logIn(student).value("userPhoto").toString();
  EXPECT_EQ(servedPicture(photo), QSize(80, 80));
  const QString id = QString::number(student.userId);
  EXPECT_EQ(get(kLong + "/thirdPart/user/getUserInfo/" + id).value("userPhoto").toString(), photo) << "chat card";
  EXPECT_EQ(server_->contacts()->userCard(id, server_->rootUrl())->value("portrait").toString(), photo) << "contacts";

  // The personal page without a picked picture sends none: the portrait stays.
  ASSERT_EQ(updateInfo(student, QStringLiteral("小林同学"), QStringLiteral("男"), QStringLiteral("复旦大学")), 1);
  // The address is the same as before: a save with an empty userPhoto leaves the portrait alone
  // and does not store it anew under another address.
  EXPECT_EQ(logIn(student).value("userPhoto").toString(), photo);

  ASSERT_EQ(updateInfo(student, QStringLiteral("小林同学"), QStringLiteral("男"), QStringLiteral("复旦大学"),
                       pngBase64({120, 90}, Qt::blue)),
            1);
  const QString replaced = logIn(student).value("userPhoto").toString();
  EXPECT_NE(replaced, photo) << "a new portrait has an address of its own";
  EXPECT_EQ(servedPicture(replaced), QSize(120, 90));
  EXPECT_EQ(fetch(photo).status, 404) << "the earlier portrait is not kept";

  // Past the pixels a portrait may have, the save is refused before the picture is decoded; the portrait stays.
  EXPECT_EQ(updateInfo(student, QStringLiteral("小林同学"), QStringLiteral("男"), QString(),
                       pngBase64({5000, 5000}, Qt::green)),
            0);
  EXPECT_EQ(updateInfo(student, QStringLiteral("小林同学"), QStringLiteral("男"), QString(), "bm90IGFuIGltYWdl"), 0);
  // A reply without updateResult also reads as 0 in updateInfo(), so the unchanged address is what
  // shows that both refused saves left the portrait in place.
  EXPECT_EQ(logIn(student).value("userPhoto").toString(), replaced);
}

TEST_F(NewAccountRoadTest, TheCommunityKeepsOnePortraitAUserWhateverTheUploads) {
  Student student = registerAndLogIn(nextPhone());
  ASSERT_EQ(communityLogIn(student, QStringLiteral("小林同学"), 1)["err_code"].toInt(-1), 0);
  QStringList served;
  // Red runs from 0 to 240 in steps of 10, so the 25 pictures all differ and stay within a
  // colour's range.
  for (int i = 0; i < 25; ++i) {
    // The account sync of the community tab sends the portrait at every leave.
    const QJsonObject reply = community(QStringLiteral("POST"), QStringLiteral("/user/update"),
                                        {{"name", "小林同学"},
                                         {"custom", "小林同学"},
                                         {"gender", 1},
                                         {"portrait", pngBase64({64, 64}, QColor(i * 10, 0, 0))}});
    ASSERT_EQ(reply["err_code"].toInt(-1), 0) << i;
    served.append(reply["data"]["user"]["icon_url"]["origin"].toString());
  }
  EXPECT_EQ(servedPicture(served.last()), QSize(64, 64));
  const QString uid = QStringLiteral("u") + QString::number(student.userId);
  EXPECT_EQ(profileOf(uid)["icon_url"]["origin"].toString(), served.last());
  // Stops before the last address: the other 24 must be gone. Had the last picture reused an
  // earlier address, that entry would still be served and fail here.
  for (int i = 0; i < served.size() - 1; ++i) EXPECT_EQ(fetch(served.at(i)).status, 404) << i;

  const QJsonObject huge = community(QStringLiteral("POST"), QStringLiteral("/user/update"),
                                     {{"name", "小林同学"}, {"portrait", pngBase64({5000, 5000}, Qt::green)}});
  EXPECT_EQ(huge["err_code"].toInt(), 50002);
  EXPECT_EQ(servedPicture(served.last()), QSize(64, 64));
}

// A portrait is kept as its picture alone, whatever else was sent with it and without inflating it on the way: a
// 64 x 64 PNG carrying ten texts of 8 MB (80 KB sent) keeps none; a noisy photo whose PNG would pass a mebibyte is
// kept smaller, in its proportions. Both in the accounts and in the community.
TEST_F(NewAccountRoadTest, AStoredPortraitIsItsPixelsAloneWithinAMebibyte) {
  const QByteArray noisyPhoto = CraftedFiles::noisyJpeg({1024, 1024}, 30, 7);
  ASSERT_LE(noisyPhoto.size(), UploadedPortrait::kMaxBytes);
  // Each picture goes through both stores. A valid size demands exactly that size; the invalid
  // QSize that {} makes selects the looser check, that the picture shrank and stayed square.
  struct Case {
    const char* name;
    QByteArray picture;
    QSize size;  // empty: smaller than sent, square
  } cases[] = {
      {"ten compressed texts", CraftedFiles::pngWithText({64, 64}, QColor(0, 128, 255), 10, 7'900'000), {64, 64}},
      {"a noisy photo", noisyPhoto, {}},
  };
  Student student = registerAndLogIn(nextPhone());
  ASSERT_EQ(communityLogIn(student, QStringLiteral("小林同学"), 1)["err_code"].toInt(-1), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString sent = QString::fromLatin1(c.picture.toBase64());
    ASSERT_EQ(updateInfo(student, QStringLiteral("小林同学"), QStringLiteral("男"), QString(), sent), 1);
    const QJsonObject synced =
        community(QStringLiteral("POST"), QStringLiteral("/user/update"), {{"name", "小林同学"}, {"portrait", sent}});
    ASSERT_EQ(synced["err_code"].toInt(-1), 0);
    // The chat's card names the account's portrait: a new login would end the community session.
    const QString card = kLong + "/thirdPart/user/getUserInfo/" + QString::number(student.userId);
    const QString addresses[] = {get(card).value("userPhoto").toString(),
                                 synced["data"]["user"]["icon_url"]["origin"].toString()};
    for (const QString& address : addresses) {
      const QByteArray stored = fetch(address).body;
      EXPECT_LE(stored.size(), UploadedPortrait::kMaxBytes);
      // pixelBytes() must give back the stored bytes unchanged: anything it leaves out, such as a
      // text kept from the first picture, would make the two differ.
      EXPECT_EQ(PictureHeader(stored).pixelBytes(stored), stored) << "pixel chunks alone";
      const QImage image = QImage::fromData(stored);
      EXPECT_TRUE(image.textKeys().isEmpty());
      if (c.size.isValid()) {
        EXPECT_EQ(image.size(), c.size);
      } else {
        EXPECT_LT(image.width(), 1024);
        EXPECT_NEAR(image.width(), image.height(), 1);
      }
    }
  }
}

TEST_F(NewAccountRoadTest, ACommentAndAReplyShowTheirAuthorsCurrentNicknameAndPortrait) {
  Student student = registerAndLogIn(nextPhone());
  ASSERT_EQ(updateInfo(student, QStringLiteral("小林同学"), QStringLiteral("男"), QString(),
                       pngBase64({80, 80}, Qt::red)),
            1);
  const QString photo = logIn(student).value("userPhoto").toString();
  // A toComId of -1 posts to the article itself; the reply reuses this body with the posted
  // comment's id in that field.
  const QJsonObject comment{{"senderId", student.userId}, {"pageId", 117},     {"comment", "%E5%A5%BD"},
                            {"date", "10:00  03-02"},      {"toComId", -1}};
  const QJsonObject posted = post(kLong + "/page/addComment", comment, student.token);
  ASSERT_EQ(posted.value("commentOK").toInt(), 1);
  QJsonObject reply = comment;
  reply.insert("toComId", posted.value("commentId"));
  ASSERT_EQ(post(kLong + "/page/addComment", reply, student.token).value("commentOK").toInt(), 1);

  // Reads both lists afresh and gives the name and photo of the first comment, then of its first
  // reply. It relies on the student's comment heading the list of article 117. As student is
  // captured by reference, the token sent is that of the latest login.
  const auto shown = [&] {
    const QJsonObject list = get(kLong + QStringLiteral("/page/getCommentList/%1/117/1").arg(student.userId),
                                 student.token);
    const QJsonObject replies =
        get(kLong + QStringLiteral("/page/comReply/%1").arg(posted.value("commentId").toInteger()));
    const QJsonObject first = list["commentList"][0].toObject();
    const QJsonObject firstReply = replies["comReplyList"][0].toObject();
    return QStringList{first["userName"].toString(), first["userPhoto"].toString(),
                       firstReply["replyerName"].toString(), firstReply["replyerPhoto"].toString()};
  };
  EXPECT_EQ(shown(), QStringList({"小林同学", photo, "小林同学", photo}));

  ASSERT_EQ(updateInfo(student, QStringLiteral("林同学"), QStringLiteral("男"), QString(),
                       pngBase64({90, 90}, Qt::blue)),
            1);
  const QString renamedPhoto = logIn(student).value("userPhoto").toString();
  // Nothing was posted since the first check, so these are the old comment and reply: a name or
  // address frozen at posting would fail here.
  EXPECT_EQ(shown(), QStringList({"林同学", renamedPhoto, "林同学", renamedPhoto}));
}

TEST_F(NewAccountRoadTest, TheCommunityUserCentreShowsTheSexTheStudentChose) {
  struct Case {
    const char* sex;
    int gender;
  };
  // The account routes take the sex as text and the community takes it as a number: 男 goes with 1
  // and 女 with 0.
  const Case cases[] = {{"男", 1}, {"女", 0}};
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sex);
    Student student = registerAndLogIn(nextPhone());
    ++number;
    ASSERT_EQ(updateInfo(student, QStringLiteral("林同学%1").arg(number), QString::fromUtf8(c.sex), QString()), 1);
    EXPECT_EQ(logIn(student).value("userSex").toString(), QString::fromUtf8(c.sex));
    ASSERT_EQ(communityLogIn(student, QStringLiteral("林同学%1").arg(number), c.gender)["err_code"].toInt(-1), 0);
    const QString uid = QStringLiteral("u") + QString::number(student.userId);
    // For 女 the expected value is 0, which toInt() would also give for a missing field; the -1
    // keeps the two apart.
    EXPECT_EQ(profileOf(uid)["gender"].toInt(-1), c.gender);
    // The community tab's account sync, at every leave, sends the session's sex with the name and portrait.
    const QJsonObject synced = community(QStringLiteral("POST"), QStringLiteral("/user/update"),
                                         {{"name", QStringLiteral("林同学%1").arg(number)}, {"gender", c.gender}});
    ASSERT_EQ(synced["err_code"].toInt(-1), 0);
    EXPECT_EQ(profileOf(uid)["gender"].toInt(-1), c.gender);
  }
}

}  // namespace
