// Module "qa", the front calls of test automation. The player that serves
// them is not part of this client yet: every call is answered -1.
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
    QString m_remoteControlTarget;
};
