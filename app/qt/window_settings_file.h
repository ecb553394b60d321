// The window's settings kept in an INI file between starts: the settings of the seller and buyer
// tabs, the tab shown, the result lists' column widths and the window's size and place. Keys
// the window does not write (another part of the program may keep its own there) are left as
// they are.
#pragma once

#include <QString>

#include <filesystem>

namespace velmora {

class MainWindow;

// Where in the file one window keeps its settings: the program at the top, the demo in a group of
// its own (its sample marketplace's addresses change with every start).
struct WindowSettingsPlace {
    std::filesystem::path file;
    QString group;
};

// Shows the settings kept there. A file that is there but cannot be read, or holds no settings
// of this program, is left unused, and the status log says so in one line; the window starts as
// designed.
void LoadWindowSettings(MainWindow& window, WindowSettingsPlace const& place);

// Keeps the window's settings there, making the folder when it is missing.
void SaveWindowSettings(MainWindow& window, WindowSettingsPlace const& place);

// The status line of a settings file that cannot be read.
QString UnreadableSettingsLine();

}
