// Points HOME and the XDG folders at a fresh temporary folder before the
// application object exists, so tests never touch the user's own folders.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>

class IsolatedHome
{
public:
    IsolatedHome()
        : m_dir(madeTemporaryFolder())
    {
        // Kept until the program's very end: stores that live as long as the
        // program (the client's settings singleton) write their last changes
        // when they are destroyed, after main has returned.
        m_dir.setAutoRemove(false);
        removeAtExit(m_dir.path());
        const QString root = m_dir.path();
        for (const char *name :
             {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            const QString path = root + QLatin1Char('/') + QString::fromLatin1(name).toLower();
            QDir().mkpath(path);
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner);
            qputenv(name, QFile::encodeName(path));
        }
    }
    QString path() const { return m_dir.path(); }

private:
    // Under CTest the temporary folder is the test's own, which a fixture
    // makes; a run without the fixtures makes it here, where Qt would fall
    // back to "/".
    static QString madeTemporaryFolder()
    {
        const QString temporary = QFile::decodeName(qgetenv("TMPDIR"));
        if (!temporary.isEmpty())
            QDir().mkpath(temporary);
        return QDir::tempPath() + QStringLiteral("/qt_temp-XXXXXX");
    }
    // The first home is made in main, before any such store exists, and the
    // handler is registered then: it runs after the stores made later are
    // destroyed.
    static void removeAtExit(const QString &path)
    {
        static QStringList *paths = nullptr;
        if (!paths) {
            paths = new QStringList;
            std::atexit([] {
                for (const QString &folder : std::as_const(*paths))
                    QDir(folder).removeRecursively();
            });
        }
        paths->append(path);
    }

    QTemporaryDir m_dir;
};

// The test program's main; in a program built of several tests (tests/common/
// testbatch.h) the entry registered under the test's name.
#ifdef MOX_TEST_BATCH_MEMBER
#include "testbatch.h"
#define MOX_TEST_ENTRY_POINT MOX_BATCHED_TEST_ENTRY(MOX_TEST_BATCH_MEMBER)
#else
#define MOX_TEST_ENTRY_POINT int main(int argc, char *argv[])
#endif

// QTEST_MAIN-like entry with an isolated home set up before the application
// object (QCoreApplication, QGuiApplication or QApplication) exists.
#define MOX_ISOLATED_TEST_MAIN(TestObject, Application)                                            \
    MOX_TEST_ENTRY_POINT                                                                           \
    {                                                                                              \
        IsolatedHome home;                                                                         \
        Application app(argc, argv);                                                               \
        app.setOrganizationName(QStringLiteral("MoxTest"));                                        \
        app.setApplicationName(QStringLiteral("mox"));                                             \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

#define MOX_ISOLATED_GUILESS_MAIN(TestObject) MOX_ISOLATED_TEST_MAIN(TestObject, QCoreApplication)

// QTEST_MAIN, QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN as Qt writes them
// (same application object and attributes), each with an isolated home set
// up before the application object exists. The test includes QtTest.
#define MOX_TEST_MAIN_WRAPPER(TestObject, ...)                                                     \
    MOX_TEST_ENTRY_POINT                                                                           \
    {                                                                                              \
        QTest::Internal::callInitMain<TestObject>();                                               \
        __VA_ARGS__                                                                                \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
#define MOX_TEST_MAIN(TestObject)                                                                  \
    MOX_TEST_MAIN_WRAPPER(TestObject, IsolatedHome home; QTEST_MAIN_SETUP())
#define MOX_TEST_GUILESS_MAIN(TestObject)                                                          \
    MOX_TEST_MAIN_WRAPPER(TestObject, IsolatedHome home; QTEST_QAPP_SETUP(QCoreApplication))
#define MOX_TEST_APPLESS_MAIN(TestObject) MOX_TEST_MAIN_WRAPPER(TestObject, IsolatedHome home;)
