// Replies of the content server as the application's readers take them: the recommend, channel, category and
// search pages, the article page's other information and replies, the activity hub, check-in, my-activities and
// points pages, and the collection and message lists. Any body must parse to a value or an error, and every
// reader must turn whatever object it holds into its records (a reply that is no object reads as an empty one).
#include "Activity/VLDayAccumulateVorlaModel.h"
#include "Activity/VLVorlaAddActivityModel.h"
#include "Activity/VLVorlaAddAllData.h"
#include "Activity/VLVorlaAddMyActivityAllData.h"
#include "Article/VLReplyAllData.h"
#include "Article/VLWebviewOtherInfoModel.h"
#include "Foundation/JSON.h"
#include "Foundation/SystemLog.h"
#include "Home/VLColumnAllData.h"
#include "Home/VLHomeAllData.h"
#include "Home/VLSearchWebInfoAllData.h"
#include "Home/VLSortDetailAllData.h"
#include "Mine/VLMyCollectionAllDataModel.h"
#include "Mine/VLMyMessagePraiseAllData.h"
#include "Mine/VLMyMessageReplyAllData.h"

#include <cstddef>
#include <cstdint>

namespace {

void readChannelPages(const QJsonObject& reply) {
  for (qint64 item : {VLColumnAllData::kSubject, VLColumnAllData::kAbility, VLColumnAllData::kPlanning,
                      VLColumnAllData::kInterest}) {
    // A first page and a next one into the same list, as a channel pages on.
    VLColumnAllData parser;
    VLColumnList list;
    parser.setDataWithDictionary(reply, list, item);
    parser.setDataWithDictionary(reply, list, item);
  }
}

void readHomeAndArticlePages(const QJsonObject& reply) {
  VLHomeAllData().setDataWithDictionary(reply);
  VLSearchWebInfoAllData().setDataWithDictionary(reply);
  VLSortDetailAllData().setDataWithDictionary(reply);
  VLWebviewOtherInfoModel().setDataWithDictionary(reply);
  VLReplyAllData::replyAllDataWithDictionary(reply);
}

void readActivityPages(const QJsonObject& reply) {
  VLVorlaAddAllData::fromReply(reply);
  const VLVorlaAddActivityModel checkIn = VLVorlaAddActivityModel::fromReply(reply);
  for (double figure : {checkIn.days, checkIn.mileCount, checkIn.topRecord, checkIn.todayCount})
    VLVorlaAddActivityModel::numberText(figure);
  VLVorlaAddMyActivityAllData::fromReply(reply);
  VLDayAccumulateVorlaModel::fromReply(reply);
}

void readMinePages(const QJsonObject& reply) {
  VLMyCollectionAllDataModel().setDataWithDictionary(reply);
  VLMyMessageReplyAllData().setDataWithDictionary(reply);
  VLMyMessagePraiseAllData().setDataWithDictionary(reply);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (SystemLog::setSink([](const QString&) {}), true);
  (void)quiet;
  const JSON::ParseResult parsed = JSON::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (!parsed.ok()) return 0;
  const QJsonObject reply = jsonObject(parsed.value);
  readChannelPages(reply);
  readHomeAndArticlePages(reply);
  readActivityPages(reply);
  readMinePages(reply);
  return 0;
}
