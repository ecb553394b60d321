// The demo without a display: a tour of the window on the sample marketplace, driven by
// mouse clicks and key presses at window positions as a user makes them, with pictures of
// what the window shows.
#pragma once

#include <filesystem>

namespace velmora {

class MainWindow;

// Runs the tour on window (shown, on the sample marketplace): the credit and time panels, a
// shop search and an item search with credit levels and opening dates, and a buyer run.
// Saves its pictures into folder and prints their paths and a summary of what was collected
// on standard output. Returns the exit status: 0, or 1 when a picture could not be saved or
// a run collected nothing.
int RunDemoTour(MainWindow& window, std::filesystem::path const& folder);

}
