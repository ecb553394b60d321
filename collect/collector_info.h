// What the program knows of one collector: its names in the window and on the command line,
// the list its rows go into with their column titles, the settings it reads, and its steps.
// The collector table (app/collector_table.h) holds one of these per collector; everything that
// lists, dispatches, keeps or writes runs reads it there.
#pragma once

#include "collect/run_settings.h"

#include <span>
#include <string_view>

namespace velmora {

struct Run;

// A setting a collector reads; the command line offers an option only to the commands whose
// collector reads its setting.
enum class Setting {
    Keyword,
    Category,
    Location,
    MatchFields,
    StartPage,
    EndPage,
    OnlineOnly,
    Duplicates,
    Credit, // shown, and the credit levels
    OpeningDate, // shown, and the date window
    FilterMall,
    ShopAddress,
    ItemAddress,
    Connections,
};

// How a row becomes a line of the export file.
enum class ExportLineShape {
    NicknameOnly, // column 1
    AllColumns, // columns 1 to 7 joined by one blank each
};

struct CollectorInfo {
    CollectorId id;
    std::string_view name; // as the user knows the run, UTF-8: 宝贝搜索
    std::string_view tab; // the page of the window it runs on, UTF-8
    std::string_view start_button; // the object name of the button that starts and stops it
    std::string_view list; // the object name of the list its rows go into
    std::span<std::string_view const> column_titles; // of that list, column 0 first, UTF-8
    ExportLineShape export_line;
    std::span<Setting const> settings; // the settings it reads
    // Before the run's first line: none, or a step of the collector's own (the item buyers read
    // the item page for the rating address).
    void (*before_first_line)(Run&) {nullptr};
    // Runs the pages; returns when the run is over or stopped.
    void (*collect)(Run&) {nullptr};

    bool Reads(Setting setting) const;
    // velmora-cli's command for it: items, shops, shop-buyers, item-buyers.
    std::string_view Command() const;
};

}
