/*
 * Sets up a view controller's navigation bar and shows short tips over its view. The button
 * setters go through titleItem or imageItem, which make a TaviBarButtonItem, colour it to suit the
 * bar and size it, and then hand it to the controller's navigation item. Nothing is stored here:
 * the state lives in the navigation item, the bar and the tagged tip label. Colours are read when
 * an item is made, so tintBarItemsToBar has to run again once the bar's colour changes.
 */
#include "TaviAddition.h"

#include "TaviBarButtonItem.h"
#include "TaviNavigationController.h"

#include "Foundation/WeakSelf.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIViewAnimation.h"
#include "UIKit/UIViewController.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kTipLabelTag = 0x54617669;  // found again on the screen's view: one label per screen
constexpr double kTipHeight = 40;
const CGSize kTitleItemSize(40, 35);
const CGSize kImageItemSize(20, 20);

// Actions hold the controller weakly: the bar item lives as long as the controller.
TaviBarAction onController(UIViewController& controller, std::function<void(UIViewController&)> act) {
  return [weak = weakSelf(&controller), act = std::move(act)] {
    if (auto strong = weak.lock()) act(*strong);
  };
}

// Reads the stack at the time of the call, so the controller must already be in it. Without a
// navigation controller the answer is false, and the back button setters then leave the left item
// as it was.
bool isRootOfStack(UIViewController& controller) {
  auto navigation = controller.navigationController();
  return navigation && navigation->viewControllers().size() == 1;
}

// The colour the controller's bar reads in; white off a bar, as on the dark bars the community's screens are
// pushed on.
QColor barTextColor(UIViewController& controller) {
  auto navigation = controller.navigationController();
  return navigation ? TaviNavigationController::barTextColor(*navigation->navigationBar()) : QColor(Qt::white);
}

// Null for an empty title. The bar's colour replaces the maker's white for the normal state only;
// the pressed colour stays.
std::shared_ptr<TaviBarButtonItem> titleItem(UIViewController& controller, const QString& title,
                                             TaviBarAction action) {
  auto item = TaviBarButtonItem::initWithTitle(title, std::move(action));
  if (!item) return item;
  const auto button = item->customButtonView();
  button->setTitleColor(barTextColor(controller), UIControlState::Normal);
  // As wide as its title: at the nominal 40 points "下一步" was cut to "下…".
  const double width = std::max(kTitleItemSize.width(), std::ceil(button->sizeThatFits({}).width()));
  // A title measuring 51.3 points gets a 52 x 35 button, while one of 30 points gets the minimum
  // of 40 x 35.
  item->setItemFrame(CGRect(0, 0, width, kTitleItemSize.height()));
  return item;
}

// Forces the picture to 20 x 20 whatever its own size; x shifts the button within its item.
std::shared_ptr<TaviBarButtonItem> imageItem(UIViewController& controller, const QString& name, TaviBarAction action,
                                             double x) {
  auto item = TaviBarButtonItem::initWithNormalImageName(name, std::move(action));
  if (!item) return item;
  tintImageToBar(controller, *item->customButtonView());
  item->setItemFrame(CGRect(QPointF(x, 0), kImageItemSize));
  return item;
}

// Does nothing for a null button or a controller without a navigation stack. The bar belongs to
// the navigation controller, not to one screen, so the button stays there until someone removes
// it, and a second call adds a second button.
void addToBar(UIViewController& controller, const std::shared_ptr<TaviButton>& button) {
  auto navigation = controller.navigationController();
  if (button && navigation) navigation->navigationBar()->addSubview(button);
}

}  // namespace

void setBackButtonWithTitle(UIViewController& controller, const QString& title) {
  if (!isRootOfStack(controller)) return;
  // On a stack of one, goBack dismisses. It counts the stack again at the tap, so it pops if more
  // screens have been pushed by then.
  controller.navigationItem()->setLeftBarButtonItem(titleItem(controller, title, onController(controller, goBack)));
}

void setBackButtonWithImage(UIViewController& controller) {
  if (!isRootOfStack(controller)) return;
  controller.navigationItem()->setLeftBarButtonItem(
      imageItem(controller, QStringLiteral("Backx"), onController(controller, goBack), 5));
}

// The action is kept as given, without the weak hold of onController, so a caller that captures
// its controller should do so weakly. An empty title sets a null item, which clears the left item
// set before.
void setLeftButtonWithTitle(UIViewController& controller, const QString& title, TaviBarAction action) {
  controller.navigationItem()->setLeftBarButtonItem(titleItem(controller, title, std::move(action)));
}

void setLeftButtonWithImageName(UIViewController& controller, const QString& name, TaviBarAction action) {
  controller.navigationItem()->setLeftBarButtonItem(imageItem(controller, name, std::move(action), 0));
}

void setRightButtonWithTitle(UIViewController& controller, const QString& title, TaviBarAction action) {
  controller.navigationItem()->setRightBarButtonItem(titleItem(controller, title, std::move(action)));
}

void setRightButtonWithImageName(UIViewController& controller, const QString& name, TaviBarAction action) {
  // Does not use imageItem, which would force the picture to 20 x 20. A missing picture gives a
  // null item and clears the right side.
  auto item = TaviBarButtonItem::initWithNormalImageName(name, std::move(action));
  if (item) tintImageToBar(controller, *item->customButtonView());
  controller.navigationItem()->setRightBarButtonItem(item);
}

// Touches the normal state only, so a highlighted partner picture keeps its own colours.
void tintImageToBar(UIViewController& controller, UIButton& button) {
  const QColor colour = barTextColor(controller);
  if (const auto image = button.imageForState(UIControlState::Normal))
    button.setImage(image->imageTintedWithColor(colour), UIControlState::Normal);
  // The community's picture items draw theirs as the background.
  if (const auto image = button.backgroundImageForState(UIControlState::Normal))
    button.setBackgroundImage(image->imageTintedWithColor(colour), UIControlState::Normal);
}

void tintBarItemsToBar(UIViewController& controller) {
  // Off a bar barTextColor falls back to white, which would recolour items that have no bar to
  // match.
  if (!controller.navigationController()) return;
  const QColor colour = barTextColor(controller);
  const auto item = controller.navigationItem();
  if (auto title = std::dynamic_pointer_cast<UILabel>(item->titleView())) title->setTextColor(colour);
  for (const auto& barItem : {item->leftBarButtonItem(), item->rightBarButtonItem()}) {
    // Items without a custom UIButton, such as system ones, are passed over.
    const auto button = barItem ? std::dynamic_pointer_cast<UIButton>(barItem->customView()) : nullptr;
    if (!button) continue;
    tintImageToBar(controller, *button);
    if (!button->titleForState(UIControlState::Normal).isEmpty()) button->setTitleColor(colour, UIControlState::Normal);
  }
}

// Takes fixed palette colours instead of the bar's. The button is not part of the navigation item,
// so tintBarItemsToBar does not reach it either.
void setCustomButtonWithFrameTitle(UIViewController& controller, const CGRect& frame, const QString& title,
                                   TaviBarAction action) {
  auto button = std::make_shared<TaviButton>(frame);
  button->setTitle(title, UIControlState::Normal);
  button->setTitleColor(VLPalette::Community::kLink, UIControlState::Normal);
  button->setTitleColor(VLPalette::kQuietText, UIControlState::Highlighted);
  button->addTarget(
      [action = std::move(action)](UIControl&) {
        if (action) action();
      },
      UIControlEvents::TouchUpInside);
  addToBar(controller, button);
}

void setCustomButtonWithFrameImageName(UIViewController& controller, const CGRect& frame, const QString& name,
                                       TaviBarAction action) {
  auto button = TaviButton::initWithNormalImageName(name, [action = std::move(action)](UIControl&) {
    if (action) action();
  });
  // A missing picture leaves the button null, which addToBar also accepts.
  if (button) button->setFrame(frame);
  addToBar(controller, button);
}

// Text and font must be set before the label is measured. The huge width offered lets the title
// measure as a single line: 95.2 points give a 96-point label, and an empty title keeps 40.
void setTitleViewWithTitle(UIViewController& controller, const QString& title) {
  auto label = std::make_shared<UILabel>(CGRect(0, 0, 40, 40));
  label->setText(title);
  label->setTextColor(barTextColor(controller));
  label->setTextAlignment(NSTextAlignment::Center);
  label->setFont(UIFont::fontWithName(QStringLiteral("TrebuchetMS-Bold"), VLFontScale::kLargeTitle));
  // As wide as its text: at the nominal 40 points a title of two characters or more was cut ("相…").
  label->setFrame(CGRect(0, 0, std::max(40.0, std::ceil(label->sizeThatFits({1e6, 40}).width())), 40));
  controller.navigationItem()->setTitleView(label);
}

// With three screens on the stack it pops to two; with one, or with no stack, it dismisses. The
// pop takes the top screen, which is this controller only while it is the one on top.
void goBack(UIViewController& controller) {
  auto navigation = controller.navigationController();
  if (!navigation || navigation->viewControllers().size() < 2) {
    controller.dismissViewControllerAnimated(true);
    return;
  }
  navigation->popViewControllerAnimated(true);
}

// Adds a new label at each call, parked just above the view at y -40 to 0.
// showTipLableFromTopWithTitle avoids a second one by looking for the tag first.
std::shared_ptr<UILabel> creatTipLabel(UIViewController& controller) {
  const double width = controller.view()->frame().width();
  auto label = std::make_shared<UILabel>(CGRect(0, -kTipHeight, width, kTipHeight));
  label->setBackgroundColor(Qt::transparent);
  label->setTextColor(Qt::black);
  label->setAlpha(0.8);
  label->setFont(UIFont::fontWithName(QStringLiteral("FZLanTingHei-L-GBK-M"), VLFontScale::kSmallTitle));
  label->setTextAlignment(NSTextAlignment::Center);
  label->setTag(kTipLabelTag);
  controller.view()->addSubview(label);
  return label;
}

void showTipLableFromTopWithTitle(UIViewController& controller, const QString& title) {
  UIView* existing = controller.view()->viewWithTag(kTipLabelTag);
  // A view with the same tag that is not a label fails the cast, and a new label is made.
  auto label = existing ? std::dynamic_pointer_cast<UILabel>(existing->sharedView()) : nullptr;
  if (!label) {
    label = creatTipLabel(controller);
    label->setBackgroundColor(VLPalette::Community::kLink);
    label->setTextColor(Qt::white);
  }
  label->setText(title);
  const CGSize size = label->frame().size();
  // Puts a reused label back above the top edge, so each tip starts its slide from there.
  label->setFrame(CGRect(QPointF(0, -kTipHeight), size));
  // Half a second in, a one-second delay and half a second out make two seconds in all. The
  // closures hold the label strongly, so it outlives the function until the last slide is done.
  UIViewAnimation::animateWithDuration(
      0.5, 0, UIViewAnimationOptions::CurveEaseIn, [label, size] { label->setFrame(CGRect(QPointF(0, 0), size)); },
      [label, size](bool) {
        UIViewAnimation::animateWithDuration(0.5, 1.0, UIViewAnimationOptions::CurveEaseOut,
                                             [label, size] { label->setFrame(CGRect(QPointF(0, -kTipHeight), size)); });
      });
}
