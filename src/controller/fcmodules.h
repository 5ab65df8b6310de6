// The built-in modules whose functions other parts of the client fill in:
// each looks functions up by lower-case name in its own table, and a name the
// table lacks is answered -1.
#pragma once

#include "controller/fcextension.h"

class FCDebugger : public FCTableModule
{
    Q_OBJECT
public:
    using FCTableModule::FCTableModule;
};

class FCFormEdit : public FCTableModule
{
    Q_OBJECT
public:
    using FCTableModule::FCTableModule;
};

// Module "wci", reached by system calls only.
class Internal : public FCTableModule
{
    Q_OBJECT
public:
    using FCTableModule::FCTableModule;
};

class FCWebComponent : public FCTableModule
{
    Q_OBJECT
public:
    using FCTableModule::FCTableModule;
};

class FCMonitor : public FCTableModule
{
    Q_OBJECT
public:
    using FCTableModule::FCTableModule;
};

class FCLocalStorage : public FCTableModule
{
    Q_OBJECT
public:
    using FCTableModule::FCTableModule;
};
