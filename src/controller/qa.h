// Module "qa", the front calls of test automation. Served so far: startqa,
// which switches the process and the calling application into test mode,
// and playeventlist, which hands a script to the event player. Every other
// call is answered -1.
#pragma once

#include "controller/fcextension.h"

class QA : public FCExtension
{
    Q_OBJECT

public:
    using FCExtension::FCExtension;

    bool hasFunction(const QString &name) const override;
    void callFunction(FCDispatcher *dispatcher);

    // The procId that this module remote-controls; empty when none.
    const QString &remoteControlTarget() const { return m_remoteControlTarget; }
    // True once test automation was started in this process.
    static bool isQAModeActive();
    static void setQAModeActive(bool active);

private:
    void startQA(FCDispatcher *dispatcher);
    void playEventList(FCDispatcher *dispatcher);

    QString m_remoteControlTarget;
};
