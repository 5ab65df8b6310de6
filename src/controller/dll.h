// Module of every front call that no built-in module serves: the extension
// library named like the module, loaded once per process, whose exported
// function of the call's name runs with the callback table over one value
// stack shared by all connections.
#pragma once

#include "controller/fcextension.h"

#include <QStringList>

class DLL : public FCExtension
{
    Q_OBJECT

public:
    using FCExtension::FCExtension;

    bool hasFunction(const QString &name) const override;

    void call(const QString &moduleName, FCDispatcher *dispatcher, int paramCount, int returnCount);

    // Calls "finalize", unloads and forgets the library: 0 done, -1 not
    // loaded, -2 the unload failed.
    static int unloadLibrary(const QString &moduleName);
    static QStringList loadedLibraries();

    // A module name that reads as a path: it would load a file of the
    // runtime's choosing, so it is never loaded.
    static bool isPathLike(const QString &moduleName);

    // The texts the libraries stored through their callback table: one
    // value (empty when none), and dropping them all.
    static QString extensionVariable(const QString &name);
    static void clearExtensionVariables();
};
