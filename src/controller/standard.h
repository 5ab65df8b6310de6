// Module "standard": the desktop services every application may ask for by
// front call (programs and documents, file dialogs and transfers, the
// clipboard, environment variables, window sizes and hard copies, facts about
// the front end). One per connection, held by its dispatcher.
#pragma once

#include "controller/fcextension.h"

#include <QHash>
#include <QMainWindow>
#include <QMediaPlayer>
#include <QPointer>
#include <QProcess>
#include <QPropertyAnimation>
#include <QSize>

#include <functional>

class QNetworkReply;
class QPainter;
class View;

// A started program of "execute"; it deletes itself when it ends.
class MyQProcess : public QProcess
{
    Q_OBJECT

public:
    using QProcess::QProcess;

    // The last chunk read from the program's standard error.
    QString standardErrorText;

public slots:
    void terminateMySelf(int exitCode, QProcess::ExitStatus status);
    void onReadyReadStandardError();
};

// The parent of a dialog while the application shows no window; never shown.
class MyEmptyMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MyEmptyMainWindow();
    ~MyEmptyMainWindow() override;
};

class Standard : public FCExtension
{
    Q_OBJECT

public:
    Standard(FCDispatcher *dispatcher, AUIConnection *owner);
    ~Standard() override;

    void call(const QString &name);
    bool hasFunction(const QString &name) const override;

    QWidget *dialogParent(bool create);
    void setNativeDialogActive(bool active);

    // Native dialogs opened by front calls and not closed yet, program-wide.
    static int modalDialogCount();
    // Makes the media players of "playsound"; null goes back to Qt's own.
    static void setMediaPlayerFactory(std::function<QMediaPlayer *()> factory);

public slots:
    void executeResult(int exitCode, QProcess::ExitStatus status);
    void processError(QProcess::ProcessError error);
    void animationFinished();
    void finished_put_file();
    void finished_get_file();
    void viewDeleted(const View *view);
    void on_httpRequestFinished();
    void mediaStatusChanged(QMediaPlayer::MediaStatus status);
    void playSounderror(QMediaPlayer::Error error, const QString &errorString);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    using Handler = void (Standard::*)();

    // The count check of every function: false (and -3 sent) when the call
    // carries another number of parameters.
    bool acceptCount(int minimum, int maximum);
    void answerInt(int position, int value);

    // --- clipboard, libraries, caches, applications ---
    void cbClear();
    void cbPaste();
    void cbSet();
    void cbGet();
    void cbAdd();
    void mdClose();
    void clearImageCache();
    void clearFileCache();
    void activeConnectionsCount();
    // --- processes, shell, environment ---
    void execute();
    void shellExec();
    void launchUrl();
    void getEnv();
    void setEnv();
    void isRunning();
    void feInfo();
    void logExecuteFailure(MyQProcess *started);
    // --- dialogs and transfers ---
    void openFile();
    void openFiles();
    void saveFile();
    void openDir();
    void runFileDialog(int kind);
    void putFile();
    void getFile();
    // The sender reply of a finished transfer, or null when its call is
    // over (what: "download of %1" with the reply's URL); deleted later.
    QNetworkReply *takeFinishedTransfer(const QString &what);
    bool writeReplyToFile(const QString &fileName, QNetworkReply *reply);
    void setWebComponentPath();
    // --- windows ---
    void getWindowId();
    void storeSize();
    void restoreSize();
    void hardCopy();
    // --- sound and report printing ---
    void playSound();
    void getSoundFileFromHttp(const QUrl &url, bool wait);
    void connectAndPlay(const QUrl &url, const QByteArray &data, bool wait);
    void stopSound();
    // Answers a waited sound's end or failure, when its call is still open.
    void answerSound(int status, const QString &message);
    void trace(const QString &text, const char *function, int line) const;
    void reportStart();
    void reportPrintPage();
    void reportFinish();
    void setReportFont();
    void setReportPrinter();
    // False when a dialog was cancelled (INTEGER 0 sent).
    bool chooseReportFont();
    bool chooseReportPrinter();
    // Ends this module's report and resets the program-wide report font and
    // printer, for every connection.
    void releaseReport();

    static int s_dialogCount;

    MyQProcess *process = nullptr;
    bool processFailed = false;
    int processErrorCode = QProcess::UnknownError;
    QPainter *reportPainter = nullptr;
    int reportPageCount = 0;
    // How this connection's reports find their font and printer.
    QString reportFontSetting;
    QString reportPrinterSetting;
    int soundTimerId = 0;
    QPointer<QMediaPlayer> player;
    // The "playsound" call a waited sound answers.
    quint64 m_soundCall = 0;
    int storedWindowId = -1;
    QSize storedSize = QSize(-1, -1);
    QString transferFile;
    // Parented to its widget, which may take it along.
    QPointer<QPropertyAnimation> sizeAnimation;
    QHash<QString, Handler> functions;
    QPointer<View> viewGuard;
    MyEmptyMainWindow *dialogWindow = nullptr;
    // The transfer waiting for its network reply.
    QPointer<QNetworkReply> m_transferReply;
    quint64 m_transferCall = 0;
};
