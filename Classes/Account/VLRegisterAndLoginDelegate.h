#pragma once
// An opener of the login screen that wants to hear of a successful login (with loginStyle 1).

class VLRegisterAndLoginDelegate {
public:
  virtual ~VLRegisterAndLoginDelegate() = default;
  virtual void getLogin() = 0;
};
