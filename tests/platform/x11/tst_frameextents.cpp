// The frame a window manager draws around a top-level widget, as the widget
// reports it: read again whenever the window's frame extents change, also
// when the window does not move afterwards.
#include "../../common/isolatedhome.h"
#include "platform/nativewindow.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t frameExtentsAtom()
{
    const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection(), xcb_intern_atom(connection(), 0, sizeof name - 1, name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Writes the extents onto the window as a window manager does once it has
// drawn (or changed) the frame.
void setFrameExtents(const QWidget &window, const QMargins &frame)
{
    const quint32 extents[] = {quint32(frame.left()), quint32(frame.right()), quint32(frame.top()),
                               quint32(frame.bottom())};
    xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                        frameExtentsAtom(), XCB_ATOM_CARDINAL, 32, 4, extents);
    xcb_flush(connection());
}

// Counts the moves the window system reports to a window.
class MoveCounter : public QObject
{
public:
    int moves = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            ++moves;
        return false;
    }
};

} // namespace

class TestFrameExtents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void managedWindow();
    void extentsAfterTheLastMove_data();
    void extentsAfterTheLastMove();
};

void TestFrameExtents::initTestCase()
{
    QVERIFY(connection());
    QVERIFY(frameExtentsAtom() != XCB_ATOM_NONE);
}

// A window that openbox manages: the widget's frame is the one drawn.
void TestFrameExtents::managedWindow()
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMargins frame;
    QTRY_VERIFY(NativeWindow::frameMargins(&window, &frame));
    QVERIFY(!frame.isNull());
    QTRY_COMPARE(window.frameGeometry(), window.geometry().marginsAdded(frame));
}

void TestFrameExtents::extentsAfterTheLastMove_data()
{
    QTest::addColumn<QMargins>("first");
    QTest::addColumn<QMargins>("then");
    QTest::newRow("a frame drawn") << QMargins(1, 20, 1, 5) << QMargins(1, 20, 1, 5);
    QTest::newRow("a frame changed") << QMargins(1, 20, 1, 5) << QMargins(4, 24, 6, 8);
    QTest::newRow("a frame taken away") << QMargins(1, 20, 1, 5) << QMargins();
}

// The window manager writes the extents after the window's last move, as
// openbox may when it frames a window where it already stands: Qt read the
// frame at the move, when there was none yet, and nothing moves afterwards.
// The window is one no window manager handles, so the test plays its part.
void TestFrameExtents::extentsAfterTheLastMove()
{
    QFETCH(QMargins, first);
    QFETCH(QMargins, then);
    QWidget window(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    window.setGeometry(200, 150, 300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MoveCounter counter;
    window.windowHandle()->installEventFilter(&counter);
    window.move(210, 160);
    // The X server's answer to the move, when Qt reads the frame (none).
    QTRY_VERIFY(counter.moves > 0);
    QCOMPARE(window.windowHandle()->position(), QPoint(210, 160));
    QCOMPARE(window.frameGeometry(), window.geometry());

    setFrameExtents(window, first);
    QTRY_COMPARE(window.frameGeometry(), window.geometry().marginsAdded(first));
    setFrameExtents(window, then);
    QTRY_COMPARE(window.frameGeometry(), window.geometry().marginsAdded(then));
    QCOMPARE(window.geometry(), QRect(210, 160, 300, 200));
}

MOX_TEST_MAIN(TestFrameExtents)
#include "tst_frameextents.moc"
