#pragma once
// Asked to leave the reply screen (the header's back button).

class VLReplyHeadViewDelegate {
public:
  virtual ~VLReplyHeadViewDelegate() = default;
  virtual void popToHot() = 0;
};
