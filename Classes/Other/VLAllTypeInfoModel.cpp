#include "VLAllTypeInfoModel.h"

#include "Foundation/JSON.h"

#include <initializer_list>

namespace {

struct LeafRow {
  qint64 id;
  const char* name;
};

struct CategoryRow {
  qint64 id;
  const char* name;
  const char* twoColor;
  const char* threeColor;
  std::initializer_list<LeafRow> leaves;
};

struct GroupRow {
  qint64 firstLevelId;
  std::initializer_list<CategoryRow> categories;
};

// The server's fixed category ids; this table must match it.
const std::initializer_list<GroupRow> kTree = {
    {1,
     {
         {5,
          "工学",
          "ffec7d",
          "6a8b7c",
          {{15, "化学工程"},
           {16, "能源动力"},
           {17, "机械工程"},
           {18, "材料工程"},
           {19, "计算机"},
           {20, "电信工程"},
           {21, "生物工程"},
           {22, "食品科学"},
           {23, "环境工程"},
           {24, "土木建筑"}}},
         {6,
          "理学",
          "e2efbd",
          "59b8c3",
          {{25, "物理"},
           {26, "数学"},
           {27, "化学"},
           {28, "地理学"},
           {29, "药学"},
           {30, "生物学"},
           {32, "心理学"},
           {31, "统计学"}}},
         {7, "经济学", "fff3b8", "5487bb", {{33, "金融学"}, {34, "国际经贸"}, {35, "经济学"}}},
         {8,
          "管理学",
          "dbdbdb",
          "5a6b9a",
          {{36, "会计财管"},
           {37, "工商管理"},
           {38, "市场营销"},
           {39, "人力资源"},
           {40, "信息管理"},
           {41, "工程管理"},
           {42, "物流管理"},
           {43, "旅游管理"},
           {44, "公共管理"}}},
         {9, "哲学", "f2e9ce", "9c9b96", {{45, "哲学"}}},
         {11, "外语学", "dcefce", "40b4c9", {{48, "英语"}, {51, "法语"}, {49, "日语"}, {52, "德语"}, {50, "韩语"}}},
         {10, "法学", "c7efef", "654c4c", {{46, "法学"}, {47, "社会学"}}},
         {12, "艺术学", "ffe0de", "cd97aa", {{53, "设计"}, {54, "广告"}, {55, "美术"}}},
     }},
    {2,
     {
         {13,
          "实用软件",
          "f9dbd7",
          "9e9285",
          {{56, "Word"}, {57, "Excel"}, {58, "PPT"}, {59, "图像处理"}, {60, "视频制作"}}},
         {14, "谈笑江湖", "ffebc0", "528490", {{61, "交际礼仪"}, {62, "沟通口才"}}},
         {15,
          "内功修炼",
          "d5efe6",
          "667773",
          {{63, "成长力"}, {64, "行动力"}, {65, "影响力"}, {66, "思考力"}, {67, "领导力"}}},
         {16, "思维境界", "89e5d6", "52677f", {{68, "逻辑思维"}, {69, "创新思维"}}},
         {17, "律己秘籍", "d7d7ff", "635981", {{70, "情感调节"}, {71, "时间管理"}, {72, "理财达人"}}},
     }},
    {3,
     {
         {18,
          "就业",
          "d9fff0",
          "786960",
          {{73, "求职简历"}, {74, "面试环节"}, {75, "职场礼仪"}, {76, "职场法则"}, {77, "职业规划"}, {78, "实习就业"}}},
         {19,
          "考研",
          "fff0fe",
          "597eb2",
          {{79, "考研资讯"},
           {80, "考研数学"},
           {81, "考研英语"},
           {82, "考研政治"},
           {83, "考研复试"},
           {84, "考研调剂"},
           {85, "经验交流"}}},
         {20,
          "留学",
          "caecff",
          "8c7ab1",
          {{86, "留学百科"},
           {87, "留学香港"},
           {88, "留学美国"},
           {89, "留学加国"},
           {90, "留学澳洲"},
           {91, "留学英国"},
           {92, "留学法国"},
           {93, "留学德国"},
           {94, "留学日本"},
           {95, "留学韩国"},
           {96, "托福"},
           {97, "雅思"},
           {98, "GRE"}}},
         {21, "创业", "e7f7f4", "bf91a8", {{99, "创业学堂"}, {100, "创业资讯"}, {101, "名人视角"}, {102, "创投动向"}}},
     }},
    {4,
     {
         {23, "娱乐前线", "ffbc86", "e2ae4a", {{110, "电影频道"}, {111, "影视综艺"}, {112, "演出票务"}}},
         {24,
          "运动达人",
          "d4efb4",
          "8a9b7d",
          {{113, "热血篮球"},
           {114, "顶级足球"},
           {115, "风云网球"},
           {116, "飞扬乒羽"},
           {117, "田径世界"},
           {118, "动感单车"},
           {119, "激情赛车"},
           {120, "水上竞技"},
           {122, "极致排球"},
           {123, "极限运动"},
           {121, "健身塑形"}}},
         {25,
          "闲情雅致",
          "ffdce8",
          "529fa3",
          {{124, "寰宇摄影"},
           {125, "旅游达人"},
           {126, "极致美食"},
           {127, "潮流穿搭"},
           {128, "时尚美妆"},
           {129, "小资生活"},
           {130, "品味花艺"},
           {131, "手工DIY"},
           {132, "四季养生"},
           {133, "Vorla阅读"}}},
         {26,
          "游戏风云",
          "aae6ff",
          "a96161",
          {{134, "电竞风暴"}, {135, "手游精选"}, {136, "主机游戏"}, {137, "网游动态"}}},
         {27, "爱心公益", "ffc5c5", "88b287", {{138, "公益中国"}, {139, "沪上公益"}}},
         {28,
          "更多兴趣",
          "ffe691",
          "e19fbb",
          {{140, "炫彩动漫"},
           {141, "科学探秘"},
           {142, "军事前沿"},
           {143, "历史纵横"},
           {144, "经典语录"},
           {145, "星座测试"},
           {146, "家有萌宠"},
           {147, "每日爆笑"}}},
         {22,
          "Vorla出品",
          "bdf5f8",
          "333333",
          {{103, "Vorla有曰"},
           {104, "数码宝贝"},
           {105, "男生说"},
           {106, "女生说"},
           {107, "hi,爱情"},
           {108, "音乐先锋"},
           {109, "神叨叨"}}},
     }},
    {0,
     {
         {0, "新闻头条", nullptr, nullptr, {{1, "天朝要闻"}, {2, "环球时讯"}, {3, "阿拉上海"}}},
         {1, "娱乐前线", nullptr, nullptr, {{5, "魅力音乐"}, {4, "星闻八卦"}}},
         {2, "科技数码", nullptr, nullptr, {{6, "互联网"}, {7, "科技资讯"}, {8, "新品动态"}}},
         {3, "玩转大学", nullptr, nullptr, {}},
         {4,
          "整合",
          nullptr,
          nullptr,
          {{10, "24h头条"}, {11, "24h娱乐"}, {12, "24h体育"}, {13, "24h科技"}, {14, "24h商业"}}},
     }},
};

QString textOrEmpty(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

std::shared_ptr<VLAllTypeInfoModel>& sharedTree() {
  static std::shared_ptr<VLAllTypeInfoModel> tree;
  return tree;
}

}  // namespace

std::shared_ptr<VLAllTypeInfoModel> VLAllTypeInfoModel::newinstance() {
  if (!sharedTree()) sharedTree() = std::make_shared<VLAllTypeInfoModel>();
  return sharedTree();
}

std::shared_ptr<VLAllTypeInfoModel> VLAllTypeInfoModel::resetinstance() {
  sharedTree().reset();
  return newinstance();
}

VLAllTypeInfoModel::VLAllTypeInfoModel() {
  buildTree();
  buildInterestStruct();
}

void VLAllTypeInfoModel::buildTree() {
  for (const GroupRow& groupRow : kTree) {
    VLSortGroup group;
    for (const CategoryRow& row : groupRow.categories) {
      auto two = std::make_shared<VLTwoSortModel>();
      two->name = QString::fromUtf8(row.name);
      two->TypeTowID = row.id;
      two->typeOneInteger = groupRow.firstLevelId;
      two->typeTwoColorStr = textOrEmpty(row.twoColor);
      two->typeThreeColorStr = textOrEmpty(row.threeColor);
      for (const LeafRow& leaf : row.leaves) {
        auto three = std::make_shared<VLThreeSortModel>();
        three->name = QString::fromUtf8(leaf.name);
        three->TypeOneID = groupRow.firstLevelId;
        three->TypeTowID = row.id;
        three->TypeThreeID = leaf.id;
        three->parentFind_2Delegate = two;
        two->subArray.append(three);
      }
      group.append(two);
    }
    allTypeArray.append(group);
  }
}

void VLAllTypeInfoModel::buildInterestStruct() {
  for (int g = 0; g < kChannelGroupCount; ++g) {
    VLSortGroup copies;
    for (const auto& two : allTypeArray[g]) {
      auto copy = std::make_shared<VLTwoSortModel>();
      copy->name = two->name;
      copy->TypeTowID = two->TypeTowID;
      copy->typeOneInteger = two->typeOneInteger;
      copies.append(copy);
    }
    interestStructArray.append(copies);
  }
}

std::shared_ptr<VLThreeSortModel> VLAllTypeInfoModel::getThreeSortModelByThirdTypeId(qint64 thirdTypeId) const {
  for (const auto& group : allTypeArray) {
    for (const auto& two : group) {
      for (const auto& three : two->subArray) {
        if (three->TypeThreeID == thirdTypeId) return three;
      }
    }
  }
  return nullptr;
}

QList<VLSortGroup> VLAllTypeInfoModel::useFocuArrayReturnInterestStruct(const QJsonArray& focusList) {
  // A longer list than the four channel groups carries nothing the tree can hold; the extra entries are ignored.
  const int groups = std::min<int>(focusList.size(), kChannelGroupCount);
  for (int i = 0; i < groups; ++i) {
    const QJsonArray entries = jsonArray(focusList.at(i));
    for (int t = 0; t < allTypeArray[i].size(); ++t) {
      const auto& tree = allTypeArray[i][t];
      const auto& copy = interestStructArray[i][t];
      for (const QJsonValue& entry : entries) {
        const qint64 id = jsonInteger(entry.toObject(), u"thirdTypeId");
        const auto node = getThreeSortModelByThirdTypeId(id);
        if (tree->TypeTowID != (node ? node->TypeTowID : 0)) continue;
        for (const auto& leaf : tree->subArray) {
          if (leaf->TypeThreeID != id) continue;
          leaf->isIntrest = true;
          leaf->whetherToTop = jsonInteger(entry.toObject(), u"isToped") != 0;
          copy->subArray.append(leaf);
        }
      }
    }
  }
  return interestStructArray;
}

QList<VLThreeSortList> VLAllTypeInfoModel::ReturnInterestNoStruct() {
  QList<VLThreeSortList> flat;
  for (const auto& group : interestStructArray) {
    VLThreeSortList nodes;
    for (const auto& two : group) nodes.append(two->subArray);
    flat.append(nodes);
  }
  interestNoStructArray = flat;
  return flat;
}
