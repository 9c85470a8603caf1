#pragma once
// The recommend page's one in-memory record: the reply of "/recommend/getRecommendPage" as ordered lists of
// article summaries (banner, three-tile block, five-tile block, five subject lists) and the seven break slots
// between the blocks. Every parse replaces everything. A slot no entry fills keeps a placeholder whose breakNum
// is unset (0), as do the two fixed slots when the reply has no image for them. An entry of "breakList" whose
// "breakNum" is not 1 to 5 fills no slot, so it never takes another's place; entries that are not objects are
// left out.

#include "VLHomeArticleModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <memory>

using VLHomeArticleList = QList<std::shared_ptr<VLHomeArticleModel>>;

class VLHomeAllData {
public:
  static constexpr int kBreakSlots = 7;
  // The break slots 2 to 6 are filled by "breakNum" 1 to 5.
  static constexpr int kFirstNumberedSlot = 2;
  static constexpr int kLargestBreakNum = 5;
  // Width-to-height ratios of the break slots; 16 marks a tappable 16:9 article banner with its title.
  static constexpr double kBannerMarker = 16;

  static std::shared_ptr<VLHomeAllData> shareInstance();

  VLHomeAllData() = default;
  VLHomeAllData(const VLHomeAllData&) = delete;
  VLHomeAllData& operator=(const VLHomeAllData&) = delete;

  void setDataWithDictionary(const QJsonObject& reply);
  // One model per article object, in order; an absent list gives an empty one.
  static VLHomeArticleList getModelArrWithArray(const QJsonArray& articles);
  // Appends one list per subject: its streamer first, then its articles.
  void getBottomCellModelListArray(const QJsonArray& subjects);

  VLHomeArticleList homeTopData;
  VLHomeArticleList chosenList;
  VLHomeArticleList confirmList;
  VLHomeArticleList breakList;
  QList<double> scaleNum;
  QList<VLHomeArticleList> subJectList;

private:
  void fillBreakSlots(const QJsonObject& reply);
};
