#pragma once
// The pass-key of a view's internals: what the renderer draws instead of the model (presentation state), the
// hook that lets animation blocks see each change, and the link from a root view to its controller. Only the
// classes below can make a key, so only they can call the members of UIView that take one; tests reach them
// through UIViewTestAPI in the test support.

class UIViewInternalsKey {
private:
  UIViewInternalsKey() = default;

  friend class CAKeyframeAnimation;
  friend class LayerTransition;
  friend class UIViewAnimation;
  friend class UIViewController;
  friend class UIViewTestAPI;
};
