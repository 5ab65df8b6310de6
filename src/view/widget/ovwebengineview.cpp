#include "view/widget/ovwebengineview.h"

#include "view/widget/wwebengineview.h"

#include <QCloseEvent>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>

OVWebEngineView::OVWebEngineView(QWidget *parent)
    : QWebEngineView(parent)
{}

OVWebEngineView::OVWebEngineView(QWidget *parent, bool testcafe)
    : QWebEngineView(parent)
{
    if (!testcafe)
        return;
    setAttribute(Qt::WA_DeleteOnClose);
    m_inner = new WWebEngineView(this);
    // The inner view covers this one.
    if (auto *stack = qobject_cast<QStackedLayout *>(layout())) {
        stack->addWidget(m_inner);
        stack->setCurrentWidget(m_inner);
    } else if (!layout()) {
        auto *box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(m_inner);
    }
}

void OVWebEngineView::initWindow(const QString &name)
{
    setObjectName(name.isEmpty() ? QStringLiteral("OmnivueTestcafe") : name);
    if (!isVisible())
        show();
}

void OVWebEngineView::restoreWindowState(const QString &state)
{
    if (state.isEmpty())
        return;
    const QStringList parts = state.split(QLatin1Char(';'));
    bool ok = false;
    const double opacity = parts.value(0).toDouble(&ok);
    if (ok && opacity > 0.0 && opacity <= 1.0)
        setWindowOpacity(opacity);
    const int windowState = parts.value(1).toInt(&ok);
    if (ok)
        setWindowState(Qt::WindowStates(windowState) &
                       (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void OVWebEngineView::forceClose()
{
    close();
}

void OVWebEngineView::closeEvent(QCloseEvent *event)
{
    QWebEngineView::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

OVWebEngineView::~OVWebEngineView()
{
    *m_alive = false;
}

void OVWebEngineView::runJavaScript(const QString &script, int id)
{
    page()->runJavaScript(script, [this, alive = m_alive, id](const QVariant &value) {
        if (*alive)
            emit javaScriptResult(value, id);
    });
}
