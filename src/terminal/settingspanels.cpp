#include "terminal/settingspanels.h"

void build_settings_panels(settings_box *, bool, int, int)
{
    // No common panels yet: the dialog shows what the platform adds.
}
