/*
 * Answers whether a user is logged in from the session's flag.
 */
#include "VLWhetherLoginModel.h"

#include "VLLoginSingle.h"

bool VLWhetherLoginModel::userWhetherLogin() { return VLLoginSingle::newinstance()->isLogined; }
