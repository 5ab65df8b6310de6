/*
 * Turns sample command lines into requests, runs the program entry with and without one, and puts
 * questions to the class factory and the object safety answers. The table-driven tests take their
 * rows from the _data slot of the same name, which Qt Test runs first. The entry test hands over a
 * stand-alone program function that leaves its mark in a file-level flag, so the flag is cleared
 * before each call. The factory test builds up one factory step by step, so the order of its
 * checks matters.
 */
#include "platform/automationfrontend.h"
#include "platform/automationserver.h"

#include "../common/isolatedhome.h"

#include <QtTest>

#include <memory>

namespace {
// Carries a ClassID but no EventsID, so that the factory can be asked for a class info that exists
// and for one that doesn't.
class Automated : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ClassID", "{11111111-2222-3333-4444-555555555555}")
};

bool programRan = false;
// A plain function pointer can't capture anything, hence the flag outside. The result 7 differs
// from the 1 expected for a registration, so the value alone tells who produced it.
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
    void identifiers();
    void classFactory();
    void objectSafety_data();
    void objectSafety();
};

void TestAutomationFrontEnd::requests_data()
{
    using R = AutomationFrontEnd::Request;
    // The column names must match the variable names in QFETCH, and the enum travels as an int on
    // both sides.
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
    // The switch counts even when it isn't the first argument.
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
    // Laid out as main gets it: the count of 2 covers the name and one argument, not the closing
    // null.
    char *plain[] = {name, admin, nullptr};
    programRan = false;
    QCOMPARE(automationEntry(2, plain, program), 7);
    QVERIFY(programRan);

    char *registration[] = {name, reg, nullptr};
    // Still true from the first call; without the reset the check below would fail.
    programRan = false;
    QCOMPARE(automationEntry(2, registration, program), 1);
    QVERIFY(!programRan);
    QVERIFY(!startedAsAutomationServer());
}

void TestAutomationFrontEnd::identifiers()
{
    // The comparison is case-sensitive, so the lower-case "421a" is part of the expected text.
    QCOMPARE(AutomationServer::typeLibraryId(),
             QStringLiteral("{0F2D0DFC-EB4B-421a-93BF-DD20351DB220}"));
    QCOMPARE(AutomationServer::applicationId(),
             QStringLiteral("{96503F06-661C-4a33-B543-C03F43B89220}"));
}

void TestAutomationFrontEnd::classFactory()
{
    AutomationClassFactory factory;
    QVERIFY(factory.featureList().isEmpty());
    QVERIFY(!factory.createObject(QStringLiteral("Automated")));
    const auto create = []() -> QObject * {
        return new Automated;
    };
    factory.registerClass(&Automated::staticMetaObject, create);
    // Registering the same class again is harmless: the list below still holds the name once.
    factory.registerClass(&Automated::staticMetaObject, create);
    QCOMPARE(factory.featureList(), QStringList{QStringLiteral("Automated")});
    QVERIFY(factory.isCreatable(QStringLiteral("Automated")));
    QVERIFY(!factory.isCreatable(QStringLiteral("automated")));
    // The caller owns the new object, and the cast below gives null for a missing object as well
    // as for one of another type.
    std::unique_ptr<QObject> made(factory.createObject(QStringLiteral("Automated")));
    QVERIFY(qobject_cast<Automated *>(made.get()));
    QCOMPARE(factory.classInfo(QStringLiteral("Automated"), "ClassID"),
             QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    QCOMPARE(factory.classInfo(QStringLiteral("Automated"), "EventsID"), QString());
    QVERIFY(!factory.createObject(QStringLiteral("Other")));
}

void TestAutomationFrontEnd::objectSafety_data()
{
    QTest::addColumn<QString>("interfaceId");
    QTest::newRow("dispatch") << QStringLiteral("{00020400-0000-0000-C000-000000000046}");
    QTest::newRow("any other") << QStringLiteral("{A31C5317-4015-4080-BB1B-A6E948E99673}");
}

// Safe for an untrusted caller and untrusted data (3), supported and
// enabled; a request to change that is accepted.
void TestAutomationFrontEnd::objectSafety()
{
    QFETCH(QString, interfaceId);
    // Starting from 0 proves that the call itself wrote the 3.
    unsigned supported = 0;
    unsigned enabled = 0;
    QVERIFY(AutomationObjectSafety::interfaceSafetyOptions(interfaceId, &supported, &enabled));
    QCOMPARE(supported, 3u);
    QCOMPARE(enabled, 3u);
    QVERIFY(AutomationObjectSafety::setInterfaceSafetyOptions(interfaceId, 3, 0));
    QVERIFY(AutomationObjectSafety::setInterfaceSafetyOptions(interfaceId, 0, 0));
}

MOX_TEST_GUILESS_MAIN(TestAutomationFrontEnd)
#include "tst_automationfrontend.moc"
