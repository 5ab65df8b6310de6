// A connection without a socket whose timer registry the test owns, for the
// View tests that need timers but no runtime.
#pragma once

#include "common/timermanager.h"
#include "controller/auiconnection.h"

class TimedConnection : public AUIConnection
{
public:
    TimedConnection()
        : AUIConnection(0)
        , m_timers(new TimerManager(this, 0))
    {}
    TimerManager *timerManager() const override { return m_timers; }

private:
    TimerManager *m_timers;
};
