#pragma once
// A test fixture for sessions on a scratch copy of the demo data; the process state is
// fresh again after each test.
#include <gtest/gtest.h>

#include <functional>

#include "screens/settings.h"
#include "shell/shell.h"
#include "support/session_run.h"

namespace sessiontest {

class DemoSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.ok()) << dir.error; }
  void TearDown() override { shell::resetProcessState(); }

  void writeSettings(const std::function<void(screens::Settings&)>& change) {
    ASSERT_TRUE(sessiontest::writeSettings(dir.path(), change));
  }
  // A run that is expected to start and complete.
  sessiontest::Run run(uint32_t frames, const Script& script,
                      const sessiontest::Options& o = {}) {
    sessiontest::Run r = runSession(dir.path(), frames, script.text(), o);
    EXPECT_EQ(r.status, 0) << r.error;
    return r;
  }

  DemoDir dir;
};

}  // namespace sessiontest
