// velmora-cli behind a proxy: every request of a run goes through the proxy it names or the
// *_proxy variables give, no_proxy sends a host direct, and a proxy that refuses makes failed
// reads whose lines name it (never its password).
#include "cli/command_line.h"
#include "cli/run_command.h"
#include "cli_process.h"
#include "market/sample_market.h"
#include "support/counting_proxy.h"
#include "support/loopback_server.h"
#include "support/private_data_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>

namespace velmora::cli {
namespace {

::testing::Environment* const data_home = testing::UsePrivateDataHome();

// Sets an environment variable for as long as it lives, then puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(char const* name, std::string const& value)
        : m_name(name)
    {
        if (char const* old = std::getenv(name))
            m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    ScopedVariable(ScopedVariable const&) = delete;
    ScopedVariable& operator=(ScopedVariable const&) = delete;

private:
    char const* m_name;
    std::optional<std::string> m_old;
};

// The proxy variables, none set, so that the machine's own cannot change a run.
constexpr char const* ProxyVariables[]
    = {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"};

class CliProxy : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (char const* name : ProxyVariables) {
            if (std::getenv(name))
                m_cleared.emplace_back(name, std::getenv(name));
            unsetenv(name);
        }
        ASSERT_TRUE(market.Start());
    }
    void TearDown() override
    {
        for (auto const& [name, value] : m_cleared)
            setenv(name.c_str(), value.c_str(), 1);
    }

    // One page of the item search with credit levels and dates: pages, status images and
    // credit pages, read by both kinds of read.
    std::vector<std::string> Items(std::vector<std::string> more = {}) const
    {
        return Concatenated(Concatenated({"items", "--keyword", "连衣裙", "--end-page", "1", "--show-credit",
                                             "--show-date", "--no-journal"},
                                std::move(more)),
            EndpointOptions(market.Endpoints()));
    }

    std::vector<std::string> MarketTargets() const
    {
        std::vector<std::string> targets;
        for (auto const& request : market.AllRequests())
            targets.push_back(request.target);
        return targets;
    }

    market::SampleMarket market;

private:
    std::vector<std::pair<std::string, std::string>> m_cleared;
};

TEST_F(CliProxy, EveryRequestOfARunGoesThroughTheProxy)
{
    Output const direct = RunCli(Items());
    ASSERT_EQ(direct.status, ExitFinished) << direct.err;
    ASSERT_FALSE(direct.out.empty());

    struct Case {
        std::string_view name;
        std::string credentials; // "user:password" the proxy asks for; empty: none
        char const* variable; // the variable that names the proxy; none: --proxy does
    };
    Case const cases[] = {
        {"--proxy", {}, nullptr},
        {"--proxy with user and password", "reader:s3cret", nullptr},
        {"http_proxy", {}, "http_proxy"},
        {"all_proxy", {}, "all_proxy"},
        {"http_proxy with user and password", "reader:s3cret", "http_proxy"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        testing::CountingProxy proxy(c.credentials);
        std::string address = proxy.Address();
        if (!c.credentials.empty())
            address.insert(std::string_view("http://").size(), c.credentials + "@");
        std::optional<ScopedVariable> variable;
        std::vector<std::string> option;
        if (c.variable)
            variable.emplace(c.variable, address);
        else
            option = {"--proxy", address};
        market.ClearRequests();

        Output const through = RunCli(Items(option));
        EXPECT_EQ(through.status, ExitFinished) << through.err;
        EXPECT_EQ(through.out, direct.out);
        // The market had the requests the proxy passed on, no more, no fewer.
        auto const targets = proxy.Targets();
        EXPECT_GT(targets.size(), 1u);
        EXPECT_EQ(targets.size(), market.AllRequests().size());
        for (auto const& target : targets)
            EXPECT_TRUE(target.starts_with("http://127.0.0.1:")) << target;
    }
}

TEST_F(CliProxy, NoProxySendsTheNamedHostsDirect)
{
    testing::CountingProxy proxy;
    ScopedVariable const http_proxy("http_proxy", proxy.Address());
    ScopedVariable const no_proxy("no_proxy", "localhost,127.0.0.1");
    Output const run = RunCli(Items());
    EXPECT_EQ(run.status, ExitFinished) << run.err;
    EXPECT_FALSE(run.out.empty());
    EXPECT_FALSE(market.AllRequests().empty());
    EXPECT_TRUE(proxy.Targets().empty());
}

TEST_F(CliProxy, AProxyThatRefusesMakesFailedReadsThatNameIt)
{
    testing::RefusingPort refusing;
    std::string const shown = "http://127.0.0.1:" + std::to_string(refusing.Port());
    struct Case {
        std::string_view name;
        std::string proxy;
        char const* variable;
    };
    Case const cases[] = {
        {"--proxy", shown, nullptr},
        {"--proxy with user and password",
            "http://reader:s3cret@127.0.0.1:" + std::to_string(refusing.Port()), nullptr},
        {"http_proxy", shown, "http_proxy"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<ScopedVariable> variable;
        std::vector<std::string> option;
        if (c.variable)
            variable.emplace(c.variable, c.proxy);
        else
            option = {"--proxy", c.proxy};
        market.ClearRequests();
        Output const run = RunCli(Items(option));
        EXPECT_EQ(run.status, ExitReadsFailed);
        EXPECT_NE(run.err.find("through the proxy " + shown + ":"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("s3cret"), std::string::npos) << run.err;
        EXPECT_TRUE(market.AllRequests().empty());
    }
}

TEST_F(CliProxy, AProxyAddressIsCheckedBeforeAnyRequest)
{
    for (std::string_view bad : {"127.0.0.1:3128", "ftp://127.0.0.1:21", "http://", "socks4://127.0.0.1:1080",
             "http://:3128", "http://bad host:1"}) {
        SCOPED_TRACE(bad);
        market.ClearRequests();
        Output const run = RunCli(Items({"--proxy", std::string(bad)}));
        EXPECT_EQ(run.status, ExitUsage);
        EXPECT_NE(run.err.find("--proxy takes a proxy address"), std::string::npos) << run.err;
        EXPECT_TRUE(market.AllRequests().empty());
    }
}

}
}
