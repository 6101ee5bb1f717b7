#pragma once

#include "support/LocalWebServer.h"

#include <gtest/gtest.h>

#include <memory>

// A fixture whose whole suite shares one of the tests' web servers (the script
// ZESTRA_WEB_SERVER that the test target names); `Base` is the fixture's own
// base. Every test first checks that the server is up.
template <typename Base = ::testing::Test>
class WebServerSuite : public Base
{
protected:
    static void SetUpTestSuite()
    {
        ensureCoreApplication();
        s_server = std::make_unique<LocalWebServer>(QStringLiteral(ZESTRA_WEB_SERVER));
    }

    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override
    {
        Base::SetUp();
        ASSERT_TRUE(s_server->running()) << "the test web server did not start";
    }

    static inline std::unique_ptr<LocalWebServer> s_server;
};
