/*
 * Colours a standard navigation bar with the chat palette's blue at construction.
 */
#include "ZelNavigationBar.h"

#include "Other/VLPalette.h"

ZelNavigationBar::ZelNavigationBar(const CGRect& frame) : UINavigationBar(frame) {
  setBarTintColor(VLPalette::Chat::kBlue);
}
