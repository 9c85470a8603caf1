#pragma once
// The colours of the second-level category pages (their banner and their third-level titles), by category id of
// the shared category tree (Shared/CategoryTreeRows.h). The news group's categories have none.

#include <QtGlobal>
#include <initializer_list>

namespace VLCategoryPageColors {

struct Row {
  qint64 categoryId;
  const char* twoColor;
  const char* threeColor;
};

inline const std::initializer_list<Row> kRows = {
    {5, "ffec7d", "6a8b7c"},  {6, "e2efbd", "59b8c3"},  {7, "fff3b8", "5487bb"},  {8, "dbdbdb", "5a6b9a"},
    {9, "f2e9ce", "9c9b96"},  {11, "dcefce", "40b4c9"}, {10, "c7efef", "654c4c"}, {12, "ffe0de", "cd97aa"},
    {13, "f9dbd7", "9e9285"}, {14, "ffebc0", "528490"}, {15, "d5efe6", "667773"}, {16, "89e5d6", "52677f"},
    {17, "d7d7ff", "635981"}, {18, "d9fff0", "786960"}, {19, "fff0fe", "597eb2"}, {20, "caecff", "8c7ab1"},
    {21, "e7f7f4", "bf91a8"}, {23, "ffbc86", "e2ae4a"}, {24, "d4efb4", "8a9b7d"}, {25, "ffdce8", "529fa3"},
    {26, "aae6ff", "a96161"}, {27, "ffc5c5", "88b287"}, {28, "ffe691", "e19fbb"}, {22, "bdf5f8", "333333"},
};

}  // namespace VLCategoryPageColors
