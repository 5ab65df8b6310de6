// Module of every front call that no built-in module serves: the extension
// library named like the module, loaded once per process, whose exported
// function of the call's name runs with the callback table over one value
// stack shared by all connections.
//
// The calls of all connections take their turns, one after the other: a
// library's state is its own and unguarded. The functions run on the GUI
// thread, but those of the mail library: a send waits on its server for up
// to its deadline, so they run on a thread of their own, in turns of their
// own, and the call is answered when its function returned. Meanwhile the
// GUI thread serves everything else, the other libraries' calls among it.
#pragma once

#include "controller/fcextension.h"

#include <QStringList>

#include <functional>
#include <memory>

struct ExtensionCall;

class DLL : public FCExtension
{
    Q_OBJECT

public:
    using FCExtension::FCExtension;

    bool hasFunction(const QString &name) const override;

    void call(const QString &moduleName, FCDispatcher *dispatcher, int paramCount, int returnCount);

    // Calls "finalize", unloads and forgets the library: 0 done, -1 not
    // loaded, -2 the unload failed or a call of the library still runs (on
    // the stack below, or on the mail thread): the library stays then.
    static int unloadLibrary(const QString &moduleName);
    // The same in the calls' turn: done hears the answer, at once when no
    // call runs, else once the calls before it are done; not at all when
    // context went meanwhile.
    static void unloadLibraryInTurn(const QString &moduleName, QObject *context,
                                    const std::function<void(int)> &done);
    static QStringList loadedLibraries();

    // A module name that reads as a path: it would load a file of the
    // runtime's choosing, so it is never loaded.
    static bool isPathLike(const QString &moduleName);

    // The texts the libraries stored through their callback table: one
    // value (empty when none), and dropping them all.
    static QString extensionVariable(const QString &name);
    static void clearExtensionVariables();

private:
    static void runInTurn(const std::shared_ptr<ExtensionCall> &call);
    static void answer(const ExtensionCall &call);
};
