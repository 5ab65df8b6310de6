// The web view that renders a whole application through the web client (the
// Omnivue mode). Scripts run on its page carry an id chosen from its call
// counter; their values come back as javaScriptResult while the view exists.
#pragma once

#include <QVariant>
#include <QWebEngineView>

#include <memory>

class WWebEngineView;

class OVWebEngineView : public QWebEngineView
{
    Q_OBJECT

public:
    explicit OVWebEngineView(QWidget *parent = nullptr);
    // A test-cafe window: the page runs in an inner view on the shared
    // profile, which reports the pages it loads.
    OVWebEngineView(QWidget *parent, bool testcafe);
    ~OVWebEngineView() override;

    bool isTestcafe() const { return m_inner != nullptr; }
    // The inner view of a test-cafe window; null otherwise.
    WWebEngineView *webEngineView() const { return m_inner; }
    // Names the window (the settings key prefix) and shows it the first time.
    void initWindow(const QString &name);
    // Opacity and window state from a state text ("opacity;state"); an empty
    // text leaves the window as it is.
    void restoreWindowState(const QString &state);
    // Closes the window without asking the page.
    Q_INVOKABLE void forceClose();

    int callCounter() const { return m_callCounter; }
    void setCallCounter(int counter) { m_callCounter = counter; }

    // Whether the applications of this window may use their stored
    // settings; the options tell every window when they are applied.
    void setStoredSettingsForAll(bool enable) { m_storedSettings = enable; }
    bool storedSettingsEnabled() const { return m_storedSettings; }

    // Runs the script on the page; its value arrives as javaScriptResult with
    // the id.
    void runJavaScript(const QString &script, int id);

signals:
    void javaScriptResult(const QVariant &result, int id);
    // The window closed.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int m_callCounter = 0;
    bool m_storedSettings = true;
    // A child: it goes with this view.
    WWebEngineView *m_inner = nullptr;
    // Cleared first thing in the destructor: the page answers the scripts
    // still running while the view is destroyed, and then the view must not
    // emit.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
