#pragma once
// What the forgotten-password form (phone and code) hands to its controller; the form checks nothing.

#include <QString>

class VLForgetPasswordDelegte {
public:
  virtual ~VLForgetPasswordDelegte() = default;
  virtual void popToSuperNavigation(qint64 tag) = 0;
  virtual void endEdit() = 0;
  virtual void getIdentifyCode(const QString& phone) = 0;
  virtual void nextStep(const QString& phone, const QString& withIdentifyCode) = 0;
};
