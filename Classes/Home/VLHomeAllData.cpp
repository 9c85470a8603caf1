/*
 * Turns one home reply into the lists of article models that the shared instance holds. Each call
 * of setDataWithDictionary replaces the content of the one before.
 */
#include "VLHomeAllData.h"

#include "Foundation/JSON.h"

std::shared_ptr<VLHomeAllData> VLHomeAllData::shareInstance() {
  static const auto shared = std::make_shared<VLHomeAllData>();
  return shared;
}

void VLHomeAllData::setDataWithDictionary(const QJsonObject& reply) {
  homeTopData = getModelArrWithArray(jsonArray(reply, u"title"));
  chosenList = getModelArrWithArray(jsonArray(reply, u"chosenList"));
  confirmList = getModelArrWithArray(jsonArray(reply, u"confirmList"));
  fillBreakSlots(reply);
  scaleNum = {5, 4.814, kBannerMarker, 0.7283, kBannerMarker, 0.861, kBannerMarker};
  // getBottomCellModelListArray only appends, so without this the subjects of an earlier reply
  // would stay.
  subJectList.clear();
  getBottomCellModelListArray(jsonArray(reply, u"subjectList"));
}

VLHomeArticleList VLHomeAllData::getModelArrWithArray(const QJsonArray& articles) {
  VLHomeArticleList models;
  for (const QJsonValue& article : articles) {
    // Entries that are not objects are skipped, so a model's index can be lower than its index in
    // the reply.
    if (article.isObject()) models.append(VLHomeArticleModel::arcticleModelWithDictionary(article.toObject()));
  }
  return models;
}

void VLHomeAllData::getBottomCellModelListArray(const QJsonArray& subjects) {
  for (const QJsonValue& value : subjects) {
    const QJsonObject subject = jsonObject(value);
    // Index 0 of each subject's list is a model carrying only the streamer image; the first
    // article of pageList follows at index 1.
    VLHomeArticleList list{
        VLHomeArticleModel::arcticleModelWithDictionary(QJsonObject{{"imageSrc", jsonString(subject, u"streamer")}})};
    list.append(getModelArrWithArray(jsonArray(subject, u"pageList")));
    subJectList.append(list);
  }
}

void VLHomeAllData::fillBreakSlots(const QJsonObject& reply) {
  breakList.clear();
  // Filling each slot with an empty model first lets later code assign by index and leaves no null
  // slot.
  for (int slot = 0; slot < kBreakSlots; ++slot) breakList.append(std::make_shared<VLHomeArticleModel>());
  // The two fixed break images carry no "breakNum" (read as -1); without an image their slot stays empty.
  const QString fixed[] = {jsonString(reply, u"chosen-confirm-break"), jsonString(reply, u"confirm-subject_break")};
  for (int slot = 0; slot < 2; ++slot) {
    if (!fixed[slot].isEmpty()) {
      breakList[slot] = VLHomeArticleModel::arcticleModelWithDictionary(QJsonObject{{"imageSrc", fixed[slot]}});
    }
  }
  for (const auto& model : getModelArrWithArray(jsonArray(reply, u"breakList"))) {
    // Slots 0 and 1 belong to the fixed images, so number 1 goes to slot 2 and number 2 to slot 3.
    // Other numbers are dropped; kBreakSlots must be at least kLargestBreakNum + 2.
    const qint64 number = jsonInteger(model->breakNum);
    // A later entry for the same number replaces the earlier one.
    if (number >= 1 && number <= kLargestBreakNum) breakList[int(number) + 1] = model;
  }
}
