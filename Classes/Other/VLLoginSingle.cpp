/*
 * Keeps one shared session record, reached through newinstance, and converts it to and from an
 * archive. Login, decoding and newinstanceWith all work on that one slot, so a pointer kept from
 * earlier may no longer be the current record. A portrait download checks for this before it
 * stores its image. The category groups travel as nested lists and are brought back up to the
 * fixed group count after decoding.
 */
#include "VLLoginSingle.h"

#include "Foundation/KeyedArchiver.h"
#include "Foundation/KeyedUnarchiver.h"
#include "Foundation/NotificationCenter.h"
#include "Network/ImageDownloader.h"
#include "UIKit/UIImage.h"

#include <QJsonDocument>
#include <QUrl>

namespace {

// Returned by reference so that callers can replace the record. The static is created on first
// use, which makes it independent of the order in which other statics are set up.
std::shared_ptr<VLLoginSingle>& currentRecord() {
  static std::shared_ptr<VLLoginSingle> record;
  return record;
}

// Screens index the four groups without checking: a record never has fewer.
template <class Group>
QList<Group> fourEmptyGroups() {
  // A QList built from a count holds that many default groups, so indexing works before anything
  // has been filled in.
  return QList<Group>(VLAllTypeInfoModel::kChannelGroupCount);
}

// Each group becomes an inner list, and its position in the outer list is its only label, so the
// order must be kept.
template <class Node>
ArchiveValue archiveGroups(const QList<QList<std::shared_ptr<Node>>>& groups) {
  ArchiveValue::List list;
  for (const auto& group : groups) list.emplace_back(std::vector(group.begin(), group.end()));
  return list;
}

// The reverse of archiveGroups. Node must be the type that was archived under the key; the number
// of groups is whatever the archive holds.
template <class Node>
QList<QList<std::shared_ptr<Node>>> groupsFrom(const ArchiveValue& value) {
  QList<QList<std::shared_ptr<Node>>> groups;
  for (const ArchiveValue& group : value.toList()) {
    const auto nodes = group.toObjectList<Node>();
    groups.append(QList<std::shared_ptr<Node>>(nodes.begin(), nodes.end()));
  }
  return groups;
}

}  // namespace

// Registers the class under its archive name before decoding starts; the string has to equal
// archiveClassName.
static const KeyedUnarchiver::Registration<VLLoginSingle> registration(QStringLiteral("VLLoginSingle"));

std::shared_ptr<VLLoginSingle> VLLoginSingle::newinstance() {
  if (!currentRecord()) {
    auto record = std::make_shared<VLLoginSingle>();
    record->isLogined = false;
    // The field's own default is 0, so the local user's id has to be set here.
    record->userID = -1;
    currentRecord() = record;
  }
  return currentRecord();
}

// Passing null empties the slot and returns null; the next newinstance then creates a local user's
// record.
std::shared_ptr<VLLoginSingle> VLLoginSingle::newinstanceWith(std::shared_ptr<VLLoginSingle> record) {
  currentRecord() = std::move(record);
  return currentRecord();
}

int VLLoginSingle::communityGenderOf(const QString& sex) { return sex == u"男" ? 1 : 0; }

void VLLoginSingle::loadPhoto(const QString& url, std::function<void()> arrived) {
  // Without an address nothing is fetched, and neither the notification nor the block follows.
  if (url.isEmpty()) return;
  // A weak reference, so that a slow download does not keep a replaced record alive.
  const std::weak_ptr<VLLoginSingle> record = newinstance();
  ImageDownloader::shared().loadImage(
      QUrl(url),
      [record, arrived = std::move(arrived)](const QImage& image, const NSError&, bool) {
        auto session = record.lock();
        // A later logout or login has its own record by then.
        if (!session || image.isNull() || session != newinstance()) return;
        // Set before the notification is posted, so observers already find the portrait on the
        // record.
        session->userPhoto = UIImage::imageWithQImage(image);
        NotificationCenter::defaultCenter().postNotificationName(kUserPhotoArrivedNotification);
        if (arrived) arrived();
      },
      {}, QSize(kPhotoPixels, kPhotoPixels));
}

VLLoginSingle::VLLoginSingle()
    : userInterestStructArray(fourEmptyGroups<VLSortGroup>()),
      userInterestNoStructArray(fourEmptyGroups<VLThreeSortList>()) {}

void VLLoginSingle::encodeWithCoder(KeyedArchiver& coder) const {
  coder.encodeBool(isLogined, "isLogined");
  coder.encodeObject(userName, "userName");
  coder.encodeObject(userCounter, "userCounter");
  coder.encodeInteger(userCoin, "userCoin");
  // The portrait is stored as PNG data, or as nil when there is none.
  coder.encodeObject(userPhoto ? ArchiveValue(UIImagePNGRepresentation(userPhoto)) : ArchiveValue(), "userPhoto");
  coder.encodeObject(userSchool, "userSchool");
  coder.encodeObject(userSex, "userSex");
  coder.encodeInteger(userCollectedNum, "userCollectedNum");
  coder.encodeObject(ArchiveValue::fromVariant(userFocusId.toVariantList()), "userFocusId");
  coder.encodeObject(userCollect, "userCollect");
  coder.encodeInteger(userID, "userID");
  coder.encodeObject(archiveGroups(userInterestNoStructArray), "userInterestNoStructArray");
  coder.encodeObject(archiveGroups(userInterestStructArray), "userInterestStructArray");
  // Nil marks a tree that was never set, which decoding tells apart from an empty one.
  coder.encodeObject(userAllTypeArray ? archiveGroups(*userAllTypeArray) : ArchiveValue(), "userAllTypeArray");
  coder.encodeInteger(userYearComeINSchool, "userYearComeINSchool");
  coder.encodeObject(userToken, "userToken");
  coder.encodeObject(userPhotoURL, "userPhotoURL");
  coder.encodeInteger(userHeight, "userHeight");
  coder.encodeInteger(userWeight, "userWeight");
  coder.encodeObject(openid, "openid");
  coder.encodeObject(token, "token");
}

// The object must already be owned by a shared_ptr, or shared_from_this throws. The keys and types
// have to match encodeWithCoder.
void VLLoginSingle::initWithCoder(KeyedUnarchiver& coder) {
  // Decoding replaces the current record before anyone asks for it.
  currentRecord() = shared_from_this();
  isLogined = coder.decodeBoolForKey("isLogined");
  userName = coder.decodeObjectForKey("userName").toString();
  userCounter = coder.decodeObjectForKey("userCounter").toString();
  userCoin = coder.decodeIntegerForKey("userCoin");
  const QByteArray photo = coder.decodeObjectForKey("userPhoto").toData();
  userPhoto = photo.isEmpty() ? nullptr : UIImage::imageWithData(photo);
  userSchool = coder.decodeObjectForKey("userSchool").toString();
  userSex = coder.decodeObjectForKey("userSex").toString();
  userCollectedNum = coder.decodeIntegerForKey("userCollectedNum");
  userFocusId = QJsonArray::fromVariantList(coder.decodeObjectForKey("userFocusId").toVariant().toList());
  userCollect = coder.decodeObjectForKey("userCollect").toString();
  userID = coder.decodeIntegerForKey("userID");
  // The two lists hold different node types: third-level nodes here, second-level nodes in the
  // next.
  userInterestNoStructArray = groupsFrom<VLThreeSortModel>(coder.decodeObjectForKey("userInterestNoStructArray"));
  userInterestStructArray = groupsFrom<VLTwoSortModel>(coder.decodeObjectForKey("userInterestStructArray"));
  const ArchiveValue allTypes = coder.decodeObjectForKey("userAllTypeArray");
  if (allTypes.isNil()) {
    userAllTypeArray.reset();
  } else {
    userAllTypeArray = groupsFrom<VLTwoSortModel>(allTypes);
  }
  // An archive from before any login may hold fewer groups than the screens index.
  while (userInterestStructArray.size() < VLAllTypeInfoModel::kChannelGroupCount)
    userInterestStructArray.append(VLSortGroup());
  // Three decoded groups gain one empty group to make four; groups beyond the count are kept.
  while (userInterestNoStructArray.size() < VLAllTypeInfoModel::kChannelGroupCount)
    userInterestNoStructArray.append(VLThreeSortList());
  userYearComeINSchool = coder.decodeIntegerForKey("userYearComeINSchool");
  userToken = coder.decodeObjectForKey("userToken").toString();
  userPhotoURL = coder.decodeObjectForKey("userPhotoURL").toString();
  userHeight = coder.decodeIntegerForKey("userHeight");
  userWeight = coder.decodeIntegerForKey("userWeight");
  openid = coder.decodeObjectForKey("openid").toString();
  token = coder.decodeObjectForKey("token").toString();
}
