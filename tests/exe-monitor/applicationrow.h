// A running application known only by its connection number, as the tests
// that count applications need it.
#pragma once

#include "exe-monitor/connectionsmodel.h"

inline ConnectionsModel::Row applicationRow(int id)
{
    ConnectionsModel::Row row;
    row.id = id;
    return row;
}
