#pragma once
// The editing state of a text input and the commands the keyboard sends it, shared by UITextField and
// UITextView: the text with its attributes, the selection and the marked text of an input method (all in UTF-16
// units, never splitting a surrogate pair), the typing attributes new text takes, and the first-responder
// sequence that brings the keyboard up and down. The owning view asks its delegate through the callbacks given
// and announces changes in its own way (control events, delegate calls, notifications).

#include "NSAttributedString.h"
#include "NSRange.h"
#include "UITextInputTraits.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class NSTextStorage;
class UIView;

class TextEditor {
public:
  // Asked before typed text replaces a range; false refuses the change.
  using ShouldChange = std::function<bool(const NSRange& range, const QString& replacement)>;
  // Where the caret keys take the caret: a character back or on, the start or end of the line it is in.
  enum class CaretMove { Left, Right, LineStart, LineEnd };
  // The steps of becoming or resigning first responder that belong to the view.
  struct ResponderSteps {
    std::function<bool()> shouldChange;  // the delegate's should-begin or should-end; none allows
    std::function<bool()> change;        // the responder chain's own become or resign
    std::function<void()> didChange;     // the view's announcements
  };

  TextEditor() = default;
  TextEditor(const TextEditor&) = delete;
  TextEditor& operator=(const TextEditor&) = delete;

  const NSAttributedString& attributedText() const { return text_; }
  const QString& text() const { return text_.string(); }
  // Plain text takes the typing attributes. Either setter ends a composition and puts the caret at the end.
  void setText(const QString& text);
  void setAttributedText(const NSAttributedString& text);
  // Attributes typed text takes; they follow the character before the caret whenever the selection moves.
  const NSTextAttributes& typingAttributes() const { return typingAttributes_; }
  void setTypingAttributes(const NSTextAttributes& attributes) { typingAttributes_ = attributes; }
  // Merges attributes into the whole text and the typing attributes (a view's font or colour).
  void addAttributesToAll(const NSTextAttributes& attributes);
  // A storage that holds the text from now on: every edit goes through it (and its restyling), and the text read
  // here is the storage's as of the last edit or `syncWithStorage`. Its present text is kept.
  void setTextStorage(std::shared_ptr<NSTextStorage> storage);
  const std::shared_ptr<NSTextStorage>& textStorage() const { return storage_; }
  // Takes the storage's text after it was edited from outside; the selection is clamped to it.
  void syncWithStorage();

  NSRange selectedRange() const { return selectedRange_; }
  // True when the selection moved.
  bool setSelectedRange(const NSRange& range);
  std::optional<NSRange> markedRange() const { return markedRange_; }
  NSRange clampedRange(const NSRange& range) const;
  // Ends a composition where it stands, then moves; a selection collapses to its side. True when it moved.
  bool moveCaret(CaretMove move);

  bool isEditing() const { return editing_; }
  bool beginEditing(const ResponderSteps& steps, const std::shared_ptr<UIView>& inputView, UIKeyboardType type);
  bool endEditing(const ResponderSteps& steps);

  // Each returns true when the text changed and the owner should announce it.
  bool insertText(const QString& text, const ShouldChange& shouldChange);
  bool deleteBackward(const ShouldChange& shouldChange);
  // The delete-forward key: the selection, or the character after the caret.
  bool deleteForward(const ShouldChange& shouldChange);
  bool setMarkedText(const QString& markedText, const NSRange& selectedRange);
  bool unmarkText();
  // Empties the text without asking (the clear button, clears-on-begin).
  void clear();

private:
  void replace(const NSRange& range, const QString& replacement);
  // Every change of the characters: in the storage when there is one. `attributes` set over the new characters.
  void replaceCharacters(const NSRange& range, const QString& replacement, const NSTextAttributes* attributes);
  void followSelection();

  NSMutableAttributedString text_;
  std::shared_ptr<NSTextStorage> storage_;
  NSTextAttributes typingAttributes_;
  NSRange selectedRange_;
  std::optional<NSRange> markedRange_;
  bool editing_ = false;
  // Set by `syncWithStorage`, so that an edit takes the storage's text only once.
  bool syncedWithStorage_ = false;
};
