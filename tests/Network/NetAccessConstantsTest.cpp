/*
 * Pins the numbers behind three of the program's own enums to those of their Qt Network
 * counterparts. Each table pairs a constant with Qt's, and a loop compares the two as integers. A
 * value that differs therefore fails here instead of being misread at run time.
 */
#include "Network/NetAccessBackend.h"

#include <QNetworkInformation>
#include <QNetworkReply>
#include <gtest/gtest.h>

// The program knows Qt Network's values only through its own constants, since it does not link Qt Network.
TEST(NetAccessConstantsTest, TransportErrorsAndReadingsHaveQtsValues) {
  // Nothing checks that the table is complete, so a value added to TransportError is covered only
  // once it has a row here.
  const std::pair<TransportError, QNetworkReply::NetworkError> errors[] = {
      {TransportError::NoError, QNetworkReply::NoError},
      {TransportError::ConnectionRefused, QNetworkReply::ConnectionRefusedError},
      {TransportError::RemoteHostClosed, QNetworkReply::RemoteHostClosedError},
      {TransportError::HostNotFound, QNetworkReply::HostNotFoundError},
      {TransportError::Timeout, QNetworkReply::TimeoutError},
      {TransportError::OperationCanceled, QNetworkReply::OperationCanceledError},
      {TransportError::SslHandshakeFailed, QNetworkReply::SslHandshakeFailedError},
      {TransportError::TemporaryNetworkFailure, QNetworkReply::TemporaryNetworkFailureError},
      {TransportError::NetworkSessionFailed, QNetworkReply::NetworkSessionFailedError},
      {TransportError::ProtocolUnknown, QNetworkReply::ProtocolUnknownError},
      {TransportError::ProtocolFailure, QNetworkReply::ProtocolFailure},
  };
  // The two sides are different enum types, so they are compared as int. EXPECT_EQ carries on
  // after a mismatch, and one run shows every wrong pair.
  for (const auto& [ours, qts] : errors) EXPECT_EQ(int(ours), int(qts));

  using QtReachability = QNetworkInformation::Reachability;
  const std::pair<NetworkReachability, QtReachability> reachabilities[] = {
      {NetworkReachability::Unknown, QtReachability::Unknown},
      {NetworkReachability::Disconnected, QtReachability::Disconnected},
      {NetworkReachability::Local, QtReachability::Local},
      {NetworkReachability::Site, QtReachability::Site},
      {NetworkReachability::Online, QtReachability::Online},
  };
  for (const auto& [ours, qts] : reachabilities) EXPECT_EQ(int(ours), int(qts));

  using QtMedium = QNetworkInformation::TransportMedium;
  const std::pair<NetworkTransportMedium, QtMedium> media[] = {
      {NetworkTransportMedium::Unknown, QtMedium::Unknown},   {NetworkTransportMedium::Ethernet, QtMedium::Ethernet},
      {NetworkTransportMedium::Cellular, QtMedium::Cellular}, {NetworkTransportMedium::WiFi, QtMedium::WiFi},
      {NetworkTransportMedium::Bluetooth, QtMedium::Bluetooth},
  };
  // A failure prints the two numbers but not the constants' names; look the number up in the table
  // to find the row.
  for (const auto& [ours, qts] : media) EXPECT_EQ(int(ours), int(qts));
}
