// hosts.xml and the questions about unknown runtimes and certificates, over
// real files, with a connection host that answers the boxes.
#include "../common/isolatedhome.h"
#include "common/logmessage.h"
#include "connection/authorizedhostsmanager.h"
#include "connection/connectionhost.h"

#include <QApplication>
#include <QHostInfo>
#include <QRandomGenerator>
#include <QtTest>

#include <functional>

#include <sys/stat.h>

namespace {

struct Box
{
    QString title;
    QString text;
    QWidget *parent = nullptr;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

class AnsweringHost : public ConnectionHost
{
public:
    AnsweringHost() { ConnectionHost::install(this); }
    ~AnsweringHost() override { ConnectionHost::install(nullptr); }

    void writeLog(const LogMessage &record) override { logs.append(record); }
    QMessageBox::StandardButton execMessageBox(const QString &title, const QString &text,
                                               QWidget *parent, QMessageBox::Icon icon,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton) override
    {
        boxes.append({title, text, parent, icon, buttons, defaultButton});
        return answer ? answer() : QMessageBox::No;
    }
    bool errorBoxesOff() const override { return noBoxes; }
    QWidget *dialogParent() override { return parent; }

    QList<Box> boxes;
    QList<LogMessage> logs;
    std::function<QMessageBox::StandardButton()> answer;
    bool noBoxes = false;
    QWidget *parent = nullptr;
};

const QByteArray sampleHosts = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                               "<hosts>\n"
                               "  <host ip=\"10.1.1.1\" name=\"alpha\" certificateError=\"\" "
                               "digest=\"\"/>\n"
                               "  <other ip=\"10.9.9.9\" name=\"ignored\"/>\n"
                               "  <host ip=\"10.2.2.2\" name=\"web\" certificateError=\"\" "
                               "digest=\"AAAA\"/>\n"
                               "  <host ip=\"10.2.2.2\" name=\"web\" certificateError=\"5\" "
                               "digest=\"BBBB\"/>\n"
                               "</hosts>\n";

QString writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(content);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

SocketPeer remotePeer(const QString &address)
{
    // A name reported by the socket saves the reverse lookup.
    return {QHostAddress(address), QHostAddress(QStringLiteral("127.0.0.1")),
            QStringLiteral("runtime-host")};
}

// The mode bits as the system reports them.
int fileMode(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

} // namespace

class TestAuthorizedHosts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void matching_data();
    void matching();
    void listAndAdd();
    void savedFileLayout();
    void ownerOnlyWhateverTheUmask_data();
    void ownerOnlyWhateverTheUmask();
    void unusableFiles_data();
    void unusableFiles();
    void unreadableFileIsKept_data();
    void unreadableFileIsKept();
    void unwritableFile();
    void runtimeQuestion_data();
    void runtimeQuestion();
    void yesAdmitsOnce();
    void yesToAllRemembers();
    void oneQuestionAtATime();
    void withoutErrorBoxes();
    void howARuntimeIsAdmitted_data();
    void howARuntimeIsAdmitted();
    void certificateYesToAllStoresEveryAddress();
    void peerNames_data();
    void peerNames();
    void connectionDebugTraces();

private:
    QTemporaryDir m_Dir;
    std::unique_ptr<AnsweringHost> m_Host;
};

void TestAuthorizedHosts::initTestCase()
{
    qputenv("MOX_CONNECTIONDEBUG", "1");
    QVERIFY(m_Dir.isValid());
}

void TestAuthorizedHosts::init()
{
    m_Host.reset();
    m_Host = std::make_unique<AnsweringHost>();
}

void TestAuthorizedHosts::matching_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("certificateError");
    QTest::addColumn<QString>("digest");
    QTest::addColumn<QString>("foundDigest"); // "-" for no match

    QTest::newRow("runtime entry") << "10.1.1.1"
                                   << "alpha"
                                   << ""
                                   << ""
                                   << "";
    QTest::newRow("runtime entry, wrong name") << "10.1.1.1"
                                               << "Alpha"
                                               << ""
                                               << ""
                                               << "-";
    QTest::newRow("runtime entry never answers a digest") << "10.1.1.1"
                                                          << "alpha"
                                                          << ""
                                                          << "AAAA"
                                                          << "-";
    // The last entry wins.
    QTest::newRow("certificate entries admit a runtime") << "10.2.2.2"
                                                         << "web"
                                                         << ""
                                                         << ""
                                                         << "BBBB";
    QTest::newRow("digest picks its entry") << "10.2.2.2"
                                            << "web"
                                            << ""
                                            << "AAAA"
                                            << "AAAA";
    QTest::newRow("error and digest") << "10.2.2.2"
                                      << "web"
                                      << "5"
                                      << "BBBB"
                                      << "BBBB";
    QTest::newRow("error mismatch") << "10.2.2.2"
                                    << "web"
                                    << "6"
                                    << ""
                                    << "-";
    QTest::newRow("other digest") << "10.2.2.2"
                                  << "web"
                                  << ""
                                  << "CCCC"
                                  << "-";
    QTest::newRow("other elements do not count") << "10.9.9.9"
                                                 << "ignored"
                                                 << ""
                                                 << ""
                                                 << "-";
}

void TestAuthorizedHosts::matching()
{
    QFETCH(QString, ip);
    QFETCH(QString, name);
    QFETCH(QString, certificateError);
    QFETCH(QString, digest);
    QFETCH(QString, foundDigest);

    AuthorizedHostsManager manager(writeFile(m_Dir.filePath("match.xml"), sampleHosts));
    const QDomElement found = manager.isHostAuthorized(ip, name, certificateError, digest);
    if (foundDigest == QLatin1String("-")) {
        QVERIFY(found.isNull());
    } else {
        QVERIFY(!found.isNull());
        QCOMPARE(found.attribute("digest"), foundDigest);
    }
}

void TestAuthorizedHosts::listAndAdd()
{
    AuthorizedHostsManager manager(writeFile(m_Dir.filePath("list.xml"), sampleHosts));
    const QList<HostRecord> expected{{"web", "10.2.2.2", "5", "BBBB"},
                                     {"web", "10.2.2.2", "", "AAAA"},
                                     {"alpha", "10.1.1.1", "", ""}};
    QCOMPARE(manager.hosts(), expected);
    // An equal entry is not added twice; a new one goes last (listed first).
    manager.addHost("10.1.1.1", "alpha", "", "");
    QCOMPARE(manager.hosts().size(), 3);
    manager.addHost("10.3.3.3", "gamma", "", "");
    QCOMPARE(manager.hosts().first(), HostRecord({"gamma", "10.3.3.3", "", ""}));
}

void TestAuthorizedHosts::savedFileLayout()
{
    const QString path = m_Dir.filePath("fresh/sub/hosts.xml");
    {
        AuthorizedHostsManager manager(path);
        QVERIFY(manager.hosts().isEmpty());
        manager.addHost("127.0.0.1", "box", "", "");
        manager.addHost("::1", "box", "2", "q/+=");
        QVERIFY(manager.save());
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The attributes' order is the DOM's own; the layout is fixed.
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.at(0), QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    QCOMPARE(lines.at(1), QByteArray("<hosts>"));
    for (const QByteArray &line : {lines.at(2), lines.at(3)}) {
        QVERIFY2(line.startsWith("  <host ") && line.endsWith("\"/>"), line.constData());
        for (const char *name : {" ip=\"", " name=\"box\"", " certificateError=\"", " digest=\""})
            QVERIFY2(line.contains(name), line.constData());
    }
    QVERIFY(lines.at(2).contains("ip=\"127.0.0.1\""));
    QVERIFY(lines.at(3).contains("digest=\"q/+=\""));
    QCOMPARE(lines.at(4), QByteArray("</hosts>"));
    QCOMPARE(lines.at(5), QByteArray());
    // Read back, the declaration is kept once.
    AuthorizedHostsManager again(path);
    QCOMPARE(again.hosts().size(), 2);
    QVERIFY(again.save());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count("<?xml"), 1);
}

// hosts.xml decides who is let in: nobody else may write it, nor the
// folders made for it, whatever the umask; a file left open to others by an
// earlier run loses their rights at its next save.
void TestAuthorizedHosts::ownerOnlyWhateverTheUmask_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("existing");
    QTest::newRow("new, umask 000") << 0000 << -1;
    QTest::newRow("new, umask 002") << 0002 << -1;
    QTest::newRow("new, umask 022") << 0022 << -1;
    QTest::newRow("writable by all, umask 000") << 0000 << 0666;
    QTest::newRow("readable by all, umask 022") << 0022 << 0644;
}

void TestAuthorizedHosts::ownerOnlyWhateverTheUmask()
{
    QFETCH(int, mask);
    QFETCH(int, existing);
    const QString folder = m_Dir.filePath(QStringLiteral("umask%1").arg(QTest::currentDataTag()));
    const QString path = folder + QStringLiteral("/data/5.01.01/hosts.xml");
    if (existing >= 0) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        writeFile(path, sampleHosts);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(existing)) == 0);
    }
    const mode_t previous = ::umask(mode_t(mask));
    bool saved = false;
    {
        AuthorizedHostsManager manager(path);
        manager.addHost("10.4.4.4", "delta", "", "");
        saved = manager.save();
    }
    ::umask(previous);
    QVERIFY(saved);
    QCOMPARE(QString::number(fileMode(path), 8), QStringLiteral("600"));
    if (existing < 0) {
        for (const QString &made : {folder + QStringLiteral("/data"), QFileInfo(path).path()})
            QCOMPARE(QString::number(fileMode(made), 8), QStringLiteral("700"));
    }
    AuthorizedHostsManager reread(path);
    QCOMPARE(reread.hosts().first(), HostRecord({"delta", "10.4.4.4", "", ""}));
}

void TestAuthorizedHosts::unusableFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not XML") << QByteArray("this is not xml <<< \x00\xff", 22);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("other root") << QByteArray("<known><host ip=\"1.2.3.4\" name=\"x\"/></known>");
    QTest::newRow("cut short") << QByteArray("<?xml version=\"1.0\"?><hosts><host ip=\"1.2");
}

void TestAuthorizedHosts::unusableFiles()
{
    QFETCH(QByteArray, content);
    const QString path = writeFile(m_Dir.filePath("bad.xml"), content);
    AuthorizedHostsManager manager(path);
    QVERIFY(manager.hosts().isEmpty());
    QVERIFY(manager.isHostAuthorized("1.2.3.4", "x", "", "").isNull());
    // Used from then on as an empty list, and written whole.
    manager.addHost("1.2.3.4", "x", "", "");
    QVERIFY(manager.save());
    AuthorizedHostsManager reread(path);
    QCOMPARE(reread.hosts(), QList<HostRecord>({{"x", "1.2.3.4", "", ""}}));
}

void TestAuthorizedHosts::unreadableFileIsKept_data()
{
    QTest::addColumn<QByteArray>("content");
    QByteArray latin1 = sampleHosts;
    latin1.replace("alpha", "alph\xe9");
    QTest::newRow("a Latin-1 byte under UTF-8") << latin1;
    QByteArray random(3000, '\0');
    QRandomGenerator generator(114);
    generator.fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    QTest::newRow("3,000 random bytes") << random;
    QTest::newRow("cut short") << sampleHosts.left(sampleHosts.size() / 2);
    QTest::newRow("other root") << QByteArray("<known><host ip=\"1.2.3.4\" name=\"x\"/></known>");
}

// A file that cannot be read gives an empty list, but is never written over
// with it: saved unchanged (as at the quit) it keeps its bytes; once the list
// changed, the new list is written and the old file kept beside it under the
// name the log gives.
void TestAuthorizedHosts::unreadableFileIsKept()
{
    QFETCH(QByteArray, content);
    QTemporaryDir folder;
    const QString path = writeFile(folder.filePath(QStringLiteral("hosts.xml")), content);
    QVERIFY(!path.isEmpty());
    const auto unreadableLogged = [this](const QString &text) {
        for (const LogMessage &record : std::as_const(m_Host->logs)) {
            if (record.type == LogMessage::Error && record.text.contains(text))
                return record.text;
        }
        return QString();
    };
    {
        AuthorizedHostsManager manager(path);
        QVERIFY(manager.hosts().isEmpty());
        QVERIFY(!manager.unreadable().isEmpty());
        QVERIFY2(!unreadableLogged(path + QStringLiteral(" cannot be read")).isEmpty(),
                 qPrintable(manager.unreadable()));
        // Clear All and the quit on an empty list.
        manager.hostsElement();
        QVERIFY(manager.save());
    }
    QCOMPARE(readFile(path), content);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"hosts.xml"});

    AuthorizedHostsManager manager(path);
    manager.addHost("10.5.5.5", "epsilon", "", "");
    QVERIFY(manager.save());
    QCOMPARE(AuthorizedHostsManager(path).hosts(),
             QList<HostRecord>({{"epsilon", "10.5.5.5", "", ""}}));
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    QCOMPARE(files.size(), 2);
    const QString kept =
        folder.filePath(files.at(0) == QLatin1String("hosts.xml") ? files.at(1) : files.at(0));
    QVERIFY2(!unreadableLogged(QStringLiteral(" are kept as ") + kept).isEmpty(), qPrintable(kept));
    QCOMPARE(readFile(kept), content);
    // From then on the file is the list's own.
    QVERIFY(manager.unreadable().isEmpty());
    manager.addHost("10.6.6.6", "zeta", "", "");
    QVERIFY(manager.save());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

void TestAuthorizedHosts::unwritableFile()
{
    // A plain file stands where the folder should be: nothing can be written.
    writeFile(m_Dir.filePath("blocker"), "x");
    AuthorizedHostsManager manager(m_Dir.filePath("blocker/hosts.xml"));
    QVERIFY(!manager.ensureWritable());
    manager.addHost("10.0.0.7", "seven", "", "");
    QVERIFY(!manager.save());
    // Entries added in memory still count.
    QVERIFY(!manager.isHostAuthorized("10.0.0.7", "seven", "", "").isNull());

    m_Host->answer = [] {
        return QMessageBox::Yes;
    };
    QVERIFY(manager.askAuthorization(remotePeer("10.0.0.8"), false));
    QCOMPARE(m_Host->boxes.size(), 1);
    QCOMPARE(m_Host->boxes.first().buttons, QMessageBox::Yes | QMessageBox::No);
}

void TestAuthorizedHosts::runtimeQuestion_data()
{
    QTest::addColumn<bool>("keyMismatch");
    QTest::addColumn<QString>("text");

    QTest::newRow("asks about every connection")
        << false
        << QStringLiteral("\"runtime-host - (10.0.0.5)\" tries to establish a connection.\n"
                          "Do you want to authorize the connection ?");
    QTest::newRow("key mismatch")
        << true
        << QStringLiteral(
               "\"runtime-host - (10.0.0.5)\" tries to establish a connection but does not have "
               "the correct security key.\n\nWARNING: The security key mechanism detects and "
               "prevents malicious applications from using the Ostrand Desktop Client to access "
               "your machine.\nOverriding this mechanism to allow a connection can introduce "
               "security risks; override with care.\n\nDo you want to authorize the connection ?");
}

void TestAuthorizedHosts::runtimeQuestion()
{
    QFETCH(bool, keyMismatch);
    QFETCH(QString, text);
    QWidget parent;
    m_Host->parent = &parent;
    AuthorizedHostsManager manager(m_Dir.filePath("question.xml"));
    QVERIFY(!manager.askAuthorization(remotePeer("10.0.0.5"), keyMismatch));
    QCOMPARE(m_Host->boxes.size(), 1);
    const Box box = m_Host->boxes.first();
    QCOMPARE(box.title, QStringLiteral("New connection"));
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No);
    // A stray Enter refuses.
    QCOMPARE(box.defaultButton, QMessageBox::No);
    QCOMPARE(box.parent, &parent);
}

void TestAuthorizedHosts::yesAdmitsOnce()
{
    const QString path = m_Dir.filePath("once.xml");
    AuthorizedHostsManager manager(path);
    m_Host->answer = [] {
        return QMessageBox::Yes;
    };
    QVERIFY(manager.askAuthorization(remotePeer("10.0.0.6"), true));
    QVERIFY(manager.askAuthorization(remotePeer("10.0.0.6"), true));
    QCOMPARE(m_Host->boxes.size(), 2);
    QVERIFY(manager.hosts().isEmpty());
}

void TestAuthorizedHosts::yesToAllRemembers()
{
    const QString path = m_Dir.filePath("all.xml");
    {
        AuthorizedHostsManager manager(path);
        m_Host->answer = [] {
            return QMessageBox::YesToAll;
        };
        QVERIFY(manager.askAuthorization(remotePeer("10.0.0.9"), true));
        QVERIFY(manager.askAuthorization(remotePeer("10.0.0.9"), false));
        QCOMPARE(m_Host->boxes.size(), 1);
    }
    // Saved at once: a new process knows the host.
    AuthorizedHostsManager reread(path);
    QCOMPARE(reread.hosts(), QList<HostRecord>({{"runtime-host", "10.0.0.9", "", ""}}));
    QVERIFY(reread.askAuthorization(remotePeer("10.0.0.9"), true));
    QCOMPARE(m_Host->boxes.size(), 1);
}

void TestAuthorizedHosts::oneQuestionAtATime()
{
    AuthorizedHostsManager manager(m_Dir.filePath("single.xml"));
    bool nested = true;
    m_Host->answer = [&] {
        // A second runtime asks while the first box is open.
        if (m_Host->boxes.size() == 1)
            nested = manager.askAuthorization(remotePeer("10.0.0.11"), true);
        return QMessageBox::Yes;
    };
    QVERIFY(manager.askAuthorization(remotePeer("10.0.0.10"), true));
    QVERIFY(!nested);
    QCOMPARE(m_Host->boxes.size(), 1);
    // Once it closed, the next question is shown again.
    QVERIFY(manager.askAuthorization(remotePeer("10.0.0.11"), true));
    QCOMPARE(m_Host->boxes.size(), 2);
}

// Unattended runs keep admitting their runtimes, but a certificate nobody
// looked at is refused, and the refusal is logged.
void TestAuthorizedHosts::withoutErrorBoxes()
{
    AuthorizedHostsManager manager(m_Dir.filePath("unattended.xml"));
    m_Host->noBoxes = true;
    QVERIFY(manager.askAuthorization(remotePeer("10.0.0.12"), true));
    // A caller that must not admit unseen answers No instead.
    QVERIFY(!manager.askAuthorization(remotePeer("10.0.0.12"), false, false));
    QVERIFY(!manager.acceptCertificate("<p>question</p>", "10.0.0.12", "web", "", "DDDD", nullptr));
    QVERIFY(m_Host->boxes.isEmpty());
    QVERIFY(manager.hosts().isEmpty());
    QStringList unattended;
    for (const LogMessage &record : std::as_const(m_Host->logs)) {
        if (record.text.contains("without asking"))
            unattended.append(record.text);
    }
    QCOMPARE(
        unattended,
        QStringList({"New connection: answered Yes without asking (error boxes are off)",
                     "New connection: answered No without asking (error boxes are off)",
                     "Certificate mismatch: answered No without asking (error boxes are off)"}));
}

void TestAuthorizedHosts::howARuntimeIsAdmitted_data()
{
    QTest::addColumn<bool>("known"); // the list holds the peer's ip and name
    QTest::addColumn<bool>("storedEntries");
    QTest::addColumn<bool>("noBoxes");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("admission");
    QTest::addColumn<int>("buttons"); // of the box shown, 0 for none

    const int yesNo = QMessageBox::Yes | QMessageBox::No;
    const int all = yesNo | QMessageBox::YesToAll;
    const int byUser = int(RuntimeAdmission::ByUser);
    const int refused = int(RuntimeAdmission::Refused);
    QTest::newRow("known host") << true << true << false << int(QMessageBox::No)
                                << int(RuntimeAdmission::ByStoredEntry) << 0;
    QTest::newRow("unknown host, Yes")
        << false << true << false << int(QMessageBox::Yes) << byUser << all;
    QTest::newRow("unknown host, Yes to All")
        << false << true << false << int(QMessageBox::YesToAll) << byUser << all;
    QTest::newRow("unknown host, No")
        << false << true << false << int(QMessageBox::No) << refused << all;
    QTest::newRow("no boxes") << false << true << true << int(QMessageBox::No)
                              << int(RuntimeAdmission::WithoutAsking) << 0;
    // Another account's process on a known host: the entry does not answer
    // for it, and nothing is offered to remember.
    QTest::newRow("without stored entries, known host, Yes")
        << true << false << false << int(QMessageBox::Yes) << byUser << yesNo;
    QTest::newRow("without stored entries, known host, No")
        << true << false << false << int(QMessageBox::No) << refused << yesNo;
    QTest::newRow("without stored entries, unknown host, No")
        << false << false << false << int(QMessageBox::No) << refused << yesNo;
}

// How the question was settled is told to the caller, whose log names it.
void TestAuthorizedHosts::howARuntimeIsAdmitted()
{
    QFETCH(bool, known);
    QFETCH(bool, storedEntries);
    QFETCH(bool, noBoxes);
    QFETCH(int, answer);
    QFETCH(int, admission);
    QFETCH(int, buttons);
    AuthorizedHostsManager manager(
        m_Dir.filePath(QStringLiteral("admitted-%1.xml").arg(QTest::currentDataTag())));
    if (known)
        manager.addHost("10.0.0.13", "runtime-host", "5", "EEEE");
    const QList<HostRecord> before = manager.hosts();
    m_Host->noBoxes = noBoxes;
    m_Host->answer = [answer] {
        return QMessageBox::StandardButton(answer);
    };
    QCOMPARE(int(manager.admitRuntime(remotePeer("10.0.0.13"), false, true, storedEntries)),
             admission);
    QCOMPARE(m_Host->boxes.size(), buttons ? 1 : 0);
    if (buttons)
        QCOMPARE(int(m_Host->boxes.first().buttons), buttons);
    if (answer != QMessageBox::YesToAll || noBoxes)
        QCOMPARE(manager.hosts(), before);
}

void TestAuthorizedHosts::certificateYesToAllStoresEveryAddress()
{
    const QString path = m_Dir.filePath("certificate.xml");
    AuthorizedHostsManager manager(path);
    const QStringList addresses = hostAddresses("localhost");
    QVERIFY(!addresses.isEmpty());
    m_Host->answer = [] {
        return QMessageBox::YesToAll;
    };
    QVERIFY(manager.acceptCertificate("<p>q</p>", addresses.first(), "localhost", "", "DIGEST",
                                      nullptr));
    QCOMPARE(m_Host->boxes.size(), 1);
    QCOMPARE(m_Host->boxes.first().title, QStringLiteral("Certificate mismatch"));
    QCOMPARE(m_Host->boxes.first().text, QStringLiteral("<p>q</p>"));
    QCOMPARE(m_Host->boxes.first().defaultButton, QMessageBox::No);
    QCOMPARE(manager.hosts().size(), addresses.size());
    for (const QString &address : addresses)
        QVERIFY(!manager.isHostAuthorized(address, "localhost", "", "DIGEST").isNull());
    // The same certificate passes unasked; another one asks again.
    QVERIFY(manager.acceptCertificate("<p>q</p>", addresses.first(), "localhost", "", "DIGEST",
                                      nullptr));
    QCOMPARE(m_Host->boxes.size(), 1);
    m_Host->answer = [] {
        return QMessageBox::No;
    };
    QVERIFY(!manager.acceptCertificate("<p>q</p>", addresses.first(), "localhost", "", "OTHER",
                                       nullptr));
    QCOMPARE(m_Host->boxes.size(), 2);
    QCOMPARE(AuthorizedHostsManager(path).hosts().size(), addresses.size());
}

void TestAuthorizedHosts::peerNames_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("peerName");
    QTest::addColumn<QString>("expected");

    const QString me = QHostInfo::localHostName();
    QTest::newRow("reported name wins") << "127.0.0.1"
                                        << "127.0.0.1"
                                        << "named"
                                        << "named";
    QTest::newRow("IPv4 loopback") << "127.0.0.1"
                                   << "127.0.0.1"
                                   << "" << me;
    QTest::newRow("IPv6 loopback") << "::1"
                                   << "::1"
                                   << "" << me;
    QTest::newRow("mapped IPv4 loopback") << "::ffff:127.0.0.1"
                                          << "::ffff:127.0.0.1"
                                          << "" << me;
    QTest::newRow("peer is the local address") << "127.0.0.2"
                                               << "127.0.0.2"
                                               << "" << me;
}

void TestAuthorizedHosts::peerNames()
{
    QFETCH(QString, peer);
    QFETCH(QString, local);
    QFETCH(QString, peerName);
    QFETCH(QString, expected);
    QCOMPARE(
        AuthorizedHostsManager::socketToName({QHostAddress(peer), QHostAddress(local), peerName}),
        expected);
}

void TestAuthorizedHosts::connectionDebugTraces()
{
    AuthorizedHostsManager manager(m_Dir.filePath("trace.xml"));
    m_Host->answer = [] {
        return QMessageBox::No;
    };
    QVERIFY(!manager.askAuthorization(
        {QHostAddress("127.0.0.1"), QHostAddress("127.0.0.1"), QString()}, true));
    QStringList lines;
    const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d:"));
    for (const LogMessage &record : std::as_const(m_Host->logs)) {
        QCOMPARE(record.id, QStringLiteral("-2"));
        QVERIFY2(stamp.match(record.text).hasMatch(), qPrintable(record.text));
        lines.append(record.text.mid(13));
    }
    QCOMPARE(lines.first(), QStringLiteral("start of AuthorizedHostsManager::askAuthorization"));
    QVERIFY(lines.contains(QStringLiteral("start of socketToName")));
    QVERIFY(lines.contains(QStringLiteral("end of socketToName, return = ") +
                           QHostInfo::localHostName()));
    QVERIFY(lines.contains(
        QStringLiteral("after isHostAuthorized - returned false - show message box")));
    QCOMPARE(lines.last(), QStringLiteral("end of AuthorizedHostsManager::askAuthorization"));
}

MOX_ISOLATED_TEST_MAIN(TestAuthorizedHosts, QApplication)
#include "tst_authorizedhosts.moc"
