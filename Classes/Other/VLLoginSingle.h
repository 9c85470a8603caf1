#pragma once
// The one record of who is using the application: identity, profile, collected article ids and the user's
// category subscriptions with the user's own copy of the category tree. When nobody is logged in it describes
// the local user (user id -1). Decoding an archive makes the decoded record the current one at once.

#include "VLAllTypeInfoModel.h"

#include "Foundation/NSCoding.h"

#include <QJsonArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class UIImage;

class VLLoginSingle : public NSCoding, public std::enable_shared_from_this<VLLoginSingle> {
public:
  // Posted when the current record's portrait arrives after its login has been answered.
  static inline const QString kUserPhotoArrivedNotification = QStringLiteral("VLUserPhotoArrived");

  // The current record; the first call creates the local user's.
  static std::shared_ptr<VLLoginSingle> newinstance();
  // Makes `record` the current one (no copy).
  static std::shared_ptr<VLLoginSingle> newinstanceWith(std::shared_ptr<VLLoginSingle> record);

  // The community's gender of a sex as the screens write it: 1 for "男", 0 (female) for any other.
  static int communityGenderOf(const QString& sex);

  // The portrait is decoded at most this many pixels a side: the community's profile takes 640 x 640, the screens
  // show less, and the record keeps it in its archive, which a launch decodes.
  static constexpr int kPhotoPixels = 640;
  // Fetches the current record's portrait from `url`, decoded off the main thread (ImageDownloader), and sets it on
  // that record if it is still the current one; then posts kUserPhotoArrivedNotification and runs `arrived`.
  static void loadPhoto(const QString& url, std::function<void()> arrived = {});

  VLLoginSingle();
  VLLoginSingle(const VLLoginSingle&) = delete;
  VLLoginSingle& operator=(const VLLoginSingle&) = delete;

  bool isLogined = false;
  QString userName;
  qint64 userCoin = 0;
  std::shared_ptr<UIImage> userPhoto;
  QString userSex;
  qint64 userCollectedNum = 0;
  QString userSchool;
  qint64 userYearComeINSchool = 0;
  // The last login reply's subscription list as received.
  QJsonArray userFocusId;
  // Collected article ids, each followed by ",".
  QString userCollect;
  qint64 userID = 0;
  // Four groups (subject, ability, planning, interest); empty until a login or the first launch fills them.
  QList<VLSortGroup> userInterestStructArray;
  QList<VLThreeSortList> userInterestNoStructArray;
  std::optional<QList<VLSortGroup>> userAllTypeArray;
  QString userCounter;
  QString userToken;
  QString userPhotoURL;
  qint64 userHeight = 0;
  qint64 userWeight = 0;
  QString openid;
  QString token;

  // NSCoding:
  QString archiveClassName() const override { return QStringLiteral("VLLoginSingle"); }
  void encodeWithCoder(KeyedArchiver& coder) const override;
  void initWithCoder(KeyedUnarchiver& coder) override;
};
