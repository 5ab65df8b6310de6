// The update's two ends in the Monitor: the result shown at start, and the
// hand-over of a pending update to the updater at the end.
#include "exe-monitor/monitor.h"

#include "common/datafolders.h"
#include "exe-monitor/updatebox.h"

#include <QCoreApplication>
#include <QFileInfo>

void Monitor::showUpdateResult(const QString &file)
{
    UpdateResult dialog(currentParentWidget(), file);
    dialog.setWindowTitle(DataNames::productName + tr(" - Update result:"));
    if (m_DialogsButtonsStyle == 1) {
        dialog.m_OKPushButton->setFlat(false);
        dialog.m_OKPushButton->setIconSize(QSize(20, 20));
    } else if (m_DialogsButtonsStyle != 2) {
        dialog.m_OKPushButton->setFlat(false);
        dialog.m_OKPushButton->setIcon(QIcon());
    }
    dialog.exec();
}

void Monitor::handOverUpdate()
{
    if (!(m_ModeFlags & updatePending) || !QFileInfo::exists(m_UpdateFile))
        return;
    const QString updater = copyUpdaterBeside(m_UpdateFile, QCoreApplication::applicationDirPath());
    if (updater.isEmpty())
        return;
    UpdateBox box(m_UpdateFile, updater, m_Arguments, m_UpdateFlag);
    box.exec();
}
