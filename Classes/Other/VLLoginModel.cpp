#include "VLLoginModel.h"

#include "VLLoginSingle.h"
#include "VLSessionFiles.h"

#include "Foundation/JSON.h"

std::shared_ptr<VLLoginModel> VLLoginModel::loginSingleModelWithDictionary(const QJsonObject& reply) {
  auto model = std::make_shared<VLLoginModel>();
  model->initWithDictionary(reply);
  return model;
}

void VLLoginModel::initWithDictionary(const QJsonObject& reply) {
  auto record = VLLoginSingle::newinstance();
  // A present key, even a null one, replaces the field; the null reads as empty.
  auto text = [&reply](const char* key) {
    return reply.contains(key) ? jsonString(reply, QString::fromLatin1(key)) : QString("");
  };

  record->userID = jsonInteger(reply, u"userId");
  record->userCoin = jsonInteger(reply, u"userCoin");
  record->userName = text("userName");
  // The token is a secret: the keychain keeps it, the archived record does not.
  VLSessionFiles::saveUserToken(text("token"));
  record->userToken.clear();
  record->userSchool = text("school");
  const qint64 schoolYear = jsonInteger(reply, u"schoolYear");
  record->userYearComeINSchool = schoolYear != 0 ? schoolYear : 2012;
  record->userPhotoURL = text("userPhoto");
  record->userSex = text("userSex");
  if (reply.contains("userCollect")) record->userCollect += jsonString(reply, u"userCollect");
  if (!record->userCollect.isEmpty()) record->userCollect += ',';
  record->userCollectedNum = jsonInteger(reply, u"userCollectedNum");
  record->isLogined = true;

  auto tree = VLAllTypeInfoModel::resetinstance();
  record->userInterestStructArray = tree->useFocuArrayReturnInterestStruct(jsonArray(reply, u"userFocusId"));
  // Kept as the tree took it: a list naming its categories thousands of times would be archived, and read at every
  // launch, as long as it came.
  record->userFocusId = tree->subscribedFocusList();
  record->userInterestNoStructArray = tree->ReturnInterestNoStruct();
  record->userAllTypeArray = tree->allTypeArray;

  record->userHeight = jsonInteger(reply, u"height");
  record->userWeight = jsonInteger(reply, u"weight");
}
