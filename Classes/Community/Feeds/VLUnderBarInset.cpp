#include "VLUnderBarInset.h"

#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScrollView.h"

void VLUnderBarInset::apply(UIViewController& controller, UIScrollView& list) {
  auto navigation = controller.navigationController();
  if (!navigation || !navigation->navigationBar()->isTranslucent() ||
      !controller.automaticallyAdjustsScrollViewInsets())
    return;
  const double top = navigation->navigationBar()->frame().bottom();
  UIEdgeInsets inset = list.contentInset();
  inset.top = top;
  list.setContentInset(inset);
  list.setScrollIndicatorInsets(inset);
  list.setContentOffset(CGPoint(0, -top));
}
