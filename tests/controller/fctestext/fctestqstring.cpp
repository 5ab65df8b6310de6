// The QString callbacks, which only a library built against Qt Core can use.
#include "extensions/fcapi/fcextensioncallbacks.h"

#include <QString>

extern "C" {

// Pops name and value (value pushed last) and stores them.
FCEXT_EXPORT int setVar(const FCExtensionCallbacks *cb)
{
    QString value;
    QString name;
    cb->fcExtPopQString(&value);
    cb->fcExtPopQString(&name);
    cb->fcExtSetVariable(&name, &value);
    return 0;
}

FCEXT_EXPORT int getVar(const FCExtensionCallbacks *cb)
{
    QString name;
    cb->fcExtPopQString(&name);
    QString value = QStringLiteral("unchanged");
    cb->fcExtGetVariable(&name, &value);
    cb->fcExtPushQString(&value);
    return 0;
}

// Echoes the top value with "!" and tells whether a pop on the then empty
// stack gives a null text.
FCEXT_EXPORT int qstrings(const FCExtensionCallbacks *cb)
{
    QString top;
    cb->fcExtPopQString(&top);
    QString none = QStringLiteral("x");
    cb->fcExtPopQString(&none);
    const QString echo = top + QLatin1Char('!');
    cb->fcExtPushQString(&echo);
    cb->fcExtPushInt(none.isNull() ? 1 : 0, 0);
    const QString null;
    cb->fcExtPushQString(&null);
    return 0;
}
}
