#include "exe-monitor/aboutbox.h"

#include "common/clientidentity.h"
#include "connection/plvmanager.h"
#include "exe-monitor/monitor.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

AboutBox::AboutBox(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_Text(new QLabel(this))
    , m_ViewerVersion(new QLabel(this))
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("About %1").arg(productName()));
    m_Text->setText(productName() + QLatin1Char('\n') + tr("Version %1").arg(versionString()) +
                    QLatin1Char('\n') + Monitor::instance().systemInformation());
    m_Text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_Text);
    layout->addWidget(m_ViewerVersion);
    layout->addWidget(buttons);

    PLVManager *viewer = PLVManager::instance();
    connect(viewer, &PLVManager::versionChanged, this, &AboutBox::viewerVersionChanged);
    viewer->queryVersion();
}

QString AboutBox::text() const
{
    return m_Text->text() + QLatin1Char('\n') + m_ViewerVersion->text();
}

void AboutBox::viewerVersionChanged(const QString &version)
{
    m_ViewerVersion->setText(tr("Report viewer: %1").arg(version.trimmed()));
}
