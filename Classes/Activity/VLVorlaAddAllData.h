#pragma once
// The hub's list: the banner's featured activities and the recommended cards, as GET "/activity/main/<user>"
// answers them. Entries that are not dictionaries are left out; a missing list is empty.

#include "VLVorlaAddMainModel.h"

#include <QList>

class VLVorlaAddAllData {
public:
  static VLVorlaAddAllData fromReply(const QJsonObject& reply);

  QList<VLVorlaAddMainModel> banner;
  QList<VLVorlaAddMainModel> activities;
};
