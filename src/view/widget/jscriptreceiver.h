// The client object a web-component page reaches through oICAPI: published
// in the component's web channel, it carries the value, properties, focus and
// state to the page and the page's values, focus requests, actions and
// errors back to the field's controller. Calls to a page that is not ready
// yet wait in order.
#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>

class FWebContainer;
class View;

class JScriptReceiver : public QObject
{
    Q_OBJECT

public:
    JScriptReceiver(FWebContainer *controller, View *view);
    ~JScriptReceiver() override;

    bool isFlushPending() const { return flushPending; }
    int pendingCount() const { return int(pendingEmits.size()); }
    // Replays the calls queued before the page was ready, in order.
    void replayPending();

    // The state text the page gets: { "active":1,"dialogType":"Input" }.
    static QString stateText(const QString &active, const QString &dialogType);
    // A flush the page does not end within this time is given up
    // (milliseconds).
    static int flushGiveUpTimeout();
    static void setFlushGiveUpTimeout(int msec);

signals:
    void onICHostReady(const QString &version);
    void dataChanged(const QString &value);
    void focusChanged(bool focus);
    void propertyChanged(const QString &json);
    void stateChanged(const QString &state);
    void ready();
    void flushData();
    void error(const QString &text);
    void onICHostReadyCalled();

public slots:
    void emitOnICHostReady(const QString &version);
    void emitOnData(const QString &value);
    void emitOnFocus(bool focus);
    void emitOnPropertyChange(const QString &json);
    void emitOnStateChanged(const QString &active, const QString &dialogType);
    void emitOnFlushData();

public:
    Q_INVOKABLE void qa_SetData(const QString &text);
    Q_INVOKABLE void SetData(const QString &value);
    Q_INVOKABLE void Ready();
    Q_INVOKABLE void SetFocus();
    Q_INVOKABLE void Action(const QString &name);
    Q_INVOKABLE void EndFlushData();
    Q_INVOKABLE void Error(const QString &errorMsg);
    Q_INVOKABLE void OnICHostReadyCalled();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    bool pageReady() const;
    void log(const QString &text) const;
    void stopFlushTimers();
    void restoreCursor();

    FWebContainer *controller;
    bool flushPending = false;
    // Only a busy cursor this receiver set is taken back: another
    // component's stays.
    bool busyCursorSet = false;
    QList<QPair<QByteArray, QVariantList>> pendingEmits;
    int flushTimer = 0;
    int giveUpTimer = 0;
    QPointer<View> viewGuard;
};
