#pragma once
// The in-memory application state that is not the user's identity: the two user settings, the device model,
// the last login phone number and the flags by which screens tell each other what happened. Never archived.

#include <QString>
#include <atomic>
#include <memory>

class VLCommonSingleValueModel {
public:
  static std::shared_ptr<VLCommonSingleValueModel> newinstance();

  VLCommonSingleValueModel();
  VLCommonSingleValueModel(const VLCommonSingleValueModel&) = delete;
  VLCommonSingleValueModel& operator=(const VLCommonSingleValueModel&) = delete;

  // The device's marketing name for its machine identifier; an unknown identifier comes back unchanged.
  static QString getCurrentDeviceModel();
  static QString deviceModelForMachine(const QString& machine);

  bool isOnlyImageInWiFi = false;
  QString fontSizeStr;
  QString DeviceModel;
  bool TitleIsroot = false;
  bool namechangeBool = false;
  bool sexchangeBool = false;
  bool schoolchangeBool = false;
  bool yearschoolchangeBool = false;
  QString userName;
  QString userSex;
  bool hasPraise = false;
  bool hasRely = false;
  bool hasMessage = false;
  bool isFirstUsing = false;
  std::atomic<bool> isFinishLaunching = false;
  QString remainUserName;
  int navCount = 0;
  bool isThreeEnterTitle = false;
  std::atomic<bool> isForgetPw = false;
  std::atomic<bool> istouchDownInterest = false;
  bool isRecommandTypeClass = false;
  bool isChangeInterest = false;
  int FindContentOffSet = 0;
  bool whetherRegisterSuccess = false;
  bool whetherChangeSubscribe_success = false;
  bool whetherChangeSubscribe_cancel = false;
  bool whetherTouchRegister = false;
  bool whetherTouchLogin = false;
  bool isMain = false;
  bool isTopic = false;
  bool isMyView = false;
  bool isVorlaAdd = false;
  QString uuid;
};
