#pragma once
// The owner of the edit bar of the collections and the history: select or unselect every row, delete the marked.

class VLMyCollectionDeleteViewDelegate {
public:
  virtual ~VLMyCollectionDeleteViewDelegate() = default;
  virtual void allDelelte() = 0;
  virtual void deleteCollect() = 0;
};
