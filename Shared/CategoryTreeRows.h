#pragma once
// The built-in three-level category tree as rows: per first-level group (1 subject, 2 ability, 3 planning,
// 4 interest, 0 news) its second-level categories and their third-level categories. The program builds its
// category models from these rows and the content server lists its channels from them, so the two agree on
// every id.

#include <QtGlobal>
#include <initializer_list>

namespace CategoryTreeRows {

// Each channel group has this many sample categories: what its channel lists for a request that names no
// subscriptions, and what the sample accounts start subscribed to.
inline constexpr int kSamplesPerGroup = 4;

struct LeafRow {
  qint64 id;
  const char* name;
  // The leaf's place among its group's sample categories, 1 ... kSamplesPerGroup; 0 for the others.
  int samplePlace = 0;
};

struct CategoryRow {
  qint64 id;
  const char* name;
  std::initializer_list<LeafRow> leaves;
};

struct GroupRow {
  qint64 firstLevelId;
  std::initializer_list<CategoryRow> categories;
};

// Leaves that the samples name by id; the rows list them under these names.
enum LeafId : qint64 {
  kEnglish = 48,
  kEtiquette = 61,
  kGrowth = 63,
  kTimeManagement = 71,
  kInterviews = 74,
  kExamExperience = 85,
  kAthletics = 117,
  kTravel = 125,
  kFood = 126,
  kLifestyle = 129,
};

inline constexpr std::initializer_list<GroupRow> kTree = {
    {1,
     {
         {5,
          "工学",
          {{15, "化学工程"},
           {16, "能源动力"},
           {17, "机械工程"},
           {18, "材料工程"},
           {19, "计算机", 3},
           {20, "电信工程"},
           {21, "生物工程"},
           {22, "食品科学"},
           {23, "环境工程"},
           {24, "土木建筑"}}},
         {6,
          "理学",
          {{25, "物理", 1},
           {26, "数学", 2},
           {27, "化学"},
           {28, "地理学"},
           {29, "药学"},
           {30, "生物学"},
           {32, "心理学"},
           {31, "统计学"}}},
         {7, "经济学", {{33, "金融学", 4}, {34, "国际经贸"}, {35, "经济学"}}},
         {8,
          "管理学",
          {{36, "会计财管"},
           {37, "工商管理"},
           {38, "市场营销"},
           {39, "人力资源"},
           {40, "信息管理"},
           {41, "工程管理"},
           {42, "物流管理"},
           {43, "旅游管理"},
           {44, "公共管理"}}},
         {9, "哲学", {{45, "哲学"}}},
         {11, "外语学", {{kEnglish, "英语"}, {51, "法语"}, {49, "日语"}, {52, "德语"}, {50, "韩语"}}},
         {10, "法学", {{46, "法学"}, {47, "社会学"}}},
         {12, "艺术学", {{53, "设计"}, {54, "广告"}, {55, "美术"}}},
     }},
    {2,
     {
         {13, "实用软件", {{56, "Word"}, {57, "Excel"}, {58, "PPT", 1}, {59, "图像处理"}, {60, "视频制作"}}},
         {14, "谈笑江湖", {{kEtiquette, "交际礼仪"}, {62, "沟通口才", 2}}},
         {15, "内功修炼", {{kGrowth, "成长力"}, {64, "行动力", 3}, {65, "影响力"}, {66, "思考力"}, {67, "领导力"}}},
         {16, "思维境界", {{68, "逻辑思维"}, {69, "创新思维"}}},
         {17, "律己秘籍", {{70, "情感调节"}, {kTimeManagement, "时间管理", 4}, {72, "理财达人"}}},
     }},
    {3,
     {
         {18,
          "就业",
          {{73, "求职简历", 1},
           {kInterviews, "面试环节"},
           {75, "职场礼仪"},
           {76, "职场法则"},
           {77, "职业规划"},
           {78, "实习就业"}}},
         {19,
          "考研",
          {{79, "考研资讯"},
           {80, "考研数学"},
           {81, "考研英语", 2},
           {82, "考研政治"},
           {83, "考研复试"},
           {84, "考研调剂"},
           {kExamExperience, "经验交流"}}},
         {20,
          "留学",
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
           {97, "雅思", 3},
           {98, "GRE"}}},
         {21, "创业", {{99, "创业学堂", 4}, {100, "创业资讯"}, {101, "名人视角"}, {102, "创投动向"}}},
     }},
    {4,
     {
         {23, "娱乐前线", {{110, "电影频道", 1}, {111, "影视综艺", 4}, {112, "演出票务"}}},
         {24,
          "运动达人",
          {{113, "热血篮球", 2},
           {114, "顶级足球"},
           {115, "风云网球"},
           {116, "飞扬乒羽"},
           {kAthletics, "田径世界"},
           {118, "动感单车"},
           {119, "激情赛车"},
           {120, "水上竞技"},
           {122, "极致排球"},
           {123, "极限运动"},
           {121, "健身塑形", 3}}},
         {25,
          "闲情雅致",
          {{124, "寰宇摄影"},
           {kTravel, "旅游达人"},
           {kFood, "极致美食"},
           {127, "潮流穿搭"},
           {128, "时尚美妆"},
           {kLifestyle, "小资生活"},
           {130, "品味花艺"},
           {131, "手工DIY"},
           {132, "四季养生"},
           {133, "Vorla阅读"}}},
         {26, "游戏风云", {{134, "电竞风暴"}, {135, "手游精选"}, {136, "主机游戏"}, {137, "网游动态"}}},
         {27, "爱心公益", {{138, "公益中国"}, {139, "沪上公益"}}},
         {28,
          "更多兴趣",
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
         {0, "新闻头条", {{1, "天朝要闻"}, {2, "环球时讯"}, {3, "阿拉上海"}}},
         {1, "娱乐前线", {{5, "魅力音乐"}, {4, "星闻八卦"}}},
         {2, "科技数码", {{6, "互联网"}, {7, "科技资讯"}, {8, "新品动态"}}},
         {3, "玩转大学", {}},
         {4, "整合", {{10, "24h头条"}, {11, "24h娱乐"}, {12, "24h体育"}, {13, "24h科技"}, {14, "24h商业"}}},
     }},
};

// The largest leaf id: every third-level category's id lies between 1 and it.
constexpr qint64 lastLeafId() {
  qint64 last = 0;
  for (const GroupRow& group : kTree)
    for (const CategoryRow& category : group.categories)
      for (const LeafRow& leaf : category.leaves) last = leaf.id > last ? leaf.id : last;
  return last;
}

}  // namespace CategoryTreeRows
