// The parts of a URL by which the command decides.

#include "banks/url.h"

#include <gtest/gtest.h>

namespace krofx::command {
namespace {

TEST(Url, KnowsSchemesInLettersOfAnyCase) {
  EXPECT_EQ(Url("HTTPS://bank.example/ofx").Text(), "https://bank.example/ofx");
  EXPECT_EQ(Url("File:/a").scheme, "file");
  EXPECT_EQ(Url("bank.example").scheme, "");
}

TEST(Url, FindsTheHost) {
  EXPECT_EQ(Url("https://bank.example").host, "bank.example");
  EXPECT_EQ(Url("https://bank.example:8443/ofx").host, "bank.example");
  EXPECT_EQ(Url("https://bank.example?a=//b/").host, "bank.example");
  EXPECT_EQ(Url("https://[::1]:8443/ofx").host, "[::1]");
  EXPECT_EQ(Url("https://[::1]/ofx").host, "[::1]");
  EXPECT_EQ(Url("https://:8443/ofx").host, "");
  EXPECT_EQ(Url("https:/bank.example").host, "");
}

TEST(Url, FindsAUserInFrontOfTheHost) {
  const Url url("https://ada:secret@bank.example/ofx");
  EXPECT_TRUE(url.hasUser);
  EXPECT_EQ(url.host, "bank.example");
  EXPECT_TRUE(Url("https://@bank.example/ofx").hasUser);
  EXPECT_TRUE(Url("https://:secret@bank.example/ofx").hasUser);
  for (const char* const text : {"https://bank.example/@ofx", "https://bank.example?@ofx",
                                 "https://bank.example#@ofx", "https://bank.example/a:b@c"}) {
    EXPECT_FALSE(Url(text).hasUser) << text;
    EXPECT_EQ(Url(text).host, "bank.example") << text;
  }
  EXPECT_EQ(Url("https://127.0.0.1@bank.example/").host, "bank.example");
}

// The host must be the one that is connected to, however it is written.
TEST(Url, FindsTheHostThatTheTransportConnectsTo) {
  const struct {
    const char* text;
    const char* host;
  } kCases[] = {{"http://127.1/", "127.0.0.1"},
                {"http://2130706433/", "127.0.0.1"},
                {"http://0x7f000001/", "127.0.0.1"},
                {"http://0177.0.0.1/", "127.0.0.1"},
                {"http://%31%32%37.0.0%2e1/", "127.0.0.1"},
                {"http://[0:0:0:0:0:0:0:1]:80/", "[::1]"},
                {"http://[fe80::1%25eth0]/", "[fe80::1%eth0]"},
                {"http://bank.example:/", "bank.example"},
                {"http://bank.example:80/", "bank.example"},
                {"http://bank.example./", "bank.example."},
                {"http://BANK.example/", "BANK.example"},
                {"http://bank.example/\u00e4", "bank.example"}};
  for (const auto& each : kCases) EXPECT_EQ(Url(each.text).host, each.host) << each.text;
}

TEST(Url, HasNoHostWhenProgramsUnderstandItInDifferentWays) {
  for (const char* const text : {"http://127.0.0.1\\@bank.example:18555/",
                                 "https://bank.example\\@127.0.0.1:1/ofx",
                                 "http://127.0.0.1\\bank.example/",
                                 "http://bank.example/a\\b",
                                 "http:\\\\bank.example/",
                                 "http://ada@secret@bank.example/",
                                 "http://ada@127.0.0.1@[::1]/",
                                 "http://127.0.0.1%40bank.example/",
                                 "http://127.0.0.1%5c@bank.example\t/",
                                 "http://127.0.0.1%2fbank.example/",
                                 "http://127.0.0.1%00.bank.example/",
                                 "http://bank.example%20/",
                                 "http://bank.example /",
                                 "http://bank.example\n/",
                                 "http://bank.example\x7f/",
                                 "http://bank.example;a/",
                                 "http://ada\uFF20bank.example/",
                                 "http://127.0.0.1\uFF1A80/",
                                 "http://[::1/",
                                 "http://[::1]a/",
                                 "http://bank.example:80:90/",
                                 "http://bank.example:99999/",
                                 "http://bank.example:80a/",
                                 "https:///bank.example/",
                                 "https:/bank.example/",
                                 "ftp://bank.example/"}) {
    EXPECT_EQ(Url(text).host, "") << text;
    EXPECT_FALSE(Url(text).IsLoopback()) << text;
  }
}

TEST(Url, KnowsWhichTextsAreAddressesOfProxies) {
  for (const char* const text :
       {"http://proxy.example:3128", "https://proxy.example", "socks5h://127.0.0.1:1080",
        "proxy.example:3128", "http://ada:secret@proxy.example:3128", "HTTP://proxy.example"}) {
    EXPECT_TRUE(IsProxyAddress(text)) << text;
  }
  for (const char* const text :
       {"", "bogus", "://", "http://", "file:///etc/passwd", "ftp://proxy.example",
        "http://proxy.example:x", "http://proxy .example", "http://proxy\\@bank.example"}) {
    EXPECT_FALSE(IsProxyAddress(text)) << text;
  }
}

TEST(Url, ShowsNothingSecret) {
  EXPECT_EQ(Url("https://bank.example/ofx?key=secret").Shown(), "https://bank.example/ofx");
  EXPECT_EQ(Url("https://bank.example/ofx#secret").Shown(), "https://bank.example/ofx");
  EXPECT_EQ(Url("https://ada:secret@bank.example/ofx").Shown(), "https://bank.example/ofx");
  EXPECT_EQ(Url("ada:secret@bank.example/ofx").Shown(), "bank.example/ofx");
  EXPECT_EQ(Url("ada@bank.example").Shown(), "bank.example");
  EXPECT_EQ(Url("bank.example/ofx?key=secret").Shown(), "bank.example/ofx");
  EXPECT_EQ(Url("https://ada:1234/secret@bank.example/ofx").Shown(), "https://bank.example/ofx");
  EXPECT_EQ(Url("https://ada:12?secret@bank.example/ofx").Shown(), "https://bank.example/ofx");
  EXPECT_EQ(Url("https://ada:secret%40bank.example/ofx").Shown(), "https://ada");
  EXPECT_EQ(Url("https://ada:se/cret").Shown(), "https://ada");
  EXPECT_EQ(Url("https;//ada:secret@bank.example").Shown(), "https;//bank.example");
  EXPECT_EQ(Url(" ada:secret").Shown(), " ada");
  EXPECT_EQ(Url("https://bank.example\\@127.0.0.1/ofx").Shown(), "https://127.0.0.1/ofx");
  for (const char* const text :
       {"https://key+x/gh==@bank.example/ofx", "https://key?gh@bank.example/",
        "https://key#gh@bank.example/", "https://bank.example/@ofx"}) {
    EXPECT_EQ(Url(text).Shown(), "https://***");
  }
}

// A keyboard for Japanese gives the wide forms, and a URL may have been escaped as a whole.
TEST(Url, ShowsNoPasswordBeforeAnAtOfAnotherForm) {
  for (const char* const text :
       {"https://u:sekret\uFF20127.0.0.1:1/", "https://u:sekret\uFE6B127.0.0.1:1/",
        "https://u:sekret%40127.0.0.1:1/", "https://u\uFF1Asekret@127.0.0.1:1/",
        "https://u\uFF1Asekret\uFF20127.0.0.1:1/", "u:sekret%40127.0.0.1:1/x",
        "https\uFF1A//u:sekret\uFF20127.0.0.1:1/x", "https://u:sekret=40127.0.0.1:1/",
        "u:sekret\uFF20127.0.0.1:1/x", "https://1:sekret:127.0.0.1:1/",
        "https://u%3Asekret%40127.0.0.1:1/", "https%3A//u%3Asekret%40127.0.0.1/"}) {
    EXPECT_EQ(Url(text).Shown().find("sekret"), std::string::npos) << Url(text).Shown();
  }
  EXPECT_EQ(Url("https://u:sekret%40127.0.0.1:1/").Shown(), "https://***");
}

TEST(Url, KnowsWhichProxiesHaveAPassword) {
  for (const char* const text :
       {"http://ada:secret@proxy.example:3128", "http://ada:@proxy.example",
        "http://:secret@proxy.example", "ada:secret@proxy.example:3128",
        "socks5h://ada:secret@127.0.0.1:1080"}) {
    EXPECT_TRUE(HasPassword(text)) << text;
  }
  for (const char* const text : {"", "http://proxy.example:3128", "proxy.example:3128",
                                 "http://ada@proxy.example", "http://[::1]:3128"}) {
    EXPECT_FALSE(HasPassword(text)) << text;
  }
}

TEST(Url, ShowsWhatIsNotSecret) {
  for (const char* const text :
       {"https://bank.example:8443/ofx", "https://[::1]:8443/ofx", "https://[::1]/ofx",
        "https://bank.example/a:b/ofx", "bank.example:443", "https://bank.example/a%40b",
        "https://b\u00fccher.example/", "http://[fe80::1%25eth0]:80/ofx", "file:/a@b",
        "file:///home/a:b/x.ofx"}) {
    EXPECT_EQ(Url(text).Shown(), text);
  }
}

TEST(Url, TellsThisMachineFromOthers) {
  EXPECT_TRUE(Url("http://127.0.0.1:80/").IsLoopback());
  EXPECT_TRUE(Url("http://127.1.2.3/").IsLoopback());
  EXPECT_TRUE(Url("http://127.1/").IsLoopback());
  EXPECT_TRUE(Url("http://localhost/").IsLoopback());
  EXPECT_TRUE(Url("http://LocalHost/").IsLoopback());
  EXPECT_TRUE(Url("http://[::1]/").IsLoopback());
  EXPECT_FALSE(Url("http://128.0.0.1/").IsLoopback());
  EXPECT_FALSE(Url("http://127.0.0.1.bank.example/").IsLoopback());
  EXPECT_FALSE(Url("http://localhost.bank.example/").IsLoopback());
  EXPECT_FALSE(Url("http://127.0.0.1@bank.example/").IsLoopback());
}

}  // namespace
}  // namespace krofx::command
