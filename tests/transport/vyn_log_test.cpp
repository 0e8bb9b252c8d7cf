// The log: every line word for word, at its level, and never with a secret in it.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "krofx/transport/exchange/internal/log_line.h"
#include "support/failing_allocation.h"
#include "transport/vyn_fixture.h"

namespace {

using krofx::internal::LoggableUrl;
using krofx::internal::LogLine;

class VYNLogTest : public VYNTest {
 public:
  bool Logged(const std::string& text, u16 level) const {
    const Line wanted{text, level, false};
    return std::find(Lines().begin(), Lines().end(), wanted) != Lines().end();
  }
  void Judge(u32 rootID, u16 error) {
    const std::string der = RootBytes();
    SSLCertificateChain chain = {nullptr, static_cast<u16>(der.size()), der.data()};
    VYNNetRequest::VYNSSLCertificateCallback(&chain, rootID, error, request.get(), 0, 0);
  }
};

struct LineRow {
  const char* where;
  std::function<void(VYNLogTest&)> act;
  std::string text;
  u16 level = 1;
};

std::vector<LineRow> EveryLine() {
  const std::string received = "received \"DZdEYXA3E8t0ky0qday8cUsoEmY=\"";
  return {
      {"IsNetworkSetup",
       [](VYNLogTest& t) {
         t.manager.needsCode = 11;
         t.access->IsNetworkSetup();
       },
       "***VYN: VY_IspConfig_NeedsToConfigure returns 11"},
      {"VCOpenInet failed",
       [](VYNLogTest& t) {
         t.manager.openError = 12;
         t.access->InitConnection();
       },
       "***VYN: VCOpenInet returns 12"},
      {"VCConnect failed",
       [](VYNLogTest& t) {
         t.manager.connectCode = 13;
         t.access->InitConnection();
       },
       "***VYN: VCConnect returns 13"},
      {"VCCloseInet failed",
       [](VYNLogTest& t) {
         t.manager.closeCode = 14;
         t.access->EndConnection();
       },
       "***VYN: VCCloseInet returns 14"},
      {"Get starts", [](VYNLogTest& t) { t.Get("http://b/"); },
       "VYN: Beginning get from http://b/"},
      {"Get ends",
       [](VYNLogTest& t) {
         t.manager.script.result = 1517;
         t.Get("http://b/");
       },
       "VYN: End get from http://b/, netstatus 27"},
      {"VCGetFileRequest failed",
       [](VYNLogTest& t) {
         t.manager.createError = 15;
         t.Get("http://b/");
       },
       "***VYN: VCGetFileRequest returns 15"},
      {"root rejected in Get",
       [](VYNLogTest& t) {
         t.manager.refusedRoot = 4000;
         t.manager.rootCode = 16;
         t.AddRoot(4000);
         t.Get("https://b/");
       },
       "***VYN VCAddTrustedRoot:  16 (Get)"},
      {"SSL options rejected in Get",
       [](VYNLogTest& t) {
         t.manager.sslCode = 17;
         t.Get("https://b/");
       },
       "***VYN VCSetSSLInfo:  17 (Get)"},
      {"HTTP options rejected",
       [](VYNLogTest& t) {
         t.manager.httpCode = 18;
         t.request->SetTimeout(1);
         t.Get("http://b/");
       },
       "***VYN VCSetHTTPInfo:  18"},
      {"VCInitiate failed in Get",
       [](VYNLogTest& t) {
         t.manager.initiateCode = 19;
         t.Get("http://b/");
       },
       "***VYN: VCInitiate returns 19"},
      {"send starts", [](VYNLogTest& t) { t.Send("http://b/", "x"); },
       "VYN: Beginning send to http://b/"},
      {"send ends",
       [](VYNLogTest& t) {
         t.manager.script.result = 1531;
         t.Send("http://b/", "x");
       },
       "VYN: End send to http://b/, netstatus 26"},
      {"VCSendDataRequest failed",
       [](VYNLogTest& t) {
         t.manager.createError = 20;
         t.Send("http://b/", "x");
       },
       "***VYN VCSendDataRequest:  20"},
      {"root rejected in a send",
       [](VYNLogTest& t) {
         t.manager.refusedRoot = 4000;
         t.manager.rootCode = 21;
         t.AddRoot(4000);
         t.Send("https://b/", "x");
       },
       "***VYN VCAddTrustedRoot:  21 (Send)"},
      {"SSL options rejected in a send",
       [](VYNLogTest& t) {
         t.manager.sslCode = 22;
         t.Send("https://b/", "x");
       },
       "***VYN VCSetSSLInfo:  22 (Send)"},
      {"VCInitiate failed in a send",
       [](VYNLogTest& t) {
         t.manager.initiateCode = 23;
         t.Send("http://b/", "x");
       },
       "***VYN VCInitiate:  23"},
      {"VCCancel failed",
       [](VYNLogTest& t) {
         t.manager.cancelCode = 24;
         t.platform.Post([&t] { t.request->Abort(); });
         t.Get("http://b/");
       },
       "***VYN VCCancel:  24"},
      {"finished with an error",
       [](VYNLogTest& t) {
         t.manager.script.result = 1699;
         t.Get("http://b/");
       },
       "***VYN kVYFInished: returns 1699"},
      {"certificate error", [](VYNLogTest& t) { t.Judge(4000, 65535); },
       "***VYN: SSL certificate error: 65535"},
      {"group 3000 refused", [](VYNLogTest& t) { t.Judge(3000, 0); },
       "***VYN: VeriSign Class 3 PCA is not accepted as a trusted root."},
      {"one expected ID",
       [](VYNLogTest& t) {
         t.request->AddExpectedSSLCertID("AB=", 3);
         t.Judge(4000, 0);
       },
       "***VYN: SSL Cert ID failure: Expecting \"AB=\", " + received},
      {"two expected IDs",
       [](VYNLogTest& t) {
         t.request->AddExpectedSSLCertID("AB=", 3);
         t.request->AddExpectedSSLCertID("CD=", 3);
         t.Judge(4000, 0);
       },
       "***VYN: SSL Cert ID failure: Expecting \"AB=\" or \"CD=\", " + received},
      {"accepted", [](VYNLogTest& t) { t.Judge(4001, 0); },
       "VYN: Received trusted root 4001 (RSA Secure Server CA)", 3},
  };
}

class EveryVYNLine : public VYNLogTest, public testing::WithParamInterface<std::size_t> {};

TEST_P(EveryVYNLine, IsWrittenWordForWordAtItsLevelWithoutExtra) {
  const LineRow row = EveryLine()[GetParam()];
  row.act(*this);
  std::string all;
  for (const std::string& text : Texts()) all += text + "\n";
  EXPECT_TRUE(Logged(row.text, row.level)) << row.where << ", which logged\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Table, EveryVYNLine, testing::Range<std::size_t>(0, EveryLine().size()));

TEST_F(VYNLogTest, IsOptional) {
  access->SetLogCallback(nullptr);
  EXPECT_EQ(Get("http://b/"), KRNetStatus_Success);
  EXPECT_EQ(Lines().size(), 0u);
  LogLine(nullptr, 1, "to nobody %d", 1);
}

TEST_F(VYNLogTest, ShowsLongUrlsWhole) {
  for (const std::size_t length : {1000u, 2023u, 2024u, 2025u, 2048u, 60000u}) {
    Lines().clear();
    const std::string url = "http://b/" + std::string(length - 9, 'p');
    EXPECT_EQ(Get(url.c_str()), KRNetStatus_Success);
    EXPECT_EQ(Texts()[0], "VYN: Beginning get from " + url);
    EXPECT_EQ(Texts()[1], "VYN: End get from " + url + ", netstatus 0");
  }
}

TEST_F(VYNLogTest, CutsALineItHasNoMemoryFor) {
  const std::string text(5000, 't');
  const FailingAllocation failing(1, true);
  LogLine(access.get(), 1, "%s", text.c_str());
  EXPECT_EQ(Texts(), std::vector<std::string>{std::string(2047, 't')});
}

TEST_F(VYNLogTest, ShowsExpectedIdsOfAnyLength) {
  const std::string id(3000, 'i');
  request->AddExpectedSSLCertID(id.data(), 3000);
  Judge(4000, 0);
  EXPECT_NE(Texts()[0].find("Expecting \"" + id + "\", received"), std::string::npos);
}

TEST_F(VYNLogTest, HidesThePasswordOfAUrlAndSendsItAllTheSame) {
  EXPECT_EQ(Get("http://jo:secret@b/x"), KRNetStatus_Success);
  EXPECT_EQ(Send("http://jo:secret@b/x", "OFX"), KRNetStatus_Success);
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{"VYN: Beginning get from http://*********@b/x",
                                      "VYN: End get from http://*********@b/x, netstatus 0",
                                      "VYN: Beginning send to http://*********@b/x",
                                      "VYN: End send to http://*********@b/x, netstatus 0"}));
  EXPECT_EQ(manager.calls[0], "VCGetFileRequest(null, http://jo:secret@b/x)");
}

struct UrlRow {
  const char* url;
  const char* shown;
};

TEST(LoggableUrl, HasStarsForUserPasswordAndFragmentAndNothingElse) {
  for (const UrlRow& row :
       std::vector<UrlRow>{{"https://jo:pw@b/", "https://*****@b/"},
                           {"https://jo:pw@b", "https://*****@b"},
                           {"https://:pw@b/", "https://***@b/"},
                           {"https://jo:@b/", "https://***@b/"},
                           {"https://jo@b/", "https://**@b/"},
                           {"https://jo@b:8080/", "https://**@b:8080/"},
                           {"https://jo:123456@b/", "https://*********@b/"},
                           {"https://@b/", "https://@b/"},
                           {"https://b/", "https://b/"},
                           {"https://b:8080/", "https://b:8080/"},
                           {"https://b:65535/", "https://b:65535/"},
                           {"https://b:00443", "https://b:00443"},
                           {"https://b:65536/x", "https://b:*******"},
                           {"https://b:123456", "https://b:******"},
                           {"https://b:8080/jo:x@y", "https://***********@y"},
                           {"https://b:8080/x", "https://b:8080/x"},
                           {"https://b:/x@y", "https://****@y"},
                           {"https://b/x@y", "https://***@y"},
                           {"https://b/jo:x@y", "https://******@y"},
                           {"https://b?m=x@y", "https://*****@y"},
                           {"https://b?m=jo:x@y", "https://********@y"},
                           {"https://b/x%40y?m=%3A", "https://b/x%40y?m=%3A"},
                           {"https://b/x#y", "https://b/x#*"},
                           {"https://b#x#y", "https://b#***"},
                           {"https://b/x?m=1#x@y", "https://***********"},
                           {"https://b/x#jo:x@y", "https://**********"},
                           {"https://jo@b/#", "https://**@b/#"},
                           {"https://jo:pw@b/?m=x@y", "https://************@y"},
                           {"https://jo:pw@b/?m=x#y", "https://*****@b/?m=x#*"},
                           {"https://jo@b/?m=x@y", "https://*********@y"},
                           {"https://jo:p@w@b/", "https://******@b/"},
                           {"https://jo:p:w@b:8080/", "https://******@b:8080/"},
                           {"https://jo:p/w@b/", "https://******@b/"},
                           {"https://jo:p?w@b/", "https://******@b/"},
                           {"https://jo:p#w@b/", "https://*********"},
                           {"https://jo:pw@[::1]:8080/", "https://*****@[::1]:8080/"},
                           {"https://[::1]:8080/x@y", "https://************@y"},
                           {"https://[::1]/x@y", "https://*******@y"},
                           {"https://[::1]:80/w@b", "https://**********@b"},
                           {"https://aB+c/d==@b/x", "https://********@b/x"},
                           {"https://aB+c?d@b/x", "https://******@b/x"},
                           {"https:/jo:pw@b/", "https:/*****@b/"},
                           {"https:///jo:pw@b/", "https:///*****@b/"},
                           {"jo:pw@b/", "*****@b/"},
                           {"jo:pw@b/?u=http://x/", "*****@b/?u=http://x/"},
                           {"jo@b/ofx", "**@b/ofx"},
                           {"file://c|/dir/a@b.ofx", "file://c|/dir/a@b.ofx"},
                           {"file:///dir:1/a.ofx", "file:///dir:1/a.ofx"},
                           {"file:///a%20@b#1.ofx", "file:///a%20@b#1.ofx"},
                           {"b:8080/x", "b:8080/x"},
                           {" https://b:8080/x", " https://b:8080/x"},
                           {"c:\\\\x", "c:\\\\x"},
                           {"http://", "http://"},
                           {"@", "@"},
                           {":@", "*@"},
                           {"#", "#"},
                           {"", ""}}) {
    EXPECT_STREQ(LoggableUrl(row.url).Text(), row.shown) << row.url;
  }
}

TEST(LoggableUrl, HidesWhatCouldBeAPasswordInTextsThatAreNoPlainUrls) {
  for (const char* const url : {" https://u:secret@h/",
                                "\thttps://u:secret@h/",
                                "\"https://u:secret@h/\"",
                                "<https://u:secret@h/>",
                                "https;//u:secret@h/",
                                "https_x://u:secret@h/",
                                "https://[u:secret@127.0.0.1]/",
                                "https:\\\\u:secret@h/",
                                "https://u%3Asecret@h/",
                                "https://user:secret/",
                                "https:u:secret@h/",
                                "https://[::1@u:secret@h/",
                                "//u:secret@h/",
                                "https ://u:secret@h/",
                                "ht\ntps://u:secret@h",
                                "https://u:\x01secret@h/",
                                "https://b[/u:secret@h",
                                "u/secret@h",
                                "https://jo;secret@h/",
                                "u:sec/secret@h",
                                "https://u:1234/secret@h/",
                                "https://u:1234?secret@h/",
                                "https://u:12#secret@h/",
                                "https://u:/secret@h/",
                                "https://u:1/secret@h/x?y=@z",
                                "https://d/u:secret@h/",
                                "https://h/ https://u:secret@h/",
                                "https://u:x@h/,https://u:secret@h/",
                                "file:https://u:secret@h/",
                                "FILE://u:secret@h/",
                                "https://u:x/secret",
                                " https://u:secret%40h/",
                                "\xef\xbb\xbfhttps://u:secret/",
                                "<https://u:secret%40h/>",
                                "https;//u:secret%40h/",
                                "https_x://u:secret/",
                                "https://[u:secret]/",
                                "https://[u:secret",
                                "https://u:x@h:secret/",
                                "@u:secret",
                                "https://secret@h/",
                                "secret@h/ofx",
                                "https%3A%2F%2Fu%3Asecret%40h%2F",
                                "https%253A%252F%252Fu%253Asecret%2540h",
                                "<https://u%3Asecret%40h/>",
                                "https://u%3Asecret%40h/",
                                "https://u%3Ax/secret%40h/",
                                "https://x@u%3Asecret%40h/",
                                "https://secret:@h/",
                                "https://secret:x-key@h/",
                                "https://h/#secret",
                                "https://h#secret@h",
                                "https://h#h@secret",
                                "https://secret/gh==@bank.example/ofx",
                                "https://key/with/secret@127.0.0.1/",
                                "https://AbC+dEf?secret@bank.example/ofx",
                                "https://key#secret@bank.example/",
                                "https://[::1]:80/secret@h",
                                "https://b:8080/secret@h",
                                "h/#secret",
                                "https://u:secret\uFF20h/",
                                "https://u:secret\uFE6Bh/",
                                "https://u\uFF1Asecret\uFF20h/",
                                "https://u\uFE55secret\uFE6Bh:1/",
                                "https://u\uFE13secret\uFF20h/",
                                "https://u\uFF1Asecret@h/",
                                "https\uFF1A//u:secret\uFF20h/",
                                "u\uFF1Asecret\uFF20h/",
                                "u:secret"}) {
    EXPECT_EQ(std::string(LoggableUrl(url).Text()).find("secret"), std::string::npos) << url;
  }
}

TEST_F(VYNLogTest, ShowsNoControlCharacters) {
  Get("http://b/\x1b[2J\r\nforged line\x7f");
  EXPECT_EQ(Texts()[0], "VYN: Beginning get from http://b/?[2J??forged line?");
  Lines().clear();
  Get("http://b/\xc3\x9b\xe2\x82\x9b\x9b"
      "2J\xc2\x9b"
      "2J\xe2\x82\xc2\xa7");
  EXPECT_EQ(Texts()[0],
            "VYN: Beginning get from http://b/\xc3\x9b\xe2\x82\x9b?2J??2J\xe2?\xc2\xa7");
  request->AddExpectedSSLCertID("A\nB", 3);
  Lines().clear();
  Judge(4000, 0);
  EXPECT_NE(Texts()[0].find("Expecting \"A?B\""), std::string::npos);
}

TEST(LoggableUrl, ShowsNothingWithoutMemoryToMask) {
  const FailingAllocation failing(1);
  EXPECT_STREQ(LoggableUrl("https://jo:pw@b/").Text(), "***");
}

}  // namespace
