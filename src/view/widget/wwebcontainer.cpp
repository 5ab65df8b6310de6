#include "view/widget/wwebcontainer.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

WWebContainer::WWebContainer(QWidget *parent)
    : QWidget(parent)
    , m_webView(new QWebEngineView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webView);
    connect(m_webView, &QWebEngineView::loadFinished, this, &WWebContainer::pageLoaded);
    connect(m_webView, &QWebEngineView::loadStarted, this, [this] { m_pageReady = false; });
}

WWebContainer::~WWebContainer()
{
    *m_alive = false;
}

int WWebContainer::runJavaScript(const QString &script)
{
    const int id = ++m_callCounter;
    if (script.isEmpty())
        return id;
    if (m_pageReady)
        runNow(script, id);
    else
        m_queued.append({script, id});
    return id;
}

QString WWebContainer::title() const
{
    return m_webView->page()->title();
}

void WWebContainer::pageLoaded(bool ok)
{
    if (!ok)
        return;
    m_pageReady = true;
    const QList<QPair<QString, int>> queued = std::exchange(m_queued, {});
    for (const auto &[script, id] : queued)
        runNow(script, id);
}

void WWebContainer::runNow(const QString &script, int id)
{
    const std::shared_ptr<bool> alive = m_alive;
    QPointer<WWebContainer> self(this);
    m_webView->page()->runJavaScript(script, [alive, self, id](const QVariant &result) {
        if (*alive && self)
            emit self->javaScriptResult(result, id);
    });
}

QString escapeJavaScriptString(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('"'))
            out += QLatin1String("\\\"");
        else
            out += c;
    }
    return out;
}
