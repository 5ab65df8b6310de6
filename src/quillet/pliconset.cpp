#include "pliconset.h"

#include <QtGlobal>

// At global scope: the macro declares the resource function where it stands.
static void initResources()
{
    Q_INIT_RESOURCE(quillet);
}

void initQuilletResources()
{
    static const bool done = (initResources(), true);
    Q_UNUSED(done)
}

int iconSetForDpi(double logicalDpi)
{
    static const int sizes[] = {16, 22, 32, 48, 64};
    const float scale = float(int(logicalDpi)) / 96.0f;
    int n = 1;
    if (scale > 1.0f) {
        const float wanted = scale * 16.0f;
        while (n < 5 && wanted >= float(sizes[n]))
            ++n;
        // Between two sets: the larger one only when it is clearly nearer.
        if (n < 5 && (wanted - float(sizes[n - 1])) / 2.0f > float(sizes[n]) - wanted)
            ++n;
    }
    return n;
}

QString iconPath(int set, const QString &fileName)
{
    return QStringLiteral(":/S%1/resources/images/S%2/%3").arg(set).arg(set).arg(fileName);
}
