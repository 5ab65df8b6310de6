#include "terminal/settingspanels.h"

void add_platform_panels(settings_box *, quintptr, bool, bool, int)
{
    // No platform controls yet.
}
