// The Omnivue window under a real window manager: shown transparent at two
// thirds of the screen, revealed once in the state the web client asks,
// with the stored geometry and zoom, which closing stores again.
#include "../../../common/webenginemain.h"
#include "config/settingsmanager.h"
#include "exe-monitor/startup.h"
#include "view/widget/ovwebengineview.h"
#include "view/widget/wwebengineview.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

namespace {

// Takes a window from its first show to its close and uses the settings store to hand saved values
// in and read them back. The table test runs once per row: it may store a geometry, then
// initializes, reveals and closes a window. The other test does the same with a stored zoom. Both
// write to the store before initWindow and call restoreWindowState only after it.
const QString prefix = QStringLiteral("Application/states/");

} // namespace

class TestOVWindowState : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this after each data row too, so a row without a stored geometry does not meet
    // the one left by the row before.
    void cleanup() { SettingsManager::instance().remove(QStringLiteral("Application")); }

    void stateWords_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("expected");

        const int normal = int(Qt::WindowNoState);
        const int maximized = int(Qt::WindowMaximized);
        const int minimized = int(Qt::WindowMinimized);
        const int fullScreen = int(Qt::WindowFullScreen);
        QTest::newRow("nothing asked, nothing stored") << "" << false << normal;
        QTest::newRow("nothing asked, stored") << "" << true << normal;
        QTest::newRow("maximized") << "maximized" << false << maximized;
        // A stored geometry wins over the plain word, so "maximized" expects the normal state here
        // but the maximized one in the row above; the force words win over the stored geometry.
        QTest::newRow("maximized, stored: the stored geometry") << "maximized" << true << normal;
        QTest::newRow("forceMaximized, stored") << "forceMaximized" << true << maximized;
        QTest::newRow("minimized") << "minimized" << false << minimized;
        QTest::newRow("minimized, stored") << "minimized" << true << normal;
        QTest::newRow("forceMinimized, stored") << "forceMinimized" << true << minimized;
        QTest::newRow("fullscreen") << "fullscreen" << false << fullScreen;
        QTest::newRow("forceFullscreen, stored") << "forceFullscreen" << true << fullScreen;
        QTest::newRow("unknown word") << "huge" << false << normal;
    }
    void stateWords()
    {
        QFETCH(QString, state);
        QFETCH(bool, stored);
        QFETCH(int, expected);
        const QRect storedGeometry(40, 50, 500, 300);
        if (stored) {
            // Never shown: it only turns the rectangle into the bytes that saveGeometry produces,
            // and is gone before the window under test exists.
            auto *probe = new OVWebEngineView;
            probe->setGeometry(storedGeometry);
            SettingsManager::instance().setValue(prefix + QStringLiteral("windowSettings"),
                                                 probe->saveGeometry());
            delete probe;
        }
        auto *window = new OVWebEngineView;
        window->initWindow(prefix);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowOpacity(), 0.0);
        const QSize available = window->screen()->availableSize();
        // The window manager may show the window before it applies the size.
        QTRY_COMPARE_WITH_TIMEOUT(
            window->size(), QSize(available.width() * 2 / 3, available.height() * 2 / 3), 5000);

        window->restoreWindowState(state);
        QCOMPARE(window->windowOpacity(), 1.0);
        // Leaves out Qt::WindowActive, which changes with the focus: maximized and active is 2 | 8
        // = 10, and 10 & 7 gives 2.
        const int mask = int(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen);
        QTRY_COMPARE_WITH_TIMEOUT(int(window->windowState()) & mask, expected, 5000);
        // Forced states are skipped, because there the size follows the state and not the stored
        // 500 x 300.
        if (stored && expected == int(Qt::WindowNoState))
            QTRY_COMPARE_WITH_TIMEOUT(window->size(), storedGeometry.size(), 5000);
        // Revealed once: a later state word changes nothing.
        window->restoreWindowState(QStringLiteral("forceMaximized"));
        QCOMPARE(int(window->windowState()) & mask, expected);
        window->forceClose();
    }

    // Closing stores geometry and zoom; a stored zoom of exactly 1 is not
    // applied, another one is.
    void zoomAndClose()
    {
        SettingsManager &store = SettingsManager::instance();
        store.setValue(prefix + QStringLiteral("webViewSettings/zoomFactor"), 1.5);
        auto *window = new OVWebEngineView;
        window->initWindow(prefix);
        window->restoreWindowState(QString());
        QCOMPARE(window->webEngineView()->zoomFactor(), 1.5);
        // Moves the zoom away from the stored 1.5, so the 1.0 read back below can only come from a
        // write made after this point.
        window->resetZoom();
        // Turns null when the window is destroyed; the test never deletes the window itself, so
        // the wait below also proves that closing does.
        QPointer<OVWebEngineView> guard(window);
        window->close();
        QTRY_VERIFY(!guard);
        QCOMPARE(store.value(prefix + QStringLiteral("webViewSettings/zoomFactor")).toDouble(),
                 1.0);
        QVERIFY(!store.value(prefix + QStringLiteral("windowSettings")).toByteArray().isEmpty());
    }
};

MOX_TEST_ENTRY_POINT
{
    return runWebEngineTests<TestOVWindowState>(argc, argv);
}

#include "tst_ovwindowstate.moc"
