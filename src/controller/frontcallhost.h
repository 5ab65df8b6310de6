// What the front calls need of the running client: its list of running
// applications, its language and the parent of its boxes.
// The shell installs its own; the default serves tests and tools.
#pragma once

#include <QString>

class QWidget;

class FrontCallHost
{
public:
    virtual ~FrontCallHost();

    // The installed host, else the default.
    static FrontCallHost *instance();
    // Installs a host (not owned); null goes back to the default.
    static void install(FrontCallHost *host);

    // Running applications of the whole program.
    virtual int runningApplicationCount() const;
    // The language of the front end ("en_US").
    virtual QString language() const;
    // The top of the client's stack of parent widgets.
    virtual QWidget *currentParentWidget();
};
