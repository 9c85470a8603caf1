/*
 * Tests how text is read as an IP address and what the result says about loopback and subnets. The
 * first table is put to both IPAddress and QHostAddress with one set of expected values, so a row
 * fails when either departs from it. The second looks at prefix lengths alone.
 */
#include "Network/IPAddress.h"

#include <QHostAddress>
#include <gtest/gtest.h>

// Each text as the address of a reachability watcher, checked against QHostAddress, which read them before.
TEST(IPAddressTest, ParsingLoopbackAndTheLinkLocalSubnetAgreeWithQt) {
  struct Case {
    const char* text;
    // True when the text is no address; loopback and linkLocal are then expected to be false.
    bool null;
    bool loopback;
    bool linkLocal;
  } cases[] = {
      {"0.0.0.0", false, false, false},
      {"127.0.0.1", false, true, false},
      {"127.255.3.4", false, true, false},
      {" 127.0.0.1 ", false, true, false},
      {"128.0.0.1", false, false, false},
      {"169.254.0.0", false, false, true},
      {"169.254.200.7", false, false, true},
      {"169.255.0.1", false, false, false},
      {"10.0.0.1", false, false, false},
      {"::1", false, true, false},
      {"::", false, false, false},
      {"::2", false, false, false},
      {"fe80::1%eth0", false, false, false},
      {"::ffff:127.0.0.1", false, true, false},
      {"::ffff:169.254.1.1", false, false, false},
      {"2001:db8::8a2e:370:7334", false, false, false},
      {"", true, false, false},
      {"localhost", true, false, false},
      {"256.0.0.1", true, false, false},
      {"1.2.3.4.5", true, false, false},
      {"1::2::3", true, false, false},
      {"127.0.0.1x", true, false, false},
  };
  const IPAddress linkLocal(QStringLiteral("169.254.0.0"));
  const QHostAddress qtLinkLocal(QStringLiteral("169.254.0.0"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const IPAddress address(QString::fromLatin1(c.text));
    EXPECT_EQ(address.isNull(), c.null);
    EXPECT_EQ(address.isLoopback(), c.loopback);
    EXPECT_EQ(address.isInSubnet(linkLocal, 16), c.linkLocal);
    QHostAddress qt;
    EXPECT_EQ(!qt.setAddress(QString::fromLatin1(c.text)), c.null);
    EXPECT_EQ(qt.isLoopback(), c.loopback);
    EXPECT_EQ(qt.isInSubnet(qtLinkLocal, 16), c.linkLocal);
  }
  EXPECT_EQ(IPAddress::anyIPv4(), IPAddress(QStringLiteral("0.0.0.0")));
  EXPECT_EQ(IPAddress::anyIPv4().family(), IPAddress::Family::IPv4);
}

TEST(IPAddressTest, SubnetPrefixesOfEveryLength) {
  // The third byte, 129, is 10000001 in binary. A prefix of 17 compares only its top bit, so 128
  // matches, while 24 compares it whole and does not. A prefix of 33 exceeds the address, and "::"
  // is of another family.
  const IPAddress address(QStringLiteral("192.168.129.5"));
  struct Case {
    const char* subnet;
    int prefix;
    bool inside;
  } cases[] = {
      {"192.168.128.0", 17, true}, {"192.168.128.0", 24, false}, {"192.168.129.0", 24, true},
      {"0.0.0.0", 0, true},        {"192.168.129.5", 32, true},  {"192.168.129.4", 32, false},
      {"192.168.129.4", 31, true}, {"192.168.129.0", 33, false}, {"::", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.subnet) + "/" + std::to_string(c.prefix));
    EXPECT_EQ(address.isInSubnet(IPAddress(QString::fromLatin1(c.subnet)), c.prefix), c.inside);
  }
  const IPAddress v6(QStringLiteral("2001:db8:1234::1"));
  EXPECT_TRUE(v6.isInSubnet(IPAddress(QStringLiteral("2001:db8::")), 32));
  EXPECT_FALSE(v6.isInSubnet(IPAddress(QStringLiteral("2001:db9::")), 32));
  // In 0x1234 the low byte is 00110100. Its first two bits equal those of 0x1200 and its third
  // does not, so 42 bits match and 43 do not.
  EXPECT_TRUE(v6.isInSubnet(IPAddress(QStringLiteral("2001:db8:1200::")), 42));
  EXPECT_FALSE(v6.isInSubnet(IPAddress(QStringLiteral("2001:db8:1200::")), 43));
}
