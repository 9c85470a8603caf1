// Every case starts without drafts of the application's post editor, and with the photo library authorised.
#include "Community/Editor/VLComEditDrafts.h"

#include "TestEnvironment.h"
#include "TestResets.h"

#include "UIKit/ALAssetsLibrary.h"

namespace {

const bool communityEditorResetRegistered = [] {
  TestEnvironment::registerPerTestReset([] {
    VLComEditDrafts::reset(TestResets::key());
    ALAssetsLibrary::reset(TestResets::key());
  });
  return true;
}();

}  // namespace
