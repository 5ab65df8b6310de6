// Module "qa", the front calls through which test programs in the runtime
// inspect and drive the client: object lookup by name or node id, widget
// attributes, tables, pixels, menus and folders, the QA error list, and the
// process-wide QA mode that startqa switches on.
#pragma once

#include "controller/fcextension.h"
#include "view/core/node.h"

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QAEvent;
class QTimerEvent;
class QWidget;
class TablePrivate;
class TimerManager;
class WTableItem;

// A notification waiting for the remote-control application; kind is also
// the name of the action that application offers to hear it.
struct QANotification
{
    QString text;
    QString kind;
};

// An order another application sent to its runtime, kept for the remote
// control to fetch.
struct QASentCommand
{
    QString procId;
    QString command;
    int number = 0;
};

class QA : public FCExtension
{
    Q_OBJECT

public:
    QA(FCDispatcher *dispatcher, AUIConnection *connection);
    ~QA() override;

    // True when the function table holds exactly that (lower-case) name.
    bool hasFunction(const QString &name) const override;
    // The View the calls work on: the one of the target procId, else the
    // connection's own.
    View *view() const override;
    // Runs the dispatcher's current call; the handler answers.
    void callFunction(FCDispatcher *dispatcher);

    // The procId the calls work on; null for the connection's own View.
    const QString &remoteControlTarget() const { return m_targetProcId; }

    // The names the module serves, sorted.
    static QStringList functionNames();

    // True once test automation was started in this process; read under
    // a lock of its own, from any thread.
    static bool isQAModeActive();
    static void setQAModeActive(bool active);

    // --- lookups (on the target View) ---
    // The object search: by object name (null matches all) below the
    // search roots, filtered by class; with unique, more than one match is
    // a QA error. count gets the number counted.
    QObject *findObject(const QString &name, const char *className, bool unique, int &count);
    QWidget *findWidget(const QString &name);
    // The lookups that answer the call with an error text when they fail.
    // quiet: the caller answers instead.
    NodePointer findTable(const QString &tabName, int tabId, bool quiet = false);
    NodePointer findTableColumn(const QString &tabName, int columnId, bool quiet = false);
    NodePointer findMatrix(int id, bool quiet = false);

    // --- QA errors ---
    void addError(View *view, const QString &text);
    const QString &collectedErrors() const { return m_collectedErrors; }
    // Every connection that runs a QA session (or remote-controls one)
    // gets the text as QA error.
    static void notifyAllConnections(const QString &text);

    // --- check lines of the debug tree ---
    // The test-library lines that check the attribute of the node to have
    // that value; empty when the node gives none.
    static QStringList checkLinesForNode(const NodePointer &node, const QString &attribute,
                                         const QString &value);
    static bool appendNodeCheckLine(const NodePointer &node, const char *keyAttribute,
                                    QStringList &lines, const QString &attribute,
                                    const QString &value);

    // --- texts shared with the view layer ---
    static QString actionAttribute(QAction *action, const QString &attribute);
    static QString tableItemAttribute(WTableItem *item, const QString &attribute);

    // --- remote control and recording ---
    // Hands the head of the notification queue to the remote-control
    // application as the action of its kind; at most one at a time.
    void flushNotifications();
    // The module that records, or null. Cleared when that module goes.
    static QA *currentRecorder();
    // The recorder's entry points: nothing happens without a recorder or
    // for the recorder's own View. A null text is written as "NULL".
    static void recordKey(View *view, const QString &text);
    static void recordAction(View *view, const NodePointer &action, const NodePointer &second,
                             const QString &text);
    static void recordConfig(View *view, const NodePointer &node, const QStringList &texts);
    // A script line; view null stands for the recorder's own View.
    static void recordScriptItem(View *view, const QString &line);
    static void appendRecordField(const QString &text);

    // --- image routines ---
    // The visible row of the view as painted, in RGB32.
    static QImage grabCellImage(TablePrivate *strategy, int row, int column);
    // At least a third of the pixels within 3 of the palette's highlight.
    static bool isMostlyColor(const QImage &image, QWidget *widget, bool inactive);
    // Mean colour's name; empty for an image without pixels.
    static QString averageColorName(const QImage &image);
    // The image without its uniform border; empty when all border.
    static QImage cropToContent(const QImage &image);
    // The role the widget's visible background is painted with.
    static int realBackgroundRole(QWidget *widget);

    // --- files: image comparison and dictionary names ---
    // The pixels that differ over the area both images cover; each one is
    // set in difference (when given) to the second image's pixel.
    static qint64 countDifferentPixels(const QImage &first, const QImage &second,
                                       QImage *difference);
    // A dictionary language names a file in the dictionaries folder and
    // nothing outside it.
    static bool isPlainDictionaryName(const QString &language);

signals:
    void getFTCount();
    void getFTImageListCount();
    void getFTSnapshot();
    void slowDownFT(int factor);

public slots:
    void onReturnFTCount(int count);
    void onReturnFTSnapshot(const QString &snapshot);
    void loggingStopped();
    void sendLogFileReady();
    void notifyQA(const QString &procId);
    void qaLogSentCommand2VM(const QString &procId, const QString &command, int number);
    void connectionRemoved(int id);
    void viewDeleted(const View *view);
    void raiseError(const QString &err);

protected:
    // The log-ready timer and the timers of the "timer" call.
    void timerEvent(QTimerEvent *event) override;

private:
    using Handler = void (QA::*)();

    static const QHash<QString, Handler> &functionTable();
    int count() const { return paramCount(); }
    int intParam(int i) const { return paramValue(i).toInt(); }
    bool wrongCount(bool wrong);
    int delay() const { return m_eventDelay < 0 ? 1000 : m_eventDelay; }
    View *targetView() const { return view(); }
    NodePointer nodeOf(int id) const;

    // core, lookups and errors
    void startQA();
    void playEventList();
    void getErrors();
    void testAssert();
    void testRaiseError();
    void setRootWidget();
    void closeWidget();
    void getWinId();
    void getClientObjTypeCount();
    void nodeRef();
    void getPid();

    // attributes
    void accessAttribute(bool set);
    void getAttribute() { accessAttribute(false); }
    void setAttribute() { accessAttribute(true); }
    void getToolTip();
    void getFocusedWidgetName();
    void getClientObjCount();
    void getFontProperty();
    void callWidgetMethod();
    QObject *selectObject(const QString &kind, const QString &value);

    // tables
    void getTableAttributeById();
    void getTableColumnInfo();
    void getTableWidgetColumnAttribute();
    void getTableFocusColumnRow();
    void getTableCurrentRowData();
    void getMatrixInfo();

    // pixels
    void checkTableIsHighlighted();
    void checkMatrixIsHighlighted();
    void grabTableCell();
    void checkWidgetBackground();
    void getWidgetBackground();
    void getSystemColor();

    // menus, folders, windows
    void getStartMenuInfo();
    void getTopMenuInfo();
    void getFolderInfo();
    void isNodeVisibleMdi();
    void getPopupMenuInfo();
    void updateActionFrameWidgetNames();
    void isQActionIconNull();

    // --- group "monitor": the Monitor, its shortcuts and terminals ---
    void shortcut();
    void cleanup();
    void monitorMessageBox();
    void getTerminalProperty();
    void ensureMonitorVisible();
    void setMonitorProxy();
    void setHttpRetry();
    void setHttpRetryScheme();
    void setMonitorExitAfterLastConnectionClosed();
    void setAlwaysAcceptHostKey();
    void log2File();
    void setLogWpkPath();

    // files, images, dictionaries and glyphs; caches, cookies and debug switches
    void grabWidgetToFile();
    void pixmapCompare();
    void checkMd5();
    void listDirectory();
    void deleteCustomDicFiles();
    void getCustomDicFileContent();
    void setCustomDicFileContent();
    void clearDictionaryCache();
    void ttf2Svg();
    void setClipboardHtml();
    void clearWebCache();
    void clearFileCache();
    void enablePixmapCache();
    void serializeCookies();
    void unserializeCookies();
    void setAllCookies();
    void getAllCookies();
    void clearCookies();
    void getExtensionData();
    void clearExtensionData();
    void getOrSetLoggingVariable();
    void setWebViewPermission();
    void setIgnoreHvnComponentUrl();
    // settings store, stored passwords, client information (settings group)
    void setIgnoreSettings();
    void removeStoredSettings();
    void removeAllPasswordsAndUsers();
    void settings();
    void setSlowDownFT();
    void getInformation();
    // The key's answer; false when the call was answered already or will
    // be answered later.
    bool informationText(const QString &key, QString &text);
    bool desktopInformation(const QString &key, QString &text);
    QPalette paletteForQuery();
    int colorGroupForQuery() const;
    // The web client page answers the colour keys of an Omnivue connection.
    void wpkColorValue();
    bool isRcPending();
    // A transfer question to the back-end thread; its answer comes later.
    void askFileTransferManager(void (QA::*question)());
    // interact: played interactions, widget moves and timers
    void feedVMEvent();
    void clickOnSpinWidget();
    void resizeTableColumn();
    void moveTableColumn();
    void clickTableCell();
    void dragTableCell();
    void clickMatrixCell();
    void selectTableRow();
    void selectTabWidgetPage();
    void chooseContextMenuItem();
    void popupGroup();
    void moveSplitter();
    void moveToolBar();
    void moveDockWidget();
    void setEventDelay();
    void setDragReleaseDelay();
    void setNativeEvents();
    void timer();
    void queueColumnDrag(bool resize);
    // Queues the record when the player takes the View; deleted otherwise.
    void queueRecord(View *target, QAEvent *event);
    void moveDockable(bool toolBar);
    // remote control and recording
    void getProcIdList();
    void rcGetInfo();
    void rcNotifyRemote();
    void rcGetNotifyProcId();
    void setProcId();
    void raiseProcId();
    void playLogFile();
    void terminateProcId();
    void rcRecord();
    void rcGetRecorderInfo();
    void rcRecordContinueAut();
    void connectConnectionRemoved();
    static NodePointer findNodeInChildren(const NodePointer &node, const QString &tag,
                                          const QString &attribute, const QString &value);
    static bool recordsFor(View *view);
    static void setRecorder(QA *module);

    QPointer<View> m_ownView;
    QString m_targetProcId;
    QString m_collectedErrors;
    quint8 m_callFlags = 0;
    int m_fileTransferSlowDown = 0;
    QPointer<QWidget> m_rootWidget;
    int m_eventDelay = -1;
    NodePointer m_heldNode;

    // remote control and recording
    QList<QANotification> m_notificationQueue;
    QString m_currentNotificationText;
    QString m_currentNotificationKind;
    QList<QASentCommand> m_sentCommands;
    QStringList m_recordFields;
    int m_logReadyTimer = 0;

    // the "timer" call: id to action name; negative ids are queued calls
    QHash<int, QString> m_timerActions;

    // settings group: the getinformation call waiting for the transfer
    // manager's answer (0 when none)
    quint64 m_fileTransferCall = 0;
    // interact: the registry each "timer" id was made in, so that restart
    // and kill reach that one even after the target changed
    QHash<int, QPointer<TimerManager>> m_timerRegistries;
    // remote control and recording: the Monitor's end-of-replay signal,
    // connected while a playlogfile replay runs
    QMetaObject::Connection m_loggingStopped;
    // files: the checkmd5 digest being read on a worker thread, stopped
    // when its call is no longer open or the module goes
    QFuture<QString> m_digestJob;
};

// The switch of get/setattribute "useQtFontDialog" (true at start).
bool qaUseQtFontDialog();
// A text as a double-quoted string of a check line.
QString escapeCheckLineValue(const QString &text);
// Writes the QA error file and ends the process with status 1; outside QA
// mode the user sees the text first.
[[noreturn]] void qaFatalError(const QString &text);
