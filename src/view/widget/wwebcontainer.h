// The widget of a web-component field: a web view whose page runs the
// application's scripts. Scripts carry an id from the container's counter;
// those asked for before the page is ready wait for it, and every value comes
// back as javaScriptResult with its id.
#pragma once

#include <QList>
#include <QPair>
#include <QVariant>
#include <QWidget>

#include <memory>

class QWebEngineView;

// The text as the inside of a double-quoted script string: backslash, carriage
// return, line feed and double quote escaped with a backslash.
QString escapeJavaScriptString(const QString &text);

class WWebContainer : public QWidget
{
    Q_OBJECT

public:
    explicit WWebContainer(QWidget *parent = nullptr);
    ~WWebContainer() override;

    QWebEngineView *webView() const { return m_webView; }
    // Runs the script (now, or when the page is ready); the id of its
    // result. An empty script is counted but not run.
    int runJavaScript(const QString &script);
    QString title() const;
    bool isPageReady() const { return m_pageReady; }
    int callCounter() const { return m_callCounter; }

signals:
    void javaScriptResult(const QVariant &result, int id);

private slots:
    void pageLoaded(bool ok);

private:
    void runNow(const QString &script, int id);

    QWebEngineView *m_webView = nullptr;
    int m_callCounter = 0;
    bool m_pageReady = false;
    QList<QPair<QString, int>> m_queued;
    // Cleared when the container goes: the page may answer scripts still
    // running while it is destroyed.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
