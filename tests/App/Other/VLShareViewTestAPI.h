#pragma once
// Lets each case build the share sheet afresh, for its own screen size and QQ state.

#include "Other/VLShareView.h"

class VLShareViewTestAPI {
public:
  static void forgetInstance() { VLShareView::instance().reset(); }
};
