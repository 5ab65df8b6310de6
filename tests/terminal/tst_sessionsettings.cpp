// The terminal program's session record: the key=value lines and registry
// values of the storage under it, the text forms of maps, lists, fonts,
// colours and clipboard actions, and whole records loaded and saved again
// byte for byte against records written by hand.
#include "platform/registrykey.h"
#include "terminal/sessionsettings.h"
#include "terminal/settingsencodings.h"
#include "terminal/settingsstore.h"
#include "terminal/tree234.h"
#include "terminal/uxstore.h"

#include "../common/isolatedhome.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <climits>
#include <cstdlib>

namespace {

// One recorded write to the key. The data is kept as raw bytes, terminators and byte order
// included, so that a test can compare the exact layout.
struct RegistryValue
{
    QByteArray name;
    int type;
    QByteArray data;
};

// Records what the writer hands to a registry key, as the registry would
// hold it: REG_SZ (1) with the given bytes, REG_DWORD (4) as four
// little-endian bytes.
class RecordingKey : public RegistryKey
{
public:
    // The list and the counter belong to the test, not to the key, so they can still be read after
    // close_writer() is done with the key.
    RecordingKey(QList<RegistryValue> *values, int *closes)
        : m_values(values)
        , m_closes(closes)
    {}
    // Stores exactly the size it is given and adds no zero itself, so the terminating zero that
    // registryValues() expects has to come from the writer.
    bool setStringValue(const char *name, const char *bytes, std::size_t size) override
    {
        m_values->append({name, 1, QByteArray(bytes, qsizetype(size))});
        return true;
    }
    // The explicit conversion gives the same bytes on a host of either byte order: 80 becomes 50
    // 00 00 00. A negative number arrives as its unsigned 32-bit pattern, so -1 is recorded as ff
    // ff ff ff.
    bool setNumberValue(const char *name, std::uint32_t value) override
    {
        QByteArray data(4, '\0');
        qToLittleEndian(value, data.data());
        m_values->append({name, 4, data});
        return true;
    }
    // Counts calls instead of setting a flag, so that a second close would show up as well as a
    // missing one.
    bool close() override
    {
        ++*m_closes;
        return true;
    }

private:
    QList<RegistryValue> *m_values;
    int *m_closes;
};

// Reads a fixture without text translation, so its line ends reach the comparisons unchanged. A
// missing file ends the whole run through qFatal(); as empty text it would look like a fault in
// the settings code.
QByteArray fixture(const char *name)
{
    QFile file(qEnvironmentVariable("MOX_TEST_FIXTURES") + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s is missing", name);
    return file.readAll();
}

// For the tests that let the loader open the file itself; fixture() hands over the contents
// instead.
QString fixturePath(const char *name)
{
    return qEnvironmentVariable("MOX_TEST_FIXTURES") + QLatin1Char('/') + QLatin1String(name);
}

// The buffer dies when this function returns, so it relies on open_reader() having taken all it
// needs from the device by then. The caller frees the reader with free_reader().
settings_reader *readerOf(const QByteArray &text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return open_reader(&buffer);
}

// Loads over whatever the store already holds and does not clear it first.
// colourKeepsEarlierValue() and serialProtocolIsWrittenRaw() depend on this, as they load twice
// into one store.
void loadText(settings_store *store, const QByteArray &text)
{
    settings_reader *reader = readerOf(text);
    load_session_settings(reader, store);
    free_reader(reader);
}

// Returns the whole record as the writer would put it in a file. The writer is closed before the
// bytes are taken, so nothing can still be pending; a QBuffer keeps its bytes after it is closed.
QByteArray saveText(settings_store *store)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    settings_writer *writer = open_writer_on_device(&buffer);
    save_session_settings(writer, store);
    close_writer(writer);
    return buffer.data();
}

// Like saveText(), but for the output of one or a few write calls made by the given function,
// without a whole record around them.
template<typename Write>
QByteArray written(Write write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    settings_writer *writer = open_writer_on_device(&buffer);
    write(writer);
    close_writer(writer);
    return buffer.data();
}

// Makes a hash entry from one identifier: its spelling as the text to look up and its value as the
// key, so the two cannot drift apart.
#define KEY(name)                                                                                  \
    {                                                                                              \
        QByteArrayLiteral(#name), name                                                             \
    }
// The keys that a check may name. A check on another key needs an entry here first, or
// storeValue() stops the run.
const QHash<QByteArray, int> keyNames = {
    KEY(HostName),
    KEY(PortNumber),
    KEY(Protocol),
    KEY(CloseOnExit),
    KEY(PingInterval),
    KEY(ProxyDNS),
    KEY(ProxyMethod),
    KEY(TerminalModes),
    KEY(Environment),
    KEY(PortForwardings),
    KEY(SSHManualHostKeys),
    KEY(Cipher),
    KEY(KEX),
    KEY(HostKey),
    KEY(SshProt),
    KEY(TerminalType),
    KEY(RemoteQTitleAction),
    KEY(SerialLine),
    KEY(LogFileName),
    KEY(Font),
    KEY(BoldFont),
    KEY(MousePaste),
    KEY(MousePasteCustom),
    KEY(CtrlShiftIns),
    KEY(CtrlShiftCV),
    KEY(CtrlShiftCVCustom),
    KEY(Colours),
    KEY(Wordness),
    KEY(TCPNoDelay),
    KEY(BugIgnore1),
    KEY(BugDropStart),
    KEY(BugHMAC2),
    KEY(BoldAsColour),
    KEY(TermWidth),
    KEY(TermHeight),
    KEY(RemoteCommand),
    KEY(ProxyPassword),
    KEY(PublicKeyFile),
    KEY(WinTitle),
    KEY(PortNumber),
    KEY(ScrollbackLines),
    KEY(ProxyTelnetCommand),
};
#undef KEY

// Asks for entry 0, 1, 2 and so on until the store answers null. The index of that first failure
// is the number of entries, and an empty map gives 0.
int mapCount(settings_store *store, int key)
{
    int n = 0;
    while (store_nth_str_sub(store, key, n))
        ++n;
    return n;
}

// A value of the store as text, for checks written "Name=value",
// "Name[sub]=value", "Name#=entries" or "Name.length=bytes".
QByteArray storeValue(settings_store *store, const QByteArray &spec)
{
    QByteArray name = spec;
    QByteArray sub;
    bool count = false;
    bool length = false;
    // The three endings exclude each other and are cut off before the name is looked up:
    // "Environment#" leaves "Environment", and "HostName.length" loses its last 7 characters.
    if (name.endsWith('#')) {
        name.chop(1);
        count = true;
    } else if (name.endsWith(".length")) {
        name.chop(7);
        length = true;
    } else if (name.endsWith(']')) {
        // For "Cipher[3]" the bracket is at 6 and the size is 9, so one character is taken from
        // position 7: the sub key "3". Only the first "[" and the final "]" count, so a sub key
        // may hold further brackets.
        const qsizetype open = name.indexOf('[');
        sub = name.mid(open + 1, name.size() - open - 2);
        name.truncate(open);
    }
    // Looking up an unknown name in the hash would give 0, which could pass for a real key. A
    // misspelt check therefore ends the run here.
    if (!keyNames.contains(name))
        qFatal("unknown key %s", name.constData());
    const int key = keyNames.value(name);
    if (count)
        return QByteArray::number(mapCount(store, key));
    // The sub key type is asked before the value type, since a key with sub keys has no single
    // value to fetch. Without brackets the sub key is empty, and toInt() makes that index 0.
    if (subkeytypes[key] == TYPE_INT)
        return QByteArray::number(store_get_int_sub(store, key, sub.toInt()));
    // An entry that does not exist reads as "(absent)", so a check such as "Environment[a]="
    // passes only if the entry is there and empty.
    if (subkeytypes[key] == TYPE_STR) {
        const char *value = store_get_str_sub(store, key, sub.constData());
        return value ? QByteArray(value) : QByteArray("(absent)");
    }
    switch (valuetypes[key]) {
    case TYPE_BOOL:
        return store_get_bool(store, key) ? "1" : "0";
    case TYPE_INT:
        return QByteArray::number(store_get_int(store, key));
    // Null counts as length 0 but prints as "(absent)", which keeps an unset text apart from an
    // empty one. The length form lets the 1 MB host name be checked by a number instead of a
    // second copy of the text.
    case TYPE_STR: {
        const char *value = store_get_str(store, key);
        if (length)
            return QByteArray::number(qsizetype(value ? std::strlen(value) : 0));
        return value ? QByteArray(value) : QByteArray("(absent)");
    }
    case TYPE_FILENAME:
        return store_get_file(store, key)->path;
    // Whatever type is not named above is taken for a font and printed as
    // name|bold|height|charset, for example "Consolas|1|11|0". A record writes the character set
    // before the height, so the order differs from the saved lines.
    default: {
        const font_setting *font = store_get_font(store, key);
        return QByteArray(font->name) + '|' + QByteArray::number(font->isbold) + '|' +
               QByteArray::number(font->height) + '|' + QByteArray::number(font->charset);
    }
    }
}

// Splits each check into the part that names a value and the text expected for it, and compares
// that text with storeValue(). The first mismatch ends the list.
void verifyStore(settings_store *store, const QList<QByteArray> &checks)
{
    for (const QByteArray &check : checks) {
        // The search for "=" starts at the closing bracket, because a sub key may contain one:
        // "Environment[EQ=KEY]=a=b" splits into "Environment[EQ=KEY]" and "a=b". A check without a
        // sub key must therefore not have "]" in its expected text.
        const qsizetype bracket = check.indexOf(']');
        const qsizetype equals = check.indexOf('=', bracket < 0 ? 0 : bracket);
        const QByteArray spec = check.left(equals);
        const QByteArray actual = storeValue(store, spec);
        const QByteArray expected = check.mid(equals + 1);
        if (actual != expected) {
            // QFAIL returns from this helper alone: the test is marked as failed, but the calling
            // function carries on with its next statement. Both texts are cut to 200 bytes so that
            // a huge value does not flood the log.
            QFAIL(qPrintable(QStringLiteral("%1: got \"%2\", expected \"%3\"")
                                 .arg(QString::fromUtf8(spec), QString::fromUtf8(actual.left(200)),
                                      QString::fromUtf8(expected.left(200)))));
        }
    }
}

// Splitting "a\nb\n" gives "a", "b" and an empty rest after the last line end; that rest is
// dropped so that the size is the number of lines. Just one is removed, so a stray blank line at
// the end would still be counted.
QList<QByteArray> lines(const QByteArray &text)
{
    QList<QByteArray> result = text.split('\n');
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

// The number of lines in a whole saved record, and also of values in a registry session. It has to
// change together with defaults.txt when a setting is added to or taken from the record.
constexpr int RecordLines = 241;

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table of
// rows for the slot it is named after. The slots make their own stores, so they share no state and
// can run alone.
class TestSessionSettings : public QObject
{
    Q_OBJECT

private slots:
    void readerPairs()
    {
        // The first of a key wins; a line without "=" is no pair.
        settings_reader *reader = readerOf("a=1\nb\na=2\nc==x\nTermWidth=80\r\nTermHeight=\n");
        // The pairs left are a, c, TermWidth and TermHeight. The tree functions take the reader
        // directly, as it is itself the tree of pairs.
        QCOMPARE(tree234_count(reader), 4);
        char *a = read_text_value(reader, "a");
        // The text returned is the caller's own copy, to be released with std::free().
        QCOMPARE(QByteArray(a), QByteArray("1"));
        std::free(a);
        char *c = read_text_value(reader, "c");
        // The line is split at its first "=", so "c==x" is the key c with the value "=x".
        QCOMPARE(QByteArray(c), QByteArray("=x"));
        std::free(c);
        QVERIFY(!read_text_value(reader, "b"));
        QCOMPARE(read_number_value(reader, "TermWidth", 1), 80);
        // Present but empty reads as 0, not as the default.
        QCOMPARE(read_number_value(reader, "TermHeight", 24), 0);
        // The default comes back only for a key that is not there, and it may be negative.
        QCOMPARE(read_number_value(reader, "Missing", -7), -7);
        free_reader(reader);

        // A null reader acts like one without any pairs: texts are absent, numbers give the
        // default, and freeing it does nothing. Loading defaults with
        // load_session_settings(nullptr, ...) builds on this.
        QVERIFY(!read_text_value(nullptr, "a"));
        QCOMPARE(read_number_value(nullptr, "a", 5), 5);
        free_reader(nullptr);
    }

    void readNumbers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("number");
        // The rows fix how a number is read: blanks, then one optional sign, then digits up to the
        // first other character. Text without digits gives 0.
        QTest::newRow("digits then letters") << QByteArray("12abc") << 12;
        QTest::newRow("no digits") << QByteArray("abc") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("sign alone") << QByteArray("-") << 0;
        QTest::newRow("blank and plus") << QByteArray(" +7x") << 7;
        QTest::newRow("tab and minus") << QByteArray("\t-5") << -5;
        QTest::newRow("largest") << QByteArray("2147483647") << INT_MAX;
        QTest::newRow("smallest") << QByteArray("-2147483648") << INT_MIN;
        // Out of range means the nearest limit, not a wrapped value; keeping just the low 32 bits
        // of 99999999999 would give 1215752191.
        QTest::newRow("beyond 32 bits") << QByteArray("99999999999") << INT_MAX;
        QTest::newRow("below 32 bits") << QByteArray("-99999999999") << INT_MIN;
        // 5000 digits fit no integer type, so the limit has to hold however long the text is, not
        // just for what a 64-bit number can carry.
        QTest::newRow("very long") << QByteArray(5000, '9') << INT_MAX;
        // A blank may come before the sign but not after it, so the digits of "- 5" are never
        // reached.
        QTest::newRow("blank before sign only") << QByteArray("- 5") << 0;
    }

    void readNumbers()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, number);
        settings_reader *reader = readerOf("N=" + text + '\n');
        // The default 99 is the result of no row, so falling back to it would be seen.
        QCOMPARE(read_number_value(reader, "N", 99), number);
        free_reader(reader);
    }

    // Values longer than any buffer stay whole: their tails must not come
    // back as pairs of their own.
    void longValuesStayWhole()
    {
        // Each item, such as "L10000=host:22,", takes 15 bytes, so 200 of them make a value of
        // 3000 bytes. The comma after the last one adds no item, which is why 200 are expected.
        QByteArray forwardings;
        for (int i = 0; i < 200; ++i)
            forwardings += QByteArray("L") + QByteArray::number(10000 + i) + "=host:22,";
        // In a map item a later "=" starts the value afresh, so the 3000 letters fall away and
        // LONG holds "tail". That the end of the line arrives at all shows that the value was not
        // cut.
        QByteArray environment = "LONG=" + QByteArray(3000, 'x') + "=tail";
        const QByteArray text =
            "PortForwardings=" + forwardings + "\nEnvironment=" + environment + "\nHostName=h\n";
        settings_reader *reader = readerOf(text);
        // One pair for each line. A value split at some buffer size would add pairs, because its
        // later pieces contain "=" too.
        QCOMPARE(tree234_count(reader), 3);
        free_reader(reader);

        settings_store *store = store_new();
        loadText(store, text);
        verifyStore(store, {"PortForwardings#=200", "PortForwardings[L10199]=host:22",
                            "Environment#=1", "Environment[LONG]=tail", "HostName=h"});
        store_free(store);
    }

    void writerFlushesEveryLine()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("session"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        settings_writer *writer = open_writer_on_device(&file);
        // Opens the file a second time, so it sees what has really been handed to the system and
        // not what still waits in the buffer of the QFile used for writing.
        auto onDisk = [&] {
            QFile reading(path);
            reading.open(QIODevice::ReadOnly);
            return reading.readAll();
        };
        write_text_setting(writer, "HostName", "h");
        QCOMPARE(onDisk(), QByteArray("HostName=h\n"));
        write_number_setting(writer, "TermWidth", -80);
        QCOMPARE(onDisk(), QByteArray("HostName=h\nTermWidth=-80\n"));
        close_writer(writer);
        // Closing the writer also closes its device. The QFile lives on the stack here, so the
        // writer must not delete it.
        QVERIFY(!file.isOpen());
    }

    void fontWritesFourValues()
    {
        // The members are name, bold, height and character set, while the four lines come out with
        // the character set before the height. The cast is needed because the name member is not
        // const; writing does not change it.
        const font_setting font{const_cast<char *>("Courier New"), 0, 10, 0};
        QCOMPARE(written([&](settings_writer *w) { write_font_setting(w, "Font", &font); }),
                 QByteArray("Font=Courier New\nFontIsBold=0\nFontCharSet=0\nFontHeight=10\n"));
    }

    void registryValues()
    {
        QList<RegistryValue> values;
        int closes = 0;
        // The key is made with new and not deleted here: it passes to the writer, which closes it
        // in close_writer().
        settings_writer *writer = open_writer_on_registry_key(new RecordingKey(&values, &closes));
        write_text_setting(writer, "HostName", "");
        write_number_setting(writer, "TermWidth", 80);
        write_number_setting(writer, "LogFileClash", -1);
        const font_setting font{const_cast<char *>("Lucida Console"), 1, 12, 204};
        write_font_setting(writer, "Font", &font);
        // No write may close the key on the way; it is closed once, together with the writer.
        QCOMPARE(closes, 0);
        close_writer(writer);
        QCOMPARE(closes, 1);

        // The lengths are written out because these bytes contain zeros, at which a QByteArray
        // made from a plain literal would stop. An empty text is still a value of one zero byte,
        // and "Lucida Console" takes 14 letters and its zero, 15 bytes. The height 12 is 0c and
        // the character set 204 is cc.
        const QList<RegistryValue> expected = {
            {"HostName", 1, QByteArray(1, '\0')},
            {"TermWidth", 4, QByteArray("\x50\x00\x00\x00", 4)},
            {"LogFileClash", 4, QByteArray("\xff\xff\xff\xff", 4)},
            {"Font", 1, QByteArray("Lucida Console\0", 15)},
            {"FontIsBold", 4, QByteArray("\x01\x00\x00\x00", 4)},
            {"FontCharSet", 4, QByteArray("\xcc\x00\x00\x00", 4)},
            {"FontHeight", 4, QByteArray("\x0c\x00\x00\x00", 4)},
        };
        QCOMPARE(values.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(values[i].name, expected[i].name);
            QCOMPARE(values[i].type, expected[i].type);
            QCOMPARE(values[i].data, expected[i].data);
        }
    }

    // The registry session holds the record's values in its order: texts
    // with their terminating zero, numbers as 32-bit values.
    void registrySession()
    {
        settings_store *store = store_new();
        load_session_settings(nullptr, store);
        QList<RegistryValue> values;
        int closes = 0;
        settings_writer *writer = open_writer_on_registry_key(new RecordingKey(&values, &closes));
        save_session_settings(writer, store);
        close_writer(writer);
        store_free(store);

        // The text record serves as the expected result here too: its line i must match value i,
        // in name, order and content.
        const QList<QByteArray> record = lines(fixture("defaults.txt"));
        QCOMPARE(values.size(), qsizetype(RecordLines));
        // The type is judged from the text alone: a whole number must have been written as a
        // 32-bit value, anything else, an empty value included, as a text. This holds as long as
        // no text setting has a default that looks like a number.
        static const QRegularExpression number(QStringLiteral("^-?[0-9]+$"));
        for (qsizetype i = 0; i < record.size(); ++i) {
            const qsizetype equals = record[i].indexOf('=');
            const QByteArray name = record[i].left(equals);
            const QByteArray value = record[i].mid(equals + 1);
            QCOMPARE(values[i].name, name);
            if (number.match(QString::fromLatin1(value)).hasMatch()) {
                QCOMPARE(values[i].type, 4);
                QByteArray data(4, '\0');
                // The value is read with its sign and then taken as unsigned, which gives the same
                // bit pattern that RecordingKey stores.
                qToLittleEndian(quint32(value.toInt()), data.data());
                QCOMPARE(values[i].data, data);
            } else {
                QCOMPARE(values[i].type, 1);
                QCOMPARE(values[i].data, value + '\0');
            }
        }
    }

    // Loading from no reader at all has to fill the store with every default, so that the record
    // saved from it is complete and equals the fixture byte for byte.
    void emptyReaderSavesDefaults()
    {
        settings_store *store = store_new();
        load_session_settings(nullptr, store);
        const QByteArray saved = saveText(store);
        QCOMPARE(lines(saved).size(), qsizetype(RecordLines));
        QCOMPARE(saved, fixture("defaults.txt"));

        // An empty device reads as no device at all.
        settings_store *fromEmpty = store_new();
        loadText(fromEmpty, QByteArray());
        QCOMPARE(saveText(fromEmpty), saved);
        store_free(fromEmpty);
        store_free(store);
    }

    void recordsRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("all defaults") << QByteArray("defaults.txt");
        QTest::newRow("a value of every kind") << QByteArray("canonical.txt");
    }

    void recordsRoundTrip()
    {
        QFETCH(QByteArray, name);
        const QByteArray text = fixture(name.constData());
        settings_store *store = store_new();
        loadText(store, text);
        // Both fixtures are already in the form the writer produces, in its order and spelling, so
        // loading and saving must change nothing. Records in other forms are the matter of
        // olderForms().
        QCOMPARE(saveText(store), text);

        // The same through a file, over a store that held other values.
        store_set_str(store, HostName, "stale");
        // The loader takes the path as bytes in the encoding of the file system, hence
        // encodeName(). It must replace the stale host name, or the comparison below fails.
        QVERIFY(load_session_settings_from_file(QFile::encodeName(fixturePath(name.constData())),
                                                store));
        QCOMPARE(saveText(store), text);
        store_free(store);
    }

    // The record written by hand is read for what it says, not only passed
    // through.
    void canonicalValues()
    {
        settings_store *store = store_new();
        loadText(store, fixture("canonical.txt"));
        // The expected values are those of the store, which often differ from the record's own.
        // Protocol 3 is "ssh", MousePaste 3 is a custom action, and a forwarding written "D8080="
        // is held as L8080 with the value D. Colour n fills Colours[3n] to Colours[3n+2], so 15 to
        // 17 are Colour5, whose -1, 256 and 1000 are kept without being limited to 0 to 255.
        verifyStore(store, {"HostName=h\xc3\xb6st.example.org",
                            "Protocol=3",
                            "PortNumber=2222",
                            "CloseOnExit=0",
                            "ProxyDNS=1",
                            "PingInterval=-125",
                            "SshProt=0",
                            "RemoteQTitleAction=0",
                            "TerminalModes#=55",
                            "TerminalModes[a,b]=x=y\\z",
                            "TerminalModes[ERASE]=^H",
                            "TerminalModes[IUTF8]=N",
                            "Environment#=4",
                            "Environment[EQ=KEY]=a=b",
                            "Environment[PATH]=/usr/bin,/bin",
                            "Environment[WIN]=C:\\dir",
                            "PortForwardings#=3",
                            "PortForwardings[L8080]=D",
                            "PortForwardings[L3000]=localhost:22",
                            "SSHManualHostKeys#=2",
                            "SSHManualHostKeys[SHA256:Zm9vYmFy=]=",
                            "Cipher[0]=6",
                            "Cipher[3]=0",
                            "KEX[0]=9",
                            "KEX[1]=10",
                            "HostKey[3]=5",
                            "BugIgnore1=7",
                            "BugHMAC2=1",
                            "BugDropStart=0",
                            "BoldAsColour=0",
                            "MousePaste=3",
                            "MousePasteCustom=xsel -o -b",
                            "CtrlShiftIns=1",
                            "CtrlShiftCV=2",
                            "Colours[15]=-1",
                            "Colours[16]=256",
                            "Colours[17]=1000",
                            "Wordness[47]=5",
                            "Wordness[63]=-7",
                            "Font=DejaVu Sans Mono|1|-13|204",
                            "BoldFont=DejaVu Sans Mono Bold|1|12|0",
                            "SerialLine=",
                            "ProxyPassword=s3cr=t",
                            "PublicKeyFile=/home/j\xc3\xb6rg/.ssh/id_ed25519.ppk",
                            "WinTitle=\xd0\xa1\xd0\xb5\xd1\x80\xd0\xb2\xd0\xb5\xd1\x80 1"});
        store_free(store);
    }

    void everyKeyIsSet()
    {
        settings_store *store = store_new();
        // A value set beforehand, so that the check for an empty RemoteCommand below shows that
        // loading resets it and does not just leave it unset.
        store_set_str(store, RemoteCommand, "ls");
        load_session_settings(nullptr, store);
        // Keys the record leaves alone, the list whose name table is empty
        // and the maps that hold nothing by default.
        const QList<int> untouched = {InternalFlag50,  InternalNumber53, InternalFlag104,
                                      InternalFlag105, GSSLibs,          Environment,
                                      PortForwardings, SSHManualHostKeys};
        // Walks through every key there is, so a key added later fails here until it is either set
        // by loading or listed as untouched.
        for (int key = 0; key < SETTINGS_KEY_COUNT; ++key) {
            store_entry probe{};
            probe.key = key;
            // The probe takes the smallest possible sub key, INT_MIN or the empty text, so that
            // "greater or equal" finds the first entry of the key whatever its sub keys are.
            if (subkeytypes[key] == TYPE_INT)
                probe.sub.i = INT_MIN;
            else
                probe.sub.s = const_cast<char *>("");
            auto *first = static_cast<store_entry *>(
                tree234_find_rel(store->tree, &probe, nullptr, REL234_GE, nullptr));
            // If the key has no entry, the search lands on the first entry of a later key, or on
            // nothing. Finding something is therefore not enough; its key has to match.
            const bool present = first && first->key == key;
            // Checks both directions: a key outside the list must have an entry, and a key in the
            // list must have none. A failure prints the number of the key.
            QVERIFY2(present != untouched.contains(key), qPrintable(QString::number(key)));
        }
        QCOMPARE(store_get_bool(store, InternalFlag49), false);
        QCOMPARE(store_get_bool(store, InternalFlag195), false);
        // A null text would also compare equal to an empty QByteArray; that the key has an entry
        // was shown by the loop above.
        QCOMPARE(QByteArray(store_get_str(store, InternalString21)), QByteArray());
        QCOMPARE(QByteArray(store_get_str(store, InternalString52)), QByteArray());
        QCOMPARE(QByteArray(store_get_str(store, RemoteCommand)), QByteArray());
        store_free(store);
    }

    void missingFileGivesDefaults()
    {
        QTemporaryDir folder;
        settings_store *store = store_new();
        // A file that does not exist is no error: the call still returns true and the store gets
        // the defaults.
        QVERIFY(load_session_settings_from_file(
            QFile::encodeName(folder.filePath(QStringLiteral("none"))), store));
        QCOMPARE(saveText(store), fixture("defaults.txt"));
        store_free(store);
    }

    // Texts go out as the store holds them. One with a line end is left
    // out whole (of a map, only its entry): it can neither cut its line
    // short nor add a line of its own.
    void textBytes_data()
    {
        QTest::addColumn<QByteArray>("value");
        // Empty: no line.
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("UTF-8") << QByteArray("h\xc3\xb6st") << QByteArray("HostName=h\xc3\xb6st");
        QTest::newRow("not UTF-8")
            << QByteArray("h\xf6st\xff") << QByteArray("HostName=h\xf6st\xff");
        // If this value were written as it is, the text after the line feed would become a
        // ProxyMethod line of its own, and the next load would take it for a setting.
        QTest::newRow("a line feed") << QByteArray("x\nProxyMethod=5") << QByteArray();
        QTest::newRow("a carriage return") << QByteArray("x\rProxyMethod=5") << QByteArray();
        QTest::newRow("only a line end") << QByteArray("\nProxyMethod=5") << QByteArray();
    }

    void textBytes()
    {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, line);
        settings_store *store = store_new();
        load_session_settings(nullptr, store);
        store_set_str(store, HostName, value.constData());
        // The same value goes into a map beside a harmless entry, to show that one bad entry does
        // not take the rest of the map with it.
        store_set_str_sub(store, Environment, "K", value.constData());
        store_set_str_sub(store, Environment, "L", "kept");
        const QByteArray saved = saveText(store);
        const QList<QByteArray> savedLines = lines(saved);
        // The setting that the values try to forge still has its default.
        QVERIFY(savedLines.contains("ProxyMethod=0"));
        if (line.isEmpty()) {
            QCOMPARE(savedLines.size(), qsizetype(RecordLines - 1));
            // HostName is normally the second line of a record, at index 1.
            QVERIFY(!savedLines[1].startsWith("HostName="));
            QVERIFY(savedLines.contains("Environment=L=kept"));
        } else {
            QCOMPARE(savedLines.size(), qsizetype(RecordLines));
            QCOMPARE(savedLines[1], line);
            // The first 9 characters are "HostName=", so mid(9) is the value as it should have
            // been saved.
            QVERIFY(savedLines.contains("Environment=K=" + line.mid(9) + ",L=kept"));
        }

        settings_store *again = store_new();
        loadText(again, saved);
        // Where the line was left out, mid(9) of the empty text is empty, which is also the
        // default host name that the second store falls back to.
        verifyStore(again, {"HostName=" + line.mid(9), "ProxyMethod=0"});
        // This holds only if no line was left out. Otherwise the first record has 240 lines, and
        // the second save writes "HostName=" again and has 241.
        if (!line.isEmpty())
            QCOMPARE(saveText(again), saved);
        store_free(again);
        store_free(store);
    }

    void mapText_data()
    {
        QTest::addColumn<int>("key");
        // The entries are one flat list of key, value, key, value, so its size is always even and
        // half of it is the number of entries.
        QTest::addColumn<QList<QByteArray>>("entries");
        QTest::addColumn<bool>("withValues");
        QTest::addColumn<QByteArray>("text");
        // A backslash goes before a comma, an equals sign and a backslash, in keys and values
        // alike. Without it "a,b" would read back as two items, and "x=y\\z" would be split at its
        // own equals sign.
        QTest::newRow("escapes") << int(TerminalModes) << QList<QByteArray>{"a,b", "x=y\\z"} << true
                                 << QByteArray("a\\,b=x\\=y\\\\z");
        // A local forwarding with the value D is written with a D in place of its L and with no
        // value, so L8080 becomes "D8080=". Remote forwardings keep their form.
        QTest::newRow("dynamic forwarding")
            << int(PortForwardings) << QList<QByteArray>{"L8080", "D", "R5000", "host:22"} << true
            << QByteArray("D8080=,R5000=host:22");
        // The keys are set as k2, k1 and come out as k1,k2: the text follows the order of the
        // store, not the order in which entries were added. Without values the equals sign goes
        // too.
        QTest::newRow("keys only")
            << int(SSHManualHostKeys) << QList<QByteArray>{"k2", "", "k1", ""} << false
            << QByteArray("k1,k2");
        QTest::newRow("empty map")
            << int(Environment) << QList<QByteArray>{} << true << QByteArray();
        // An entry with an empty key and value is written as a lone "=", which tells it from an
        // empty map, whose text is empty.
        QTest::newRow("empty key and value")
            << int(Environment) << QList<QByteArray>{"", ""} << true << QByteArray("=");
    }

    void mapText()
    {
        QFETCH(int, key);
        QFETCH(QList<QByteArray>, entries);
        QFETCH(bool, withValues);
        QFETCH(QByteArray, text);
        settings_store *store = store_new();
        for (qsizetype i = 0; i < entries.size(); i += 2)
            store_set_str_sub(store, key, entries[i].constData(), entries[i + 1].constData());
        const QByteArray line =
            written([&](settings_writer *w) { write_map_setting(w, "M", store, key, withValues); });
        QCOMPARE(line, "M=" + text + '\n');

        // Read back over other entries, which go first.
        settings_store *back = store_new();
        store_set_str_sub(back, key, "stale", "x");
        settings_reader *reader = readerOf(line);
        // The result says whether the record has the key at all, so an empty map text still gives
        // true, with no entries.
        QVERIFY(read_map_setting(reader, "M", back, key));
        free_reader(reader);
        QCOMPARE(mapCount(back, key), int(entries.size() / 2));
        for (qsizetype i = 0; i < entries.size(); i += 2) {
            const char *value = store_get_str_sub(back, key, entries[i].constData());
            QVERIFY(value);
            QCOMPARE(QByteArray(value), entries[i + 1]);
        }
        settings_reader *none = readerOf("Other=1\n");
        // A missing key gives false but empties the map all the same, so nothing from an earlier
        // load stays behind.
        QVERIFY(!read_map_setting(none, "M", back, key));
        QCOMPARE(mapCount(back, key), 0);
        free_reader(none);
        store_free(back);
        store_free(store);
    }

    void serialProtocolIsWrittenRaw()
    {
        settings_store *store = store_new();
        load_session_settings(nullptr, store);
        // Protocol 5 is the serial one, which has no name of its own in the record and goes out as
        // "raw". The port is still written as the store holds it.
        store_set_int(store, Protocol, 5);
        store_set_int(store, PortNumber, 7);
        const QList<QByteArray> saved = lines(saveText(store));
        QVERIFY(saved.contains("Protocol=raw"));
        QVERIFY(saved.contains("PortNumber=7"));
        // Saving and loading is therefore no round trip here: the protocol comes back as 0, and
        // the port 7 turns into 0 because raw takes no port from the record.
        loadText(store, saveText(store));
        verifyStore(store, {"Protocol=0", "PortNumber=0"});
        store_free(store);
    }

    // A colour text that is not three numbers keeps what the store held.
    void colourKeepsEarlierValue()
    {
        settings_store *store = store_new();
        loadText(store, "Colour1=1,2,3\n");
        // Colour1 has no numbers and Colour2 has one too few. Both keep what the first load left:
        // 1,2,3 for the one given then and 0,0,0 for the other.
        loadText(store, "Colour1=a,b,c\nColour2=4,5\n");
        verifyStore(store, {"Colours[3]=1", "Colours[4]=2", "Colours[5]=3", "Colours[6]=0",
                            "Colours[7]=0", "Colours[8]=0"});
        store_free(store);
    }

    // Older and other forms of a record: what the store makes of them and
    // what is saved again.
    void olderForms_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QList<QByteArray>>("store");
        QTest::addColumn<QList<QByteArray>>("saved");

        // The two orders differ in the place of dh-gex-sha1: third in the usual default, but last,
        // behind WARN, in the one used when group exchange is to be avoided.
        const QByteArray kexDefault =
            "KEX=ntru-curve25519,ecdh,dh-gex-sha1,dh-group18-sha512,dh-group17-sha512,"
            "dh-group16-sha512,dh-group15-sha512,dh-group14-sha1,rsa,WARN,dh-group1-sha1";
        const QByteArray kexWithoutGex =
            "KEX=ntru-curve25519,ecdh,dh-group18-sha512,dh-group17-sha512,dh-group16-sha512,"
            "dh-group15-sha512,dh-group14-sha1,rsa,WARN,dh-group1-sha1,dh-gex-sha1";

        // Each row gives the record text, checks on the store after loading, and lines that the
        // saved record must contain. An empty list means that this side is not checked.
        auto row = [](const char *name, const QByteArray &input, const QList<QByteArray> &store,
                      const QList<QByteArray> &saved) {
            QTest::newRow(name) << input << store << saved;
        };
        // The three choices are numbered differently in record and store: the store holds the
        // record's number plus 1, modulo 3, so 2, 0 and 1 become 0, 1 and 2. Saving turns this
        // back. ProxyDNS follows the same rule.
        row("close on exit 2", "CloseOnExit=2", {"CloseOnExit=0"}, {"CloseOnExit=2"});
        row("close on exit 0", "CloseOnExit=0", {"CloseOnExit=1"}, {"CloseOnExit=0"});
        row("close on exit 1", "CloseOnExit=1", {"CloseOnExit=2"}, {"CloseOnExit=1"});
        row("proxy dns 2", "ProxyDNS=2", {"ProxyDNS=0"}, {"ProxyDNS=2"});
        // The store holds one number of seconds: 2 * 60 + 5 = 125. Saving splits it into minutes
        // and seconds again.
        row("ping minutes and seconds", "PingInterval=2\nPingIntervalSecs=5", {"PingInterval=125"},
            {"PingInterval=2", "PingIntervalSecs=5"});
        row("ping minutes only", "PingInterval=3", {"PingInterval=180"},
            {"PingInterval=3", "PingIntervalSecs=0"});
        // A missing port stays 0; the usual port of the protocol is not filled in.
        row("ssh without port", "Protocol=ssh", {"Protocol=3", "PortNumber=0"},
            {"Protocol=ssh", "PortNumber=0"});
        // Protocol names are matched with their case, so "SSH" is unknown and falls back to raw,
        // which then drops the port as well.
        row("protocol in capitals", "Protocol=SSH\nPortNumber=22", {"Protocol=0", "PortNumber=0"},
            {"Protocol=raw", "PortNumber=0"});
        row("raw takes no port", "Protocol=raw\nPortNumber=23", {"Protocol=0", "PortNumber=0"},
            {"Protocol=raw"});
        row("telnet", "Protocol=telnet\nPortNumber=23", {"Protocol=1", "PortNumber=23"},
            {"Protocol=telnet", "PortNumber=23"});
        row("rlogin", "Protocol=rlogin\nPortNumber=513", {"Protocol=2", "PortNumber=513"},
            {"Protocol=rlogin"});
        row("supdup", "Protocol=supdup", {"Protocol=6"}, {"Protocol=supdup"});
        row("ssh connection", "Protocol=ssh-connection\nPortNumber=22",
            {"Protocol=4", "PortNumber=22"}, {"Protocol=ssh-connection"});
        // Two older numbers are translated, 1 to 0 and 2 to 3; any other number is taken as it
        // stands, even one without a meaning such as 7.
        row("ssh version 1", "SshProt=1", {"SshProt=0"}, {"SshProt=0"});
        row("ssh version 2", "SshProt=2", {"SshProt=3"}, {"SshProt=3"});
        row("ssh version 0", "SshProt=0", {"SshProt=0"}, {"SshProt=0"});
        row("ssh version other", "SshProt=7", {"SshProt=7"}, {"SshProt=7"});
        row("ssh version missing", "", {"SshProt=3"}, {"SshProt=3"});
        // The older ProxyType has one number for both SOCKS versions, so ProxySOCKSVersion
        // decides: 4 gives method 1, otherwise it is method 2. The remaining types 1, 3 and 4
        // become methods 3, 4 and 5.
        row("socks 4 proxy type", "ProxyType=2\nProxySOCKSVersion=4", {"ProxyMethod=1"},
            {"ProxyMethod=1"});
        row("socks proxy type", "ProxyType=2", {"ProxyMethod=2"}, {"ProxyMethod=2"});
        row("http proxy type", "ProxyType=1", {"ProxyMethod=3"}, {"ProxyMethod=3"});
        row("telnet proxy type", "ProxyType=3", {"ProxyMethod=4"}, {"ProxyMethod=4"});
        row("command proxy type", "ProxyType=4", {"ProxyMethod=5"}, {"ProxyMethod=5"});
        row("no proxy type", "ProxyType=0", {"ProxyMethod=0"}, {"ProxyMethod=0"});
        // A method of -1 counts as not set, so the older ProxyType is still asked. With any real
        // method the older value is ignored.
        row("proxy method -1", "ProxyMethod=-1\nProxyType=1", {"ProxyMethod=3"}, {"ProxyMethod=3"});
        row("proxy method wins", "ProxyMethod=4\nProxyType=1", {"ProxyMethod=4"},
            {"ProxyMethod=4"});
        // These settings are stored as 2 minus the record's number, so 2 becomes 0 and 0 becomes
        // 2. A missing BugIgnore1 counts as 0 and a missing BugDropStart as 1, which is its own
        // mirror image.
        row("inverted bug 2", "BugIgnore1=2", {"BugIgnore1=0"}, {"BugIgnore1=2"});
        row("inverted bugs missing", "", {"BugIgnore1=2", "BugDropStart=1"},
            {"BugIgnore1=0", "BugDropStart=1"});
        row("drop start 0", "BugDropStart=0", {"BugDropStart=2"}, {"BugDropStart=0"});
        // BuggyMAC is asked when BugHMAC2 is missing or 0. A 1 there gives the stored value 0,
        // saved as 2; a BugHMAC2 of 1 has already decided and wins.
        row("older buggy mac", "BuggyMAC=1", {"BugHMAC2=0"}, {"BugHMAC2=2"});
        row("buggy mac with 0", "BugHMAC2=0\nBuggyMAC=1", {"BugHMAC2=0"}, {"BugHMAC2=2"});
        row("hmac bug wins", "BugHMAC2=1\nBuggyMAC=1", {"BugHMAC2=1"}, {"BugHMAC2=1"});
        // The store holds the record's number plus 1, so the default 1 is kept as 2, and saving
        // takes the 1 off again.
        row("bold as colour missing", "", {"BoldAsColour=2"}, {"BoldAsColour=1"});
        row("bold as colour 0", "BoldAsColour=0", {"BoldAsColour=1"}, {"BoldAsColour=0"});
        // A record that names some modes is completed to all 54 known ones: those it lacks become
        // N, except IUTF8, which becomes A. A key that is present but empty is treated the same
        // way.
        row("one terminal mode", "TerminalModes=ECHO=N",
            {"TerminalModes#=54", "TerminalModes[ECHO]=N", "TerminalModes[IUTF8]=A",
             "TerminalModes[ISIG]=N"},
            {});
        row("empty terminal modes", "TerminalModes=",
            {"TerminalModes#=54", "TerminalModes[IUTF8]=A", "TerminalModes[INTR]=N"}, {});
        // A mode with an unknown name is kept beside the 54 known ones, which makes 55.
        row("unknown terminal mode", "TerminalModes=XYZ=1",
            {"TerminalModes#=55", "TerminalModes[XYZ]=1", "TerminalModes[ECHO]=N"}, {});
        // This exact text is recognised as an older default and replaced by the present one as a
        // whole, not completed name by name. The next row does the same for the order with group
        // exchange last.
        row("older kex default", "KEX=dh-gex-sha1,dh-group14-sha1,dh-group1-sha1,rsa,WARN", {},
            {kexDefault});
        row("older kex without gex", "KEX=dh-group14-sha1,dh-group1-sha1,rsa,WARN,dh-gex-sha1", {},
            {kexWithoutGex});
        // With no KEX line the older bug setting picks the default: 2 moves dh-gex-sha1 to the
        // end.
        row("gex bug", "BugDHGEx2=2", {}, {kexWithoutGex});
        // A name missing from the list is put in at a fitting place and not at the end; the names
        // that are present keep their order.
        row("kex lacking ntru",
            "KEX=ecdh,rsa,WARN,dh-gex-sha1,dh-group1-sha1,dh-group14-sha1,dh-group15-sha512,"
            "dh-group16-sha512,dh-group17-sha512,dh-group18-sha512",
            {"KEX[0]=10"},
            {"KEX=ntru-curve25519,ecdh,rsa,WARN,dh-gex-sha1,dh-group1-sha1,dh-group14-sha1,"
             "dh-group15-sha512,dh-group16-sha512,dh-group17-sha512,dh-group18-sha512"});
        // A single name does not stay first either: ecdh and ntru-curve25519 go before it and the
        // rest after it. An algorithm the user's record did not know is thus still offered.
        row("kex of one name", "KEX=rsa", {},
            {"KEX=ecdh,ntru-curve25519,rsa,dh-gex-sha1,dh-group16-sha512,dh-group17-sha512,"
             "dh-group18-sha512,dh-group15-sha512,dh-group14-sha1,WARN,dh-group1-sha1"});
        // A name counts at its first place; the repeated and the unknown one are skipped, and the
        // missing names follow. The result has each of the eight exactly once.
        row("ciphers repeated and unknown", "Cipher=blowfish,aes,blowfish,nosuch",
            {"Cipher[0]=2", "Cipher[1]=3"},
            {"Cipher=blowfish,aes,chacha20,aesgcm,3des,WARN,des,arcfour"});
        // Unlike protocol names, algorithm names match in any case, and empty items between commas
        // are passed over.
        row("cipher names in other case", "Cipher=,,AES,,", {"Cipher[0]=3"},
            {"Cipher=aes,chacha20,aesgcm,3des,WARN,des,blowfish,arcfour"});
        row("host key of one name", "HostKey=rsa", {},
            {"HostKey=ed448,ed25519,rsa,ecdsa,dsa,WARN"});
        // The name table of this list is empty, so no name is recognised, nothing is stored and
        // the line is saved without a value.
        row("gss libraries", "GSSLibs=gssapi32,sspi", {}, {"GSSLibs="});
        row("empty host name", "HostName=", {"HostName="}, {"HostName="});
        row("empty terminal type", "TerminalType=", {"TerminalType="}, {"TerminalType="});
        row("remote title without older", "", {"RemoteQTitleAction=1"}, {"RemoteQTitleAction=1"});
        // The older setting has the opposite sense: 0 becomes action 2 and 1 becomes action 1. It
        // is asked only when RemoteQTitleAction itself is missing.
        row("older remote title 0", "NoRemoteQTitle=0", {"RemoteQTitleAction=2"},
            {"RemoteQTitleAction=2"});
        row("older remote title 1", "NoRemoteQTitle=1", {"RemoteQTitleAction=1"}, {});
        row("remote title wins", "RemoteQTitleAction=0\nNoRemoteQTitle=0", {"RemoteQTitleAction=0"},
            {"RemoteQTitleAction=0"});
        // A missing line gives the default COM1, but an empty one is a choice and stays empty.
        row("serial line missing", "", {"SerialLine=COM1"}, {"SerialLine=COM1"});
        row("serial line empty", "SerialLine=", {"SerialLine="}, {"SerialLine="});
        row("log file empty", "LogFileName=", {"LogFileName="}, {"LogFileName="});
        row("whole font", "Font=Consolas\nFontIsBold=1\nFontCharSet=0\nFontHeight=11",
            {"Font=Consolas|1|11|0"},
            {"Font=Consolas", "FontIsBold=1", "FontCharSet=0", "FontHeight=11"});
        // A font is taken as a whole or not at all: with one of its four values missing, the other
        // three are dropped and the default font is used.
        row("font without height", "Font=Consolas\nFontIsBold=0\nFontCharSet=0",
            {"Font=Courier New|0|10|0"}, {"Font=Courier New", "FontHeight=10"});
        // A bold value of -1 cannot be told from a missing one, so this font also gives way to the
        // default. Any other value that is not 0 counts as bold and is saved as 1.
        row("font bold -1", "Font=Consolas\nFontIsBold=-1\nFontCharSet=0\nFontHeight=11",
            {"Font=Courier New|0|10|0"}, {});
        row("font bold 5", "Font=Consolas\nFontIsBold=5\nFontCharSet=0\nFontHeight=11",
            {"Font=Consolas|1|11|0"}, {"FontIsBold=1"});
        row("bold font without height", "BoldFont=X\nBoldFontIsBold=0\nBoldFontCharSet=0",
            {"BoldFont=|0|0|0"}, {"BoldFont="});
        row("custom paste", "MousePaste=custom:xyz", {"MousePaste=3", "MousePasteCustom=xyz"},
            {"MousePaste=custom:xyz"});
        // The prefix "custom:" is matched with its case. Anything not recognised becomes action 0,
        // "none", and leaves no custom text.
        row("custom in capitals", "MousePaste=Custom:xyz", {"MousePaste=0", "MousePasteCustom="},
            {"MousePaste=none"});
        row("empty custom", "MousePaste=custom:", {"MousePaste=3", "MousePasteCustom="},
            {"MousePaste=custom:"});
        // The defaults differ from key to key: explicit (2) for MousePaste and CtrlShiftIns, none
        // (0) for CtrlShiftCV.
        row("clipboard actions missing", "",
            {"MousePaste=2", "CtrlShiftIns=2", "CtrlShiftCV=0", "CtrlShiftCVCustom="},
            {"MousePaste=explicit", "CtrlShiftCV=none"});
        row("implicit", "CtrlShiftIns=implicit", {"CtrlShiftIns=1"}, {"CtrlShiftIns=implicit"});
        row("colour with blanks after commas", "Colour3=1, 2, 3",
            {"Colours[9]=1", "Colours[10]=2", "Colours[11]=3"}, {"Colour3=1,2,3"});
        // A blank is accepted before a number but not before a comma, so reading stops after the
        // 1. With fewer than three numbers the colour keeps its default 85,85,85.
        row("colour with a blank before a comma", "Colour3=1 ,2,3",
            {"Colours[9]=85", "Colours[10]=85", "Colours[11]=85"}, {"Colour3=85,85,85"});
        row("colour above 255", "Colour3=300,0,0", {"Colours[9]=300"}, {"Colour3=300,0,0"});
        row("colour with a fourth number", "Colour3=1,2,3,4", {"Colours[11]=3"}, {"Colour3=1,2,3"});
        row("colour of two numbers", "Colour3=1,2", {"Colours[9]=85"}, {"Colour3=85,85,85"});
        // Each WordnessN line covers the 32 classes from N on, so this one sets 32 to 63. Classes
        // for which the text has no number become 0.
        row("one word class", "Wordness32=5",
            {"Wordness[32]=5", "Wordness[33]=0", "Wordness[63]=0"},
            {"Wordness32=5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"});
        // Items that are not numbers, empty ones included, read as 0 but still take their place,
        // so the 3 belongs to class 65.
        row("word classes not numbers", "Wordness64=x,3,,y", {"Wordness[64]=0", "Wordness[65]=3"},
            {});
        row("flag 7", "TCPNoDelay=7", {"TCPNoDelay=1"}, {"TCPNoDelay=1"});
        row("flag not a number", "TCPNoDelay=x", {"TCPNoDelay=0"}, {"TCPNoDelay=0"});
        row("dynamic forwarding", "PortForwardings=D8080=,R5000=host:22",
            {"PortForwardings[L8080]=D", "PortForwardings[R5000]=host:22"},
            {"PortForwardings=D8080=,R5000=host:22"});
        // Written out this way the entry is the same as a dynamic forwarding in the store, and it
        // is saved in the short form.
        row("forwarding value D", "PortForwardings=L5000=D", {"PortForwardings[L5000]=D"},
            {"PortForwardings=D5000="});
        // Each unescaped "=" after the first starts the value again, so the b is lost. A value
        // that contains one must be written with a backslash.
        row("later equals sign wins", "Environment=a=b=c", {"Environment[a]=c"},
            {"Environment=a=c"});
        row("item without equals sign", "Environment=a", {"Environment[a]="}, {"Environment=a="});
        // An empty item before a comma makes an entry with an empty key, while the end of the text
        // right after a comma makes none.
        row("leading comma", "Environment=,a=1", {"Environment#=2", "Environment[]="},
            {"Environment==,a=1"});
        row("trailing comma", "Environment=a=1,", {"Environment#=1"}, {"Environment=a=1"});
        row("host keys", "SSHManualHostKeys=k1,k2",
            {"SSHManualHostKeys#=2", "SSHManualHostKeys[k1]="}, {"SSHManualHostKeys=k1,k2"});
        row("first of a key wins", "TermWidth=100\nTermWidth=120", {"TermWidth=100"},
            {"TermWidth=100"});
        // The backslash and the n are two characters that are stored as they are; loading does not
        // turn them into a line end.
        row("telnet command as stored", "ProxyTelnetCommand=connect %host\\n",
            {"ProxyTelnetCommand=connect %host\\n"}, {"ProxyTelnetCommand=connect %host\\n"});
    }

    void olderForms()
    {
        QFETCH(QByteArray, input);
        QFETCH(QList<QByteArray>, store);
        QFETCH(QList<QByteArray>, saved);
        settings_store *loaded = store_new();
        // For a row with empty input this is a single blank line, which holds no pair, so such
        // rows check the defaults.
        loadText(loaded, input + '\n');
        verifyStore(loaded, store);
        const QList<QByteArray> savedLines = lines(saveText(loaded));
        for (const QByteArray &line : saved)
            QVERIFY2(savedLines.contains(line), line.constData());
        store_free(loaded);
    }

    // Hostile and broken records: each loads without stopping, gives what
    // the record's rules say, saves a whole record, and that record reads
    // back to itself.
    void badInput_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QList<QByteArray>>("store");

        QByteArray many = "Environment=";
        for (int i = 0; i < 100000; ++i)
            many += "K" + QByteArray::number(i) + "=v" + QByteArray::number(i) + ',';
        // Every other name is "des" and the rest are unknown. The 5000 repeats must count once and
        // must not run past the list, which still ends at index 7.
        QByteArray algorithms = "Cipher=";
        for (int i = 0; i < 10000; ++i)
            algorithms += i % 2 ? QByteArray("des,") : "nosuch" + QByteArray::number(i) + ',';
        // The line has 40 numbers for 32 places. Those from 33 on are dropped and must not spill
        // into class 32, which belongs to the next line.
        QByteArray classes = "Wordness0=";
        for (int i = 1; i <= 40; ++i)
            classes += QByteArray::number(i) + (i < 40 ? "," : "");

        auto row = [](const char *name, const QByteArray &input, const QList<QByteArray> &store) {
            QTest::newRow(name) << input << store;
        };
        row("a 1 MB line", "HostName=" + QByteArray(1 << 20, 'h') + "\nTermWidth=99",
            {"HostName.length=1048576", "TermWidth=99"});
        // The text is put together in pieces because a literal would end at its first zero byte.
        // The host name ends at the NUL, and the line with a NUL inside its name does not set
        // TermWidth, which keeps its default 80.
        row("NUL bytes",
            QByteArray("HostName=ab") + '\0' + "cd\nTerm" + '\0' + "Width=1\nTermHeight=30",
            {"HostName=ab", "TermWidth=80", "TermHeight=30"});
        // The carriage return before a line feed belongs to the line end; otherwise the host name
        // would be "h" with a carriage return after it.
        row("carriage returns", "TermWidth=100\r\nHostName=h\r\n\r\n",
            {"TermWidth=100", "HostName=h"});
        row("lines without equals sign", "TermWidth\nHostName\n\n\nTermHeight=30",
            {"TermWidth=80", "HostName=", "TermHeight=30"});
        row("empty names", "=x\n=\n==\nTermWidth=90", {"TermWidth=90"});
        row("repeated keys", "HostName=first\nHostName=second\nEnvironment=A=1\nEnvironment=B=2",
            {"HostName=first", "Environment#=1", "Environment[A]=1"});
        // The limits must also hold after the number has been converted for the store. INT_MAX
        // minutes times 60, INT_MAX plus 1 for BoldAsColour and 2 minus INT_MIN for BugIgnore1 all
        // stop at 2147483647.
        row("numbers beyond 32 bits",
            "TermWidth=99999999999\nTermHeight=-99999999999\nPingInterval=99999999999\n"
            "BugIgnore1=-99999999999\nBoldAsColour=99999999999\nCloseOnExit=99999999999\n"
            "Colour4=99999999999,-99999999999,0",
            {"TermWidth=2147483647", "TermHeight=-2147483648", "PingInterval=2147483647",
             "BugIgnore1=2147483647", "BoldAsColour=2147483647", "CloseOnExit=2",
             "Colours[12]=2147483647", "Colours[13]=-2147483648"});
        row("seconds beyond 32 bits", "PingInterval=-99999999999\nPingIntervalSecs=-99999999999",
            {"PingInterval=-2147483648"});
        row("a sign alone", "TermWidth=-\nScrollbackLines=+", {"TermWidth=0", "ScrollbackLines=0"});
        row("blank, sign and letters", "TermWidth= +7x", {"TermWidth=7"});
        // A backslash with nothing after it has nothing to escape and is dropped.
        row("map ending in a backslash", "Environment=A=1,B=2\\",
            {"Environment#=2", "Environment[B]=2"});
        row("map key ending in a backslash", "Environment=A\\", {"Environment[A]="});
        // Both commas end an empty item, but the two items share the empty key and so make one
        // entry.
        row("two commas", "Environment=,,", {"Environment#=1", "Environment[]="});
        row("100000 map items", many, {"Environment#=100000", "Environment[K99999]=v99999"});
        row("10000 algorithm names", algorithms, {"Cipher[0]=4", "Cipher[1]=3", "Cipher[7]=5"});
        row("40 word classes", classes, {"Wordness[0]=1", "Wordness[31]=32", "Wordness[32]=0"});
        row("font missing one value", "Font=X\nFontIsBold=0\nFontHeight=12",
            {"Font=Courier New|0|10|0"});
        // On a new store there is no earlier value to keep, so the default colours show: they
        // begin with 187, 255 and 0.
        row("colours that are not three numbers", "Colour0=1 ,2,3\nColour1=a,b,c\nColour2=",
            {"Colours[0]=187", "Colours[3]=255", "Colours[6]=0"});
        // The first D anywhere in the key becomes an L and the value becomes D, whatever was
        // written after the equals sign: DD1 gives LD1, and LD2 gives LL2.
        row("forwarding keys with several D", "PortForwardings=DD1=x,LD2=y",
            {"PortForwardings[LD1]=D", "PortForwardings[LL2]=D"});
    }

    void badInput()
    {
        QFETCH(QByteArray, input);
        QFETCH(QList<QByteArray>, store);
        settings_store *loaded = store_new();
        // No line end is added here, so the last line of most rows also tests a record that stops
        // without one.
        loadText(loaded, input);
        verifyStore(loaded, store);
        const QByteArray saved = saveText(loaded);
        QCOMPARE(lines(saved).size(), qsizetype(RecordLines));
        // Whatever the input was, one load and save must settle it: the saved record, loaded into
        // a new store, has to give the same bytes again.
        settings_store *again = store_new();
        loadText(again, saved);
        QCOMPARE(saveText(again), saved);
        store_free(again);
        store_free(loaded);
    }

    void launchable_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("launchable");
        QTest::newRow("defaults") << QByteArray() << false;
        QTest::newRow("a host") << QByteArray("HostName=h") << true;
        // The empty serial line does not matter here, because the default protocol is decided by
        // the host name.
        QTest::newRow("a host over serial") << QByteArray("HostName=h\nSerialLine=") << true;
    }

    void launchable()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, launchable);
        settings_store *store = store_new();
        loadText(store, input);
        QCOMPARE(store_is_launchable(store), launchable);
        // A serial line needs no host.
        store_set_int(store, Protocol, 5);
        // Either the serial line or the host name is enough under protocol 5: the first two rows
        // have the default COM1, and the third has an empty line but a host.
        QCOMPARE(store_is_launchable(store), true);
        store_set_str(store, SerialLine, "");
        // With the serial line empty the answer depends on the host name again, so it is the same
        // as for the loaded record.
        QCOMPARE(store_is_launchable(store), launchable);
        // A text a setter left absent is an empty one.
        store_set_str(store, SerialLine, nullptr);
        QCOMPARE(store_is_launchable(store), launchable);
        store_set_str(store, HostName, nullptr);
        // With neither a serial line nor a host name there is nothing to connect to.
        QCOMPARE(store_is_launchable(store), false);
        store_free(store);
    }
};

// The moc output has to be included after this, because a class with Q_OBJECT that is declared in
// a source file needs its generated code in the same file.
MOX_ISOLATED_GUILESS_MAIN(TestSessionSettings)
#include "tst_sessionsettings.moc"
