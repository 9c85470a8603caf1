/*
 * Writes a group to a keyed archive and reads it back. Both directions use the same key strings,
 * so a key changed in one method must be changed in the other, or that field is lost on reading.
 */
#include "VLJudgeTwoSortIdModel.h"

#include "Foundation/ArchiveValue.h"
#include "Foundation/KeyedArchiver.h"
#include "Foundation/KeyedUnarchiver.h"

#include <QJsonObject>

// Registers the class under the name that archiveClassName() returns; the two strings must stay
// equal for an archived group to be matched to this type.
static const KeyedUnarchiver::Registration<VLJudgeTwoSortIdModel> judgeTwoSortIdRegistration(
    QStringLiteral("VLJudgeTwoSortIdModel"));

void VLJudgeTwoSortIdModel::encodeWithCoder(KeyedArchiver& coder) const {
  ArchiveValue::List articles;
  // Null articles are skipped, so a list of three with one null comes back with two.
  for (const auto& article : subArticleArray)
    if (article) articles.push_back(ArchiveValue::fromJson(article->dictionary()));
  ArchiveValue::List names(sameThirdNameArray.begin(), sameThirdNameArray.end());
  coder.encodeInteger(ID, "ID");
  coder.encodeObject(articles, "subArticleArray");
  coder.encodeObject(ArchiveValue::fromVariant(imageDic), "imageDic");
  coder.encodeObject(thirdTypeName, "thirdTypeName");
  coder.encodeObject(names, "sameThirdNameArray");
  coder.encodeBool(whetherToTop, "whetherToTop");
  coder.encodeInteger(thirdTypeId, "thirdTypeId");
}

void VLJudgeTwoSortIdModel::initWithCoder(KeyedUnarchiver& coder) {
  imageDic = coder.decodeObjectForKey("imageDic").toVariant().toMap();
  // Held here: a list read from a temporary would not outlive the loop's first step.
  const ArchiveValue articles = coder.decodeObjectForKey("subArticleArray");
  const ArchiveValue names = coder.decodeObjectForKey("sameThirdNameArray");
  // Emptied first, so that decoding into a group already in use replaces its articles instead of
  // appending to them.
  subArticleArray.clear();
  for (const ArchiveValue& article : articles.toList())
    subArticleArray.append(VLColumnModel::arcticleModelWithDictionary(
        QJsonObject::fromVariantMap(article.toVariant().toMap())));
  ID = coder.decodeIntegerForKey("ID");
  thirdTypeName = coder.decodeObjectForKey("thirdTypeName").toString();
  sameThirdNameArray.clear();
  for (const ArchiveValue& name : names.toList())
    sameThirdNameArray.append(name.toString());
  whetherToTop = coder.decodeBoolForKey("whetherToTop");
  thirdTypeId = coder.decodeIntegerForKey("thirdTypeId");
}
