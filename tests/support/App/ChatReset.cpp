// Every case starts with no chat cache open, no groups remembered and no contacts session.
#include "Chat/DBHelper.h"
#include "Chat/ZelContactsSession.h"
#include "Chat/ZelHttpTool.h"

#include "TestEnvironment.h"
#include "TestResets.h"

namespace {

const bool chatResetRegistered = [] {
  TestEnvironment::registerPerTestReset([] {
    DBHelper::reset(TestResets::key());
    ZelHttpTool::shareInstance().reset(TestResets::key());
    ZelContactsSession::shared().reset(TestResets::key());
  });
  return true;
}();

}  // namespace
