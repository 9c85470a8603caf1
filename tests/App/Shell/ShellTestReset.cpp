// Every case starts with the app-state flags the shell reads and writes as a fresh launch has them, an empty
// recommend-page record (it lives for the process), a community kit without its feeds maker and a push kit that
// registered nothing.
#include "Home/VLHomeAllData.h"
#include "Kits/CommunityKit.h"
#include "Kits/PushKit.h"
#include "Other/VLCommonSingleValueModel.h"

#include "TestEnvironment.h"
#include "TestResets.h"

namespace {

const bool registered = [] {
  TestEnvironment::registerPerTestReset([] {
    auto record = VLCommonSingleValueModel::newinstance();
    record->isMain = record->isTopic = record->isVorlaAdd = record->isMyView = false;
    record->TitleIsroot = false;
    record->isFirstUsing = false;
    record->navCount = 0;
    record->FindContentOffSet = 0;  // the channel page a tour or a case left open
    record->isFinishLaunching = false;
    record->whetherTouchRegister = record->whetherTouchLogin = false;
    record->whetherRegisterSuccess = false;
    VLHomeAllData::shareInstance()->setDataWithDictionary(QJsonObject());
    CommunityKit::reset(TestResets::key());
    PushKit::reset(TestResets::key());
  });
  return true;
}();

}  // namespace
