// One real embedding: another program shows a window, our host widget goes
// into it by its id, and the X server's window tree shows ours below it; the
// Shift state of a focus arrival is the keyboard's, and the window manager
// raises and activates the host window when asked; a popup of ours that
// closes hands no focus over.
#include "../../../common/isolatedhome.h"
#include "platform/hostwindow.h"
#include "view/widget/qwinwidget.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtTest>

#include <xcb/xcb.h>

#include <functional>
#include <memory>

namespace {

bool hasXdotool()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

xcb_connection_t *connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The window ids of a property of the root window.
QList<quint32> rootWindows(const char *name)
{
    xcb_connection_t *c = connection();
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    QList<quint32> windows;
    if (!atom)
        return windows;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1024), nullptr);
    free(atom);
    if (!reply)
        return windows;
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / 4;
    for (int i = 0; i < count; ++i)
        windows.append(values[i]);
    free(reply);
    return windows;
}

// Another program's window, shown by the helper; closed when it goes.
struct Helper
{
    Helper()
    {
        process.start(QStringLiteral(MDI_HOST_HELPER), {});
        if (process.waitForStarted() && process.waitForReadyRead(10000))
            id = process.readLine().trimmed().toULongLong();
    }
    ~Helper()
    {
        process.closeWriteChannel();
        process.waitForFinished(10000);
    }
    QProcess process;
    quintptr id = 0;
};

// Counts the focus events of one X window by their mode (NotifyNormal,
// NotifyGrab, NotifyUngrab, NotifyWhileGrabbed).
class FocusModes : public QAbstractNativeEventFilter
{
public:
    explicit FocusModes(xcb_window_t window)
        : m_window(window)
    {
        qApp->installNativeEventFilter(this);
    }
    ~FocusModes() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const int type = event->response_type & 0x7f;
        if (type != XCB_FOCUS_IN && type != XCB_FOCUS_OUT)
            return false;
        const auto *focus = static_cast<const xcb_focus_in_event_t *>(message);
        if (focus->event == m_window)
            ++(type == XCB_FOCUS_IN ? in : out)[focus->mode & 3];
        return false;
    }

    int in[4] = {};
    int out[4] = {};

private:
    xcb_window_t m_window;
};

} // namespace

class TestNativeHost : public QObject
{
    Q_OBJECT

private slots:
    void embedsIntoAnotherProgramsWindow();
    void shiftIsTheKeyboards();
    void backtabFromTheHostLandsOnTheLastWidget();
    void closingPopupKeepsTheFocus_data();
    void closingPopupKeepsTheFocus();
    void hostIsRaisedAndActivated();
};

void TestNativeHost::embedsIntoAnotherProgramsWindow()
{
    QProcess helper;
    helper.start(QStringLiteral(MDI_HOST_HELPER), {});
    QVERIFY(helper.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(helper.canReadLine(), 10000);
    const quintptr hostId = helper.readLine().trimmed().toULongLong();
    QVERIFY(hostId != 0);

    HostWindow *host = HostWindow::instance();
    QTRY_VERIFY(host->isForeignWindow(hostId));
    QVERIFY(!host->isForeignWindow(hostId + 0x100000000ull));
    {
        QWidget own;
        own.show();
        QVERIFY(!host->isForeignWindow(own.winId()));
    }

    auto *widget = new QWinWidget(hostId);
    auto *layout = new QVBoxLayout(widget);
    layout->addWidget(new QLineEdit(widget));
    widget->resize(200, 100);
    const QString ownId = QStringLiteral("0x%1").arg(widget->winId(), 0, 16);
    const auto tree = [hostId] {
        QProcess xwininfo;
        xwininfo.start(QStringLiteral("xwininfo"),
                       {QStringLiteral("-tree"), QStringLiteral("-id"), QString::number(hostId)});
        xwininfo.waitForFinished(5000);
        return QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
    };
    QTRY_VERIFY2_WITH_TIMEOUT(tree().contains(ownId), qPrintable(tree()), 10000);

    delete widget;
    helper.closeWriteChannel();
    QVERIFY(helper.waitForFinished(10000));
}

void TestNativeHost::shiftIsTheKeyboards()
{
    if (!hasXdotool())
        QSKIP("xdotool is missing: Shift cannot be held on the X server");
    HostWindow *host = HostWindow::instance();
    QVERIFY(!host->shiftDown());
    QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("shift")}));
    QTRY_VERIFY(host->shiftDown());
    QVERIFY(xdotool({QStringLiteral("keyup"), QStringLiteral("shift")}));
    QTRY_VERIFY(!host->shiftDown());
}

// The host hands its focus over while Shift is held (Shift+Tab on its last
// control): our last widget takes it; without Shift our first one.
void TestNativeHost::backtabFromTheHostLandsOnTheLastWidget()
{
    if (!hasXdotool())
        QSKIP("xdotool is missing: Shift cannot be held on the X server");
    Helper helper;
    QVERIFY(helper.id != 0);
    HostWindow *host = HostWindow::instance();
    QTRY_VERIFY(host->isForeignWindow(helper.id));
    auto *widget = new QWinWidget(helper.id);
    auto *layout = new QVBoxLayout(widget);
    auto *first = new QLineEdit(widget);
    auto *last = new QLineEdit(widget);
    layout->addWidget(first);
    layout->addWidget(last);
    widget->resize(200, 100);
    const std::unique_ptr<QWinWidget> owned(widget);
    QTRY_VERIFY(widget->isVisible());
    QTRY_VERIFY(QTest::qWaitForWindowExposed(widget));

    // The X server moves the input focus into our window.
    QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("shift")}));
    QTRY_VERIFY(host->shiftDown());
    host->setFocus(quintptr(widget->winId()));
    QTRY_COMPARE(widget->focusWidget(), last);
    QVERIFY(xdotool({QStringLiteral("keyup"), QStringLiteral("shift")}));
    QTRY_VERIFY(!host->shiftDown());
    host->setFocus(helper.id);
    host->setFocus(quintptr(widget->winId()));
    QTRY_COMPARE(widget->focusWidget(), first);
}

// The focus is in our second field when one of our popups opens and closes:
// X takes the keyboard to the popup and gives it back to our window, which
// is no focus handed over by the host, so the field keeps it.
using Popup = std::function<void(QWidget *field, QComboBox *combo)>;

void TestNativeHost::closingPopupKeepsTheFocus_data()
{
    QTest::addColumn<Popup>("popup");
    QTest::addColumn<bool>("onCombo");

    QTest::newRow("context menu") << Popup([](QWidget *field, QComboBox *) {
        QMenu menu(field);
        menu.addAction(QStringLiteral("Copy"));
        menu.popup(field->mapToGlobal(QPoint(4, 4)));
        QTRY_VERIFY(QTest::qWaitForWindowExposed(&menu));
        QTest::keyClick(&menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu.isVisible());
    }) << false;
    QTest::newRow("combo list") << Popup([](QWidget *, QComboBox *combo) {
        combo->showPopup();
        QWidget *list = combo->view()->window();
        QTRY_VERIFY(QTest::qWaitForWindowExposed(list));
        QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        QTRY_COMPARE(combo->currentIndex(), 1);
    }) << true;
}

void TestNativeHost::closingPopupKeepsTheFocus()
{
    QFETCH(Popup, popup);
    QFETCH(bool, onCombo);
    Helper helper;
    QVERIFY(helper.id != 0);
    HostWindow *host = HostWindow::instance();
    QTRY_VERIFY(host->isForeignWindow(helper.id));
    auto *widget = new QWinWidget(helper.id);
    auto *layout = new QVBoxLayout(widget);
    auto *first = new QLineEdit(widget);
    auto *second = new QLineEdit(widget);
    auto *combo = new QComboBox(widget);
    combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(combo);
    widget->resize(200, 120);
    const std::unique_ptr<QWinWidget> owned(widget);
    QTRY_VERIFY(QTest::qWaitForWindowExposed(widget));
    const auto window = xcb_window_t(widget->winId());
    FocusModes modes(window);

    // The host hands its focus over: our first field takes it.
    host->setFocus(quintptr(window));
    QTRY_VERIFY(modes.in[XCB_NOTIFY_MODE_NORMAL] > 0);
    QTRY_COMPARE(QApplication::focusWidget(), first);
    QWidget *field = onCombo ? static_cast<QWidget *>(combo) : second;
    field->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), field);

    popup(second, combo);
    QTRY_VERIFY(modes.out[XCB_NOTIFY_MODE_GRAB] > 0);
    QTRY_VERIFY(modes.in[XCB_NOTIFY_MODE_UNGRAB] > 0);
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(widget->focusWidget(), field);
}

// A client dialog closes: the host window comes to the top of the stack and
// becomes the active window, above a window of ours opened after it.
void TestNativeHost::hostIsRaisedAndActivated()
{
    Helper helper;
    QVERIFY(helper.id != 0);
    HostWindow *host = HostWindow::instance();
    QTRY_VERIFY(host->isForeignWindow(helper.id));
    QTRY_VERIFY(rootWindows("_NET_CLIENT_LIST_STACKING").contains(quint32(helper.id)));
    QWidget cover;
    cover.resize(500, 400);
    cover.show();
    QVERIFY(QTest::qWaitForWindowActive(&cover));
    QTRY_COMPARE(rootWindows("_NET_CLIENT_LIST_STACKING").last(), quint32(cover.winId()));

    host->bringToTop(helper.id);
    QTRY_COMPARE(rootWindows("_NET_CLIENT_LIST_STACKING").last(), quint32(helper.id));
    host->setActive(helper.id);
    QTRY_COMPARE(rootWindows("_NET_ACTIVE_WINDOW").value(0), quint32(helper.id));
    QCOMPARE(host->record().mid(host->record().size() - 2),
             (QList<QString>{QStringLiteral("top %1").arg(helper.id),
                             QStringLiteral("activate %1").arg(helper.id)}));
}

MOX_ISOLATED_TEST_MAIN(TestNativeHost, QApplication)
#include "tst_nativehost.moc"
