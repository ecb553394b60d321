// Spreadsheet files in a build without libxlsxwriter (the Windows build): every workbook is
// refused with the reason, so a save names it instead of writing a file that is not one.
#include "export/xlsx_document.h"

namespace velmora {

bool XlsxIsPartOfThisBuild()
{
    return false;
}

XlsxDocument MakeXlsxDocument(std::span<Text const>, std::span<std::vector<Text> const>)
{
    return {.bytes = {}, .failure = std::string(XlsxMissingReason)};
}

}
