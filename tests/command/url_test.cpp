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
  EXPECT_EQ(url.user, "ada:secret@");
  EXPECT_EQ(url.host, "bank.example");
  EXPECT_EQ(Url("https://bank.example/@ofx").user, "");
  EXPECT_EQ(Url("https://127.0.0.1@bank.example/").host, "bank.example");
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
}

TEST(Url, ShowsWhatIsNotSecret) {
  for (const char* const text :
       {"https://bank.example:8443/ofx", "https://[::1]:8443/ofx", "https://[::1]/ofx",
        "https://bank.example/@ofx", "https://bank.example/a:b/ofx", "bank.example:443",
        "file:/a@b", "file:///home/a:b/x.ofx"}) {
    EXPECT_EQ(Url(text).Shown(), text);
  }
}

TEST(Url, TellsThisMachineFromOthers) {
  EXPECT_TRUE(Url("http://127.0.0.1:80/").IsLoopback());
  EXPECT_TRUE(Url("http://127.1.2.3/").IsLoopback());
  EXPECT_TRUE(Url("http://localhost/").IsLoopback());
  EXPECT_TRUE(Url("http://[::1]/").IsLoopback());
  EXPECT_FALSE(Url("http://128.0.0.1/").IsLoopback());
  EXPECT_FALSE(Url("http://127.0.0.1.bank.example/").IsLoopback());
  EXPECT_FALSE(Url("http://localhost.bank.example/").IsLoopback());
  EXPECT_FALSE(Url("http://127.0.0.1@bank.example/").IsLoopback());
}

}  // namespace
}  // namespace krofx::command
