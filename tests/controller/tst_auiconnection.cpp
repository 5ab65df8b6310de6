#include "controller/auiconnection.h"
#include "controller/controllerui.h"
#include "view/nodeunknown.h"
#include "view/view.h"

#include <QTest>

class TestAUIConnection : public QObject
{
    Q_OBJECT

private slots:
    void encoding_data();
    void encoding();
    void viewIsAttachedAndForgotten();
    void removeNodeEventsClearsFlag();
};

void TestAUIConnection::encoding_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("default UTF-8") << QByteArray() << QByteArray("gr\xc3\xbc\xc3\x9f");
    QTest::newRow("Latin-1") << QByteArray("ISO-8859-1") << QByteArray("gr\xfc\xdf");
}

void TestAUIConnection::encoding()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, bytes);
    AUIConnection connection(4);
    QCOMPARE(connection.connectionNumber(), 4);
    if (!encoding.isEmpty())
        QVERIFY(connection.setEncoding(encoding));
    QCOMPARE(connection.fromUnicode(QStringLiteral("gr\u00fc\u00df")), bytes);
}

void TestAUIConnection::viewIsAttachedAndForgotten()
{
    AUIConnection connection;
    QVERIFY(!connection.setEncoding("no-such-encoding"));
    QCOMPARE(connection.encoding(), QByteArray("UTF-8"));
    QCOMPARE(connection.view(), nullptr);
    {
        View view(&connection);
        QCOMPARE(connection.view(), &view);
        QCOMPARE(view.connection(), &connection);
        QCOMPARE(view.controllerUI()->view(), &view);
    }
    QCOMPARE(connection.view(), nullptr);
}

void TestAUIConnection::removeNodeEventsClearsFlag()
{
    View view(nullptr);
    NodePointer node(new NodeUnknown(&view, nullptr, 1, QStringLiteral("X")));
    node->flags().pendingEvents = true;
    view.controllerUI()->removeNodeEvents(node);
    QVERIFY(!node->flags().pendingEvents);
    view.controllerUI()->removeNodeEvents(NodePointer()); // harmless
}

QTEST_APPLESS_MAIN(TestAUIConnection)
#include "tst_auiconnection.moc"
