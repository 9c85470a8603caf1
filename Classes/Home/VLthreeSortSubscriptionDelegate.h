#pragma once
// What a category row of the subscription detail page reports: its follow button was tapped to subscribe or to
// unsubscribe the row's category. The button carries the row's cell and category nodes. Both methods have empty
// defaults, so a delegate answers only what it handles.

class VLColumnSortButton;

class VLthreeSortSubscriptionDelegate {
public:
  virtual ~VLthreeSortSubscriptionDelegate() = default;

  virtual void addInterestCell(VLColumnSortButton& button) {}
  virtual void removecell(VLColumnSortButton& button) {}
};
