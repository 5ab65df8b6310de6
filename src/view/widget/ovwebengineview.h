// The web view that renders a whole application through the web client (the
// Omnivue mode). Scripts run on its page carry an id chosen from its call
// counter; their values come back as javaScriptResult while the view exists.
#pragma once

#include <QVariant>
#include <QWebEngineView>

#include <memory>

class OVWebEngineView : public QWebEngineView
{
    Q_OBJECT

public:
    explicit OVWebEngineView(QWidget *parent = nullptr);
    ~OVWebEngineView() override;

    int callCounter() const { return m_callCounter; }
    void setCallCounter(int counter) { m_callCounter = counter; }

    // Runs the script on the page; its value arrives as javaScriptResult with
    // the id.
    void runJavaScript(const QString &script, int id);

signals:
    void javaScriptResult(const QVariant &result, int id);

private:
    int m_callCounter = 0;
    // Cleared first thing in the destructor: the page answers the scripts
    // still running while the view is destroyed, and then the view must not
    // emit.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
