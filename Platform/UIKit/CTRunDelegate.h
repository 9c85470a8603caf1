#pragma once
// Sizes a placeholder in laid-out text: the text frames ask the callbacks for the ascent, descent and width of
// each character under the delegate and draw nothing there. The delegate keeps its reference alive and calls
// `dealloc` with it when it goes; attributed strings and the frames made from them hold the delegate, so the
// reference lives as long as any of them. Compared by identity.

#include <functional>
#include <memory>

struct CTRunDelegateCallbacks {
  std::function<double(void* reference)> getAscent;
  // As the reference reports it: fonts give their descender, zero or negative.
  std::function<double(void* reference)> getDescent;
  std::function<double(void* reference)> getWidth;
  std::function<void(void* reference)> dealloc;
};

class CTRunDelegate {
public:
  static std::shared_ptr<const CTRunDelegate> create(CTRunDelegateCallbacks callbacks,
                                                     std::shared_ptr<void> reference);
  CTRunDelegate(CTRunDelegateCallbacks callbacks, std::shared_ptr<void> reference);
  ~CTRunDelegate();
  CTRunDelegate(const CTRunDelegate&) = delete;
  CTRunDelegate& operator=(const CTRunDelegate&) = delete;

  // A missing callback answers 0.
  double ascent() const;
  double descent() const;
  double width() const;
  void* reference() const { return reference_.get(); }

private:
  static double ask(const std::function<double(void*)>& callback, void* reference);

  CTRunDelegateCallbacks callbacks_;
  std::shared_ptr<void> reference_;
};
