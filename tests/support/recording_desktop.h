// A desktop that only records what it was asked, and answers message boxes as told.
#pragma once

#include "form/desktop.h"

#include <vector>

namespace velmora::testing {

// Each call is appended to its vector in order, and the answers come from next_answer,
// handler_starts and fixed_browser_exists, which a test sets beforehand and which hold for every
// call until changed.
class RecordingDesktop final : public Desktop {
public:
    struct MessageBoxCall {
        Text text;
        int style;
        Text caption;
        int limit_milliseconds;
    };

    MessageBoxAnswer ShowMessageBox(
        Text const& text, int style, Text const& caption, int limit_milliseconds) override
    {
        message_boxes.push_back({text, style, caption, limit_milliseconds});
        return next_answer;
    }
    bool OpenWithSystemHandler(Text const& url) override
    {
        opened_urls.push_back(url);
        return handler_starts;
    }
    void StartProgram(Text const& command_line) override { started_programs.push_back(command_line); }
    // The program name is ignored, so every name gets the same answer.
    bool ProgramExists(Text const&) override { return fixed_browser_exists; }

    std::vector<MessageBoxCall> message_boxes;
    std::vector<Text> opened_urls;
    std::vector<Text> started_programs;
    MessageBoxAnswer next_answer {MessageBoxAnswer::Ok};
    bool fixed_browser_exists {false};
    bool handler_starts {true};
};

}
