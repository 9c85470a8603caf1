/*
 * Parses home page replies, well formed and damaged, and checks the lists that the home screen is
 * built from. The break list has a fixed number of slots: two images with keys of their own, then
 * five filled by each entry's breakNum, with placeholders where nothing fits. Other lists keep the
 * entries that can be read, and a second parse into the same object replaces the first.
 */
#include "Home/VLHomeAllData.h"

#include "Foundation/JSON.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

QJsonObject replyObject(const char* json) { return QJsonDocument::fromJson(json).object(); }

// Slot k's image, "" for a placeholder (breakNum unset).
QStringList slots(const VLHomeAllData& data) {
  QStringList images;
  for (const auto& model : data.breakList) {
    // The "-" marks a model whose breakNum was never set, which keeps a placeholder apart from a
    // real entry with an empty image.
    images << (jsonHasValue(model->breakNum) ? model->imageSrc : QStringLiteral("-"));
  }
  return images;
}

}  // namespace

TEST(VLHomeArticleModel, PlainConstructionLeavesNumbersUnsetAndTheMakerGivesAbsentDefaults) {
  const VLHomeArticleModel plain;
  // An unset number also reads as 0, so jsonHasValue is what tells unset from a real 0. Parsing
  // differs again: an absent breakNum or recomPos becomes -1.
  EXPECT_EQ(jsonInteger(plain.breakNum), 0);
  EXPECT_EQ(jsonInteger(plain.recomPos), 0);
  EXPECT_FALSE(jsonHasValue(plain.breakNum));
  const auto made = VLHomeArticleModel::arcticleModelWithDictionary(replyObject(R"({"recomPos":3})"));
  EXPECT_EQ(jsonInteger(made->recomPos), 3);
  EXPECT_EQ(jsonInteger(VLHomeArticleModel::arcticleModelWithDictionary({})->recomPos), -1);
  EXPECT_EQ(jsonInteger(VLHomeArticleModel::arcticleModelWithDictionary({})->breakNum), -1);
}

TEST(VLHomeAllData, BreakSlotsTakeTheirNumberedEntryAndNeverAnotherSlot) {
  struct Case {
    const char* name;
    const char* breakList;
    QStringList expected;
  };
  // Number n belongs at index n + 1, behind the two fixed images, so breakNum 3 lands at index 4.
  // Valid numbers run from 1 to 5; anything else is dropped and does not push its neighbours
  // along.
  const Case cases[] = {
      {"all five",
       R"([{"breakNum":1,"imageSrc":"b1"},{"breakNum":2,"imageSrc":"b2"},{"breakNum":3,"imageSrc":"b3"},
                       {"breakNum":4,"imageSrc":"b4"},{"breakNum":5,"imageSrc":"b5"}])",
       {"f0", "f1", "b1", "b2", "b3", "b4", "b5"}},
      {"missing", R"([{"breakNum":3,"imageSrc":"b3"}])", {"f0", "f1", "-", "-", "b3", "-", "-"}},
      {"duplicate: the later one wins",
       R"([{"breakNum":2,"imageSrc":"old"},{"breakNum":2,"imageSrc":"new"}])",
       {"f0", "f1", "-", "new", "-", "-", "-"}},
      {"out of range",
       R"([{"breakNum":6,"imageSrc":"x"},{"breakNum":99,"imageSrc":"y"},{"breakNum":-4,"imageSrc":"z"}])",
       {"f0", "f1", "-", "-", "-", "-", "-"}},
      {"without a number it takes no one's slot",
       R"([{"breakNum":1,"imageSrc":"b1"},{"imageSrc":"loose"},
                       {"breakNum":0,"imageSrc":"zero"},{"breakNum":2,"imageSrc":"b2"}])",
       {"f0", "f1", "b1", "b2", "-", "-", "-"}},
      {"not a list", R"("breakList")", {"f0", "f1", "-", "-", "-", "-", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VLHomeAllData data;
    // The case's text is pasted in as raw JSON, which allows a value that is not an array at all.
    const QByteArray json =
        QByteArray(R"({"chosen-confirm-break":"f0","confirm-subject_break":"f1","breakList":)") + c.breakList + "}";
    data.setDataWithDictionary(replyObject(json.constData()));
    ASSERT_EQ(data.breakList.size(), VLHomeAllData::kBreakSlots);
    EXPECT_EQ(slots(data), c.expected);
  }
}

TEST(VLHomeAllData, AReplyOfWrongShapesKeepsWhatItCanAndEachParseReplacesEverything) {
  VLHomeAllData data;
  data.setDataWithDictionary(replyObject(R"({
    "title": [{"pageId":1,"imageSrc":"t1"}, null, 7, {"pageId":2}],
    "chosenList": "three",
    "confirmList": [{"pageTitle":null,"readNumber":"12"}],
    "chosen-confirm-break": null,
    "subjectList": [{"streamer":"s1","pageList":[{"pageId":5},{"pageId":6}]}, null, {"pageList":{}}]
  })"));
  // The null and the 7 are dropped, while the entry without an image stays and reads as an empty
  // string.
  ASSERT_EQ(data.homeTopData.size(), 2);
  EXPECT_EQ(data.homeTopData.at(1)->imageSrc, "");
  EXPECT_TRUE(data.chosenList.isEmpty());
  ASSERT_EQ(data.confirmList.size(), 1);
  EXPECT_EQ(data.confirmList.at(0)->pageTitle, "");
  EXPECT_EQ(jsonInteger(data.confirmList.at(0)->readNumber), 12);
  EXPECT_EQ(slots(data).at(0), "-") << "no fixed image, no header";
  ASSERT_EQ(data.subJectList.size(), 3);
  // The streamer comes first as a model of its own, followed by the two pages, which makes three.
  EXPECT_EQ(data.subJectList.at(0).size(), 3);
  EXPECT_EQ(data.subJectList.at(0).at(0)->imageSrc, "s1");
  EXPECT_EQ(jsonInteger(data.subJectList.at(0).at(0)->breakNum), -1) << "a streamer reads as a dictionary model";
  // A null subject still keeps its place with a list of one model, so the subjects after it do not
  // move up.
  EXPECT_EQ(data.subJectList.at(1).size(), 1);
  EXPECT_EQ(data.scaleNum, (QList<double>{5, 4.814, 16, 0.7283, 16, 0.861, 16}));

  // Reuses the same object with a reply that lacks most keys: lists filled by the first parse must
  // end up empty, not keep their old models.
  data.setDataWithDictionary(replyObject(R"({"confirmList":[{"pageId":9}]})"));
  EXPECT_TRUE(data.homeTopData.isEmpty());
  EXPECT_TRUE(data.subJectList.isEmpty());
  EXPECT_EQ(jsonInteger(data.confirmList.at(0)->pageId), 9);
}
