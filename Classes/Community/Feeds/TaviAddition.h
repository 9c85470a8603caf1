#pragma once
// The community screens' bar set-up, for any view controller: back, left and right buttons (titles or bundle
// pictures), free buttons on the bar, a title label, and a tip label that slides in from the top. Actions run
// on the controller; a missing picture or an empty title leaves an empty bar item.

#include "UIKit/UIGeometry.h"

#include <QString>
#include <functional>

class UIButton;
class UILabel;
class UIViewController;

using TaviBarAction = std::function<void()>;

// Only on the root of a navigation stack (a pushed screen keeps the system back button): a 40 x 35 title
// button that goes back.
void setBackButtonWithTitle(UIViewController& controller, const QString& title);
// Only on the root of a navigation stack: the "Backx" picture, 20 x 20 at x 5, that goes back.
void setBackButtonWithImage(UIViewController& controller);
void setLeftButtonWithTitle(UIViewController& controller, const QString& title, TaviBarAction action);
void setLeftButtonWithImageName(UIViewController& controller, const QString& name, TaviBarAction action);
void setRightButtonWithTitle(UIViewController& controller, const QString& title, TaviBarAction action);
// The button keeps its picture's size.
void setRightButtonWithImageName(UIViewController& controller, const QString& name, TaviBarAction action);
// Redraws the button's pictures (image and background) in the colour the controller's bar reads in, as the bar's titles are: white on a
// dark bar, dark on a light one. The bar's picture items are drawn so.
void tintImageToBar(UIViewController& controller, UIButton& button);
// Redraws the items of the controller's bar (its title label, the titles and pictures of its left and right
// buttons) in the colour the bar reads in. For screens the community pushes on dark bars and on light ones alike,
// as they appear.
void tintBarItemsToBar(UIViewController& controller);
// A button added to the navigation bar itself at the frame.
void setCustomButtonWithFrameTitle(UIViewController& controller, const CGRect& frame, const QString& title,
                                   TaviBarAction action);
void setCustomButtonWithFrameImageName(UIViewController& controller, const CGRect& frame, const QString& name,
                                       TaviBarAction action);
// The title as a bold label: white, or "#333333" under the light bar of a TaviNavigationController.
void setTitleViewWithTitle(UIViewController& controller, const QString& title);
// Dismisses the controller when it is alone on its stack, else pops it.
void goBack(UIViewController& controller);
// Slides the tip in from the top for half a second, keeps it a second and slides it back; one label per screen.
void showTipLableFromTopWithTitle(UIViewController& controller, const QString& title);
std::shared_ptr<UILabel> creatTipLabel(UIViewController& controller);
