/*
 * Answers environment queries from one copy taken at first use, which the debug switch reads too.
 */
#include "common/environmentswitches.h"

#include <QProcessEnvironment>
#include <QString>

namespace {

const QProcessEnvironment &environmentSnapshot()
{
    static const QProcessEnvironment snapshot = QProcessEnvironment::systemEnvironment();
    return snapshot;
}

} // namespace

QString environmentValue(const QString &name)
{
    return environmentSnapshot().value(name);
}

bool connectionDebugEnabled()
{
    // Unset or non-numeric text converts to 0 and counts as off.
    static const bool enabled =
        environmentValue(QStringLiteral("MOX_CONNECTIONDEBUG")).toInt(nullptr, 10) > 0;
    return enabled;
}
