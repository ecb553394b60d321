// A run's start as the journal writes it, read back as a moment; any other text is none.
#include "collect/run_start_time.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(StartMoment, ReadsTheJournalsStartTexts)
{
    struct Case {
        char const* text;
        std::optional<std::time_t> moment;
    } const cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"2026-12-13T04:04:47Z", 1797134687},
        {"2012-02-29T23:59:59Z", 1330559999},
        {"2026-12-13 04:04:47Z", std::nullopt},
        {"2026-12-13T04:04:47", std::nullopt},
        {"2026-13-13T04:04:47Z", std::nullopt},
        {"2026-12-13T24:04:47Z", std::nullopt},
        {"2026-1a-13T04:04:47Z", std::nullopt},
        {"", std::nullopt},
    };
    for (auto const& c : cases)
        EXPECT_EQ(StartMoment(c.text), c.moment) << c.text;
}

}
}
