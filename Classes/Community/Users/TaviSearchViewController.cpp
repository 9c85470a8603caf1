#include "TaviSearchViewController.h"

void TaviSearchViewController::goBack() {
  if (dismissBlock_) dismissBlock_();
}
