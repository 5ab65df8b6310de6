// Stored view settings: the default in force kept under a "KRT_" key beside
// the user's value, on the real settings store of an isolated home, and a
// window's panel placed by them.
#include "../../common/isolatedhome.h"
#include "../windowfixture.h"
#include "view/actions/actionframe.h"
#include "view/core/storedviewsettings.h"
#include "view/styles/styleregistry.h"

#include <QDockWidget>
#include <QtTest>

// Checks how a view setting is remembered in the settings store and how that memory decides where
// a window's action panel docks. The tests write through storeViewSetting and read back through
// storedViewSettingEquals, one of them also from the raw settings file. They share the single
// SettingsManager instance, so init puts its switches and both key groups back before every test
// function and data row. The last test goes one step further: it builds windows over the same
// store and reads the dock area in which their panels end up.
class TestStoredViewSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void keysBesideTheUserValue();
    void comparisonIsExact_data();
    void comparisonIsExact();
    void disabledStoreGivesDefaults();
    void writeProtectedStoreKeepsOldEntries();
    void userPlaceLastsWhileTheDefaultDoes();

private:
    SettingsManager &store() { return SettingsManager::instance(); }
};

void TestStoredViewSettings::init()
{
    // The switches are reset before the groups are removed. writeProtectedStoreKeepsOldEntries
    // ends with the protection still on, so it has to be lifted here before the next test can
    // write.
    store().setSettingsDisabled(false);
    store().setSettingsWriteProtected(false);
    store().remove(QStringLiteral("App"));
    store().remove(QStringLiteral("Application"));
}

void TestStoredViewSettings::keysBesideTheUserValue()
{
    const QString prefix = QStringLiteral("App/Main/Windows/w1/");
    storeViewSetting(prefix, QStringLiteral("ringMenuPosition"), QStringLiteral("right"));
    // The raw key is read here because storedViewSettingEquals builds the name itself and could
    // not show where the value really went.
    QSettings file = storedFile();
    QCOMPARE(file.value(QStringLiteral("App/Main/Windows/w1/KRT_ringMenuPosition")).toString(),
             QStringLiteral("right"));
    // The user's plain key must stay absent, or a remembered default would look like a choice the
    // user made.
    QVERIFY(!file.contains(QStringLiteral("App/Main/Windows/w1/ringMenuPosition")));
    QVERIFY(storedViewSettingEquals(prefix, QStringLiteral("ringMenuPosition"),
                                    QStringLiteral("right")));
}

void TestStoredViewSettings::comparisonIsExact_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << "bottom"
                          << "bottom" << true;
    QTest::newRow("letter case differs") << "Bottom"
                                         << "bottom" << false;
    QTest::newRow("other word") << "left"
                                << "bottom" << false;
    QTest::newRow("nothing stored") << QString() << "bottom" << false;
}

void TestStoredViewSettings::comparisonIsExact()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    const QString prefix = QStringLiteral("App/Main/Windows/w2/");
    // A null string means that the row stores nothing, so the comparison runs against an absent
    // key. An empty but non-null string would be stored.
    if (!stored.isNull())
        storeViewSetting(prefix, QStringLiteral("actionPanelPosition"), stored);
    QTEST(storedViewSettingEquals(prefix, QStringLiteral("actionPanelPosition"), expected),
          "equal");
}

void TestStoredViewSettings::disabledStoreGivesDefaults()
{
    const QString prefix = QStringLiteral("App/Main/Windows/w3/");
    storeViewSetting(prefix, QStringLiteral("actionPanelPosition"), QStringLiteral("top"));
    store().setSettingsDisabled(true);
    // With the store disabled, even the value stored a moment ago does not compare equal.
    QVERIFY(!storedViewSettingEquals(prefix, QStringLiteral("actionPanelPosition"),
                                     QStringLiteral("top")));
    // This write has to be dropped: once the store is enabled again the entry still reads "top",
    // not "left".
    storeViewSetting(prefix, QStringLiteral("actionPanelPosition"), QStringLiteral("left"));
    store().setSettingsDisabled(false);
    QVERIFY(storedViewSettingEquals(prefix, QStringLiteral("actionPanelPosition"),
                                    QStringLiteral("top")));
}

void TestStoredViewSettings::writeProtectedStoreKeepsOldEntries()
{
    const QString prefix = QStringLiteral("App/Main/Windows/w4/");
    storeViewSetting(prefix, QStringLiteral("ringMenuPosition"), QStringLiteral("top"));
    store().setSettingsWriteProtected(true);
    storeViewSetting(prefix, QStringLiteral("ringMenuPosition"), QStringLiteral("left"));
    // Write protection stops the change to "left" but not the reading, so the first value is still
    // found.
    QVERIFY(
        storedViewSettingEquals(prefix, QStringLiteral("ringMenuPosition"), QStringLiteral("top")));
}

// Remembered "right", user "left": docked left while the style says right;
// a new style default wins and is remembered.
void TestStoredViewSettings::userPlaceLastsWhileTheDefaultDoes()
{
    const QString prefix = QStringLiteral("Application/orders/Windows/main/");
    storeViewSetting(prefix, QStringLiteral("actionPanelPosition"), QStringLiteral("right"));
    store().setValue(prefix + QStringLiteral("actionPanelPosition"), QStringLiteral("left"));
    // Every call makes a new application with its own window, so the place is decided afresh from
    // what the store holds. The application ends when the lambda returns, before the next call
    // starts.
    const auto areaFor = [](const QString &styled) {
        App app;
        NWindow *window = app.window(1, QStringLiteral("main"),
                                     {{StyleAttribute::actionPanelPosition, styled},
                                      {StyleAttribute::ringMenuPosition, QStringLiteral("none")}});
        return App::mainOf(window)->dockWidgetArea(window->actionPanel()->dockWidget());
    };
    QCOMPARE(areaFor(QStringLiteral("right")), Qt::LeftDockWidgetArea);
    // The style's "bottom" differs from the remembered "right", so the user's "left" is passed
    // over and "bottom" becomes the remembered default.
    QCOMPARE(areaFor(QStringLiteral("bottom")), Qt::BottomDockWidgetArea);
    QVERIFY(storedViewSettingEquals(prefix, QStringLiteral("actionPanelPosition"),
                                    QStringLiteral("bottom")));
    // The old user value no longer counts, even with the old default back.
    QCOMPARE(areaFor(QStringLiteral("right")), Qt::RightDockWidgetArea);
}

MOX_ISOLATED_TEST_MAIN(TestStoredViewSettings, QApplication)
#include "tst_storedviewsettings.moc"
