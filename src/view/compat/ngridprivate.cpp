#include "view/compat/ngridprivate.h"

#include "view/nodes/ngrid.h"

NGridPrivate::NGridPrivate(NGrid *grid)
    : CompatNodePrivate(NodePointer(grid))
    , m_grid(grid)
{}

NGridPrivate::~NGridPrivate() = default;
