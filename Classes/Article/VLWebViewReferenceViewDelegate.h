#pragma once
// Told when the category card under an article is tapped.

class VLWebViewReferenceViewDelegate {
public:
  virtual ~VLWebViewReferenceViewDelegate() = default;
  virtual void touchTypeThree() = 0;
};
