// Every test case gets a sandbox of its own in a fresh temporary directory, standard user defaults that read
// from it, and no settings left over from the case before.

#include "TestEnvironment.h"
#include "TestResets.h"

#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"
#include "Foundation/UserDefaults.h"

#include <QTemporaryDir>
#include <memory>

namespace {

struct SandboxReset {
  SandboxReset() {
    TestEnvironment::registerPerTestReset([this] {
      root = std::make_unique<QTemporaryDir>();  // the previous case's directory goes with the old object
      Settings::reset(TestResets::key());
      // Secrets stay in the case's own sandbox, never in the keyring of the desktop the tests run on.
      Settings::setValue(QStringLiteral("keychainStore"), QStringLiteral("files"));
      Sandbox::setRoot(root->path());
      UserDefaults::resetStandardUserDefaults(TestResets::key());
    });
  }
  std::unique_ptr<QTemporaryDir> root;
};

const SandboxReset registrar;

}  // namespace
