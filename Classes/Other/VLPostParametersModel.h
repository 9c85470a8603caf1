#pragma once
// The request bodies the content server expects: one builder per kind of request. Ids that name the resource
// travel in the URL path (built by the caller); the dictionary carries the rest.

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class UIImage;
class VLThreeSortModel;
class VLMyCollectionDataModel;

class VLPostParametersModel {
public:
  VLPostParametersModel() = delete;

  using NodeList = QList<std::shared_ptr<VLThreeSortModel>>;
  using ImageList = std::vector<std::shared_ptr<UIImage>>;

  static QJsonObject setNoLoginParameters(const NodeList& focus, qint64 addItemNumber);
  static QJsonObject setCollectParameters(qint64 pageId, qint32 withActionType);
  static QJsonObject setFeedBackWebParameters(qint64 userId, const QString& withTextField,
                                              const QString& withTextField1);
  static QJsonObject setThumbUpCommentParameters(qint64 commentType, qint64 withCommentId, qint64 withSendId,
                                                 qint64 withReceiverId, const QString& withDate);
  static QJsonObject setCommentParameters(qint64 pageId, qint64 withSendId, const QString& withdate,
                                          const QString& withComment);
  static QJsonObject setLoginParameters(qint64 userId, const QString& withTelNumber, const QString& withPassWord);
  static QJsonObject setFeedBackMenuParameters(qint64 userId, qint32 withFeedBackType,
                                               const QString& withFeedBackContent, const ImageList& withScreenShot,
                                               qint32 withImageCount);
  static QJsonObject setSaveUserInfoParameters(qint64 userId, const QString& withUserName, const QString& withUserPhoto,
                                               const QString& withUserSex, const QString& withUserSchool,
                                               const QString& withUserSchoolYear);
  static QJsonObject setSaveUserNewPassWordParameters(qint64 userId, const QString& withOldPassWord,
                                                      const QString& withNewPassWord);
  static QJsonObject setUserReplyToOthersParameters(qint64 pageId, qint64 withUserId, qint64 withCommentId,
                                                    const QString& withReplyContent);
  static QJsonObject setUserSubscriptionChangeParameters(const QList<NodeList>& groups, qint64 withUserId);
  static QJsonObject setThirdTypeToTopParameters(qint64 userId, qint64 withItemNumber, const QString& withThirdType);
  // Nothing when no item names a whole collect id. The session's collected list is left alone: the caller drops the page ids
  // once the server has accepted the delete.
  static std::optional<QJsonObject> setLoginDeleteCollectParameters(
      const QList<std::shared_ptr<VLMyCollectionDataModel>>& items);
  static QJsonObject setLaunchCardData(const QJsonValue& activityId, qint64 withUserId,
                                       const QJsonValue& withLaunchCardData);
  static QJsonObject setVorlaAddUserData(qint64 userId, qint64 withUserHeight, qint64 withUserWeight);
  static QJsonObject setLaunchCardPushUpData(const QJsonValue& progress, const QJsonValue& withNumPerGroup);
  static QJsonObject setRegisterParameters(const QString& inviteCode, const QString& withSchool,
                                           const QString& withUuid, qint64 andType);

  // "hh:mm  MM-dd" and "hh:mm MM-dd" of now, on the 12-hour clock without an AM/PM mark.
  static QString feedbackDate();
  static QString replyDate();
  // Base64 text without the control characters that break it into lines.
  static QString singleLineBase64(const QString& text);
  // `collected` ("112,12,7,") without the whole entries equal to `pageId`.
  static QString removingCollectedPage(const QString& collected, qint64 pageId);
};
