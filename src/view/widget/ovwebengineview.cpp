#include "view/widget/ovwebengineview.h"

#include <QPointer>
#include <QWebEnginePage>

OVWebEngineView::OVWebEngineView(QWidget *parent)
    : QWebEngineView(parent)
{}

void OVWebEngineView::runJavaScript(const QString &script, int id)
{
    QPointer<OVWebEngineView> self(this);
    page()->runJavaScript(script, [self, id](const QVariant &value) {
        if (self)
            emit self->javaScriptResult(value, id);
    });
}
