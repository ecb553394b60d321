// The rule of which release is installed, on signature files kept as fixtures (written once
// with the sample market's signer and its test key), so that every platform's signature check
// judges the same bytes: the announced release is installed; an old release the key once
// signed (a rollback), another product's release, another key's signature and a signature
// that borrows the key's id are not.
#include "support/fixtures.h"
#include "update/update_acceptance.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::ReadFixture;

constexpr std::string_view Running = "20111226";

TEST(ReleaseVectors, OnlyTheAnnouncedNewerReleaseOfThisProductIsInstalled)
{
    std::string const key_file = ReadFixture("update/releases/market_key.pub");
    std::string const key = key_file.substr(0, key_file.find('\n'));
    std::string const program = ReadFixture("update/releases/release_program");
    ASSERT_FALSE(program.empty());
    struct Case {
        char const* signature; // under update/releases/
        std::string file;
        char const* manifest_version;
        UpdateVerdict verdict;
    };
    Case const cases[] = {
        {"release_20120105.minisig", program, "20120105", UpdateVerdict::Install},
        {"release_20120105.minisig", program + " ", "20120105", UpdateVerdict::Unverified},
        {"release_20120105.minisig", program, "20991231", UpdateVerdict::OtherVersion},
        {"release_2011.01.01.minisig", program, "20120105", UpdateVerdict::OtherVersion},
        {"release_2011.01.01.minisig", program, "20110101", UpdateVerdict::NotNewer},
        {"other_product.minisig", program, "20991231", UpdateVerdict::OtherProduct},
        {"other_key.minisig", program, "20120105", UpdateVerdict::Unverified},
        {"borrowed_id.minisig", program, "20120105", UpdateVerdict::Unverified},
    };
    for (auto const& c : cases) {
        std::string const signature = ReadFixture(std::string("update/releases/") + c.signature);
        ExpectedRelease const expected {Text(c.manifest_version), Text(Running)};
        EXPECT_EQ(JudgeUpdate(c.file, signature, key, expected), c.verdict)
            << c.signature << " announced as " << c.manifest_version;
    }
}

}
}
