// The built-in modules besides "standard" and "qa": each looks functions up by
// lower-case name in its own table, and a name the table lacks is answered -1.
#pragma once

#include "controller/fcextension.h"
#include "view/core/node.h"

#include <QPointer>
#include <QSettings>
#include <QVariant>

class NodeSelection;
class WWebContainer;

// Module "debugger": the active or current window as a widget path, and a
// window named by such a path brought to the front a moment later.
class FCDebugger : public FCTableModule
{
    Q_OBJECT
public:
    FCDebugger(FCDispatcher *dispatcher, AUIConnection *connection);
    ~FCDebugger() override;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void getActiveWindow();
    void getCurrentWindow();
    void setActiveWindow();
    // The widget of the View's current window; null when none.
    QWidget *currentWindowWidget() const;

    QString targetPath;
    int activationTimer = 0;
};

// Module "formedit": selection frames, the edit mode of a window and the
// element picked by the last press in it.
class FCFormEdit : public FCTableModule
{
    Q_OBJECT
public:
    FCFormEdit(FCDispatcher *dispatcher, AUIConnection *connection);
    ~FCFormEdit() override;

private:
    void getSelectedNodes();
    void setSelectedNodes();
    void edit();
    void raiseFolderPage();
    void getClickedNode();
    void enableEditor(const NodePointer &window, bool on);
    NodeSelection *selection() const;

    // The connection's FormEditor, null when none.
    QPointer<QObject> editor;
};

// Module "wci", reached by system calls only.
class Internal : public FCTableModule
{
    Q_OBJECT
public:
    Internal(FCDispatcher *dispatcher, AUIConnection *connection);

private:
    void answerCount(int value);
};

// Module "webcomponent": scripts and the title of a web component of the
// current form.
class FCWebComponent : public FCTableModule
{
    Q_OBJECT
public:
    FCWebComponent(FCDispatcher *dispatcher, AUIConnection *connection);

private slots:
    void on_javaScriptResult(const QVariant &result, int id);
    void on_javaScriptError(const QVariant &error, int id);

private:
    void frontCallApiVersion();
    void getVariable();
    void call();
    void getTitle();
    bool findComponent(const QString &name);
    void replyWithValue(const QVariant &value);
    // The script's value reaches the call only while that call is open.
    bool stillWanted(const char *what) const;

    QPointer<WWebContainer> container;
    bool errorCheckPending = false;
    QVariant callValue;
    int awaitedId = -1;
    quint64 m_call = 0;
};

// Module "monitor": an application hands an update archive to the client.
class FCMonitor : public FCTableModule
{
    Q_OBJECT
public:
    FCMonitor(FCDispatcher *dispatcher, AUIConnection *connection);

public slots:
    // The client's decision about the update of connection number.
    void sendUpdateResult(int connection, int result, const QString &errorMessage);

private:
    void update();

    int connectionNumber = 0;
    quint64 m_call = 0;
};

// The applications' key/value store in the client's own settings, shared by
// every connection and kept across runs.
class LocalStorageManager : public QSettings
{
    Q_OBJECT
public:
    static LocalStorageManager *instance();
    // A store whose write failed keeps reporting the failure: the next use
    // opens the settings afresh.
    static void reopen();

private:
    LocalStorageManager() = default;
};

// Module "localStorage".
class FCLocalStorage : public FCTableModule
{
    Q_OBJECT
public:
    FCLocalStorage(FCDispatcher *dispatcher, AUIConnection *connection);

private:
    void setItem();
    void getItem();
    void removeItem();
    void keys();
    void clear();
    // Writes the store out; false (and -4 sent) when that failed.
    bool flush();
    void answerZero();
};
