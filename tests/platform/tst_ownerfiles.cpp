// Files that hold a password, written through a replacement: no file in the
// folder is open to others from before the first byte to the end, the old
// mode's owner rights stay, and a missing file is made owner-only.
#include "../common/isolatedhome.h"
#include "../common/testfiles.h"
#include "platform/ownerfiles.h"

#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

int fileMode(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// Every file of the folder that a group or others may use, with its mode.
QStringList openToOthers(const QString &folder)
{
    QStringList found;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const int mode = fileMode(folder + QLatin1Char('/') + name);
        if (mode & 077)
            found.append(name + QLatin1Char(' ') + QString::number(mode, 8));
    }
    return found;
}

} // namespace

class TestOwnerFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_Umask = ::umask(022); }
    void cleanupTestCase() { ::umask(m_Umask); }

    void replacement_data()
    {
        QTest::addColumn<int>("existing");
        QTest::addColumn<int>("expected");
        QTest::newRow("missing") << -1 << 0600;
        QTest::newRow("readable by all") << 0644 << 0600;
        QTest::newRow("group may write") << 0660 << 0600;
        QTest::newRow("owner only") << 0600 << 0600;
        QTest::newRow("owner may run it") << 0755 << 0700;
    }

    void replacement()
    {
        QFETCH(int, existing);
        QFETCH(int, expected);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("secret.xml"));
        if (existing >= 0) {
            writeFile(path, "old");
            QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(existing)) == 0);
        }
        QCOMPARE(sharedWithOthers(path), existing >= 0 && (existing & 077) != 0);

        QSaveFile file(path);
        QVERIFY(openOwnerOnly(file));
        QCOMPARE(openToOthers(folder.path()), QStringList());
        QCOMPARE(file.write("password"), qint64(8));
        QVERIFY(file.flush());
        QCOMPARE(openToOthers(folder.path()), QStringList());
        QVERIFY(file.commit());
        QCOMPARE(QString::number(fileMode(path), 8), QString::number(expected, 8));
        QCOMPARE(readFile(path), QByteArray("password"));
        QVERIFY(!sharedWithOthers(path));
    }

    void unopenable()
    {
        QTemporaryDir folder;
        QSaveFile file(folder.filePath(QStringLiteral("no/such/folder/x")));
        QVERIFY(!openOwnerOnly(file));
        QDir().mkdir(folder.filePath(QStringLiteral("a folder")));
        QSaveFile onFolder(folder.filePath(QStringLiteral("a folder")));
        QVERIFY(!openOwnerOnly(onFolder));
    }

private:
    mode_t m_Umask = 022;
};

MOX_TEST_MAIN(TestOwnerFiles)
#include "tst_ownerfiles.moc"
