/*
 * Turns one JSON reply into the fields of a shared record. Single values pass through
 * valueOrEmpty, which keeps the JSON type they came with, and the two lists become vectors of
 * model objects. setDataWithDictionary assigns every field, so nothing of an earlier reply
 * survives a later one.
 */
#include "VLWebviewOtherInfoModel.h"

#include "VLCommentModel.h"

#include "Foundation/JSON.h"
#include "Home/VLHomeArticleModel.h"

std::shared_ptr<VLWebviewOtherInfoModel> VLWebviewOtherInfoModel::shareInstance() {
  static const auto record = std::make_shared<VLWebviewOtherInfoModel>();
  return record;
}

QJsonValue VLWebviewOtherInfoModel::valueOrEmpty(const QJsonObject& dictionary, const char* key) {
  const QJsonValue value = dictionary.value(QLatin1String(key));
  return jsonHasValue(value) ? value : QJsonValue(QString());
}

void VLWebviewOtherInfoModel::setDataWithDictionary(const QJsonObject& dictionary) {
  const auto value = [&](const char* key) { return valueOrEmpty(dictionary, key); };
  praNum = value("praNum");
  criNum = value("criNum");
  userChoice = value("userChoice");
  adPicurl = value("adPicUrl");
  adLink = value("adLink");
  isSubscri = value("isSubscri");
  typeBgImgSrc = value("typeBgImgSrc");
  recomArray = getModelArrWithRecomArray(jsonArray(dictionary, u"recomArtc"));
  comNum = value("comNum");
  commentArray = getModelArrWithCommentArray(jsonArray(dictionary, u"comFirPage"));
}

std::vector<std::shared_ptr<VLCommentModel>> VLWebviewOtherInfoModel::getModelArrWithCommentArray(
    const QJsonArray& array) {
  std::vector<std::shared_ptr<VLCommentModel>> models;
  for (const QJsonValue& item : array) {
    // The limit counts models kept, not elements read: five strings ahead of 200 objects use up
    // none of it.
    if (qsizetype(models.size()) == kMaxCommentsPerPage) break;
    if (item.isObject()) models.push_back(VLCommentModel::commentModelWithDictionary(item.toObject()));
  }
  return models;
}

std::vector<std::shared_ptr<VLHomeArticleModel>> VLWebviewOtherInfoModel::getModelArrWithRecomArray(
    const QJsonArray& array) const {
  std::vector<std::shared_ptr<VLHomeArticleModel>> models;
  // No element is skipped here: one that is not an object still goes through jsonObject and adds
  // an entry.
  for (const QJsonValue& item : array)
    models.push_back(VLHomeArticleModel::arcticleModelWithDictionary(jsonObject(item)));
  return models;
}
