#include "view/widget/ovwebengineview.h"

#include <QWebEnginePage>

OVWebEngineView::OVWebEngineView(QWidget *parent)
    : QWebEngineView(parent)
{}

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
