// --format xlsx in each build: a build that writes workbooks takes it with a file to write, a
// build without them (the Windows build) refuses it before the run, whose rows it could not save.
#include "cli/command_line.h"
#include "export/xlsx_document.h"

#include <gtest/gtest.h>

namespace velmora::cli {
namespace {

TEST(SpreadsheetFormat, TakenWhereWorkbooksAreBuiltAndRefusedBeforeTheRunElsewhere)
{
    ParseResult const parsed
        = ParseCommandLine({"items", "--keyword", "x", "--format", "xlsx", "--output", "rows.xlsx"});
    auto const* error = std::get_if<UsageError>(&parsed);
    if (XlsxIsPartOfThisBuild()) {
        EXPECT_EQ(error, nullptr) << error->message;
    } else {
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->message, "--format xlsx: spreadsheet files (.xlsx) are not part of this build");
    }
}

}
}
