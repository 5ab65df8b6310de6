// One real embedding: another program shows a window, our host widget goes
// into it by its id, and the X server's window tree shows ours below it.
#include "../../../common/isolatedhome.h"
#include "platform/hostwindow.h"
#include "view/widget/qwinwidget.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QVBoxLayout>
#include <QtTest>

class TestNativeHost : public QObject
{
    Q_OBJECT

private slots:
    void embedsIntoAnotherProgramsWindow();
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

MOX_ISOLATED_TEST_MAIN(TestNativeHost, QApplication)
#include "tst_nativehost.moc"
