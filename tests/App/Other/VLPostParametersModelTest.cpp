/*
 * Compares the JSON bodies built for the server's requests with the exact keys and values
 * expected, then covers edge cases: dates, empty lists, screenshots, wide ids and stray control
 * characters. The builders return a QJsonObject, except the collection delete, which returns an
 * optional that is empty when there is nothing to delete. Some builders take the user id from the
 * current VLLoginSingle record, so those tests set or read that shared record, and what they set
 * stays in it for later tests.
 */
#include "Other/VLLoginSingle.h"
#include "Other/VLMyCollectionDataModel.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLThreeSortModel.h"

#include "Foundation/RunLoop.h"
#include "UIKit/UIImage.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Goes through the dictionary factory, so the reading of ids from JSON is tested too; pageId and
// collectId differ to show which one is sent.
std::shared_ptr<VLMyCollectionDataModel> collected(int pageId, int collectId) {
  return VLMyCollectionDataModel::arcticleModelWithDictionary(
      QJsonObject{{"pageId", pageId}, {"collectId", collectId}});
}

}  // namespace

TEST(VLPostParametersModel, DatesUseTheTwelveHourClockWithoutMark) {
  // The test clock stands at 2026-03-02 14:05.
  EXPECT_EQ(VLPostParametersModel::feedbackDate(), "02:05  03-02");
  // 14:05 becomes 02:05 with no morning or afternoon mark. The feedback form puts two spaces
  // before the date, the reply form one.
  EXPECT_EQ(VLPostParametersModel::replyDate(), "02:05 03-02");
  const auto reply = VLPostParametersModel::setUserReplyToOthersParameters(112, 42, 9, "好");
  EXPECT_EQ(reply.value("date").toString(), "02:05 03-02");
  EXPECT_EQ(reply.value("toComId").toInt(), 9);
}

TEST(VLPostParametersModel, ListBuildersKeepOrderAndEmptiness) {
  EXPECT_EQ(VLPostParametersModel::setNoLoginParameters({}, 3), (QJsonObject{{"focusStr", QJsonArray()}}));
  // Four groups stay four inner arrays even when empty, because the body tells a group only by its
  // position.
  const auto emptyGroups = VLPostParametersModel::setUserSubscriptionChangeParameters({{}, {}, {}, {}}, 42);
  EXPECT_EQ(emptyGroups,
            (QJsonObject{{"updateFocusStr", QJsonArray{QJsonArray(), QJsonArray(), QJsonArray(), QJsonArray()}}}));
  // A last argument of 0 leaves the invite code and school out; 1 sends all three keys.
  EXPECT_EQ(VLPostParametersModel::setRegisterParameters("code", "复旦大学", "uuid-1", 0),
            (QJsonObject{{"uuid", "uuid-1"}}));
  EXPECT_EQ(VLPostParametersModel::setRegisterParameters("code", "复旦大学", "uuid-1", 1).size(), 3);
  EXPECT_EQ(VLPostParametersModel::setCommentParameters(1, 2, "d", "c").value("toComId").toInt(), -1);
}

TEST(VLPostParametersModel, FeedbackScreenshotsFillFourKeys) {
  const auto none = VLPostParametersModel::setFeedBackMenuParameters(42, 1, "内容", {}, 0);
  // Unused screenshot slots are sent as empty text; EveryBuilderSendsTheServersKeys checks that
  // the four keys are really there.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(none.value(QString("screenShot%1").arg(i)).toString(), QString(""));

  QImage pixels(300, 300, QImage::Format_RGB32);
  pixels.fill(Qt::blue);
  const auto image = UIImage::imageWithQImage(pixels);
  const auto two = VLPostParametersModel::setFeedBackMenuParameters(42, 1, "内容", {image, image}, 2);
  for (int i = 1; i <= 2; ++i) {
    const QString text = two.value(QString("screenShot%1").arg(i)).toString();
    // Over 64 characters, the text is long enough for an encoder that breaks its lines at 64 to
    // leave a break, which the next check would find.
    EXPECT_GT(text.size(), 64);
    EXPECT_FALSE(text.contains('\r') || text.contains('\n'));
    EXPECT_FALSE(QByteArray::fromBase64(text.toLatin1()).isEmpty());
  }
  EXPECT_EQ(two.value("screenShot3").toString(), QString(""));
  EXPECT_EQ(two.value("feedbackDate").toString(), "02:05  03-02");
  EXPECT_EQ(two.value("userId").toInteger(), VLLoginSingle::newinstance()->userID);
}

TEST(VLPostParametersModel, DeletingCollectionsDropsWholeEntriesOnly) {
  auto session = VLLoginSingle::newinstance();
  // 12 is also the tail of 112, so matching on plain text instead of whole entries would damage
  // the first one.
  session->userCollect = "112,12,7,";
  const auto parameters = VLPostParametersModel::setLoginDeleteCollectParameters({collected(12, 31), collected(7, 32)});
  ASSERT_TRUE(parameters);
  EXPECT_EQ(parameters->value("deleteList").toString(), "31,32");
  EXPECT_EQ(session->userCollect, "112,12,7,") << "the ids leave the list only when the server accepted";
  // Nothing chosen gives no parameters at all, so a caller must test the result before use.
  EXPECT_FALSE(VLPostParametersModel::setLoginDeleteCollectParameters({}));

  // Repeated entries go together, as "5,5," shows; 15, 55 and 51 stay because only a whole entry
  // equal to 5 matches.
  const std::tuple<const char*, qint64, const char*> cases[] = {
      {"", 5, ""}, {"5,", 5, ""}, {"15,5,55,", 5, "15,55,"}, {"5,5,", 5, ""}, {"51,", 5, "51,"}};
  for (const auto& [before, page, after] : cases)
    EXPECT_EQ(VLPostParametersModel::removingCollectedPage(before, page), after) << before;
}

// A collect id is sent whole whatever its width or form, never as its low 32 bits (which name another item); one
// that fits no 64 bits is refused and left out.
TEST(VLPostParametersModel, CollectIdsAreSentWholeOrNotAtAll) {
  // 4294967297 is 2^32 + 1, whose low 32 bits are 1. 9007199254740993 is 2^53 + 1, which a double
  // cannot hold and would turn into 9007199254740992. 1e30 and the twenty-digit text exceed 64
  // bits, so their expected text is empty, meaning left out.
  const struct {
    QJsonValue collectId;
    const char* sent;
  } cases[] = {
      {QJsonValue(4294967297LL), "4294967297"},
      {QJsonValue(QStringLiteral("4294967297")), "4294967297"},
      {QJsonValue(9007199254740993LL), "9007199254740993"},
      {QJsonValue(1e30), ""},
      {QJsonValue(QStringLiteral("99999999999999999999")), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    const auto item = VLMyCollectionDataModel::arcticleModelWithDictionary(
        QJsonObject{{"pageId", 5}, {"collectId", c.collectId}});
    // The item with id 32 comes first so that the list is not empty when the other one is refused;
    // the result is then just 32, without a trailing comma.
    const auto parameters = VLPostParametersModel::setLoginDeleteCollectParameters({collected(7, 32), item});
    ASSERT_TRUE(parameters);
    QString expected = QStringLiteral("32");
    if (*c.sent) expected += QStringLiteral(",") + QString::fromLatin1(c.sent);
    EXPECT_EQ(parameters->value("deleteList").toString(), expected);
  }
}

TEST(VLPostParametersModel, AvatarTextLosesLineBreakCharacters) {
  // Tab, bell and escape go as well as the line break, and the two parts join to QUJDREVG.
  const auto body =
      VLPostParametersModel::setSaveUserInfoParameters(1, "名", "QUJD\r\nREVG\t\a\x1b", "男", "校", "2014");
  EXPECT_EQ(body.value("userPhoto").toString(), "QUJDREVG");
  EXPECT_EQ(body.value("schoolYear").toString(), "2014");
}

TEST(VLPostParametersModel, EveryBuilderSendsTheServersKeys) {
  auto session = VLLoginSingle::newinstance();
  // Set before the table is built: setCollectParameters and setLoginDeleteCollectParameters get no
  // user id argument and read this one.
  session->userID = 42;
  session->userCollect = "12,";
  auto computer = std::make_shared<VLThreeSortModel>();
  computer->TypeThreeID = 19;
  auto fitness = std::make_shared<VLThreeSortModel>();
  fitness->TypeThreeID = 121;
  using P = VLPostParametersModel;
  struct Case {
    const char* builder;
    QJsonObject built;
    QJsonObject expected;
  };
  // Whole objects are compared, so a key too many, a missing one or a number sent as text fails
  // the row. The feedback and reply rows contain the test clock's time.
  const Case cases[] = {
      {"setNoLoginParameters", P::setNoLoginParameters({computer, fitness}, 3), {{"focusStr", QJsonArray{19, 121}}}},
      {"setCollectParameters", P::setCollectParameters(112, 1), {{"userId", 42}, {"pageId", 112}, {"actionType", 1}}},
      {"setFeedBackWebParameters",
       P::setFeedBackWebParameters(42, "想看的", "来源"),
       {{"userId", 42}, {"wantedInfo", "想看的"}, {"infoSource", "来源"}}},
      {"setThumbUpCommentParameters",
       P::setThumbUpCommentParameters(-1, 9, 42, 43, "d"),
       {{"commentType", -1}, {"commentId", 9}, {"senderId", 42}, {"receiverId", 43}, {"date", "d"}}},
      {"setCommentParameters",
       P::setCommentParameters(112, 42, "d", "好文"),
       {{"pageId", 112}, {"senderId", 42}, {"toComId", -1}, {"date", "d"}, {"comment", "好文"}}},
      {"setLoginParameters",
       P::setLoginParameters(-1, "13800001111", "pw"),
       {{"userId", -1}, {"telnumber", "13800001111"}, {"password", "pw"}}},
      {"setFeedBackMenuParameters",
       P::setFeedBackMenuParameters(42, 2, "内容", {}, 0),
       {{"userId", 42},
        {"feedbackType", 2},
        {"feedbackDate", "02:05  03-02"},
        {"feedbackContent", "内容"},
        {"screenShot1", ""},
        {"screenShot2", ""},
        {"screenShot3", ""},
        {"screenShot4", ""}}},
      {"setSaveUserInfoParameters",
       P::setSaveUserInfoParameters(42, "名", "QUJD", "男", "校", "2014"),
       {{"userId", 42},
        {"userName", "名"},
        {"userPhoto", "QUJD"},
        {"userSex", "男"},
        {"school", "校"},
        {"schoolYear", "2014"}}},
      {"setSaveUserNewPassWordParameters",
       P::setSaveUserNewPassWordParameters(42, "old", "new"),
       {{"userId", 42}, {"oldPasswd", "old"}, {"newPasswd", "new"}}},
      {"setUserReplyToOthersParameters",
       P::setUserReplyToOthersParameters(112, 42, 9, "回复"),
       {{"pageId", 112}, {"senderId", 42}, {"toComId", 9}, {"date", "02:05 03-02"}, {"comment", "回复"}}},
      {"setUserSubscriptionChangeParameters",
       P::setUserSubscriptionChangeParameters({{computer}, {}, {}, {fitness}}, 42),
       {{"updateFocusStr", QJsonArray{QJsonArray{19}, QJsonArray(), QJsonArray(), QJsonArray{121}}}}},
      {"setThirdTypeToTopParameters",
       P::setThirdTypeToTopParameters(42, 2, "19"),
       {{"userId", 42}, {"firstType", 2}, {"thirdType", "19"}}},
      {"setLoginDeleteCollectParameters",
       P::setLoginDeleteCollectParameters({collected(12, 31)}).value_or(QJsonObject()),
       {{"userId", 42}, {"deleteList", "31"}}},
      {"setLaunchCardData", P::setLaunchCardData(5, 42, 20), {{"activityId", 5}, {"userId", 42}, {"data", 20}}},
      {"setVorlaAddUserData", P::setVorlaAddUserData(42, 170, 60), {{"userId", 42}, {"height", 170}, {"weight", 60}}},
      {"setLaunchCardPushUpData", P::setLaunchCardPushUpData(3, 15), {{"progress", 3}, {"numPerGroup", 15}}},
      {"setRegisterParameters",
       P::setRegisterParameters("code", "复旦大学", "uuid-1", 1),
       {{"inviteCode", "code"}, {"school", "复旦大学"}, {"uuid", "uuid-1"}}},
  };
  // Adding or dropping a row has to change this count too.
  EXPECT_EQ(std::size(cases), 17u);
  for (const Case& c : cases) EXPECT_EQ(c.built, c.expected) << c.builder;
}
