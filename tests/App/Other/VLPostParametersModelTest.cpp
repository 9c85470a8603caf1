#include "Other/VLLoginSingle.h"
#include "Other/VLMyCollectionDataModel.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLThreeSortModel.h"

#include "Foundation/RunLoop.h"
#include "UIKit/UIImage.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<VLMyCollectionDataModel> collected(int pageId, int collectId) {
  return VLMyCollectionDataModel::arcticleModelWithDictionary(QJsonObject{{"pageId", pageId}, {"collectId", collectId}});
}

}  // namespace

TEST(VLPostParametersModel, DatesUseTheTwelveHourClockWithoutMark) {
  // The test clock stands at 2026-03-02 14:05.
  EXPECT_EQ(VLPostParametersModel::feedbackDate(), "02:05  03-02");
  EXPECT_EQ(VLPostParametersModel::replyDate(), "02:05 03-02");
  const auto reply = VLPostParametersModel::setUserReplyToOthersParameters(112, 42, 9, "好");
  EXPECT_EQ(reply.value("date").toString(), "02:05 03-02");
  EXPECT_EQ(reply.value("toComId").toInt(), 9);
}

TEST(VLPostParametersModel, ListBuildersKeepOrderAndEmptiness) {
  EXPECT_EQ(VLPostParametersModel::setNoLoginParameters({}, 3), (QJsonObject{{"focusStr", QJsonArray()}}));
  const auto emptyGroups = VLPostParametersModel::setUserSubscriptionChangeParameters({{}, {}, {}, {}}, 42);
  EXPECT_EQ(emptyGroups, (QJsonObject{{"updateFocusStr", QJsonArray{QJsonArray(), QJsonArray(), QJsonArray(), QJsonArray()}}}));
  EXPECT_EQ(VLPostParametersModel::setRegisterParameters("code", "复旦大学", "uuid-1", 0), (QJsonObject{{"uuid", "uuid-1"}}));
  EXPECT_EQ(VLPostParametersModel::setRegisterParameters("code", "复旦大学", "uuid-1", 1).size(), 3);
  EXPECT_EQ(VLPostParametersModel::setCommentParameters(1, 2, "d", "c").value("toComId").toInt(), -1);
}

TEST(VLPostParametersModel, FeedbackScreenshotsFillFourKeys) {
  const auto none = VLPostParametersModel::setFeedBackMenuParameters(42, 1, "内容", {}, 0);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(none.value(QString("screenShot%1").arg(i)).toString(), QString(""));

  QImage pixels(300, 300, QImage::Format_RGB32);
  pixels.fill(Qt::blue);
  const auto image = UIImage::imageWithQImage(pixels);
  const auto two = VLPostParametersModel::setFeedBackMenuParameters(42, 1, "内容", {image, image}, 2);
  for (int i = 1; i <= 2; ++i) {
    const QString text = two.value(QString("screenShot%1").arg(i)).toString();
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
  session->userCollect = "112,12,7,";
  const auto parameters = VLPostParametersModel::setLoginDeleteCollectParameters({collected(12, 31), collected(7, 32)});
  ASSERT_TRUE(parameters);
  EXPECT_EQ(parameters->value("deleteList").toString(), "31,32");
  EXPECT_EQ(session->userCollect, "112,");
  EXPECT_FALSE(VLPostParametersModel::setLoginDeleteCollectParameters({}));

  const std::tuple<const char*, qint64, const char*> cases[] = {
      {"", 5, ""}, {"5,", 5, ""}, {"15,5,55,", 5, "15,55,"}, {"5,5,", 5, ""}, {"51,", 5, "51,"}};
  for (const auto& [before, page, after] : cases)
    EXPECT_EQ(VLPostParametersModel::removingCollectedPage(before, page), after) << before;
}

TEST(VLPostParametersModel, AvatarTextLosesLineBreakCharacters) {
  const auto body = VLPostParametersModel::setSaveUserInfoParameters(1, "名", "QUJD\r\nREVG\t\a\x1b", "男", "校", "2014");
  EXPECT_EQ(body.value("userPhoto").toString(), "QUJDREVG");
  EXPECT_EQ(body.value("schoolYear").toString(), "2014");
}
