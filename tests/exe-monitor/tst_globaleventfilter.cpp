// The input event logger: what MOX_EVENTDEBUG selects, the exact text of a
// line, the names it gives objects, a password key without its text, and
// that no event is consumed.
#include "../common/isolatedhome.h"
#include "exe-monitor/globaleventfilter.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QWheelEvent>
#include <QtTest>

// Checks what is logged for an event by calling the filter's functions directly with hand-made
// events and comparing the returned text, where a null string means that no line is made. Slots
// ending in _data feed rows to the slot of the same name. The selection and the object names come
// from static functions, while the line tests each build a filter with their own selection, so no
// state passes from one test to the next. Only the last test installs a filter on the application.
class TestGlobalEventFilter : public QObject
{
    Q_OBJECT

private slots:
    void selection_data();
    void selection();
    void lines_data();
    void lines();
    void names();
    void passwordKeysWithoutText();
    void nothingConsumed();
};

void TestGlobalEventFilter::selection_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("entries");
    // A plain split of ",," would give three empty entries; the expected result is an empty list,
    // so separators alone select nothing.
    QTest::newRow("commas only") << ",," << QStringList();
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("one word") << "Mouse" << QStringList{"Mouse"};
    QTest::newRow("empties skipped") << ",Key,,Focus," << QStringList({"Key", "Focus"});
}

void TestGlobalEventFilter::selection()
{
    QFETCH(QString, value);
    QFETCH(QStringList, entries);
    QCOMPARE(GlobalEventFilter::selectionOf(value), entries);
}

void TestGlobalEventFilter::lines_data()
{
    QTest::addColumn<QStringList>("selection");
    // The index of the event in the array built by lines(): 0 resize, 1 mouse press, 2 key, 3
    // child, 4 wheel, 5 user event. The numbers and the array's order must change together.
    QTest::addColumn<int>("kind");
    // A null string expects no line, a text ending in "(" is compared as a beginning only, and
    // other texts are compared whole, except for the key row.
    QTest::addColumn<QString>("line");
    QTest::newRow("resize") << QStringList{"Resize"} << 0
                            << "box(QWidget) received Resize old:10x20,new:30x40";
    QTest::newRow("a word of several types")
        << QStringList{"Mouse"} << 1 << "box(QWidget) received MouseButtonPress(";
    // Key_A stands in the event's detail and not in its type name KeyPress, so a match on the type
    // name alone would miss this row.
    QTest::newRow("by a detail") << QStringList{"Key_A"} << 2
                                 << "box(QWidget) received KeyPress(Key_A";
    QTest::newRow("not selected") << QStringList{"Paint"} << 0 << QString();
    QTest::newRow("child added") << QStringList{"Child"} << 3
                                 << "box(QWidget) received ChildAdded(kid,QObject)";
    // The angle delta QPoint(0, 120) is written as 0.120, x and y joined by a dot, not as a
    // decimal number. The line ends with a space, which the exact comparison needs.
    QTest::newRow("wheel") << QStringList{"Wheel"} << 4
                           << "box(QWidget) received Wheel pixelDelta:0.0,angleDelta:0.120,"
                              "inverted:0,phase:0 ";
    QTest::newRow("own user event") << QStringList{""} << 5 << QString();
}

void TestGlobalEventFilter::lines()
{
    QFETCH(QStringList, selection);
    QFETCH(int, kind);
    QFETCH(QString, line);
    GlobalEventFilter filter(selection, nullptr);
    QWidget box;
    box.setObjectName(QStringLiteral("box"));
    QObject kid;
    kid.setObjectName(QStringLiteral("kid"));
    QResizeEvent resize(QSize(30, 40), QSize(10, 20));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 2), QPointF(1, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QChildEvent child(QEvent::ChildAdded, &kid);
    QWheelEvent wheel(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QEvent user(QEvent::Type(QEvent::User + 7));
    QEvent *events[] = {&resize, &press, &key, &child, &wheel, &user};
    const QString made = filter.lineFor(&box, events[kind]);
    // isNull() and not isEmpty(): an empty but non-null line would fail here.
    if (line.isNull())
        QVERIFY(made.isNull());
    else if (line.endsWith(QLatin1Char('(')))
        QVERIFY2(made.startsWith(line), qPrintable(made));
    else if (kind == 2)
        QVERIFY2(made.startsWith(line) && made.endsWith(QLatin1String("-a)")), qPrintable(made));
    else
        QCOMPARE(made, line);
}

void TestGlobalEventFilter::names()
{
    QObject unnamed;
    QCOMPARE(GlobalEventFilter::displayName(&unnamed), QStringLiteral("<unnamed>"));
    QScrollArea area;
    area.setObjectName(QStringLiteral("area"));
    QCOMPARE(GlobalEventFilter::displayName(area.viewport()), QStringLiteral("viewport of area"));
}

// While the focus is in a line edit that hides its text, key lines carry
// no text, whatever object receives the key.
void TestGlobalEventFilter::passwordKeysWithoutText()
{
    GlobalEventFilter filter({QStringLiteral("Key")}, nullptr);
    QWidget window;
    auto *edit = new QLineEdit(&window);
    edit->setEchoMode(QLineEdit::Password);
    window.setObjectName(QStringLiteral("window"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Whether the text is left out depends on the focus widget, and focus needs an active window.
    // QTRY_COMPARE below runs the event loop until the focus has arrived.
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    const QString line = filter.lineFor(&window, &key);
    QCOMPARE(line, QStringLiteral("window(QWidget) received KeyPress(Key_S)"));
    // The same filter and the same event are used again, so the echo mode must be looked up for
    // each line and not remembered.
    edit->setEchoMode(QLineEdit::Normal);
    QVERIFY(filter.lineFor(&window, &key).endsWith(QLatin1String("Key_S-s)")));
}

// The filter on the application sees every event and stops none.
void TestGlobalEventFilter::nothingConsumed()
{
    GlobalEventFilter filter({QStringLiteral("Key"), QStringLiteral("Resize")}, nullptr);
    QApplication::instance()->installEventFilter(&filter);
    QLineEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // These keys travel through the application and so through the filter; had it returned true
    // for them, the letters would not reach the edit.
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    QCOMPARE(edit.text(), QStringLiteral("abc"));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QVERIFY(!filter.eventFilter(&edit, &key));
    QApplication::instance()->removeEventFilter(&filter);
    // The widget was never made native.
    QVERIFY(!edit.testAttribute(Qt::WA_NativeWindow));
}

MOX_ISOLATED_TEST_MAIN(TestGlobalEventFilter, QApplication)

#include "tst_globaleventfilter.moc"
