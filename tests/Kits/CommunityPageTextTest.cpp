#include "Kits/CommunityPageText.h"

#include "Foundation/JSON.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <gtest/gtest.h>

namespace {

// What reading the whole text and keeping the first `keep` entries of data.items gives.
QJsonValue readWholeAndCut(const QByteArray& text, qsizetype keep) {
  const JSON::ParseResult whole = JSON::parse(text);
  QJsonObject envelope = whole.value.toObject();
  QJsonObject data = envelope.value(u"data").toObject();
  if (!envelope.value(u"data").isObject() || !data.value(u"items").isArray()) return whole.value;
  QJsonArray items = data.value(u"items").toArray();
  while (items.size() > keep) items.removeLast();
  data.insert(QStringLiteral("items"), items);
  envelope.insert(QStringLiteral("data"), data);
  return envelope;
}

}  // namespace

TEST(CommunityPageTextTest, ACutPageReadsAsTheWholePageLessTheEntriesPastTheCut) {
  const QList<QByteArray> pages = {
      R"({"err_code":0,"data":{"items":[{"id":"a"},{"id":"b"},{"id":"c"},{"id":"d"}],"has_next":true,"next_cursor":"2"}})",
      // Brackets, braces, commas and escaped quotes inside strings; entries nested and of every kind.
      R"({"data":{"items":["x]\"},{[", {"id":"b","t":"\\"}, [1,[2,{"k":"]"}]], 12.5e3, true, null, {"id":"f"}]},"err_code":0})",
      " \n{ \"data\" :\t{ \"next_cursor\" : \"n\" , \"items\" :\n[ 1 ,\n 2 , 3 ] } , \"err_code\" : 0 }\r\n",
      // Only data's items: the same key elsewhere, and inside an entry, stays whole.
      R"({"items":[1,2,3],"data":{"items":[{"items":[1,2,3]},{"id":2},{"id":3}],"user":{"items":[1,2,3]}}})",
      // A repeated key: the reader keeps the last one, cut as well.
      R"({"data":{"items":[1,2,3],"items":[4,5,6,7]},"data":{"items":[8,9,10]}})",
      R"({"data":{"items":[]}})",
      R"({"data":{"items":{"a":1}}})",
      R"({"data":[{"items":[1,2,3]}]})",
      R"({"err_code":10003,"err_msg":"未登录"})",
  };
  for (const qsizetype keep : {qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(1000)}) {
    for (const QByteArray& page : pages) {
      SCOPED_TRACE(page.toStdString() + " keeping " + std::to_string(keep));
      const QByteArray cut = CommunityPageText::cut(page, keep);
      const JSON::ParseResult read = JSON::parse(cut);
      ASSERT_TRUE(read.ok()) << cut.toStdString();
      EXPECT_EQ(read.value, readWholeAndCut(page, keep));
      EXPECT_LE(cut.size(), page.size());
    }
  }
}

TEST(CommunityPageTextTest, ATwentyThousandEntryPageKeepsItsFirstEntriesAndATextItCannotFollowStaysAsItCame) {
  QByteArray big = R"({"err_code":0,"data":{"has_next":true,"items":[)";
  for (int i = 0; i < 20000; ++i)
    big += (i ? "," : "") + QByteArrayLiteral(R"({"id":"f)") + QByteArray::number(i) + "\"}";
  big += R"(],"next_cursor":"n"}})";
  const QByteArray cut = CommunityPageText::cut(big, 20);
  EXPECT_LT(cut.size(), 600);
  const QJsonArray items = JSON::parse(cut).value[u"data"][u"items"].toArray();
  ASSERT_EQ(items.size(), 20);
  EXPECT_EQ(items.last()[u"id"], QStringLiteral("f19"));

  for (const QByteArray& broken : {QByteArray(R"({"data":{"items":[1,2,"3)"), QByteArray(R"({"data":{"items":[1,2,3)"),
                                   QByteArray(R"({"data":{"items":[1,2,3]})"), QByteArray("[1,2,3]"),
                                   QByteArray(R"({"data" {"items":[1,2,3]}})"), QByteArray(), QByteArray("\"x")}) {
    EXPECT_EQ(CommunityPageText::cut(broken, 1), broken) << broken.toStdString();
  }
}
