// Every case starts without drafts of the application's post editor.
#include "Community/Editor/VLComEditDrafts.h"

#include "TestEnvironment.h"
#include "TestResets.h"

namespace {

const bool communityEditorResetRegistered = [] {
  TestEnvironment::registerPerTestReset([] { VLComEditDrafts::reset(TestResets::key()); });
  return true;
}();

}  // namespace
