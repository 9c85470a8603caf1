#pragma once
// The value of an attribute set by name on attributed text: a shared object of any type, or a text. Objects are
// compared by identity (two values are equal when they hold the same object), texts by their characters. An
// object is read back as the type it was stored as: store it under a common base to read back any subclass.

#include <QString>
#include <any>
#include <memory>

class NSAttributeValue {
public:
  NSAttributeValue() = default;
  NSAttributeValue(const QString& text) : text_(text), isText_(true) {}
  NSAttributeValue(const char* text) : NSAttributeValue(QString::fromUtf8(text)) {}
  template <class T>
  NSAttributeValue(std::shared_ptr<T> object) : identity_(object.get()), object_(std::move(object)) {}

  bool isNull() const { return !isText_ && identity_ == nullptr; }
  bool isText() const { return isText_; }
  // Empty when the value is no text.
  const QString& text() const { return text_; }
  // Null when the value holds no object of exactly this type.
  template <class T>
  std::shared_ptr<T> object() const {
    const auto* held = std::any_cast<std::shared_ptr<T>>(&object_);
    return held ? *held : nullptr;
  }
  const void* identity() const { return identity_; }

  bool operator==(const NSAttributeValue& other) const {
    return isText_ == other.isText_ && identity_ == other.identity_ && text_ == other.text_;
  }

private:
  QString text_;
  bool isText_ = false;
  const void* identity_ = nullptr;
  std::any object_;
};
