// The web view that renders a whole application through the web client (the
// Omnivue mode). Scripts run on its page carry an id chosen from its call
// counter; their values come back as javaScriptResult while the view exists.
#pragma once

#include <QVariant>
#include <QWebEngineView>

class OVWebEngineView : public QWebEngineView
{
    Q_OBJECT

public:
    explicit OVWebEngineView(QWidget *parent = nullptr);

    int callCounter() const { return m_callCounter; }
    void setCallCounter(int counter) { m_callCounter = counter; }

    // Runs the script on the page; its value arrives as javaScriptResult with
    // the id.
    void runJavaScript(const QString &script, int id);

signals:
    void javaScriptResult(const QVariant &result, int id);

private:
    int m_callCounter = 0;
};
