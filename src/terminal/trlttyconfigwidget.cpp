#include "terminal/trlttyconfigwidget.h"

#include <QCheckBox>
#include <QVBoxLayout>

TrlttyConfigWidget::TrlttyConfigWidget()
{
    auto *layout = new QVBoxLayout(this);
    // The wizard finds this switch by its name to couple it with Kerberos.
    m_GssapiKeyExchange = new QCheckBox(tr("Attempt GSSAPI key exchange"), this);
    m_GssapiKeyExchange->setObjectName(
        QStringLiteral("ConfigWidgetTrlttyQStackedWidgetQWidgetConnectionSSHKexQGroupBoxKeyexchange"
                       "algorithmoptionsQCheckBoxAttemptGSSAPIkeyexchange"));
    layout->addWidget(m_GssapiKeyExchange);
    layout->addStretch();
}

void TrlttyConfigWidget::setConfiguration(const TerminalConfig &configuration, QObject *, int, int)
{
    m_Configuration = configuration;
}
