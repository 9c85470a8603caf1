#pragma once
// The owner of a load-failure view: removes the view and loads its page again.

class VLWebViewLadFailViewDelegte {
public:
  virtual ~VLWebViewLadFailViewDelegte() = default;
  virtual void sendRequest() = 0;
};
