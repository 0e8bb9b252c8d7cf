// Many exchanges, and exchanges without memory: nothing is left over.

#include <filesystem>
#include <string>

#include "support/failing_allocation.h"
#include "transport/vyn_fixture.h"

namespace {

class VYNEnduranceTest : public ConnectedVYNTest {};

std::size_t OpenDescriptors() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

TEST_F(VYNEnduranceTest, LeavesNothingBehindAfterAThousandExchanges) {
  const std::size_t before = OpenDescriptors();
  request->SetSaveHeaders(1);
  request->SetTimeout(30);
  AddRoot(4000);
  manager.script.headers = "Server: x\r\n";
  for (int round = 0; round < 1000; ++round) {
    manager.script.chain = {{RootBytes()}, round % 5 == 4 ? 1000u : 4000u, 0};
    manager.script.rounds = round % 3;
    manager.calls.clear();
    if (round % 7 == 6) platform.PostQuit();
    const KRNetStatus status = round % 2 == 0 ? Get("https://bank/") : Send("https://bank/", "OFX");
    if (status == KRNetStatus_Success && round % 11 != 0) {
      KRBuffer target(0, 0);
      request->LoadReply(&target);
    }
    platform.events.clear();
  }
  request.reset();
  EXPECT_EQ(folder.Entries(), 0u);
  EXPECT_EQ(manager.Live(), 0u);
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(VYNEnduranceTest, FailsCleanlyWhicheverAllocationFails) {
  const KRString url("https://user:secret@bank/");
  KRBuffer body(0, 0);
  Put(body, "OFX");
  const std::string der = RootBytes();
  manager.script.chain = {{der}, 4000, 0};
  manager.script.headers = "Server: x\r\n";
  bool whole = false;
  for (std::size_t nth = 1; !whole; ++nth) {
    ASSERT_LT(nth, 500u);
    SCOPED_TRACE(nth);
    manager.calls.clear();
    KRBuffer target(0, 0);
    std::size_t allocations = 0;
    u16 loaded = 0;
    {
      const FailingAllocation failing(nth);
      KRNetRequest* const made = access->NewNetRequest();
      if (made != nullptr) {
        made->SetSaveHeaders(1);
        made->AddTrustedRootBER(der.data(), static_cast<u16>(der.size()), 4000);
        made->AddExpectedSSLCertID(RootBytesID().c_str(), 28);
        made->AddExpectedSSLCertName("bank");
        if (made->Send(url, &body) == KRNetStatus_Success) {
          loaded = made->LoadReply(&target) == KRNetStatus_Success ? 1 : 0;
        }
        access->DeleteNetRequest(made);
      }
      allocations = krofx::internal::AllocationFailure::Count();
    }
    whole = allocations < nth;
    EXPECT_EQ(manager.Live(), 0u);
    EXPECT_EQ(folder.Entries(), 0u);
    if (loaded == 1) {
      EXPECT_EQ(Content(target), "reply");
    }
    EXPECT_TRUE(loaded == 1 || !whole);
    for (const std::string& line : Texts()) {
      EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }
  }
}

}  // namespace
