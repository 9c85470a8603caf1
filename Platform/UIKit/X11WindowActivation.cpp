/*
 * Sends the window's root an activation request in the form a task bar uses. activate() takes Qt's
 * X connection, checks the function table from xcb(), then asks the X server for the root and the
 * atom, waiting for each reply. The message goes out only when all of these were obtained.
 */
#include "X11WindowActivation.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QLibrary>
#include <QWindow>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// _NET_ACTIVE_WINDOW's source indication of a pager or task bar, which acts for the user.
constexpr uint32_t kSourceTaskBar = 2;

struct XcbCalls {
  decltype(&xcb_intern_atom) internAtom = nullptr;
  decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
  decltype(&xcb_query_tree) queryTree = nullptr;
  decltype(&xcb_query_tree_reply) queryTreeReply = nullptr;
  decltype(&xcb_send_event) sendEvent = nullptr;
  decltype(&xcb_flush) flush = nullptr;

  // atomNamed() and rootOf() call through the pointers unchecked, so this must hold before either
  // is used.
  bool resolved() const { return internAtom && internAtomReply && queryTree && queryTreeReply && sendEvent && flush; }
};

template <class Function>
void resolve(QLibrary& library, const char* name, Function& function) {
  // The cast is unchecked: the name must be that of the function the field's type was taken from.
  // A symbol not found leaves null.
  function = reinterpret_cast<Function>(library.resolve(name));
}

// Resolved once and kept, failures included. QLibrary's destructor does not unload the library, so
// the pointers outlive the local object.
const XcbCalls& xcb() {
  static const XcbCalls calls = [] {
    QLibrary library(QStringLiteral("xcb"), 1);
    XcbCalls found;
    resolve(library, "xcb_intern_atom", found.internAtom);
    resolve(library, "xcb_intern_atom_reply", found.internAtomReply);
    resolve(library, "xcb_query_tree", found.queryTree);
    resolve(library, "xcb_query_tree_reply", found.queryTreeReply);
    resolve(library, "xcb_send_event", found.sendEvent);
    resolve(library, "xcb_flush", found.flush);
    return found;
  }();
  return calls;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const QByteArray& name) {
  const XcbCalls& calls = xcb();
  // The 0 lets the server create a missing atom, so no atom means the request failed. The caller
  // owns xcb replies and frees them; freeing null is harmless.
  xcb_intern_atom_reply_t* reply =
      calls.internAtomReply(connection, calls.internAtom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window) {
  const XcbCalls& calls = xcb();
  xcb_query_tree_reply_t* reply = calls.queryTreeReply(connection, calls.queryTree(connection, window), nullptr);
  const xcb_window_t root = reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
  std::free(reply);
  return root;
}

}  // namespace

bool X11WindowActivation::activate(const QWindow& window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection || !xcb().resolved()) return false;
  // Read only after the X11 check, since on other platforms winId() is not an X window id.
  const auto id = xcb_window_t(window.winId());
  const xcb_window_t root = rootOf(connection, id);
  const xcb_atom_t activeWindow = atomNamed(connection, QByteArrayLiteral("_NET_ACTIVE_WINDOW"));
  if (root == XCB_WINDOW_NONE || activeWindow == XCB_ATOM_NONE) return false;
  // Zeroed, so the third data field, the requestor's own active window, says none.
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = activeWindow;
  message.data.data32[0] = kSourceTaskBar;
  message.data.data32[1] = XCB_CURRENT_TIME;
  // This mask on the root reaches the window manager, which selects substructure redirection
  // there.
  xcb().sendEvent(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                  reinterpret_cast<const char*>(&message));
  // xcb buffers requests, so the message might otherwise wait. True means it was sent, not that
  // the window manager complied.
  xcb().flush(connection);
  return true;
}
