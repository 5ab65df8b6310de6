// The widget of a web-component field: a frame around one browser view. It
// loads the page its controller asks for, sets up the page object of a page
// that talks to the client, and runs the controller's and the front calls'
// scripts. Scripts carry ids from the widget's counter; those asked for
// before the page is ready wait for it, and each result comes back as
// javaScriptResult with its id.
#pragma once

#include "view/widget/sizefixable.h"

#include <QFrame>
#include <QList>
#include <QMessageBox>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class FWebContainer;
class QNetworkReply;
class WCommonWebView;

// The text as the inside of a double-quoted script string: backslash, carriage
// return, line feed and double quote escaped with a backslash.
QString escapeJavaScriptString(const QString &text);

class WWebContainer : public QFrame, public SizeFixable
{
    Q_OBJECT
    Q_PROPERTY(QString QAData READ qaData)
    Q_PROPERTY(bool QAHScrollBarVisible READ qaHScrollBarVisible)
    Q_PROPERTY(bool QAVScrollBarVisible READ qaVScrollBarVisible)

public:
    WWebContainer(FWebContainer *controller, QWidget *parent, const QString &objectName);
    ~WWebContainer() override;

    WCommonWebView *view() const { return m_view; }
    FWebContainer *controller() const { return m_controller; }
    // The controller goes before its widget: from then on the widget only
    // shows what it has.
    void detachController() { m_controller = nullptr; }

    void loadUrl(const QUrl &url);
    // Runs the script (now, or once the page is ready); the id of its
    // result. An empty script is counted but not run.
    int runJavaScript(const QString &script);
    // Runs the scripts queued before the page was ready, in order.
    void flushPendingScripts();
    // Runs a script of the client's own, outside the ids and the queue; done
    // hears its value while the view lives.
    void evaluate(const QString &script, std::function<void(const QVariant &)> done);
    int callCounter() const { return m_callCounter; }
    const QList<QPair<QString, int>> &pendingScripts() const { return m_pendingScripts; }
    const QString &errorText() const { return m_errorText; }
    QString title() const;

    QString qaData() const;
    bool qaHScrollBarVisible() const { return false; }
    bool qaVScrollBarVisible() const { return false; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void javaScriptResult(const QVariant &result, int callId);

public slots:
    void throwUnloadWarning();

protected slots:
    void loadStarted();
    void loadFinished(bool ok);
    void on_replyFinished(QNetworkReply *reply);
    void on_linkClicked(const QUrl &url);
    void showError();
    void showBlankPage();

private slots:
    void on_javaScriptResult(const QVariant &result, int callId);
    void on_MessageBoxManager_executed(int id, QMessageBox::StandardButton result);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool pageReady() const;
    void runInView(const QString &script, int id);
    void setOwnContent(const QString &html);
    void forwardMouse(QMouseEvent *event);

    WCommonWebView *m_view = nullptr;
    FWebContainer *m_controller;
    QString m_errorText;
    QList<QPair<QString, int>> m_pendingScripts;
    int m_callCounter = 0;
    // The blank and the error page are the client's own: they get no page
    // object, so no bridge reports a missing onICHostReady for them.
    bool m_ownContent = false;
};
