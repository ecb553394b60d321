// A program folder whose name GBK cannot hold (a German, a Korean, an emoji name): the
// download and the script land in the program's own folder, named as the file system names it.
#include "loopback_files.h"
#include "support/background_work.h"
#include "support/files.h"
#include "support/memory_update_window.h"
#include "support/recording_desktop.h"
#include "support/temporary_folder.h"
#include "update/auto_update.h"
#include "update/replace_script.h"
#include "update_host.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(ProgramFolderName, UpdateFilesLandInTheProgramsOwnFolder)
{
    testing::LoopbackFiles server {"the new program"};
    for (std::u8string const folder_name : {u8"Jörg", u8"프로그램", u8"prog😀"}) {
        SCOPED_TRACE(std::string(folder_name.begin(), folder_name.end()));
        testing::TemporaryFolder root("folder-name");
        ProgramFile const program {root / fs::path(folder_name), "velmora"};
        fs::create_directories(program.directory);
        testing::MemoryUpdateWindow window;
        testing::RecordingUpdateHost host;
        testing::RecordingDesktop desktop;
        WindowlessEventPump pump;
        AutoUpdate update {window, host, desktop, pump, testing::SigningEndpoints(), program};

        update.StartUpdateDownload(server.Address("/file"), testing::ServedRelease());
        ASSERT_TRUE(testing::WaitUntilDownloadEnded(update.Transfer(), std::chrono::seconds(60)));
        host.calls.RunPending();

        EXPECT_EQ(testing::FileBytes(DownloadTargetPath(program)), "the new program");
        EXPECT_EQ(
            host.started_scripts, std::vector<fs::path> {ReplaceScriptPath(NativeScriptKind(), program)});
        // Nothing was written beside the program's folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(root.Path()), fs::directory_iterator()), 1);
    }
}

}
}
