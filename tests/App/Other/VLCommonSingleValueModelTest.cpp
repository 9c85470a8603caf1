/*
 * Checks the process-wide record and the naming of machines: newinstance hands out one shared
 * object whose flags and counters start false or zero, and deviceModelForMachine turns known
 * identifiers into readable names.
 */
#include "Other/VLCommonSingleValueModel.h"

#include <gtest/gtest.h>

TEST(VLCommonSingleValueModel, OneFreshRecordForTheProcess) {
  auto record = VLCommonSingleValueModel::newinstance();
  EXPECT_EQ(VLCommonSingleValueModel::newinstance(), record);
  EXPECT_FALSE(record->isMain || record->isTopic || record->isVorlaAdd || record->isMyView);
  EXPECT_FALSE(record->isFirstUsing);
  EXPECT_EQ(record->navCount, 0);
  EXPECT_EQ(record->FindContentOffSet, 0);
  EXPECT_FALSE(record->DeviceModel.isEmpty());
}

TEST(VLCommonSingleValueModel, MapsMachineIdentifiersToModelNames) {
  // The last case maps to itself: an identifier without a readable name comes back unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"iPhone3,2", "iPhone 4 (A1332)"},   {"iPhone7,2", "iPhone 6 (A1549/A1586)"},
      {"iPad4,6", "iPad Mini 2G (A1491)"}, {"x86_64", "iPhone Simulator"},
      {"iPhone8,1", "iPhone8,1"},
  };
  for (const auto& [machine, name] : cases)
    EXPECT_EQ(VLCommonSingleValueModel::deviceModelForMachine(machine), QString::fromUtf8(name)) << machine;
}
