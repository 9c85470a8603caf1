/*
 * Holds the one shared state record of the process and turns the machine identifier from uname
 * into a readable device name. The record is made at the first newinstance call, and its
 * constructor fills in the device name at that moment. The constructor is public, so a record made
 * directly is separate from the shared one.
 */
#include "VLCommonSingleValueModel.h"

#include <QHash>
#include <sys/utsname.h>

std::shared_ptr<VLCommonSingleValueModel> VLCommonSingleValueModel::newinstance() {
  // The lambda runs once. If several threads make the first call together, the language lets one
  // of them build the record while the others wait.
  static std::shared_ptr<VLCommonSingleValueModel> record = [] {
    auto created = std::make_shared<VLCommonSingleValueModel>();
    // These values equal the defaults in the class, so a record made directly starts out the same.
    created->isFinishLaunching = false;
    created->isChangeInterest = false;
    created->FindContentOffSet = 0;
    created->namechangeBool = false;
    created->sexchangeBool = false;
    created->schoolchangeBool = false;
    created->yearschoolchangeBool = false;
    return created;
  }();
  return record;
}

VLCommonSingleValueModel::VLCommonSingleValueModel() : DeviceModel(getCurrentDeviceModel()) {}

QString VLCommonSingleValueModel::getCurrentDeviceModel() {
  utsname system{};
  // If the system call fails, the device name is an empty string.
  if (uname(&system) != 0) return QString();
  // A machine text of "iPhone7,2", for example, becomes "iPhone 6 (A1549/A1586)".
  return deviceModelForMachine(QString::fromUtf8(system.machine));
}

QString VLCommonSingleValueModel::deviceModelForMachine(const QString& machine) {
  // Built once, at the first lookup. Some identifiers share a name, such as "iPhone3,1" and
  // "iPhone3,2", so a name cannot be turned back into its identifier. The last two keys are
  // processor names instead of device identifiers.
  static const QHash<QString, QString> names = {
      {"iPhone1,1", "iPhone 2G (A1203)"},
      {"iPhone1,2", "iPhone 3G (A1241/A1324)"},
      {"iPhone2,1", "iPhone 3GS (A1303/A1325)"},
      {"iPhone3,1", "iPhone 4 (A1332)"},
      {"iPhone3,2", "iPhone 4 (A1332)"},
      {"iPhone3,3", "iPhone 4 (A1349)"},
      {"iPhone4,1", "iPhone 4S (A1387/A1431)"},
      {"iPhone5,1", "iPhone 5 (A1428)"},
      {"iPhone5,2", "iPhone 5 (A1429/A1442)"},
      {"iPhone5,3", "iPhone 5c (A1456/A1532)"},
      {"iPhone5,4", "iPhone 5c (A1507/A1516/A1526/A1529)"},
      {"iPhone6,1", "iPhone 5s (A1453/A1533)"},
      {"iPhone6,2", "iPhone 5s (A1457/A1518/A1528/A1530)"},
      {"iPhone7,1", "iPhone 6 Plus (A1522/A1524)"},
      {"iPhone7,2", "iPhone 6 (A1549/A1586)"},
      {"iPod1,1", "iPod Touch 1G (A1213)"},
      {"iPod2,1", "iPod Touch 2G (A1288)"},
      {"iPod3,1", "iPod Touch 3G (A1318)"},
      {"iPod4,1", "iPod Touch 4G (A1367)"},
      {"iPod5,1", "iPod Touch 5G (A1421/A1509)"},
      {"iPad1,1", "iPad 1G (A1219/A1337)"},
      {"iPad2,1", "iPad 2 (A1395)"},
      {"iPad2,2", "iPad 2 (A1396)"},
      {"iPad2,3", "iPad 2 (A1397)"},
      {"iPad2,4", "iPad 2 (A1395+New Chip)"},
      {"iPad2,5", "iPad Mini 1G (A1432)"},
      {"iPad2,6", "iPad Mini 1G (A1454)"},
      {"iPad2,7", "iPad Mini 1G (A1455)"},
      {"iPad3,1", "iPad 3 (A1416)"},
      {"iPad3,2", "iPad 3 (A1403)"},
      {"iPad3,3", "iPad 3 (A1430)"},
      {"iPad3,4", "iPad 4 (A1458)"},
      {"iPad3,5", "iPad 4 (A1459)"},
      {"iPad3,6", "iPad 4 (A1460)"},
      {"iPad4,1", "iPad Air (A1474)"},
      {"iPad4,2", "iPad Air (A1475)"},
      {"iPad4,3", "iPad Air (A1476)"},
      {"iPad4,4", "iPad Mini 2G (A1489)"},
      {"iPad4,5", "iPad Mini 2G (A1490)"},
      {"iPad4,6", "iPad Mini 2G (A1491)"},
      {"i386", "iPhone Simulator"},
      {"x86_64", "iPhone Simulator"},
  };
  // The second argument is the fallback, which returns an identifier without an entry as it came.
  return names.value(machine, machine);
}
