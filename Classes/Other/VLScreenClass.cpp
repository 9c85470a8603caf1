/*
 * Asks the main screen for its bounds on each call.
 */
#include "VLScreenClass.h"

#include "UIKit/UIScreen.h"

CGRect VLScreenClass::bounds() { return UIScreen::mainScreen().bounds(); }
