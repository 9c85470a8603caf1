/*
 * Converts an article between the server's JSON and its fields, with the same keys in both
 * directions.
 */
#include "VLColumnModel.h"

#include "Foundation/JSON.h"
#include "Other/VLServerNumber.h"

std::shared_ptr<VLColumnModel> VLColumnModel::arcticleModelWithDictionary(const QJsonObject& dictionary) {
  return std::make_shared<VLColumnModel>(dictionary);
}

void VLColumnModel::initWithDictionary(const QJsonObject& d) {
  // Keeps a value in the JSON type it came in, number or string. The default is used only when the
  // key is absent, so a null that is present stays null.
  auto valueOr = [&d](const char* key, const QJsonValue& absent) { return d.contains(key) ? d.value(key) : absent; };
  pageId = valueOr("pageId", QString());
  imageSrc = jsonString(d, u"imageSrc");
  pageTitle = jsonString(d, u"pageTitle");
  readNumber = valueOr("readNumber", 0);
  secondType = valueOr("secondType", QString());
  thirdTypeName = jsonString(d, u"thirdTypeName");
  pageDate = jsonString(d, u"pageDate");
  infoImgType = VLServerNumber::integer<qint32>(d.value(u"infoImgType"));
}

QJsonObject VLColumnModel::dictionary() const {
  // A field read in initWithDictionary needs its entry here too, or it is lost on the way back.
  return {{"pageId", pageId},
          {"imageSrc", imageSrc},
          {"pageTitle", pageTitle},
          {"readNumber", readNumber},
          {"secondType", secondType},
          {"thirdTypeName", thirdTypeName},
          {"pageDate", pageDate},
          {"infoImgType", infoImgType}};
}
