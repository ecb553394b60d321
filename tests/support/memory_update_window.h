// The update window kept in memory: what the update showed, for a test to read.
#pragma once

#include "update/update_window.h"

#include <vector>

namespace velmora::testing {

// Each override only stores its argument in a public field or returns one, so a test drives the
// update code through UpdateWindow and then reads the fields directly.
class MemoryUpdateWindow final : public UpdateWindow {
public:
    // The canvas size a new window reports; a test may set canvas_width or canvas_height to try
    // another size.
    static constexpr int DesignedCanvasWidth = 408;
    static constexpr int DesignedCanvasHeight = 16;

    void Show() override { visible = true; }
    void Destroy() override { destroyed = true; }
    void SetCaption(Text const& text) override { caption = text; }
    int ProgressPosition() const override { return progress; }
    void SetProgressPosition(int position) override { progress = position; }
    int CanvasWidth() const override { return canvas_width; }
    int CanvasHeight() const override { return canvas_height; }
    void SetCanvasWritePosition(int x, int y) override { write_position = {x, y}; }
    void WriteCanvasLine(Text const& line) override { canvas_lines.push_back(line); }
    void FillCanvasRectangle(CanvasRectangle rectangle) override { rectangles.push_back(rectangle); }

    struct Point {
        int x, y;
        friend bool operator==(Point const&, Point const&) = default;
    };

    bool visible {false};
    bool destroyed {false};
    Text caption {"自动更新"_gbk};
    int progress {0};
    int canvas_width {DesignedCanvasWidth};
    int canvas_height {DesignedCanvasHeight};
    Point write_position {0, 0};
    // Lines and rectangles are appended in call order and never removed; moving the write position
    // leaves them as they are.
    std::vector<Text> canvas_lines;
    std::vector<CanvasRectangle> rectangles;
};

}
