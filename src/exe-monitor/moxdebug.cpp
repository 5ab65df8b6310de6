// The Debug page of the connection-manager window: recording and replaying
// session logs, the web-client folder for Omnivue logs, the debug console
// and the console's categories and level.
#include "common/datafolders.h"
#include "common/dialogrunner.h"
#include "config/settingsmanager.h"
#include "exe-monitor/debugconsole.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/mox.h"
#include "view/widget/wswitch.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

namespace {

// One row per category check box: the widget, its flag bit and the settings key it is saved under.
// The box is a pointer to member, so the table can be static and exist without a window;
// this->*entry.box finds the real widget at the time of use.
struct ConsoleBox
{
    QCheckBox *MOX::*box;
    quint8 flag;
    bool optionFlag; // in the Monitor's option flags, else its console flags
    const char *key;
};

// Row order is a contract: the stateChanged slots below pass their row number to consoleBoxChanged
// as a literal, from 0 for errors to 7 for Omnivue. Moving or inserting a row means renumbering
// those slots.
const ConsoleBox consoleBoxes[] = {
    {&MOX::m_ConsoleErrorsCheckBox, Monitor::consoleDisplaysErrors, true, "consoleDisplaysErrors"},
    {&MOX::m_ConsolePLVCheckBox, Monitor::consoleDisplaysPLV, true, "consoleDisplaysPLV"},
    {&MOX::m_ConsoleHTTPCheckBox, Monitor::consoleDisplaysHTTP, false, "consoleDisplaysHTTP"},
    {&MOX::m_ConsoleShortcutsCheckBox, Monitor::consoleDisplaysShortcuts, false,
     "consoleDisplaysShortcuts"},
    {&MOX::m_ConsoleWebContainerCheckBox, Monitor::consoleDisplaysWebContainer, false,
     "consoleDisplaysWebContainer"},
    {&MOX::m_ConsoleFileTransferCheckBox, Monitor::consoleDisplaysFileTransfer, false,
     "consoleDisplaysFileTransfer"},
    {&MOX::m_ConsoleAccessibilityCheckBox, Monitor::consoleDisplaysAccessibility, false,
     "consoleDisplaysAccessibility"},
    {&MOX::m_ConsoleOmnivueCheckBox, Monitor::consoleDisplaysOmnivue, false,
     "consoleDisplaysOmnivue"},
};

// Picks where a file dialog opens. An existing file is returned whole, a path whose folder exists
// gives that folder, and the rest, empty text included, gives the program's folder. With /tmp
// present, "/tmp/new.log" gives "/tmp" until new.log exists.
QString startPath(const QString &text)
{
    const QFileInfo info(text);
    if (!text.isEmpty() && info.isFile())
        return info.absoluteFilePath();
    if (!text.isEmpty() && info.absoluteDir().exists())
        return info.absolutePath();
    return QCoreApplication::applicationDirPath();
}

} // namespace

void MOX::setupDebugPage()
{
    Monitor &monitor = Monitor::instance();
    // A stop reported by the Monitor runs the same slot as a click on Stop, so both routes reset
    // the page alike.
    connect(&monitor, &Monitor::loggingStopped, this, &MOX::on_m_LoggingStopPushButton_clicked);
    connect(&monitor, &Monitor::loggingRecord, this, &MOX::loggingRecord);
    connect(&monitor, &Monitor::loggingAddTooltipRequested, this, &MOX::loggingTooltipAdd);
    connect(&monitor, &Monitor::loggingRemoveTooltipRequested, this, &MOX::loggingTooltipRemove);
    connect(&monitor, &Monitor::loggingTotalStepsChanged, m_LoggingProgressBar,
            &QProgressBar::setMaximum);
    connect(&monitor, &Monitor::loggingProgressChanged, m_LoggingProgressBar,
            &QProgressBar::setValue);
    for (QPushButton *button :
         {m_LoggingPlayPushButton, m_LoggingPausePushButton, m_LoggingRecordPushButton})
        button->setCheckable(true);
    m_LoggingPausePushButton->setEnabled(false);
    m_LoggingStopPushButton->setEnabled(false);
    m_LoggingProgressBar->setEnabled(false);
    // Called by hand because no edit has happened yet; Play and Record would otherwise not reflect
    // the path in the field.
    on_m_LoggingLineEdit_textChanged(m_LoggingLineEdit->text());
}

// Copies the Monitor's flags and level into the widgets. Setting a widget fires its slot, so
// m_LoadingConsoleOptions stays true meanwhile, which keeps the slots from saving the values just
// loaded.
void MOX::loadConsoleOptions()
{
    const Monitor &monitor = Monitor::instance();
    m_LoadingConsoleOptions = true;
    for (const ConsoleBox &entry : consoleBoxes) {
        const quint8 flags = entry.optionFlag ? monitor.optionFlags() : monitor.consoleFlags();
        (this->*entry.box)->setChecked(flags & entry.flag);
    }
    m_VerbositySwitch->switchButton()->setChecked(monitor.consoleFlags() &
                                                  Monitor::verbositySwitched);
    m_StartingWebDebuggingSwitch->switchButton()->setChecked(monitor.consoleFlags() &
                                                             Monitor::startingWebDebuggingSwitched);
    const int level = monitor.consoleMinimumLevel();
    // Inverse of levels[] in the slider's slot: 0, 10 and 100 give positions 0, 1 and 3; other
    // values, 20 among them, give 2.
    m_ConsoleLevelSlider->setValue(level == 0 ? 0 : level == 10 ? 1 : level == 100 ? 3 : 2);
    // setValue signals only when the position changes, so a slider already at 0 would leave the
    // two labels on their placeholder text without this call.
    on_m_ConsoleLevelSlider_valueChanged(m_ConsoleLevelSlider->value());
    m_LoadingConsoleOptions = false;
}

// Replay needs a readable file, while recording needs just an existing folder, since the file may
// yet be created. Record also stays enabled during a recording, so that it can be switched off
// whatever the field holds.
void MOX::on_m_LoggingLineEdit_textChanged(const QString &text)
{
    const QFileInfo info(text);
    const bool readable = !text.isEmpty() && info.isFile() && info.isReadable();
    const bool recordable = readable || (!text.isEmpty() && info.absoluteDir().exists());
    const bool recording = Monitor::instance().isRecording();
    m_LoggingPlayPushButton->setEnabled(readable && !recording);
    m_LoggingRecordPushButton->setEnabled(recordable || recording);
}

void MOX::on_m_LoggingNewPushButton_clicked()
{
    DialogRunner::FileRequest request;
    request.kind = DialogRunner::FileKind::SaveFile;
    request.parent = this;
    request.title = tr("Choose a new log file");
    request.directory = startPath(m_LoggingLineEdit->text());
    request.filter = tr("Logs (*.log)");
    const QStringList chosen = DialogRunner::runFileDialog(request);
    // An empty answer, as from a cancelled dialog, leaves the current path alone.
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    m_LoggingLineEdit->setText(nativeFilePath(chosen.first()));
    // Shows the start of a path that is too long for the field.
    m_LoggingLineEdit->setCursorPosition(0);
}

void MOX::on_m_LoggingOpenPushButton_clicked()
{
    DialogRunner::FileRequest request;
    request.parent = this;
    request.title = tr("Choose an existing log file");
    request.directory = startPath(m_LoggingLineEdit->text());
    request.filter = tr("Logs (*.log)");
    const QStringList chosen = DialogRunner::runFileDialog(request);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    m_LoggingLineEdit->setText(nativeFilePath(chosen.first()));
    m_LoggingLineEdit->setCursorPosition(0);
}

void MOX::on_m_WPKLoggingOpenPushButton_clicked()
{
    // Read once per process: a later change of the variable has no effect until a restart.
    static const QString wpkFolder = qEnvironmentVariable("TRLWPKDIR");
    QString text = m_WPKLoggingLineEdit->text();
    if (text.isEmpty())
        text = QDir(wpkFolder).filePath(QStringLiteral("index.html"));
    DialogRunner::FileRequest request;
    request.parent = this;
    request.title = tr("Choose a WPK");
    // Tests the field, not text, which is no longer empty here. With neither folder nor entry,
    // text is just index.html and startPath would resolve it against the current directory, so the
    // program's folder is used instead.
    request.directory = wpkFolder.isEmpty() && m_WPKLoggingLineEdit->text().isEmpty()
                            ? QCoreApplication::applicationDirPath()
                            : startPath(text);
    request.filter = tr("Index ") + QLatin1String("(index.html)");
    const QStringList chosen = DialogRunner::runFileDialog(request);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    m_WPKLoggingLineEdit->setText(nativeFilePath(chosen.first()));
    m_WPKLoggingLineEdit->setCursorPosition(0);
}

void MOX::on_m_WPKLoggingLineEdit_textChanged(const QString &text)
{
    Monitor::instance().setWpkLoggingPath(text);
}

// Shared by the Play and Record slots. Pause is unchecked with its signals blocked, so starting or
// ending a session does not also call pauseLogReplay.
void MOX::setLoggingRunning(bool running)
{
    m_LoggingStopPushButton->setEnabled(running);
    m_LoggingProgressBar->setEnabled(running);
    m_LoggingLineEdit->setEnabled(!running);
    m_LoggingNewPushButton->setEnabled(!running);
    m_LoggingOpenPushButton->setEnabled(!running);
    const QSignalBlocker blocker(m_LoggingPausePushButton);
    m_LoggingPausePushButton->setChecked(false);
}

void MOX::on_m_LoggingPlayPushButton_toggled(bool checked)
{
    m_LoggingPausePushButton->setEnabled(checked);
    m_LoggingRecordPushButton->setEnabled(!checked);
    setLoggingRunning(checked);
    if (checked) {
        // Blocked because Record's own slot would otherwise run and answer with
        // startLogRecording(file, false).
        const QSignalBlocker blocker(m_LoggingRecordPushButton);
        m_LoggingRecordPushButton->setChecked(false);
    }
    // Called for both states: checked tells the Monitor whether to begin or end the replay.
    Monitor::instance().startLogReplay(m_LoggingLineEdit->text(), checked);
}

void MOX::on_m_LoggingPausePushButton_toggled(bool checked)
{
    Monitor::instance().pauseLogReplay(checked);
}

void MOX::on_m_LoggingRecordPushButton_toggled(bool checked)
{
    QString file = nativeFilePath(m_LoggingLineEdit->text());
    if (file.isEmpty())
        return;
    // The suffix is added only when recording starts: "/tmp/trace" becomes "/tmp/trace.log", while
    // "/tmp/A.LOG" is kept.
    if (checked && !file.endsWith(QLatin1String(".log"), Qt::CaseInsensitive)) {
        file += QLatin1String(".log");
        m_LoggingLineEdit->setText(file);
    }
    // Has to follow the setText above, whose textChanged slot may enable Play again.
    m_LoggingPlayPushButton->setEnabled(!checked);
    m_LoggingPausePushButton->setEnabled(checked);
    setLoggingRunning(checked);
    if (checked) {
        const QSignalBlocker blocker(m_LoggingPlayPushButton);
        m_LoggingPlayPushButton->setChecked(false);
    }
    Monitor::instance().startLogRecording(file, checked);
}

// Runs for a click and for Monitor::loggingStopped. Unchecking a button that is already unchecked
// emits nothing, so only the slots of the active buttons run.
void MOX::on_m_LoggingStopPushButton_clicked()
{
    m_LoggingProgressBar->setValue(0);
    m_LoggingProgressBar->setToolTip(QString());
    m_LoggingPausePushButton->setEnabled(false);
    m_LoggingStopPushButton->setEnabled(false);
    m_LoggingProgressBar->setEnabled(false);
    m_LoggingLineEdit->setEnabled(true);
    m_LoggingNewPushButton->setEnabled(true);
    m_LoggingOpenPushButton->setEnabled(true);
    for (QPushButton *button :
         {m_LoggingPlayPushButton, m_LoggingPausePushButton, m_LoggingRecordPushButton})
        // With their signals: a recording or replay still running ends
        // through the buttons' slots.
        button->setChecked(false);
    Monitor::instance().stopLogReplay();
    // Comes last because the toggle slots enable Play and Record without looking at the path; this
    // call puts back what the path allows.
    on_m_LoggingLineEdit_textChanged(m_LoggingLineEdit->text());
}

// Mirrors a recording that the Monitor announces. Record is checked with its signals blocked,
// otherwise its slot would ask the Monitor to start recording again.
void MOX::loggingRecord(const QString &file)
{
    m_LoggingLineEdit->clear();
    {
        const QSignalBlocker blocker(m_LoggingRecordPushButton);
        m_LoggingRecordPushButton->setChecked(true);
    }
    m_LoggingRecordPushButton->setEnabled(true);
    m_LoggingPlayPushButton->setEnabled(false);
    m_LoggingPausePushButton->setEnabled(true);
    m_LoggingStopPushButton->setEnabled(true);
    m_LoggingLineEdit->setEnabled(false);
    m_LoggingProgressBar->setEnabled(true);
    m_LoggingNewPushButton->setEnabled(false);
    m_LoggingOpenPushButton->setEnabled(false);
    m_LoggingLineEdit->setText(file);
    on_m_LoggingLineEdit_textChanged(file);
}

void MOX::loggingTooltipAdd(const QString &text)
{
    m_LoggingProgressBar->setToolTip(text);
}

void MOX::loggingTooltipRemove()
{
    m_LoggingProgressBar->setToolTip(QString());
}

void MOX::on_m_ConsoleShowPushButton_clicked()
{
    Monitor &monitor = Monitor::instance();
    QWidget *console = monitor.debugConsole();
    // The console is created on the first click and registered with the Monitor, so later clicks
    // find it and just bring it forward.
    if (!console) {
        console = new DebugConsole(monitor.defaultParentWidget());
        monitor.setDebugConsole(console);
    }
    console->show();
    console->raise();
    console->activateWindow();
}

// Common end of the eight category slots; index is a row of consoleBoxes. A change takes effect in
// the Monitor and is saved at once. While loadConsoleOptions runs, it does nothing.
void MOX::consoleBoxChanged(int index, int state)
{
    if (m_LoadingConsoleOptions)
        return;
    // Only the box that changed: fully checked counts as on.
    const ConsoleBox &entry = consoleBoxes[index];
    const bool on = state == Qt::Checked;
    Monitor &monitor = Monitor::instance();
    if (entry.optionFlag)
        monitor.setOptionSwitch(entry.flag, on);
    else
        monitor.setConsoleSwitch(entry.flag, on);
    SettingsManager::instance().setMonitorValue(QLatin1String(entry.key), on);
}

void MOX::on_m_ConsoleErrorsCheckBox_stateChanged(int state)
{
    consoleBoxChanged(0, state);
}

void MOX::on_m_ConsolePLVCheckBox_stateChanged(int state)
{
    consoleBoxChanged(1, state);
}

void MOX::on_m_ConsoleHTTPCheckBox_stateChanged(int state)
{
    consoleBoxChanged(2, state);
}

void MOX::on_m_ConsoleShortcutsCheckBox_stateChanged(int state)
{
    consoleBoxChanged(3, state);
}

void MOX::on_m_ConsoleWebContainerCheckBox_stateChanged(int state)
{
    consoleBoxChanged(4, state);
}

void MOX::on_m_ConsoleFileTransferCheckBox_stateChanged(int state)
{
    consoleBoxChanged(5, state);
}

void MOX::on_m_ConsoleAccessibilityCheckBox_stateChanged(int state)
{
    consoleBoxChanged(6, state);
}

void MOX::on_m_ConsoleOmnivueCheckBox_stateChanged(int state)
{
    consoleBoxChanged(7, state);
}

void MOX::on_m_StartingWebDebuggingSwitch_toggled(bool checked)
{
    if (m_LoadingConsoleOptions)
        return;
    Monitor::instance().setConsoleSwitch(Monitor::startingWebDebuggingSwitched, checked);
    SettingsManager::instance().setMonitorValue(QStringLiteral("startingWebDebuggingSwitched"),
                                                checked);
}

void MOX::on_m_VerbositySwitch_toggled(bool checked)
{
    if (m_LoadingConsoleOptions)
        return;
    // Signals are left on here, so that a box that changes updates its own flag and setting
    // through its slot.
    for (QCheckBox *box : {m_ConsoleErrorsCheckBox, m_ConsoleFileTransferCheckBox,
                           m_ConsoleHTTPCheckBox, m_ConsolePLVCheckBox, m_ConsoleShortcutsCheckBox,
                           m_ConsoleOmnivueCheckBox, m_ConsoleWebContainerCheckBox})
        box->setChecked(checked);
    // Through the slider's slot, position 3 gives level 100 and position 0 gives level 0.
    m_ConsoleLevelSlider->setValue(checked ? 3 : 0);
    Monitor::instance().setConsoleSwitch(Monitor::verbositySwitched, checked);
    SettingsManager::instance().setMonitorValue(QStringLiteral("verbositySwitched"), checked);
}

// The console has four named steps but the WPK just two: positions 0 and 1 read Info, 2 and 3 read
// Debug. A position outside 0 to 3 leaves both labels unchanged.
void MOX::showConsoleLevel(int position)
{
    static const char *const console[] = {"Lowest", "Low", "High", "Highest"};
    static const char *const wpk[] = {"Info", "Info", "Debug", "Debug"};
    if (position >= 0 && position <= 3) {
        m_ConsoleVerbosityLabel->setText(tr(console[position]));
        m_WPKVerbosityLabel->setText(tr(wpk[position]));
    }
}

// Turns the slider position into a level, 2 into 20 for example; a position outside the table
// gives 10. The Monitor gets the level even while options are loading; just the saving is skipped
// then.
void MOX::on_m_ConsoleLevelSlider_valueChanged(int position)
{
    static const int levels[] = {0, 10, 20, 100};
    int level = 10;
    if (position >= 0 && position <= 3)
        level = levels[position];
    showConsoleLevel(position);
    Monitor::instance().setConsoleMinimumLevel(level);
    if (!m_LoadingConsoleOptions)
        SettingsManager::instance().setMonitorValue(QStringLiteral("consoleMinimumLevel"), level);
}
