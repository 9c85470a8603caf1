#pragma once
// The owner of the collections' category panel: its header button shows every collection again.

class VLMyCollectionSecondTypeSelectViewDelegate {
public:
  virtual ~VLMyCollectionSecondTypeSelectViewDelegate() = default;
  virtual void showAll() = 0;
};
