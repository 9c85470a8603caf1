/*
 * Feeds hand-built server replies to the column parser and checks the groups or flat list that
 * come out. A reply goes through setDataWithDictionary together with a list that the caller owns
 * and may pass again for the next page, so new articles join the groups already in it. The item
 * number picks how articles are gathered: by third-level name, by second-level id, or not at all.
 * Paging flag and banner titles are read from the parsed object itself.
 */
#include "Home/VLColumnAllData.h"
#include "Home/VLHomeArticleModel.h"

#include "Foundation/JSON.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

QJsonObject object(const char* json) { return QJsonDocument::fromJson(json).object(); }

// Articles get pageId 1, 2, 3 in the order given, so a test can tell by id which one landed where.
// A null name leaves thirdTypeName out altogether, which is not the same input as an empty string.
QJsonObject reply(std::initializer_list<std::pair<const char*, int>> articles, int isLast = 0) {
  QJsonArray result;
  int id = 1;
  for (const auto& [name, second] : articles) {
    QJsonObject a{{"pageId", id++}, {"pageTitle", QString("标题%1").arg(id)}, {"secondType", second}};
    if (name) a.insert("thirdTypeName", QString::fromUtf8(name));
    result.append(a);
  }
  return {{"result", result},
          {"title", QJsonArray{QJsonObject{{"pageTitle", "横幅"}, {"imageSrc", "http://x/b.png"}}}},
          {"isLast", isLast}};
}

// Renders a group as its name followed by its article count, so two articles under "A" read "A2".
// The list must hold the group alternative, since std::get throws on the other one.
QStringList groupNames(const VLColumnList& list) {
  QStringList names;
  for (const auto& g : std::get<VLColumnGroupList>(list))
    names << g->thirdTypeName + QString::number(g->subArticleArray.size());
  return names;
}

}  // namespace

TEST(VLHomeArticleModel, AbsentKeysTakeDefaultsPresentOnesAreKept) {
  VLHomeArticleModel empty(QJsonObject{});
  EXPECT_EQ(jsonInteger(empty.pageId), 0);
  EXPECT_EQ(jsonInteger(empty.secondType), 0);
  EXPECT_EQ(jsonInteger(empty.readNumber), 0);
  EXPECT_EQ(jsonInteger(empty.breakNum), -1);
  EXPECT_TRUE(empty.pageTitle.isEmpty() && empty.imageSrc.isEmpty());

  // A present 0 must survive instead of turning into the default -1, a numeric string reads as its
  // number, and an explicit null title reads as empty.
  VLHomeArticleModel zero(object(R"({"breakNum":0,"pageId":"112","pageTitle":null})"));
  EXPECT_EQ(jsonInteger(zero.breakNum), 0);
  EXPECT_EQ(jsonInteger(zero.pageId), 112);
  EXPECT_TRUE(zero.pageTitle.isEmpty());
}

TEST(VLColumnAllData, GroupsByNameInOrderOfFirstOccurrenceAcrossPages) {
  VLColumnAllData first;
  VLColumnList list = VLColumnGroupList();
  // The second "A" joins the group opened by the first instead of starting a third, which gives A2
  // then B1.
  first.setDataWithDictionary(reply({{"A", 1}, {"B", 2}, {"A", 1}}), list, VLColumnAllData::kSubject);
  EXPECT_EQ(groupNames(first.result), QStringList({"A2", "B1"}));
  ASSERT_EQ(first.title.size(), 1);
  EXPECT_EQ(first.title[0]->pageTitle, "横幅");

  VLColumnAllData more;
  // The same list goes in again as page two: B finds its existing group and grows from 1 to 2,
  // while C is new and goes to the end.
  more.setDataWithDictionary(reply({{"B", 2}, {"C", 3}}, 1), list, VLColumnAllData::kSubject);
  EXPECT_EQ(groupNames(list), QStringList({"A2", "B2", "C1"}));
  EXPECT_EQ(jsonInt(more.isLast), 1);
}

TEST(VLColumnAllData, GroupKeysAndFlatInterestList) {
  // No name: one group under the empty name; ability groups by second-level id, absent id being 0.
  VLColumnAllData byName;
  VLColumnList names = VLColumnGroupList();
  byName.setDataWithDictionary(reply({{nullptr, 1}, {nullptr, 2}}), names, VLColumnAllData::kPlanning);
  EXPECT_EQ(groupNames(names), QStringList({"2"}));

  VLColumnAllData byId;
  VLColumnList ids = VLColumnGroupList();
  // Names A and B differ but share id 13, so they fall into one group of two, and 14 makes the
  // second group.
  byId.setDataWithDictionary(reply({{"A", 13}, {"B", 13}, {"C", 14}}), ids, VLColumnAllData::kAbility);
  const auto& groups = std::get<VLColumnGroupList>(ids);
  ASSERT_EQ(groups.size(), 2);
  EXPECT_EQ(groups[0]->ID, 13);
  EXPECT_EQ(groups[0]->subArticleArray.size(), 2);

  VLColumnAllData flat;
  VLColumnList items = VLColumnItemList();
  // The flat list keeps the repeated "A" as an entry of its own, so the third item is still the
  // article with pageId 3.
  flat.setDataWithDictionary(reply({{"A", 1}, {"B", 2}, {"A", 1}}), items, VLColumnAllData::kInterest);
  ASSERT_EQ(std::get<VLColumnItemList>(items).size(), 3);
  EXPECT_EQ(jsonInteger(std::get<VLColumnItemList>(items)[2]->pageId), 3);
}

TEST(VLColumnAllData, OtherItemNumbersReadOnlyThePagingFlag) {
  VLColumnAllData data;
  VLColumnList list = VLColumnGroupList();
  // The reply does carry an article and a banner title, so the empty lists below show that item
  // number 0 skips them, while isLast is still taken over.
  data.setDataWithDictionary(reply({{"A", 1}}, 1), list, 0);
  EXPECT_TRUE(std::get<VLColumnGroupList>(list).isEmpty());
  EXPECT_TRUE(data.title.isEmpty());
  EXPECT_EQ(jsonInt(data.isLast), 1);
}

TEST(VLColumnAllData, MalformedRepliesGiveEmptyLists) {
  // Covers null, values of the wrong type and absent keys. None of the three has isLast, which
  // then reads as 0.
  for (const char* json : {R"({"result":null,"title":null})", R"({"result":"x","title":5})", R"({})"}) {
    VLColumnAllData data;
    VLColumnList list = VLColumnGroupList();
    data.setDataWithDictionary(object(json), list, VLColumnAllData::kSubject);
    EXPECT_TRUE(std::get<VLColumnGroupList>(list).isEmpty()) << json;
    EXPECT_EQ(jsonInt(data.isLast), 0) << json;
  }
}
