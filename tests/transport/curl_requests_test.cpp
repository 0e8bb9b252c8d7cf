// Requests with the default manager: real conditions, on loopback, and the KRNetStatus of each.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "krofx/core/buffer.h"
#include "krofx/core/string.h"
#include "krofx/security/certificate_id.h"
#include "krofx/transport/curl/curl_manager.h"
#include "krofx/transport/exchange/vyn_net_access.h"
#include "krofx/transport/exchange/vyn_net_request.h"
#include "support/buffers.h"
#include "transport/curl_probe.h"

namespace {

// Rounds whose pause would last an hour if nothing ended it, and the host's event code.
class LongRounds : public VYNWaitPlatform {
 public:
  VYNEventResult HandleOneEvent() override {
    if (!onEvent) return VYNEventResult_None;
    onEvent();
    return VYNEventResult_Handled;
  }
  void Pause(u32, VYNConnectionManager& manager) override {
    ++rounds;
    manager.VCWork(3600000);
  }

  std::function<void()> onEvent;
  int rounds = 0;
};

class CurlRequests : public CurlTest {
 protected:
  CurlRequests()
      : m_authority(TestCertificate::Authority("authority")),
        m_leaf(m_authority.IssueForLoopback()),
        m_access(&m_manager, &m_platform),
        m_request(nullptr) {
    m_access.SetTempFilePath(m_folder.c_str());
    EXPECT_EQ(m_access.InitConnection(), KRNetStatus_Success);
    m_request = m_access.NewNetRequest();
  }
  ~CurlRequests() override {
    m_access.DeleteNetRequest(m_request);
    EXPECT_EQ(m_access.EndConnection(), KRNetStatus_Success);
  }

  // A server that replies with the text that it received; by https with the given certificate.
  ServerPlan Echo(std::vector<TestCertificate> chain = {}) const {
    return {.script =
                [](ServerConnection& connection) {
                  const std::string request = connection.ReadRequest();
                  if (!request.empty()) connection.Write(HttpReply("200 OK", request));
                },
            .chain = std::move(chain)};
  }
  ServerPlan Answer(const std::string& reply) const {
    return {.script =
                [reply](ServerConnection& connection) {
                  connection.ReadRequest();
                  connection.Write(reply);
                },
            .chain = {}};
  }

  KRNetStatus Send(const std::string& url, const std::string& text = "<OFX>") {
    KRBuffer body(0, 0);
    Put(body, text);
    return m_request->Send(url.c_str(), &body);
  }

  // The status of a send to an https server with that certificate, the authority being trusted.
  KRNetStatus SendTo(const TestCertificate& leaf, s16 rootID = 7000) {
    TlsServer server(Echo({leaf}));
    Trust(m_authority, rootID);
    return Send(server.Url());
  }

  void Trust(const TestCertificate& root, s16 id) {
    const std::string der = root.Der();
    EXPECT_EQ(m_request->AddTrustedRootBER(der.data(), static_cast<u16>(der.size()), id), 1);
  }
  void Expect(const TestCertificate& certificate) {
    KRBuffer der(0, 0);
    Put(der, certificate.Der());
    KRCertID id;
    ASSERT_EQ(id.SetCertBER(&der), KRSecStatus_Success);
    KRBuffer* const text = id.GetEncodedCertIDPtr();
    EXPECT_EQ(m_request->AddExpectedSSLCertID(text->GetBufferPtr(),
                                              static_cast<u16>(text->GetBufferSize())),
              1);
  }

  std::string Reply() {
    KRBuffer reply(0, 0);
    EXPECT_EQ(m_request->LoadReply(&reply), KRNetStatus_Success);
    return Content(reply);
  }
  u32 Code() const {
    u32 http = 0;
    u32 error = 0;
    m_request->GetStatus(http, error);
    return error;
  }
  u32 HttpStatus() const {
    u32 http = 0;
    u32 error = 0;
    m_request->GetStatus(http, error);
    return http;
  }
  KRNetStatus StatusOf(const std::string& reply) {
    TlsServer server(Answer(reply));
    const KRNetStatus status = m_request->Get(server.Url().c_str());
    u32 size = 0;
    EXPECT_TRUE(status == KRNetStatus_Success ||
                m_request->GetReplySize(size) == KRNetStatus_NoReplySize);
    return status;
  }

  TestCertificate m_authority;
  TestCertificate m_leaf;
  LongRounds m_platform;
  VYNNetAccess m_access;
  KRNetRequest* m_request;
};

constexpr char kHosts[] = "DNS:localhost,IP:127.0.0.1";

TEST_F(CurlRequests, SendAndLoadTheReplyOverHttps) {
  TlsServer server(Echo({m_leaf}));
  Trust(m_authority, 7000);
  Expect(m_leaf);
  m_request->SetSaveHeaders(1);
  ASSERT_EQ(Send(server.Url()), KRNetStatus_Success);
  EXPECT_EQ(HttpStatus(), 200U);
  KRString name("content-length");
  KRString value;
  EXPECT_EQ(m_request->GetHeader(name, value), 1);
  const std::string reply = Reply();
  EXPECT_TRUE(reply.starts_with("POST /ofx HTTP/1.1\r\n")) << reply;
  EXPECT_NE(reply.find("\r\nContent-Type: application/x-ofx\r\n"), std::string::npos) << reply;
  EXPECT_TRUE(reply.ends_with("\r\n\r\n<OFX>")) << reply;
  EXPECT_EQ(m_temp.Entries(), 0U);
  EXPECT_LT(m_platform.rounds, 50);
}

TEST_F(CurlRequests, SendExtraHeadersWithATimeout) {
  TlsServer server(Echo());
  KRBuffer body(0, 0);
  Put(body, "<OFX>");
  char headers[] = "X-One: 1\r\nX-Two: 2\r\n";
  m_request->SetTimeout(60);
  ASSERT_EQ(m_request->SendPlusHeadersContent(server.Url().c_str(), &body, headers, "text/plain"),
            KRNetStatus_Success);
  const std::string reply = Reply();
  for (const char* const line : {"X-One: 1", "X-Two: 2", "Content-Type: text/plain"}) {
    EXPECT_NE(reply.find(std::string("\r\n") + line + "\r\n"), std::string::npos) << line;
  }
}

TEST_F(CurlRequests, SayThatAHeaderCannotBeSent) {
  TlsServer server(Echo());
  KRBuffer body(0, 0);
  Put(body, "<OFX>");
  char headers[] = "X-One: 1\rX-Two: 2\r\n";
  m_request->SetTimeout(60);
  EXPECT_EQ(m_request->SendPlusHeaders(server.Url().c_str(), &body, headers),
            KRNetStatus_ClientError);
  EXPECT_EQ(server.Accepted(), 0);
}

TEST_F(CurlRequests, SendHeadersWithNamesOfAllCharactersThatAreAllowed) {
  TlsServer server(Echo());
  KRBuffer body(0, 0);
  Put(body, "<OFX>");
  char headers[] =
      "\r\n\nAz09!#$%&'*+-.^_`|~: a\tb\xE9 \r\nX-Empty:  \t\r\ncontent-type: text/x-own\nX-Last:1";
  m_request->SetTimeout(60);
  ASSERT_EQ(m_request->SendPlusHeaders(server.Url().c_str(), &body, headers), KRNetStatus_Success);
  const std::string reply = Reply();
  for (const char* const line : {"Az09!#$%&'*+-.^_`|~: a\tb\xE9", "X-Empty:", "X-Last: 1"}) {
    EXPECT_NE(reply.find(std::string("\r\n") + line + "\r\n"), std::string::npos) << reply;
  }
  EXPECT_NE(reply.find("\r\ncontent-type: text/x-own\r\n"), std::string::npos) << reply;
  EXPECT_EQ(reply.find("Content-Type:"), std::string::npos) << "one content type only";
}

TEST_F(CurlRequests, SendNothingWithHeadersThatAreNone) {
  TlsServer server(Echo());
  KRBuffer body(0, 0);
  Put(body, "<OFX>");
  for (const char* const line : {"no colon", ": no name", "Na me: x", "X/Y: x", "X: a\x01",
                                 "X: \x7F", "@: x", "[: x", "{: x", "Content-Length: 5",
                                 "transfer-encoding: chunked", "EXPECT: 100-continue", "\r: x"}) {
    std::string headers = line;
    m_request->SetTimeout(60);
    EXPECT_EQ(m_request->SendPlusHeaders(server.Url().c_str(), &body, headers.data()),
              KRNetStatus_ClientError)
        << line;
  }
  EXPECT_EQ(server.Accepted(), 0);
}

TEST_F(CurlRequests, NameEachHttpStatus) {
  struct Row {
    u32 http;
    KRNetStatus status;
  };
  constexpr Row kRows[] = {
      {200, KRNetStatus_Success},     {201, KRNetStatus_Other},
      {202, KRNetStatus_Other},       {203, KRNetStatus_Other},
      {204, KRNetStatus_Other},       {301, KRNetStatus_Other},
      {302, KRNetStatus_Other},       {303, KRNetStatus_Other},
      {304, KRNetStatus_Other},       {400, KRNetStatus_ClientError},
      {401, KRNetStatus_ClientError}, {402, KRNetStatus_ClientError},
      {403, KRNetStatus_ClientError}, {404, KRNetStatus_ClientError},
      {405, KRNetStatus_ClientError}, {406, KRNetStatus_ClientError},
      {407, KRNetStatus_ClientError}, {408, KRNetStatus_TimedOut},
      {500, KRNetStatus_ServerError}, {501, KRNetStatus_ServerError},
      {502, KRNetStatus_ServerError}, {503, KRNetStatus_Unavailable},
      {504, KRNetStatus_Unavailable},
  };
  for (const Row& row : kRows) {
    EXPECT_EQ(StatusOf(HttpReply(std::to_string(row.http) + " Text", "x")), row.status) << row.http;
    EXPECT_EQ(HttpStatus(), row.http);
  }
}

TEST_F(CurlRequests, NameARefusedConnection) {
  EXPECT_EQ(Send("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/"), KRNetStatus_Refused);
}

TEST_F(CurlRequests, NameATimeOut) {
  TlsServer server(
      {.script = [](ServerConnection& connection) { connection.WaitForClient(); }, .chain = {}});
  m_request->SetTimeout(1);
  EXPECT_EQ(Send(server.Url()), KRNetStatus_TimedOut);
}

TEST_F(CurlRequests, NameACutConnection) {
  EXPECT_EQ(StatusOf(""), KRNetStatus_NetworkFailed);
  EXPECT_EQ(StatusOf("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf"),
            KRNetStatus_NetworkFailed);
}

TEST_F(CurlRequests, NameAHostWithoutAnAddress) {
  EXPECT_EQ(Send("http://krofx.invalid/"), KRNetStatus_NetworkFailed);
}

TEST_F(CurlRequests, NameBrokenTls) {
  TlsServer server({.script =
                        [](ServerConnection& connection) {
                          connection.ReadSome();
                          connection.Write("220 no TLS\r\n");
                        },
                    .chain = {}});
  EXPECT_EQ(Send("https" + server.Url().substr(4)), KRNetStatus_SslFailed);
  ServerPlan old = Echo({m_leaf});
  old.newestTls = TLS1_1_VERSION;
  TlsServer oldServer(old);
  Trust(m_authority, 7000);
  EXPECT_EQ(Send(oldServer.Url()), KRNetStatus_SslFailed);
}

TEST_F(CurlRequests, NameAnUnknownRoot) {
  TlsServer server(Echo({m_leaf}));
  EXPECT_EQ(Send(server.Url()), KRNetStatus_Untrusted);
  Trust(TestCertificate::Authority("other"), 7000);
  EXPECT_EQ(Send(server.Url()), KRNetStatus_Untrusted);
  Trust(TestCertificate::Authority("authority"), 7000);
  EXPECT_EQ(Send(server.Url()), KRNetStatus_Untrusted);
}

TEST_F(CurlRequests, NameAnotherHostsCertificate) {
  EXPECT_EQ(SendTo(m_authority.Issue({.name = "other", .hosts = "DNS:bank.example"})),
            KRNetStatus_BadCertificate);
}

TEST_F(CurlRequests, NameAnExpiredCertificate) {
  EXPECT_EQ(
      SendTo(m_authority.Issue({.name = "old", .hosts = kHosts, .notAfter = "20010101000000Z"})),
      KRNetStatus_BadCertificate);
}

TEST_F(CurlRequests, NameACertificateThatIsNotYetValid) {
  EXPECT_EQ(
      SendTo(m_authority.Issue({.name = "new", .hosts = kHosts, .notBefore = "99970101000000Z"})),
      KRNetStatus_BadCertificate);
}

TEST_F(CurlRequests, NameACertificateThatIsNotExpected) {
  Expect(m_authority.IssueForLoopback());
  EXPECT_EQ(SendTo(m_leaf), KRNetStatus_UnexpectedCertificate);
}

TEST_F(CurlRequests, TakeEitherExpectedCertificate) {
  Expect(m_authority.IssueForLoopback());
  Expect(m_leaf);
  EXPECT_EQ(SendTo(m_leaf), KRNetStatus_Success);
}

TEST_F(CurlRequests, RefuseAChainThatEndsInTheFamily3000) {
  EXPECT_EQ(SendTo(m_leaf, 3000), KRNetStatus_Other);
  EXPECT_EQ(Code(), 1671U);
}

TEST_F(CurlRequests, TakeAChainThatEndsBelowTheFamily3000) {
  const TestCertificate between = m_authority.Issue({.name = "between", .isAuthority = true});
  TlsServer server(Echo({between.IssueForLoopback(), between}));
  Trust(between, 2000);
  Trust(m_authority, 3000);
  EXPECT_EQ(Send(server.Url()), KRNetStatus_Success);
}

TEST_F(CurlRequests, TakeAnyServerWhenNothingIsVerifiedAndNothingExpected) {
  TlsServer server(Echo({TestCertificate::SelfSigned({.name = "own"})}));
  m_request->SetSSLVerifyCert(0);
  EXPECT_EQ(Send(server.Url()), KRNetStatus_Success);
}

TEST_F(CurlRequests, HoldToTheirRootsWhenNothingIsVerified) {
  TlsServer server(Echo({TestCertificate::SelfSigned({.name = "own"})}));
  m_request->SetSSLVerifyCert(0);
  Trust(m_authority, 7000);
  EXPECT_EQ(Send(server.Url()), KRNetStatus_Untrusted);
  EXPECT_EQ(SendTo(m_authority.Issue({.name = "old", .notAfter = "20010101000000Z"})),
            KRNetStatus_Success);
}

TEST_F(CurlRequests, HoldToTheExpectedCertificateWhenNothingIsVerified) {
  const TestCertificate own = TestCertificate::SelfSigned({.name = "own"});
  m_request->SetSSLVerifyCert(0);
  Expect(own);
  TlsServer right(Echo({own}));
  EXPECT_EQ(Send(right.Url()), KRNetStatus_Success);
  TlsServer wrong(Echo({m_leaf}));
  EXPECT_EQ(Send(wrong.Url()), KRNetStatus_UnexpectedCertificate);
}

TEST_F(CurlRequests, NameAUrlThatCannotBeUsed) {
  EXPECT_EQ(Send("ftp://127.0.0.1/"), KRNetStatus_ClientError);
  EXPECT_EQ(Send("file:///etc/passwd"), KRNetStatus_ClientError);
  EXPECT_EQ(Send("127.0.0.1/ofx"), KRNetStatus_ClientError);
}

TEST_F(CurlRequests, DoNotStartForAnHttpsUrlInOtherLetters) {
  TlsServer server(Echo({m_leaf}));
  EXPECT_EQ(Send("HTTPS" + server.Url().substr(5)), KRNetStatus_NotStarted);
  EXPECT_EQ(server.Accepted(), 0);
}

TEST_F(CurlRequests, NameAReplyOverTheLimit) {
  m_manager.SetReplyLimit(4);
  EXPECT_EQ(StatusOf(HttpReply("200 OK", "12345")), KRNetStatus_Other);
  EXPECT_EQ(Code(), VYNCurlCode_ReplyTooLarge);
}

TEST_F(CurlRequests, DoNotFollowRedirects) {
  TlsServer other(Echo());
  EXPECT_EQ(StatusOf(HttpReply("301 Moved", "", "Location: " + other.Url() + "\r\n")),
            KRNetStatus_Other);
  EXPECT_EQ(other.Accepted(), 0);
}

// Counts events of a host that always has one.
class BusyHost : public VYNWaitPlatform {
 public:
  VYNEventResult HandleOneEvent() override {
    ++events;
    return VYNEventResult_Handled;
  }
  void Pause(u32 milliseconds, VYNConnectionManager& manager) override {
    manager.VCWork(milliseconds);
  }
  long events = 0;
};

TEST_F(CurlRequests, HandleOneEventInATenthOfASecondHoweverManyPiecesAReplyComesIn) {
  TlsServer server({.script =
                        [](ServerConnection& connection) {
                          connection.ReadRequest();
                          connection.Write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
                          for (int i = 0; i < 200; ++i) {
                            connection.Write("1\r\nx\r\n");
                            connection.WaitUntilTaken();
                          }
                          connection.Write("0\r\n\r\n");
                        },
                    .chain = {}});
  BusyHost host;
  VYNNetAccess access(&m_manager, &host);
  access.SetTempFilePath(m_folder.c_str());
  ASSERT_EQ(access.InitConnection(), KRNetStatus_Success);
  KRNetRequest* const request = access.NewNetRequest();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(request->Get(server.Url().c_str()), KRNetStatus_Success);
  const auto tenths = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count() /
                      100;
  EXPECT_LE(host.events, tenths + 1);
  access.DeleteNetRequest(request);
}

TEST_F(CurlRequests, AreAbortedByTheHostsEventCode) {
  TlsServer server(
      {.script = [](ServerConnection& connection) { connection.WaitForClient(); }, .chain = {}});
  m_platform.onEvent = [&] { EXPECT_EQ(m_request->Abort(), KRNetStatus_Success); };
  EXPECT_EQ(Send(server.Url()), KRNetStatus_Other);
  EXPECT_EQ(Code(), VYNCurlCode_Cancelled);
  EXPECT_LE(m_platform.rounds, 1);
}

TEST_F(CurlRequests, LeaveNoFileBehindAFailure) {
  EXPECT_EQ(StatusOf(HttpReply("500 Error", "secrets")), KRNetStatus_ServerError);
  EXPECT_EQ(m_temp.Entries(), 0U);
  EXPECT_EQ(Send("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/"), KRNetStatus_Refused);
  EXPECT_EQ(m_temp.Entries(), 0U);
}

TEST_F(CurlRequests, ShowNoSecretInTheirLog) {
  static std::string log;
  log.clear();
  m_access.SetLogCallback([](const char* text, u16, const char*) { log += text; });
  TlsServer server(Echo());
  const std::string url = server.Url();
  KRBuffer body(0, 0);
  Put(body, "secret-body");
  char headers[] = "Authorization: secret-header\r\n";
  m_request->SetTimeout(60);
  EXPECT_EQ(m_request->SendPlusHeaders(("http://user:secret-url@" + url.substr(7)).c_str(), &body,
                                       headers),
            KRNetStatus_Success);
  EXPECT_EQ(m_request->SendPlusHeaders("http://user:secret-url@127.0.0.1:1/", &body, headers),
            KRNetStatus_Refused);
  EXPECT_FALSE(log.empty());
  EXPECT_EQ(log.find("secret"), std::string::npos) << log;
}

TEST(CurlDefault, IsWhatAnAccessObjectOfItsOwnUses) {
  TlsServer server({.script =
                        [](ServerConnection& connection) {
                          connection.Write(HttpReply("200 OK", connection.ReadRequest()));
                        },
                    .chain = {}});
  TempFolder folder;
  VYNNetAccess access;
  access.SetTempFilePath(folder.Path().c_str());
  ASSERT_EQ(access.InitConnection(), KRNetStatus_Success);
  KRNetRequest* const request = access.NewNetRequest();
  EXPECT_EQ(request->Get(server.Url().c_str()), KRNetStatus_Success);
  KRBuffer reply(0, 0);
  EXPECT_EQ(request->LoadReply(&reply), KRNetStatus_Success);
  EXPECT_TRUE(Content(reply).starts_with("GET /ofx HTTP/1.1\r\n"));
  access.DeleteNetRequest(request);
  EXPECT_EQ(access.EndConnection(), KRNetStatus_Success);
  EXPECT_EQ(folder.Entries(), 0U);
}

}  // namespace
