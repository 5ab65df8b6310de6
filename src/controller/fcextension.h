// Base of the front-call modules: parameter access of the open call, the
// reply operations every module ends a call with, and running a script in the
// Omnivue web view. Also the status codes of a reply and the widget paths of
// test automation.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class AUIConnection;
class FCDispatcher;
class QEventLoop;
class QWidget;
class View;

namespace FCStatus {
enum Code {
    Ok = 0,
    NoFunction = -1,
    NoLibrary = -2,
    WrongCall = -3,
    Failed = -4,
};
}

class FCExtension : public QObject
{
    Q_OBJECT

public:
    FCExtension(FCDispatcher *dispatcher, AUIConnection *connection);
    ~FCExtension() override;

    virtual bool hasFunction(const QString &name) const = 0;
    virtual View *view() const;

    void returnStatus(int code);
    void beginResult(int status);
    void addIntReturn(int position, bool isNull, int value);
    void addStringReturn(int position, bool isNull, const QString &value);
    void sendResult();
    void returnString(const QString &text);
    void returnErrorString(const QString &message);

    // The parameters of the open call; out of range reads as a null value.
    QString paramValue(int i) const;
    QString paramDataType(int i) const;
    bool paramIsNull(int i) const;
    // The number of parameters the call carries (its children, whatever
    // paramCount claims).
    int paramCount() const;

    // Runs the script in the View's Omnivue web view and answers the call
    // with its value; without such a view the call fails at once.
    void runJavaScript(const QString &script);

protected:
    // For a reply that comes later: the id of the open call, to be handed to
    // replyStillWanted when the answer is ready.
    quint64 deferReply() const;
    // True while that call is still open; otherwise the late reply is logged
    // and must be dropped.
    bool replyStillWanted(quint64 call, const QString &what) const;

    FCDispatcher *dispatcher = nullptr;
    AUIConnection *connection = nullptr;
    int pendingScriptId = -1;
    bool scriptResultConnected = false;
    QEventLoop *waitLoop = nullptr;

private slots:
    void on_javaScriptResult(const QVariant &result, int id);

private:
    quint64 m_scriptCall = 0;
};

// A module whose functions are found by lower-case name in its table.
class FCTableModule : public FCExtension
{
    Q_OBJECT

public:
    using FCExtension::FCExtension;

    bool hasFunction(const QString &name) const override;
    // Runs the handler of a lower-case name; false when the table lacks it.
    bool runFunction(const QString &lowerName);

protected:
    QHash<QString, std::function<void()>> functions;
};

// The object names from the top-level window down to the widget, each after a
// "/"; a window of the application that is not its root window starts with
// the root window's name.
QString widgetObjectPath(QWidget *widget);
QWidget *findWidgetByPath(const QString &path);
