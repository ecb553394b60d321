// Which downloaded program files are installed: only one signed with the program's key whose
// trusted comment names this product and the version the manifest announced, newer than the
// running one. An old release the maker once signed (a rollback) and another product's
// release are refused however well they are signed.
#include "market/update_signature.h"
#include "support/fixtures.h"
#include "update/release_comment.h"
#include "update/update_acceptance.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using market::SigningKey;

// Every signature in the first test is made over Program. A case that downloads another file
// checks that a good signature does not carry over to different bytes.
constexpr std::string_view Program = "#!/bin/sh\necho the new program\n";
constexpr std::string_view Running = "20111226";

// Each case signs Program with the case's key and trusted comment. JudgeUpdate then weighs the
// downloaded file, the comment's product and version and the manifest's version against the
// running 20111226.
TEST(UpdateAcceptance, OnlyThisProductsAnnouncedNewerReleaseIsInstalled)
{
    std::string const market_key = market::MarketPublicKey();
    struct Case {
        char const* what;
        std::string_view file; // the file downloaded; the signature is always of Program
        std::string_view trusted_comment;
        SigningKey key;
        std::string_view manifest_version;
        UpdateVerdict verdict;
    };
    // Where several rules fail, the cases fix which verdict wins. A different file gives
    // Unverified even under a well-formed comment. An old release announced as a newer version
    // gives OtherVersion, not NotNewer. Dashes and dots in the comment's version are dropped, so
    // 2012-01-05 and 2012.01.05 match 20120105. The product name is compared with its case, so
    // "Velmora" is another product. Anything that is not exactly a product, one space and a
    // version is UnreadableComment, and that includes the tool's tab-separated default comment.
    Case const cases[] = {
        {"the announced release", Program, "velmora 20120105", SigningKey::Market, "20120105",
            UpdateVerdict::Install},
        {"its version written with dashes", Program, "velmora 2012-01-05", SigningKey::Market, "20120105",
            UpdateVerdict::Install},
        {"its version written with dots", Program, "velmora 2012.01.05", SigningKey::Market, "20120105",
            UpdateVerdict::Install},
        {"rollback: an old release under a new version", Program, "velmora 2011.01.01", SigningKey::Market,
            "20991231", UpdateVerdict::OtherVersion},
        {"rollback: an old release announced as itself", Program, "velmora 20110101", SigningKey::Market,
            "20110101", UpdateVerdict::NotNewer},
        {"the running version again", Program, "velmora 20111226", SigningKey::Market, "20111226",
            UpdateVerdict::NotNewer},
        {"another product", Program, "velmora-helper 20991231", SigningKey::Market, "20991231",
            UpdateVerdict::OtherProduct},
        {"another product's name in capitals", Program, "Velmora 20120105", SigningKey::Market, "20120105",
            UpdateVerdict::OtherProduct},
        {"the minisign tool's default comment", Program, "timestamp:1797085258\tfile:velmora\thashed",
            SigningKey::Market, "20120105", UpdateVerdict::UnreadableComment},
        {"a product without a version", Program, "velmora", SigningKey::Market, "20120105",
            UpdateVerdict::UnreadableComment},
        {"a version with a word after it", Program, "velmora 20120105 beta", SigningKey::Market, "20120105",
            UpdateVerdict::UnreadableComment},
        {"two spaces", Program, "velmora  20120105", SigningKey::Market, "20120105",
            UpdateVerdict::UnreadableComment},
        {"an empty comment", Program, "", SigningKey::Market, "20120105", UpdateVerdict::UnreadableComment},
        {"another file under the release's signature", "#!/bin/sh\nrm -rf ~\n", "velmora 20120105",
            SigningKey::Market, "20120105", UpdateVerdict::Unverified},
        {"signed with another key", Program, "velmora 20120105", SigningKey::Other, "20120105",
            UpdateVerdict::Unverified},
        {"forged under the key's id", Program, "velmora 20120105", SigningKey::OtherWithMarketId, "20120105",
            UpdateVerdict::Unverified},
    };
    for (auto const& c : cases) {
        // The signature always covers Program, made with the case's key and comment. The Other and
        // OtherWithMarketId keys must both end in Unverified.
        std::string const signature = market::SignatureFile(Program, c.trusted_comment, c.key);
        ExpectedRelease const expected {Text(c.manifest_version), Text(Running)};
        // c.what names the failing case.
        EXPECT_EQ(JudgeUpdate(c.file, signature, market_key, expected), c.verdict) << c.what;
    }
}

TEST(UpdateAcceptance, NothingIsInstalledWithoutASignatureOrAKey)
{
    ExpectedRelease const expected {"20120105", Text(Running)};
    std::string const signature = market::SignatureFile(Program, "velmora 20120105");
    // An empty signature and an HTML page both give Unverified, not a separate verdict for bad
    // input.
    EXPECT_EQ(JudgeUpdate(Program, "", market::MarketPublicKey(), expected), UpdateVerdict::Unverified);
    EXPECT_EQ(JudgeUpdate(Program, "<html>请登录</html>", market::MarketPublicKey(), expected),
        UpdateVerdict::Unverified);
    // The signature is valid for Program, so NoKey here comes from the key alone: an empty key,
    // and a text that starts like a key but does not decode as one.
    EXPECT_EQ(JudgeUpdate(Program, signature, "", expected), UpdateVerdict::NoKey);
    EXPECT_EQ(JudgeUpdate(Program, signature, "RWnot a key", expected), UpdateVerdict::NoKey);
}

// A file signed by the minisign tool with its default trusted comment verifies, but names no
// release: it is refused.
TEST(UpdateAcceptance, ToolDefaultCommentIsRefused)
{
    std::string const key_file = testing::ReadFixture("update/signing_key.pub");
    // JudgeUpdate is given only the key line of the .pub file, not the whole file with its comment
    // line.
    std::string const key_line = key_file.substr(key_file.find('\n') + 1);
    EXPECT_EQ(
        JudgeUpdate(testing::ReadFixture("update/signed_program"),
            testing::ReadFixture("update/signed_program.minisig"), key_line, {"20120105", Text(Running)}),
        UpdateVerdict::UnreadableComment);
}

// ReadReleaseComment splits at a single space into product and version. Dashes and dots are
// dropped from the version without padding, so "2012.1.5" gives "201215". Underscores, dashes and
// digits may appear in a product name, and a one-digit version is accepted. It rejects: two
// separators in a row, a leading or trailing separator, a second space, a trailing tab, an empty
// product or version, a colon in place of the space, and a product name in Chinese characters.
TEST(ReleaseComment, ReadsProductAndVersion)
{
    struct Case {
        std::string_view comment;
        std::optional<std::pair<std::string_view, std::string_view>> read;
    };
    Case const cases[] = {
        {"velmora 20120105", std::pair {"velmora", "20120105"}},
        {"velmora 2012-01-05", std::pair {"velmora", "20120105"}},
        {"velmora 2012.1.5", std::pair {"velmora", "201215"}},
        {"other_tool-2 7", std::pair {"other_tool-2", "7"}},
        {"velmora 2012--01", std::nullopt},
        {"velmora -20120105", std::nullopt},
        {"velmora 20120105.", std::nullopt},
        {"velmora 2012 0105", std::nullopt},
        {"velmora 20120105\t", std::nullopt},
        {" 20120105", std::nullopt},
        {"velmora ", std::nullopt},
        {"velmora:20120105", std::nullopt},
        {"维尔莫拉 20120105", std::nullopt},
    };
    for (auto const& c : cases) {
        auto const comment = ReadReleaseComment(c.comment);
        // ASSERT stops the test at the first wrong reading, before c.read is dereferenced for a
        // case that expects none.
        ASSERT_EQ(comment.has_value(), c.read.has_value()) << c.comment;
        if (comment) {
            EXPECT_EQ(comment->product, c.read->first) << c.comment;
            EXPECT_EQ(comment->version, c.read->second) << c.comment;
        }
    }
    // The product is always written as "velmora", and the version loses its dashes.
    EXPECT_EQ(ReleaseCommentText("2012-01-05"), "velmora 20120105");
}

}
}
