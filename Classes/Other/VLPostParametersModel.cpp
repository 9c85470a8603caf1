/*
 * Turns ids, texts and images into the JSON objects that requests carry, keeping no state of its
 * own. Many builders only pair their arguments with keys; others read the user id from the
 * VLLoginSingle session, stamp the current time or clean Base64 text on the way. Builders that
 * take nodes reduce them to their TypeThreeID through thirdTypeIds. removingCollectedPage stands
 * apart: it edits a comma-separated text of page ids and builds no request.
 */
#include "VLPostParametersModel.h"

#include "VLLoginSingle.h"
#include "VLMyCollectionDataModel.h"
#include "VLThreeSortModel.h"

#include "Foundation/Base64.h"
#include "Foundation/DateFormatter.h"
#include "Foundation/JSON.h"
#include "UIKit/UIImage.h"

namespace {

// Keeps the order of the nodes and any duplicates; an empty list gives an empty array. Each
// pointer is dereferenced unchecked, so the list must hold no null node.
QJsonArray thirdTypeIds(const VLPostParametersModel::NodeList& nodes) {
  QJsonArray ids;
  for (const auto& node : nodes) ids.append(node->TypeThreeID);
  return ids;
}

// Read anew on each call, so a body carries the id the session holds at the moment it is built.
qint64 sessionUserId() { return VLLoginSingle::newinstance()->userID; }

}  // namespace

// At 15:05 on 7 March this gives "03:05  03-07".
QString VLPostParametersModel::feedbackDate() { return DateFormatter(QStringLiteral("hh:mm  MM-dd")).stringFromNow(); }

QString VLPostParametersModel::replyDate() { return DateFormatter(QStringLiteral("hh:mm MM-dd")).stringFromNow(); }

// Works on a copy and removes every occurrence, so "QUJD\r\nREVG" becomes "QUJDREVG". Spaces are
// kept.
QString VLPostParametersModel::singleLineBase64(const QString& text) {
  QString cleaned = text;
  // Carriage return, line feed, tab, vertical tab, form feed, backspace, bell and escape.
  for (char16_t c : {u'\r', u'\n', u'\t', u'\v', u'\f', u'\b', u'\a', char16_t(0x1b)}) cleaned.remove(QChar(c));
  return cleaned;
}

// Compares whole entries, because replacing the text "12," in "112,12,7," would also cut into 112
// and leave "17,". Splitting first gives "112,7,". If the id occurs more than once, every
// occurrence goes.
QString VLPostParametersModel::removingCollectedPage(const QString& collected, qint64 pageId) {
  const QString id = QString::number(pageId);
  QStringList kept;
  const QStringList entries = collected.split(',');
  // The text ends with ",", so the last piece is the empty remainder after it.
  for (int i = 0; i + 1 < entries.size(); ++i) {
    if (entries[i] != id) kept << entries[i];
  }
  QString result;
  for (const auto& entry : kept) result += entry + ',';
  // Without a closing comma the last piece is a real entry that the loop above skipped. It is kept
  // without adding a comma: "5,12" without 5 gives "12", and without 12 gives "5,".
  if (!collected.endsWith(',') && !entries.isEmpty() && entries.last() != id) result += entries.last();
  return result;
}

// The second argument has no effect on the body.
QJsonObject VLPostParametersModel::setNoLoginParameters(const NodeList& focus, qint64) {
  return {{"focusStr", thirdTypeIds(focus)}};
}

// The user id comes from the session, so this builder needs the session's userID to be set before
// it is called.
QJsonObject VLPostParametersModel::setCollectParameters(qint64 pageId, qint32 withActionType) {
  return {{"userId", sessionUserId()}, {"pageId", pageId}, {"actionType", withActionType}};
}

QJsonObject VLPostParametersModel::setFeedBackWebParameters(qint64 userId, const QString& withTextField,
                                                            const QString& withTextField1) {
  return {{"userId", userId}, {"wantedInfo", withTextField}, {"infoSource", withTextField1}};
}

QJsonObject VLPostParametersModel::setThumbUpCommentParameters(qint64 commentType, qint64 withCommentId,
                                                               qint64 withSendId, qint64 withReceiverId,
                                                               const QString& withDate) {
  return {{"commentType", commentType},
          {"commentId", withCommentId},
          {"senderId", withSendId},
          {"receiverId", withReceiverId},
          {"date", withDate}};
}

QJsonObject VLPostParametersModel::setCommentParameters(qint64 pageId, qint64 withSendId, const QString& withdate,
                                                        const QString& withComment) {
  // toComId is fixed at -1 here; setUserReplyToOthersParameters puts a comment id under the same
  // key.
  return {{"pageId", pageId}, {"senderId", withSendId}, {"toComId", -1}, {"date", withdate}, {"comment", withComment}};
}

QJsonObject VLPostParametersModel::setLoginParameters(qint64 userId, const QString& withTelNumber,
                                                      const QString& withPassWord) {
  return {{"userId", userId}, {"telnumber", withTelNumber}, {"password", withPassWord}};
}

// The first argument is ignored: the userId sent is the session's, whatever the caller passes.
QJsonObject VLPostParametersModel::setFeedBackMenuParameters(qint64, qint32 withFeedBackType,
                                                             const QString& withFeedBackContent,
                                                             const ImageList& withScreenShot, qint32 withImageCount) {
  QJsonObject parameters{{"userId", sessionUserId()},
                         {"feedbackType", withFeedBackType},
                         {"feedbackDate", feedbackDate()},
                         {"feedbackContent", withFeedBackContent}};
  // A count beyond the images given cannot be honoured; only the images that exist are sent.
  const int count = std::clamp<int>(withImageCount, 0, int(withScreenShot.size()));
  // Keys count from 1 while the images count from 0, so screenShot1 carries withScreenShot[0]. A
  // negative count has become 0 above and sends no image.
  for (int i = 1; i <= count; ++i) {
    const QByteArray jpeg = UIImageJPEGRepresentation(withScreenShot[i - 1], 1.0);
    // The encoder is asked for lines of 64 characters, and singleLineBase64 joins them again, so
    // the value travels as one line.
    parameters.insert(QStringLiteral("screenShot%1").arg(i),
                      singleLineBase64(Base64::encode(jpeg, Base64::LineLength::Length64)));
  }
  // Fills the unused slots so that screenShot1 to screenShot4 are always present: with two images,
  // 3 and 4 become empty texts. With five images this loop does nothing and screenShot5 is sent as
  // well.
  for (int i = count + 1; i <= 4; ++i) parameters.insert(QStringLiteral("screenShot%1").arg(i), "");
  return parameters;
}

QJsonObject VLPostParametersModel::setSaveUserInfoParameters(qint64 userId, const QString& withUserName,
                                                             const QString& withUserPhoto, const QString& withUserSex,
                                                             const QString& withUserSchool,
                                                             const QString& withUserSchoolYear) {
  // The photo must arrive as Base64 text already; only its line breaks and other control
  // characters are removed here.
  return {{"userId", userId},       {"userName", withUserName}, {"userPhoto", singleLineBase64(withUserPhoto)},
          {"userSex", withUserSex}, {"school", withUserSchool}, {"schoolYear", withUserSchoolYear}};
}

QJsonObject VLPostParametersModel::setSaveUserNewPassWordParameters(qint64 userId, const QString& withOldPassWord,
                                                                    const QString& withNewPassWord) {
  return {{"userId", userId}, {"oldPasswd", withOldPassWord}, {"newPasswd", withNewPassWord}};
}

QJsonObject VLPostParametersModel::setUserReplyToOthersParameters(qint64 pageId, qint64 withUserId,
                                                                  qint64 withCommentId,
                                                                  const QString& withReplyContent) {
  // The date is stamped here when the body is built, while setCommentParameters takes it from its
  // caller.
  return {{"pageId", pageId},
          {"senderId", withUserId},
          {"toComId", withCommentId},
          {"date", replyDate()},
          {"comment", withReplyContent}};
}

// Builds one inner array per group, in the order given. An empty group still adds an empty array,
// so later groups keep their position: groups with ids 3 and 5, none, and 8 give [[3,5],[],[8]].
// The second argument is not used.
QJsonObject VLPostParametersModel::setUserSubscriptionChangeParameters(const QList<NodeList>& groups, qint64) {
  QJsonArray updateFocus;
  for (const auto& group : groups) updateFocus.append(thirdTypeIds(group));
  return {{"updateFocusStr", updateFocus}};
}

QJsonObject VLPostParametersModel::setThirdTypeToTopParameters(qint64 userId, qint64 withItemNumber,
                                                               const QString& withThirdType) {
  return {{"userId", userId}, {"firstType", withItemNumber}, {"thirdType", withThirdType}};
}

std::optional<QJsonObject> VLPostParametersModel::setLoginDeleteCollectParameters(
    const QList<std::shared_ptr<VLMyCollectionDataModel>>& items) {
  QStringList collectIds;
  // Whole 64-bit ids; one that was refused (not a number that fits) names nothing to delete.
  for (const auto& item : items) {
    // Ids of zero or below are skipped too. The others keep their order, so 31, 0 and 40 end up as
    // "31,40" in deleteList.
    if (const qint64 id = jsonInteger(item->collectId); id > 0) collectIds << QString::number(id);
  }
  // An empty deleteList is never built; the caller must check the result before sending.
  if (collectIds.isEmpty()) return std::nullopt;
  return QJsonObject{{"userId", VLLoginSingle::newinstance()->userID}, {"deleteList", collectIds.join(',')}};
}

QJsonObject VLPostParametersModel::setLaunchCardData(const QJsonValue& activityId, qint64 withUserId,
                                                     const QJsonValue& withLaunchCardData) {
  // activityId and the data are passed on as JSON values, so a text stays a text and a number
  // stays a number.
  return {{"activityId", activityId}, {"userId", withUserId}, {"data", withLaunchCardData}};
}

QJsonObject VLPostParametersModel::setVorlaAddUserData(qint64 userId, qint64 withUserHeight, qint64 withUserWeight) {
  return {{"userId", userId}, {"height", withUserHeight}, {"weight", withUserWeight}};
}

QJsonObject VLPostParametersModel::setLaunchCardPushUpData(const QJsonValue& progress,
                                                           const QJsonValue& withNumPerGroup) {
  return {{"progress", progress}, {"numPerGroup", withNumPerGroup}};
}

QJsonObject VLPostParametersModel::setRegisterParameters(const QString& inviteCode, const QString& withSchool,
                                                         const QString& withUuid, qint64 andType) {
  // Only type 1 carries the invite code and the school; for any other type both are dropped, even
  // when the caller filled them in.
  if (andType == 1) return {{"inviteCode", inviteCode}, {"school", withSchool}, {"uuid", withUuid}};
  return {{"uuid", withUuid}};
}
