// The export buttons of the main window save their lists through the session's save dialog.
#include "support/temporary_folder.h"
#include "window_fixture.h"

#include "export/save_file_request.h"
#include "form/program_file.h"
#include "support/files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// Records the default name of each request and returns the same path every time, so both exports
// below write to one file.
class AnsweringChooser final : public SaveFileChooser {
public:
    explicit AnsweringChooser(fs::path answer)
        : m_answer(std::move(answer))
    {
    }
    fs::path ChooseSaveFile(SaveFileRequest const& request) override
    {
        default_names.push_back(request.default_name);
        return m_answer;
    }
    std::vector<Text> default_names;

private:
    fs::path m_answer;
};

TEST_F(WindowTest, ExportButtonsSaveTheirLists)
{
    testing::TemporaryFolder const folder("export-buttons");
    AnsweringChooser chooser(folder / "list.txt");
    // The session keeps a pointer to chooser, which must outlive the clicks below.
    session().save_file_chooser = &chooser;

    form().InsertRow(Control::超级列表框店铺, 0, "1");
    for (int column = 1; column < 8; ++column)
        form().SetCell(Control::超级列表框店铺, 0, column, column == 5 ? "" : std::to_string(column));
    Click(Control::按钮提取卖家);

    ShowTab(1);
    form().InsertRow(Control::超级列表框1, 0, "1");
    form().SetCell(Control::超级列表框1, 0, 1, "买家一"_gbk);
    form().SetCell(Control::超级列表框1, 0, 2, "在线"_gbk);
    Click(Control::按钮提取买家);

    EXPECT_EQ(chooser.default_names, (std::vector<Text> {"卖家信息"_gbk, "买家信息"_gbk}));
    // The buyer list follows the seller row after an empty line, so the second save added to the
    // file rather than replacing it. Only the nickname column shows up, not 在线.
    EXPECT_EQ(testing::FileBytes(folder / "list.txt"), "1 2 3 4  6 7\r\n\r\n" + "买家一"_gbk + "\r\n");
    Text const saved = "\xA1\xA4" + "文件已经保存。。。"_gbk + "\r\n";
    // Each save adds one notice line to the prompt box, so two saves give it twice.
    EXPECT_EQ(form().GetText(Control::编辑框提示), saved + saved);
}

}
}
