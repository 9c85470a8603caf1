/*
 * Fills a list item from a server dictionary or from an archive, and archives the four texts a row
 * can be rebuilt from.
 */
#include "VLMyCollectionDataModel.h"

#include "Foundation/KeyedArchiver.h"
#include "Foundation/KeyedUnarchiver.h"
#include "Foundation/JSON.h"

static const KeyedUnarchiver::Registration<VLMyCollectionDataModel> collectionRegistration(
    QStringLiteral("VLMyCollectionDataModel"));

std::shared_ptr<VLMyCollectionDataModel> VLMyCollectionDataModel::arcticleModelWithDictionary(
    const QJsonObject& dictionary) {
  return std::make_shared<VLMyCollectionDataModel>(dictionary);
}

// Leaves ID and imageData as they were, since the dictionary supplies neither.
void VLMyCollectionDataModel::initWithDictionary(const QJsonObject& d) {
  // An absent key gives the empty text, for the number fields too.
  auto valueOrEmpty = [&d](const char* key) { return d.contains(key) ? d.value(key) : QJsonValue(QString("")); };
  pageTitle = jsonString(valueOrEmpty("pageTitle"));
  date = jsonString(valueOrEmpty("date"));
  thirdTypeName = jsonString(valueOrEmpty("thirdTypeName"));
  // The ids and secondType stay JSON values, so a number or a string is kept as it came, and a
  // present null stays null.
  pageId = valueOrEmpty("pageId");
  imageSrc = jsonString(valueOrEmpty("imageSrc"));
  secondType = valueOrEmpty("secondType");
  collectId = valueOrEmpty("collectId");
}

void VLMyCollectionDataModel::encodeWithCoder(KeyedArchiver& coder) const {
  coder.encodeObject(date, "date");
  coder.encodeObject(thirdTypeName, "thirdTypeName");
  coder.encodeObject(pageTitle, "pageTitle");
  coder.encodeObject(imageSrc, "imageSrc");
}

// The fields that are not archived keep their values, so a newly made item has null ids after
// decoding.
void VLMyCollectionDataModel::initWithCoder(KeyedUnarchiver& coder) {
  date = coder.decodeObjectForKey("date").toString();
  thirdTypeName = coder.decodeObjectForKey("thirdTypeName").toString();
  pageTitle = coder.decodeObjectForKey("pageTitle").toString();
  imageSrc = coder.decodeObjectForKey("imageSrc").toString();
}
