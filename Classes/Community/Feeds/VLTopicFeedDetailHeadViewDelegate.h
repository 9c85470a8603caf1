#pragma once
// What the post detail header asks of its screen: its like button and its comment button.

class VLTopicFeedDetailHeadViewDelegate {
public:
  virtual ~VLTopicFeedDetailHeadViewDelegate() = default;
  virtual void like() = 0;
  virtual void comment() = 0;
};
