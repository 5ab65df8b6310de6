// The face that one runtime connection shows to the view layer: the View, its
// event queue, the widgets, the front calls and the QA tools reach the
// connection only through it. Its own work is converting text to and from the
// runtime's character set.
#pragma once

#include "view/core/node.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class CFEAui;
class Connection;
class KRTFileTransferManager;
class QTextCodec;
class TimerManager;
class View;

class AUIConnection : public QObject
{
    Q_OBJECT

public:
    // Made by the front end of the connection; a facade without connection
    // only converts text and holds a View.
    explicit AUIConnection(Connection *connection = nullptr, CFEAui *frontEnd = nullptr,
                           QObject *parent = nullptr);
    // A facade without connection that answers the given connection number.
    explicit AUIConnection(int connectionNumber, QObject *parent = nullptr);
    ~AUIConnection() override;

    Connection *connection() const { return m_connection; }
    CFEAui *frontEnd() const { return m_frontEnd; }

    virtual bool isLogReplay() const;
    virtual TimerManager *timerManager() const;
    // 1 through the application server, 2 direct; asked once, then kept.
    virtual int connectionMode();
    virtual QUrl backEndUrl() const;
    virtual QString backEndText() const;
    virtual QString procId() const;
    virtual QString procIdParent() const;
    virtual QString procIdWaiting() const;
    virtual bool isFileTransferEnabled() const;
    virtual View *view() const;
    virtual KRTFileTransferManager *fileTransferManager() const;
    virtual QObject *qaModule() const;
    virtual QObject *qaModule2() const;
    // Hands an order to the front end, which writes it to the runtime; false
    // when the front end refused it (busy, token held, no front end). The
    // session log shows logText in its place when that is not null.
    virtual bool sendCommand(const QString &eventText, bool force = false, int msgType = 1,
                             const QString &logText = QString());
    virtual bool isCompressed() const;
    virtual bool isEncapsulated() const;
    virtual QString toUnicode(const QByteArray &bytes) const;
    virtual QByteArray fromUnicode(const QString &text) const;
    virtual QString codecName() const;
    virtual void sendInterrupt();
    virtual bool canSend() const;
    virtual NodePointer pendingFunctionCall() const;
    virtual void setPendingFunctionCall(const NodePointer &node);
    virtual QString clientAddress() const;
    virtual void setBusy(bool busy);
    virtual bool isBusy() const;
    virtual bool isHandshakeDone() const;
    virtual int connectionNumber() const;
    virtual QUrl url() const;
    virtual bool qaContinue(const QString &command);
    virtual void tryTerminate();
    virtual void wantToClose();

    // The View of a facade without front end (tests, tools); with a front end
    // the View is the front end's.
    void setView(View *view) { m_view = view; }

    // Takes the runtime's character-set name ("8859-1" and "CP950" are read as
    // "ISO-8859-1" and "Big5") as the connection's encoding name; the codec of
    // that name becomes the connection's, an unknown name keeps the previous
    // codec. True when a codec was found.
    bool setEncoding(const QString &name);
    // The name the runtime gave, normalised; empty until it names one.
    const QString &encodingName() const { return m_encodingName; }
    QTextCodec *codec() const { return m_codec; }
    // The text as the runtime's character set gives it back: characters it
    // cannot hold come back as the codec's replacement.
    QString codecRoundTrip(const QString &text) const;
    // Typed or pasted text before it enters a field: typographic characters
    // the runtime's set cannot hold become readable substitutes.
    QString toRuntimeCharset(const QString &text) const;

    // The application renders inside a host widget of the View.
    bool rendersInHostWidget() const { return m_rendersInHostWidget; }
    void setRendersInHostWidget(bool on) { m_rendersInHostWidget = on; }

    // The application renders through the web client (the Omnivue mode): the
    // connection's mode, or for a facade without connection its own flag.
    bool isOmnivue() const;
    void setOmnivue(bool on) { m_omnivue = on; }

    // Process-wide locks around every conversion of runtime text.
    static QByteArray encode(QTextCodec *codec, const QString &text);
    static QString decode(QTextCodec *codec, const QByteArray &bytes);

signals:
    // Every order handed to sendCommand, before the front end sees it.
    void commandSent(const QString &text, bool force, int messageType);

private:
    Connection *m_connection = nullptr;
    CFEAui *m_frontEnd = nullptr;
    qint32 m_connectionMode = 0;
    bool m_latinCodec = false;
    QTextCodec *m_codec = nullptr;
    QString m_encodingName;
    View *m_view = nullptr;
    NodePointer m_pendingFunctionCall;
    bool m_rendersInHostWidget = false;
    bool m_omnivue = false;
    int m_connectionNumber = 0;
};
