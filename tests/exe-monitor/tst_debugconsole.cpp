// The debug console: lines of no log only in the Global view, a tab per
// log, colours by kind, clearing, closing tabs, the search with its wrap and
// its red field, the keys, the Close button and the buttons' style.
#include "../common/isolatedhome.h"
#include "common/logmessage.h"
#include "config/configurationhost.h"
#include "config/settingsmanager.h"
#include "exe-monitor/debugconsole.h"
#include "exe-monitor/monitor.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QtTest>

namespace {

// While an instance lives, it is the installed configuration host. Its destructor installs null
// and does not bring back an earlier host, so two of these must not overlap.
class StyleHost : public ConfigurationHost
{
public:
    StyleHost() { ConfigurationHost::install(this); }
    ~StyleHost() override { ConfigurationHost::install(nullptr); }
    int dialogsButtonsStyle() const override { return style; }
    // The value handed out by dialogsButtonsStyle(). buttonsStyle() changes it after the host is
    // installed but before a console is built.
    int style = 2;
};

// The lines of a view without their time stamps.
QStringList linesOf(const QPlainTextEdit *view)
{
    QStringList lines;
    // Empty blocks are skipped, so the blank line after each entry never shows up in the expected
    // lists. A test that cares about those blanks has to count the blocks itself.
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (text.isEmpty())
            continue;
        // The date ends with the year: the line goes on after its ':'.
        const QString year = QString::number(QDate::currentDate().year());
        // Everything up to and including the year and its colon is cut: with a four-digit year
        // found at position at, the rest starts at at + 5. A line without that mark is kept whole,
        // so a line with no stamp can be compared too.
        const qsizetype at = text.indexOf(year + QLatin1Char(':'));
        lines << (at < 0 ? text : text.mid(at + year.size() + 1));
    }
    return lines;
}

QColor colorOfLine(const QPlainTextEdit *view, const QString &text)
{
    // Matching on the end of the block lets one text find its line in both kinds of view: "line"
    // matches "7 : line" in Global and "line" in the log's own view, whatever stamp comes first.
    // The first match wins, and the colour is that of the block's first fragment, where the line
    // starts.
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        if (block.text().endsWith(text))
            return block.begin().fragment().charFormat().foreground().color();
    }
    // An invalid colour equals none of the expected ones, so a line that was never written fails
    // the comparison.
    return QColor();
}

// The texts come in tab order, so comparing the list checks the number and the order of the tabs
// as well as their names.
QStringList tabTexts(const QTabWidget *tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

} // namespace

// Each test builds its own console, so no tab, cursor or search text carries over. Lines go in
// through appendLog(), or through the Monitor in the last test, and are read back from the text
// documents with the helpers above.
class TestDebugConsole : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void linesAndTabs();
    void colours_data();
    void colours();
    void clearAndClose();
    void searchWrapsAndTurnsRed();
    void searchInLogTabs();
    void keys();
    void closeButtonForgetsTheConsole();
    void buttonsStyle_data();
    void buttonsStyle();
    void monitorWritesDirectly();
};

void TestDebugConsole::form()
{
    DebugConsole console;
    QCOMPARE(console.windowTitle(), QStringLiteral("Ostrand Desktop Client - Debug Console"));
    QCOMPARE(console.size(), QSize(600, 800));
    QCOMPARE(tabTexts(console.m_TabWidget), QStringList{"Global"});
    QVERIFY(console.m_TabWidget->tabsClosable());
    // The widget style decides on which side of a tab the close button sits, so both sides are
    // tried.
    QWidget *close = console.m_TabWidget->tabBar()->tabButton(0, QTabBar::RightSide);
    if (!close)
        close = console.m_TabWidget->tabBar()->tabButton(0, QTabBar::LeftSide);
    // The pointer is tested first, so a tab without any button fails here and is not dereferenced.
    // The button must be there but disabled, as the Global tab cannot be closed.
    QVERIFY(close && !close->isEnabled());
    QVERIFY(!console.m_StaysOnTopCheck->isChecked());
    QVERIFY(console.m_AutoScrollingCheck->isChecked());
    // A maximum height of 0 is the folded state of the search box; keys() watches it grow to 100
    // and shrink back.
    QCOMPARE(console.m_SearchBoxContainer->maximumHeight(), 0);
    QVERIFY(console.m_GlobalTextEdit->isReadOnly());
    // The limit counts text blocks, not entries. As each entry brings an empty line with it, a
    // full view holds about half that many entries; beyond the limit Qt drops blocks from the top.
    QCOMPARE(console.m_GlobalTextEdit->maximumBlockCount(), DebugConsole::MaximumLines);
    QCOMPARE(console.m_ClearPushButton->text(), QStringLiteral("&Clear"));
    QCOMPARE(console.m_ClosePushButton->text(), QStringLiteral("&Close"));
    QVERIFY(console.m_ClosePushButton->isDefault());
    QCOMPARE(console.m_GlobalTab->accessibleDescription(), QStringLiteral("Global tab"));
    // Changing the window flags of a widget hides it in Qt, so the console has to show itself
    // again after the switch. It was not shown before this point, so the visible state checked
    // below comes from the switch alone.
    console.m_StaysOnTopCheck->setChecked(true);
    QVERIFY(console.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(console.isVisible());
    console.m_StaysOnTopCheck->setChecked(false);
    QVERIFY(!(console.windowFlags() & Qt::WindowStaysOnTopHint));
}

// "-1" names no log: the Global view alone, without a name. A log named
// "Global" or holding "/" is a log like any other.
void TestDebugConsole::linesAndTabs()
{
    DebugConsole console;
    console.appendLog(LogMessage::Comment, QStringLiteral("of nobody"), QStringLiteral("-1"));
    console.appendLog(LogMessage::FrontEnd, QStringLiteral("om 1"), QStringLiteral("3"));
    console.appendLog(LogMessage::Error, QStringLiteral("slash"), QStringLiteral("a/b"));
    console.appendLog(LogMessage::Comment, QStringLiteral("own"), QStringLiteral("Global"));
    console.appendLog(LogMessage::FrontEnd, QStringLiteral("om 2"), QStringLiteral("3"));
    QCOMPARE(linesOf(console.m_GlobalTextEdit),
             QStringList({"of nobody", "3 : om 1", "a/b : slash", "Global : own", "3 : om 2"}));
    // Tabs stand in the order in which their logs first wrote. The second line of log "3" reuses
    // its tab, and the log named "Global" gets a tab of its own at index 3, apart from the fixed
    // one at index 0.
    QCOMPARE(tabTexts(console.m_TabWidget), QStringList({"Global", "3", "a/b", "Global"}));
    QCOMPARE(linesOf(console.logView(QStringLiteral("3"))), QStringList({"om 1", "om 2"}));
    QCOMPARE(linesOf(console.logView(QStringLiteral("a/b"))), QStringList{"slash"});
    QCOMPARE(linesOf(console.logView(QStringLiteral("Global"))), QStringList{"own"});
    // Each entry is followed by an empty line.
    QCOMPARE(console.m_GlobalTextEdit->document()->blockCount(), 10);
    // Index 1 is the page of log "3", the first tab after the fixed one.
    QWidget *page = console.m_TabWidget->widget(1);
    QCOMPARE(page->accessibleName(), QStringLiteral("3"));
    QCOMPARE(page->accessibleDescription(), QStringLiteral("3 log"));
    QCOMPARE(console.logView(QStringLiteral("3"))->maximumBlockCount(), DebugConsole::MaximumLines);
}

void TestDebugConsole::colours_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QColor>("colour");
    // Kinds without a colour of their own use the palette's text colour. It is read at run time
    // because it depends on the platform's theme.
    const QColor text = QApplication::palette().color(QPalette::Text);
    QTest::newRow("comment") << 1 << QColor(Qt::darkGreen);
    QTest::newRow("runtime") << 2 << text;
    QTest::newRow("front end") << 4 << QColor(Qt::blue);
    QTest::newRow("error") << 8 << QColor(Qt::darkRed);
    QTest::newRow("shortcut") << 32 << text;
    QTest::newRow("http") << 256 << QColor(147, 79, 13);
    QTest::newRow("web container") << 512 << QColor(4, 86, 77);
    QTest::newRow("accessibility") << 1024 << QColor(Qt::darkMagenta);
    QTest::newRow("omnivue") << 2048 << QColor(105, 14, 255);
    QTest::newRow("interceptor") << 4096 << QColor(Qt::darkGray);
}

void TestDebugConsole::colours()
{
    QFETCH(int, kind);
    QFETCH(QColor, colour);
    DebugConsole console;
    // One call writes to both views, and both must show the same colour. The table holds plain
    // numbers, hence the cast.
    console.appendLog(LogMessage::MessageType(kind), QStringLiteral("line"), QStringLiteral("7"));
    QCOMPARE(colorOfLine(console.m_GlobalTextEdit, QStringLiteral("line")), colour);
    QCOMPARE(colorOfLine(console.logView(QStringLiteral("7")), QStringLiteral("line")), colour);
}

// Clear empties Global and drops every log tab; index 0 is never closed;
// closing a log tab removes that one.
void TestDebugConsole::clearAndClose()
{
    DebugConsole console;
    for (const char *name : {"1", "2", "3"})
        console.appendLog(LogMessage::Comment, QStringLiteral("x"), QLatin1String(name));
    // Emitting the signal by hand stands in for a click on the tab's close button. It is the way
    // to reach index 0 here, since that tab's button is disabled.
    emit console.m_TabWidget->tabCloseRequested(0);
    QCOMPARE(tabTexts(console.m_TabWidget), QStringList({"Global", "1", "2", "3"}));
    // With Global at 0, index 2 is the log "2", so the tab and the name happen to carry the same
    // number.
    emit console.m_TabWidget->tabCloseRequested(2);
    QCOMPARE(tabTexts(console.m_TabWidget), QStringList({"Global", "1", "3"}));
    // The view must leave the lookup along with its tab, or a name would still lead to a page that
    // has been closed.
    QVERIFY(!console.logViews().contains(QStringLiteral("2")));
    console.m_ClearPushButton->click();
    QCOMPARE(tabTexts(console.m_TabWidget), QStringList{"Global"});
    QVERIFY(console.m_GlobalTextEdit->toPlainText().isEmpty());
    QVERIFY(console.logViews().isEmpty());
    // A name that was closed and then cleared must be usable again: its next line opens a new tab.
    console.appendLog(LogMessage::Comment, QStringLiteral("again"), QStringLiteral("2"));
    QCOMPARE(tabTexts(console.m_TabWidget), QStringList({"Global", "2"}));
}

// A search wraps once; nothing found turns the field red and leaves the
// cursor; the next search resets the colour; auto scrolling goes off.
void TestDebugConsole::searchWrapsAndTurnsRed()
{
    DebugConsole console;
    // Each entry takes two blocks, its text and an empty one, so "alpha" is block 0, "beta" block
    // 2 and "alpha two" block 4. The block numbers below rest on this.
    for (const char *text : {"alpha", "beta", "alpha two"})
        console.appendLog(LogMessage::Comment, QLatin1String(text), QStringLiteral("-1"));
    QPlainTextEdit *view = console.m_GlobalTextEdit;
    console.m_Text->setText(QStringLiteral("alpha"));
    console.findText({}, true, QString());
    QVERIFY(!console.m_AutoScrollingCheck->isChecked());
    // The cursor stood at the end: the search wrapped to the first line.
    QCOMPARE(view->textCursor().selectedText(), QStringLiteral("alpha"));
    QCOMPARE(view->textCursor().blockNumber(), 0);
    // The first argument chooses backward, the second asks for the next match, and an empty text
    // means the one in the search field. From the match in block 0 this goes on to block 4, and
    // the call after it wraps back to 0.
    console.search(false, true, QString());
    QCOMPARE(view->textCursor().blockNumber(), 4);
    console.search(false, true, QString());
    QCOMPARE(view->textCursor().blockNumber(), 0);
    // Backward from the first wraps to the last.
    console.search(true, false, QString());
    QCOMPARE(view->textCursor().blockNumber(), 4);
    // The position is kept before a search that must fail, to show that the failed attempt did not
    // push the cursor further on.
    const int position = view->textCursor().position();
    console.search(false, false, QStringLiteral("gamma"));
    QVERIFY(console.m_Text->styleSheet().contains(QLatin1String("rgb(255,102,102)")));
    QVERIFY(!view->textCursor().hasSelection());
    QVERIFY(view->textCursor().position() <= position);
    // "beta" in block 2 lies before the match in block 4 where the cursor last stood, so finding
    // it also shows that a failed search does not spoil the next one.
    console.search(false, false, QStringLiteral("beta"));
    // The whole style sheet is compared, so nothing of the red may remain.
    QCOMPARE(console.m_Text->styleSheet(), QStringLiteral("QLineEdit { border: none; }"));
    QCOMPARE(view->textCursor().selectedText(), QStringLiteral("beta"));
}

// Views are looked up by tab text: beside a log named "Global" the first
// tab too searches that log's view; a tab of another log its own view.
void TestDebugConsole::searchInLogTabs()
{
    DebugConsole console;
    console.appendLog(LogMessage::Comment, QStringLiteral("in global"), QStringLiteral("-1"));
    console.m_TabWidget->setCurrentIndex(0);
    console.search(false, false, QStringLiteral("in global"));
    QCOMPARE(console.m_GlobalTextEdit->textCursor().selectedText(), QStringLiteral("in global"));
    console.appendLog(LogMessage::Comment, QStringLiteral("own"), QStringLiteral("Global"));
    console.appendLog(LogMessage::Comment, QStringLiteral("third"), QStringLiteral("3"));
    // Drops the selection left by the first search. Otherwise the later check that the Global view
    // has no selection would fail whatever view was searched.
    console.m_GlobalTextEdit->moveCursor(QTextCursor::Start);
    console.m_TabWidget->setCurrentIndex(0);
    QPlainTextEdit *own = console.logView(QStringLiteral("Global"));
    console.search(false, false, QStringLiteral("own"));
    QCOMPARE(own->textCursor().selectedText(), QStringLiteral("own"));
    QVERIFY(!console.m_GlobalTextEdit->textCursor().hasSelection());
    // This text stands only in the fixed Global view, yet the search goes to the view of the log
    // named "Global". It finds nothing there, and the field turns red.
    console.search(false, false, QStringLiteral("in global"));
    QVERIFY(console.m_Text->styleSheet().contains(QLatin1String("rgb(255,102,102)")));
    // The tabs are now "Global", "Global" and "3", so index 2 is the log "3".
    console.m_TabWidget->setCurrentIndex(2);
    console.search(false, false, QStringLiteral("third"));
    QCOMPARE(console.logView(QStringLiteral("3"))->textCursor().selectedText(),
             QStringLiteral("third"));
}

void TestDebugConsole::keys()
{
    DebugConsole console;
    console.show();
    // Keys are sent only once the window system has really shown the window.
    QVERIFY(QTest::qWaitForWindowExposed(&console));
    console.appendLog(LogMessage::Comment, QStringLiteral("one"), QStringLiteral("-1"));
    console.appendLog(LogMessage::Comment, QStringLiteral("one more"), QStringLiteral("-1"));
    QTest::keyClick(console.m_GlobalTextEdit, Qt::Key_F, Qt::ControlModifier);
    // Polled, as the box need not have its full height when the key press returns. Folding it with
    // Escape is awaited in the same way.
    QTRY_COMPARE(console.m_SearchBoxContainer->maximumHeight(), 100);
    console.m_Text->setText(QStringLiteral("one"));
    QTest::keyClick(console.m_Text, Qt::Key_Return);
    QCOMPARE(console.m_GlobalTextEdit->textCursor().blockNumber(), 0);
    // The two entries lie in blocks 0 and 2. F3 goes from the first match to the second, and
    // Shift+F3 goes back.
    QTest::keyClick(console.m_GlobalTextEdit, Qt::Key_F3);
    QCOMPARE(console.m_GlobalTextEdit->textCursor().blockNumber(), 2);
    QTest::keyClick(console.m_GlobalTextEdit, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(console.m_GlobalTextEdit->textCursor().blockNumber(), 0);
    QTest::keyClick(console.m_Text, Qt::Key_Escape);
    QTRY_COMPARE(console.m_SearchBoxContainer->maximumHeight(), 0);
    // Typing searches as the text changes.
    console.m_Text->clear();
    // Every key changes the text, so the search runs for "m", "mo", "mor" and "more" in turn. The
    // last one must leave the whole word selected without Return being pressed.
    QTest::keyClicks(console.m_Text, QStringLiteral("more"));
    QCOMPARE(console.m_GlobalTextEdit->textCursor().selectedText(), QStringLiteral("more"));
}

void TestDebugConsole::closeButtonForgetsTheConsole()
{
    Monitor &monitor = Monitor::instance();
    // The console is made on the heap because its Close button leads to its deletion. The QPointer
    // turns null when that happens, so the test can watch for it without touching a dead object.
    QPointer<DebugConsole> console = new DebugConsole(monitor.defaultParentWidget());
    monitor.setDebugConsole(console);
    console->show();
    console->m_ClosePushButton->click();
    // The Monitor has to let go of the pointer during the click itself, while the deletion may
    // wait for the event loop and is therefore polled.
    QCOMPARE(monitor.debugConsole(), nullptr);
    QTRY_VERIFY(!console);
}

void TestDebugConsole::buttonsStyle_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("flat");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<QSize>("iconSize");
    // Style 1 alone shrinks the icons to 20. Style 0 has no icon at all but keeps the size of 24,
    // and only style 2 makes the buttons flat.
    QTest::newRow("2: as the form") << 2 << true << true << QSize(24, 24);
    QTest::newRow("1: small icons") << 1 << false << true << QSize(20, 20);
    QTest::newRow("0: texts") << 0 << false << false << QSize(24, 24);
}

void TestDebugConsole::buttonsStyle()
{
    QFETCH(int, style);
    QFETCH(bool, flat);
    QFETCH(bool, icon);
    QFETCH(QSize, iconSize);
    // Declared before the console, so the host is in place when the console is built and is
    // removed only after the console is destroyed.
    StyleHost host;
    host.style = style;
    DebugConsole console;
    for (const QPushButton *button : {console.m_ClearPushButton, console.m_ClosePushButton}) {
        QCOMPARE(button->isFlat(), flat);
        QCOMPARE(!button->icon().isNull(), icon);
        QCOMPARE(button->iconSize(), iconSize);
    }
}

// The Monitor's log reaches the visible console itself.
void TestDebugConsole::monitorWritesDirectly()
{
    // The setting must be stored before loadOptions() is called, as that call brings it into the
    // Monitor.
    SettingsManager::instance().setMonitorValue(QStringLiteral("consoleMinimumLevel"), 100);
    Monitor &monitor = Monitor::instance();
    monitor.loadOptions();
    DebugConsole console;
    monitor.setDebugConsole(&console);
    // The console is registered but not yet shown, so this line must not reach it. The comparison
    // below covers the whole view and would reveal it.
    monitor.writeLog(LogMessage::Comment, LogMessage::Lowest, QStringLiteral("hidden"),
                     QStringLiteral("-1"));
    console.show();
    monitor.writeLog(LogMessage::Comment, LogMessage::Lowest, QStringLiteral("shown"),
                     QStringLiteral("5"));
    QCOMPARE(linesOf(console.m_GlobalTextEdit), QStringList{"5 : shown"});
    // The console lives on the stack, so the Monitor has to drop its pointer before this function
    // returns.
    monitor.setDebugConsole(nullptr);
}

// The tests create widgets, so they need a QApplication and not a plain core application.
MOX_ISOLATED_TEST_MAIN(TestDebugConsole, QApplication)

#include "tst_debugconsole.moc"
