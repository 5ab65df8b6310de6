/*
 * Keeps one pointer to the installed tools, not owned, which the destructor clears if it still
 * names them.
 */
#include "view/core/debugtools.h"

namespace {

DebugTools *s_installed = nullptr;

} // namespace

DebugTools::~DebugTools()
{
    if (s_installed == this)
        s_installed = nullptr;
}

DebugTools *DebugTools::instance()
{
    return s_installed;
}

void DebugTools::install(DebugTools *tools)
{
    s_installed = tools;
}

void DebugTools::refreshViews(View *, bool) {}
