#pragma once
// Told by a check-in screen after each check-in the server accepted.

class VLVorlaLaunchSucceedDelegate {
public:
  virtual ~VLVorlaLaunchSucceedDelegate() = default;
  virtual void launchSucceed() = 0;
};
