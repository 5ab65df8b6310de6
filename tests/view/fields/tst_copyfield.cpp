// The context menu of a field the user cannot edit: the View's default menu
// ends with "Copy Field", which copies the field's text, for every kind of
// field widget and for the cells of a screen array.
#include "../../common/isolatedhome.h"
#include "fieldapp.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

namespace {

// Looks at the next menu that opens: its entries and their enabled state;
// chooses "Copy Field" when it is enabled, else closes the menu.
struct CopyFieldChooser
{
    // Polling is needed because the test reads the entries straight after sendEvent(): the menu
    // has to open, be inspected and close again before that call returns. A timer still fires
    // inside the menu's own event loop, where the test function itself cannot act.
    CopyFieldChooser()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Stopped before the menu is touched, so that events handled during the key click or
            // the close cannot enter this handler again and list the entries twice.
            timer.stop();
            QAction *copy = nullptr;
            for (QAction *entry : menu->actions()) {
                if (entry->isSeparator())
                    continue;
                entries << entry->text();
                if (entry->text() == QLatin1String("Copy Field")) {
                    copy = entry;
                    copyEnabled = entry->isEnabled();
                }
            }
            if (copy && copy->isEnabled()) {
                // Return triggers the active action, so the entry has to be made active before the
                // key is sent.
                menu->setActiveAction(copy);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                // With no enabled entry to choose, nothing else would end the menu, and
                // sendEvent() would not return to the test.
                menu->close();
            }
        });
        timer.start();
    }
    QTimer timer;
    QStringList entries;
    bool copyEnabled = false;
};

// Builds FormField 4, switched off by active "0" and holding "abc", around the decoration 5. The
// extra attributes join the field's own list, not the decoration's.
QByteArray inactiveField(const QByteArray &decoration, const QByteArray &fieldAttributes = {})
{
    return "{FormField 4 {{colName \"a\"}{active \"0\"}{dialogType \"Input\"}{value \"abc\"}" +
           fieldAttributes + "} {{" + decoration + " 5 {{posX \"0\"}{posY \"0\"}{width \"10\"}} " +
           "{}}}}";
}

} // namespace

class TestCopyField : public QObject
{
    Q_OBJECT

private slots:
    void inactiveFieldMenu_data();
    void inactiveFieldMenu();
};

// An empty "copied" stands for a disabled entry and an untouched clipboard. "widgetName" is a
// suffix for an inner widget that takes the event; empty means the controller's own widget.
void TestCopyField::inactiveFieldMenu_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("widgetName");
    QTest::addColumn<QString>("copied");
    QTest::newRow("edit") << inactiveField("Edit") << 4 << QString() << QStringLiteral("abc");
    QTest::newRow("button edit") << inactiveField("ButtonEdit") << 4 << QStringLiteral("_FIELD")
                                 << QStringLiteral("abc");
    QTest::newRow("calendar field") << inactiveField("DateEdit", "{varType \"CHAR(10)\"}") << 4
                                    << QStringLiteral("_FIELD") << QStringLiteral("abc");
    QTest::newRow("label") << inactiveField("Label") << 4 << QString() << QStringLiteral("abc");
    QTest::newRow("password: entry disabled")
        << QByteArray("{FormField 4 {{colName \"a\"}{active \"0\"}{dialogType \"Input\"}"
                      "{value \"abc\"}} {{Edit 5 {{isPassword \"1\"}} {}}}}")
        << 4 << QString() << QString();
    // The target here is a value node, not a form field: 101 is the second entry of the ValueList,
    // so "v1" must be copied and not the "v0" of its neighbour 100.
    QTest::newRow("screen-array cell")
        << QByteArray("{Matrix 10 {{colName \"m\"}{active \"0\"}{stepY \"2\"}"
                      "{dialogType \"InputArray\"}{size \"2\"}{pageSize \"2\"}{bufferSize \"2\"}"
                      "{offset \"0\"}{currentRow \"0\"}} {{Edit 11 {{posX \"0\"}{posY \"0\"}"
                      "{width \"8\"}} {}}{ValueList 12 {} {{Value 100 {{value \"v0\"}} {}}"
                      "{Value 101 {{value \"v1\"}} {}}}}}}")
        << 101 << QString() << QStringLiteral("v1");
}

void TestCopyField::inactiveFieldMenu()
{
    QFETCH(QByteArray, body);
    QFETCH(int, field);
    QFETCH(QString, widgetName);
    QFETCH(QString, copied);
    FieldApp app(body);
    FWidget *controller = app.controller(field);
    QVERIFY(controller);
    QWidget *target = controller->widget();
    if (!widgetName.isEmpty())
        target = target->findChild<QWidget *>(target->objectName() + widgetName);
    QVERIFY(target);
    target->window()->show();
    QTRY_VERIFY(target->isVisible());
    // A known text to start from: it shows that the disabled entry copied nothing, and that "abc"
    // was really put there by this menu.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Has to exist before the event is sent, since the menu is over by the time sendEvent()
    // returns.
    CopyFieldChooser chooser;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3),
                            target->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(target, &event);
    QVERIFY2(chooser.entries.contains(QLatin1String("Copy Field")),
             qPrintable(chooser.entries.join(QLatin1Char('|'))));
    QCOMPARE(chooser.entries.constLast(), QStringLiteral("Copy Field"));
    QCOMPARE(chooser.copyEnabled, !copied.isEmpty());
    QCOMPARE(QGuiApplication::clipboard()->text(),
             copied.isEmpty() ? QStringLiteral("before") : copied);
}

MOX_ISOLATED_TEST_MAIN(TestCopyField, QApplication)
#include "tst_copyfield.moc"
