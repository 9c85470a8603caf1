#pragma once
// One in-process DevServer per test binary, started on a free loopback port the first time a test asks for it.
// Before every test case its overrides and request log are cleared and the connections of silent answers closed.
// Use the fixture class, or TestServer::shared() from helpers that are not fixtures.

#include "DevServer.h"

#include <gtest/gtest.h>

namespace TestServer {

DevServer& shared();

}  // namespace TestServer

class DevServerFixture : public ::testing::Test {
protected:
  static DevServer& server() { return TestServer::shared(); }
  static QString rootUrl() { return server().rootUrl(); }
  // server root + "/vorlaversion1/version1_3"
  static QString baseUrl() { return server().baseUrl(); }
  // server root + "/vorlaversion1"
  static QString shortBaseUrl() { return server().shortBaseUrl(); }
  // Renames an account until the case ends, as its user does in a program of their own: the server's accounts
  // outlive a case, so the next case finds the account as it was.
  static void renameForTheCase(const QString& phone, const QString& name);
};
