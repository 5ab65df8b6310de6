#include "platform/securitypackage.h"

namespace {

std::optional<bool> &injected()
{
    static std::optional<bool> available;
    return available;
}

} // namespace

bool securityPackageAvailable()
{
    if (injected())
        return *injected();
    return false;
}

void setSecurityPackageAvailable(std::optional<bool> available)
{
    injected() = available;
}
