/*
 * Fills the shared article record from a list item or a push payload and fetches its image in the
 * background. Both fills set the fields, start the download and end in finishFill(), which derives
 * the page URL and the home-type flag from the session. The bytes are stored with the URL they
 * came from, and currentImageData() compares that URL with the present one.
 */
#include "VLWebviewInfoModel.h"

#include "VLLoginSingle.h"
#include "VLMyCollectionDataModel.h"
#include "VLServerBase.h"

#include "Foundation/Dispatch.h"
#include "Foundation/JSON.h"
#include "Foundation/WeakSelf.h"
#include "Network/SynchronousRequest.h"

std::shared_ptr<VLWebviewInfoModel> VLWebviewInfoModel::newinstance() {
  static const auto record = std::make_shared<VLWebviewInfoModel>();
  return record;
}

void VLWebviewInfoModel::setWebviewInfoMyCollectionDataModel(const VLMyCollectionDataModel& a) {
  // Defined here because the template needs the complete item type, which the header only
  // declares.
  setWebviewInfoArticleModel(a);
}

void VLWebviewInfoModel::fillFromItem(const QJsonValue& itemPageId, const QString& pageTitle, const QString& imageSrc,
                                      const QJsonValue& itemSecondType, const QString& thirdTypeName) {
  pageId = jsonInteger(itemPageId);
  textString = pageTitle;
  imagestr = imageSrc;
  // Must follow the assignment of imagestr, which the download copies as its URL.
  startImageDownload();
  secondType = itemSecondType;
  classString = thirdTypeName;
  finishFill();
}

void VLWebviewInfoModel::setWebviewInfo(const QJsonObject& payload) {
  classString = jsonString(payload, u"thirdTypeName");
  pageId = jsonInteger(payload, u"pageId");
  secondType = payload.value("secondType");
  imagestr = jsonString(payload, u"imageSrc");
  textString = jsonString(payload, u"pageTitle");
  startImageDownload();
  finishFill();
}

void VLWebviewInfoModel::finishFill() {
  const auto session = VLLoginSingle::newinstance();
  // With page id 12 and user id 5 the path ends in /page/getPageInfo/12/5.
  shareURL = QStringLiteral("%1/page/getPageInfo/%2/%3").arg(VLServerBase::longBase()).arg(pageId).arg(session->userID);
  readWebViewInfoCount = 0;
  isHomeTypeClass = false;
  // The last group holding the second-level id decides; with unique ids that is the news group or none.
  if (!session->userAllTypeArray) return;
  const qint64 second = jsonInteger(secondType);
  const auto& groups = *session->userAllTypeArray;
  for (int g = 0; g < groups.size(); ++g) {
    for (const auto& node : groups[g]) {
      if (node->TypeTowID != second) continue;
      // The break leaves only the inner loop, so later groups can overwrite the flag: a match in
      // groups 1 and 4 gives true, one in 4 and 5 gives false.
      isHomeTypeClass = (g == 4);
      break;
    }
  }
}

void VLWebviewInfoModel::startImageDownload() {
  const QString url = imagestr;
  const auto weak = weakSelf(this);
  Dispatch::globalAsync<std::optional<QByteArray>>(
      [url] { return url.isEmpty() ? std::nullopt : SynchronousRequest::dataWithContentsOfURL(QUrl(url)); },
      [weak, url](std::optional<QByteArray> bytes) {
        auto self = weak.lock();
        if (!self) return;
        // Handed over on the main queue, so readers never see a half-written value.
        self->imageData = bytes.value_or(QByteArray());
        // If A's bytes arrive after the record was refilled with B, this URL differs from imagestr
        // and currentImageData() returns empty.
        self->imageDataURL = url;
      });
}

std::shared_ptr<VLWebviewInfoModel> VLWebviewInfoModel::copy() const {
  // The class is not copyable, so a new field must be added to this list by hand.
  auto other = std::make_shared<VLWebviewInfoModel>();
  other->pageId = pageId;
  other->textString = textString;
  other->imagestr = imagestr;
  other->imageData = imageData;
  other->imageDataURL = imageDataURL;
  other->secondType = secondType;
  other->classString = classString;
  other->shareURL = shareURL;
  other->readWebViewInfoCount = readWebViewInfoCount;
  other->isHomeTypeClass = isHomeTypeClass;
  if (currentImageData().isEmpty()) other->startImageDownload();
  return other;
}

QByteArray VLWebviewInfoModel::currentImageData() const { return imageDataURL == imagestr ? imageData : QByteArray(); }
