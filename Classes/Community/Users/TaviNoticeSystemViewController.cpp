#include "TaviNoticeSystemViewController.h"

void TaviNoticeSystemViewController::viewDidLoad() {
  TaviFeedTableViewController::viewDidLoad();
  setEdgesForExtendedLayout(UIRectEdge::None);
}
