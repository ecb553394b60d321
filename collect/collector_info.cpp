/*
 * Reports whether a collector's settings list holds a setting, by a linear search, and maps the
 * collector's id to its command.
 */
#include "collect/collector_info.h"

#include "collect/run_settings_record.h"

#include <algorithm>

namespace velmora {

bool CollectorInfo::Reads(Setting setting) const
{
    return std::find(settings.begin(), settings.end(), setting) != settings.end();
}

std::string_view CollectorInfo::Command() const
{
    return CollectorCommand(id);
}

}
