#pragma once
// Attributed text that a text system lays out and a class can derive from, as on the phone: a subclass may keep
// the characters in its own store by overriding the four primitives (the string, the attributes at an index,
// replacing characters, setting attributes); everything else is built on them. Each primitive edit is reported
// with `edited` between `beginEditing` and `endEditing` (an unbracketed edit is a batch of its own); when the
// outermost batch ends, `processEditing` runs once over the union of the edited ranges and then tells the layout
// managers, which tell their text views. Ranges are UTF-16 units. Main thread only.

#include "NSAttributedString.h"
#include "NSRange.h"

#include <memory>
#include <vector>

class NSLayoutManager;

class NSTextStorage : public std::enable_shared_from_this<NSTextStorage> {
public:
  enum EditActions : int { EditedAttributes = 1, EditedCharacters = 2 };

  NSTextStorage() = default;
  NSTextStorage(const NSTextStorage&) = delete;
  NSTextStorage& operator=(const NSTextStorage&) = delete;
  virtual ~NSTextStorage() = default;

  // Primitives.
  virtual QString string() const { return contents_.string(); }
  // Out of range gives no attributes and an empty range.
  virtual NSTextAttributes attributesAtIndex(qint64 index, NSRange* effectiveRange = nullptr) const;
  virtual void replaceCharactersInRange(const NSRange& range, const QString& string);
  virtual void setAttributes(const NSTextAttributes& attributes, const NSRange& range);

  qint64 length() const { return string().size(); }
  // The whole text with its attributes, read through the primitives.
  NSAttributedString attributedString() const;
  void setAttributedString(const NSAttributedString& text);
  // Merged into each run of the range.
  void addAttributes(const NSTextAttributes& attributes, const NSRange& range);
  // A null value removes the attribute.
  void addAttribute(const QString& name, const NSAttributeValue& value, const NSRange& range);
  NSAttributeValue attribute(const QString& name, qint64 index, NSRange* effectiveRange = nullptr) const;
  // The whole lines (each with its line end) that hold the range.
  NSRange lineRangeForRange(const NSRange& range) const;

  void beginEditing() { ++editingDepth_; }
  void endEditing();
  // Told by the primitives: what changed, the range as it was before, and how much longer the text got.
  void edited(int actions, const NSRange& range, qint64 changeInLength);
  // The pending batch: the range as it is now, the change in length and the actions (0 when none).
  NSRange editedRange() const { return editedRange_; }
  qint64 changeInLength() const { return changeInLength_; }
  int editedMask() const { return editedMask_; }

  // Restyles after a batch of edits; an override ends by calling this one, which tells the layout managers.
  virtual void processEditing();

  // The storage keeps its layout managers (they keep their containers); a text view keeps its storage.
  void addLayoutManager(const std::shared_ptr<NSLayoutManager>& layoutManager);
  void removeLayoutManager(const NSLayoutManager* layoutManager);

protected:
  // The attributes of `text` at an index with the run they hold over: the default primitive, for subclasses that
  // keep their own attributed string.
  static NSTextAttributes attributesOfText(const NSAttributedString& text, qint64 index, NSRange* effectiveRange);

private:
  NSMutableAttributedString contents_;
  std::vector<std::shared_ptr<NSLayoutManager>> layoutManagers_;
  int editingDepth_ = 0;
  int editedMask_ = 0;
  NSRange editedRange_;
  qint64 changeInLength_ = 0;
};
