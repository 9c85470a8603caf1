#pragma once
// Objects that archive their fields under keys (the phone's NSCoding). The archive stores the class name;
// the unarchiver creates a blank instance through the factory registered for that name, makes it known
// (so that objects referring back to it get this very instance) and then lets it fill itself.

#include <QString>

class KeyedArchiver;
class KeyedUnarchiver;

class NSCoding {
public:
  virtual ~NSCoding() = default;

  virtual QString archiveClassName() const = 0;
  virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
  virtual void initWithCoder(KeyedUnarchiver& coder) = 0;
};
