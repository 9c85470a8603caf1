#pragma once
// What the first-profile form hands to its controller: the keyboard lift, the avatar button and the nickname
// with the chosen sex (empty when none was chosen). The form checks nothing.

#include <QString>

class VLPersonInfoSetDelegte {
public:
  virtual ~VLPersonInfoSetDelegte() = default;
  // `y`: the login button's bottom, which must stay above the keyboard.
  virtual void startEdit(double y) = 0;
  virtual void endEdit() = 0;
  virtual void choosePhoto() = 0;
  virtual void pushMainView(const QString& nickName, const QString& withUserSex) = 0;
};
