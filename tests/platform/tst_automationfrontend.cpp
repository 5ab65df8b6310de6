#include "platform/automationfrontend.h"

#include "../common/isolatedhome.h"

#include <QtTest>

namespace {
bool programRan = false;
int program(int, char **)
{
    programRan = true;
    return 7;
}
} // namespace

class TestAutomationFrontEnd : public QObject
{
    Q_OBJECT

private slots:
    void requests_data();
    void requests();
    void entry();
};

void TestAutomationFrontEnd::requests_data()
{
    using R = AutomationFrontEnd::Request;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("request");
    QTest::newRow("none") << QStringList{"-a", "-p", "6400"} << int(R::None);
    QTest::newRow("slash register") << QStringList{"/regserver"} << int(R::Register);
    QTest::newRow("dash any case") << QStringList{"-RegServer"} << int(R::Register);
    QTest::newRow("unregister") << QStringList{"/unregserver"} << int(R::Unregister);
    QTest::newRow("per user") << QStringList{"-regserverperuser"} << int(R::RegisterPerUser);
    QTest::newRow("per user off") << QStringList{"/UnregServerPerUser"}
                                  << int(R::UnregisterPerUser);
    QTest::newRow("idl") << QStringList{"-dumpidl", "out.idl"} << int(R::DumpIdl);
    QTest::newRow("embedding") << QStringList{"-Embedding"} << int(R::Serve);
    QTest::newRow("automation after options") << QStringList{"-M", "/automation"} << int(R::Serve);
    QTest::newRow("name without prefix") << QStringList{"regserver"} << int(R::None);
}

void TestAutomationFrontEnd::requests()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, request);
    QCOMPARE(int(AutomationFrontEnd::requestFor(arguments)), request);
}

void TestAutomationFrontEnd::entry()
{
    char name[] = "mox";
    char admin[] = "-a";
    char reg[] = "/regserver";
    char *plain[] = {name, admin, nullptr};
    programRan = false;
    QCOMPARE(automationEntry(2, plain, program), 7);
    QVERIFY(programRan);

    char *registration[] = {name, reg, nullptr};
    programRan = false;
    QCOMPARE(automationEntry(2, registration, program), 1);
    QVERIFY(!programRan);
    QVERIFY(!startedAsAutomationServer());
}

MOX_TEST_GUILESS_MAIN(TestAutomationFrontEnd)
#include "tst_automationfrontend.moc"
