#pragma once
// The content server as the program's `--demo` opens it: a module of its own (DemoServerModule.cpp), so that a
// launch without `--demo` neither maps nor relocates Qt WebSockets and the server's code. Only Qt types cross
// between the module and the program. The module exports a single C function, named by kDemoServerEntry, that
// starts a server on a free loopback port and hands it over, or answers null when no port is free; its scripting
// routes are on only when asked for (the picture tour pushes through them).

#include <QString>

class DemoServer {
public:
  virtual ~DemoServer() = default;
  // "http://127.0.0.1:<port>".
  virtual QString rootUrl() const = 0;
};

using DemoServerEntry = DemoServer* (*)(bool scripting);
inline constexpr char kDemoServerEntry[] = "vorlaStartDemoServer";
