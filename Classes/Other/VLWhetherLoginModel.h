#pragma once
// Whether somebody is logged in, asked by screens at the moment of use (the session record can be replaced).

class VLWhetherLoginModel {
public:
  VLWhetherLoginModel() = delete;
  static bool userWhetherLogin();
};
