// The translation setting's character sets and the saved-session list: the
// code-page table against glibc's iconv, what typed texts decode to, the
// canonical names, and the session names read from a real working folder.
#include "platform/systemcodepages.h"
#include "terminal/codepages.h"
#include "terminal/sessionlist.h"

#include "../common/isolatedhome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

namespace {

// The character iconv makes of one byte, or U+FFFD where the set has none.
unsigned short iconvChar(const char *charset, unsigned char byte)
{
    // The target comes first in iconv_open. Naming the byte order keeps iconv from putting a byte
    // order mark in front, which would count as a second character below.
    iconv_t converter = iconv_open("UTF-32LE", charset);
    // A set that iconv does not know gives 0, not U+FFFD, so that it cannot pass for a byte that
    // has no character.
    if (converter == iconv_t(-1))
        return 0;
    char in[1] = {char(byte)};
    // Room for two UTF-32 characters, so an unexpected second one is written and shows up in the
    // length check.
    unsigned char out[8] = {};
    char *inp = in;
    char *outp = reinterpret_cast<char *>(out);
    size_t inleft = 1;
    size_t outleft = sizeof out;
    size_t done = iconv(converter, &inp, &inleft, &outp, &outleft);
    // A set that composes holds its character back until the end.
    if (done != size_t(-1))
        done = iconv(converter, nullptr, nullptr, &outp, &outleft);
    iconv_close(converter);
    // Exactly four bytes written means exactly one character. Nothing written, two characters or a
    // conversion error all count as no character.
    if (done == size_t(-1) || sizeof out - outleft != 4)
        return 0xFFFD;
    // Puts the low 16 bits together, the width of the table's entries: bytes AC 20 00 00 give
    // 0x20AC.
    return static_cast<unsigned short>(out[0] | out[1] << 8);
}

// Wants the exact name, unlike decode_code_page(), which also takes prefixes and ignores case.
// Gives -1 when there is no such entry, which must not be used as an index.
int entryNamed(const char *name)
{
    for (int i = 0; i < CODE_PAGE_COUNT; ++i) {
        if (std::strcmp(code_page_table[i].name, name) == 0)
            return i;
    }
    return -1;
}

// Lists the current folder, so a test has to set that first. The names are copied into QStrings
// before the second call, with false, releases the list they point into. Latin-1 turns each byte
// into one character, so no byte is lost.
QStringList sessionNames()
{
    session_list list = {};
    get_session_list(&list, true);
    QStringList names;
    for (int i = 0; i < list.count; ++i)
        names << QString::fromLatin1(list.names[i]);
    get_session_list(&list, false);
    return names;
}

// By its bytes as they are, valid UTF-8 or not.
void touch(const QByteArray &name)
{
    // The name is relative, so the file lands in the current folder: create a WorkingFolder before
    // calling this.
    std::FILE *file = std::fopen(name.constData(), "w");
    // On failure this records the error and leaves only this helper; the test that called it goes
    // on.
    QVERIFY2(file, name.constData());
    std::fclose(file);
}

// The working folder of the session list, for one test.
class WorkingFolder
{
public:
    // The old folder is noted in the initialiser, before the body switches. The current folder
    // belongs to the whole process, so everything that runs during the object's life sees the new
    // one.
    WorkingFolder()
        : m_Previous(QDir::currentPath())
    {
        QDir::setCurrent(m_Folder.path());
    }
    ~WorkingFolder()
    {
        // Goes back first, so that the temporary folder is no longer the current one when it is
        // removed. The clean-up below does not depend on the current folder, since it works from
        // the full path and the open directory.
        QDir::setCurrent(m_Previous);
        // QDir cannot name a file whose name is no UTF-8 ("caf\xe9") and
        // would leave it, and the folder, behind: removed by its bytes.
        if (DIR *folder = ::opendir(QFile::encodeName(m_Folder.path()).constData())) {
            // Skipping directories leaves out "." and ".." as well as folders a test has made;
            // those are left to QTemporaryDir.
            while (const dirent *entry = ::readdir(folder))
                if (entry->d_type != DT_DIR)
                    ::unlinkat(::dirfd(folder), entry->d_name, 0);
            ::closedir(folder);
        }
    }

private:
    // Destroyed after the destructor's body has run, so the awkwardly named files are already gone
    // when it removes the folder.
    QTemporaryDir m_Folder;
    QString m_Previous;
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// one named before it. The set of code pages the system claims to have is shared by all of them,
// which is why it is put back after every test.
class TestCodePages : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test and each data row, even when a comparison failed and left
    // the test early, so a page table set by missingSystemPage() cannot reach the next one.
    void cleanup() { SystemCodePages::setTable({}); }

    // Positions matter as much as contents: an entry with a table of its own is known by 65536
    // plus its index, so moving an entry changes the numbers that decode_data() and names_data()
    // expect.
    void table()
    {
        QCOMPARE(CODE_PAGE_COUNT, 36);
        QCOMPARE(QByteArray(code_page_table[0].name), QByteArray("UTF-8"));
        QCOMPARE(code_page_table[0].number, 65001);
        QCOMPARE(QByteArray(code_page_table[14].name),
                 QByteArray("ISO-8859-15:1999 (Latin-9, \"euro\")"));
        // The number 20866 stands at 17 and again at 34. Looking up a name by number finds the
        // first, which is why CP878 comes back as KOI8-R.
        QCOMPARE(code_page_table[17].number, 20866);
        QCOMPARE(code_page_table[32].number, 28591);
        QCOMPARE(code_page_table[34].number, 20866);
        QCOMPARE(QByteArray(code_page_table[35].name), QByteArray("Use font encoding"));
        QCOMPARE(code_page_table[35].number, -1);
        int defined = 0;
        for (const code_page_entry &entry : code_page_table) {
            // A table of its own exactly for the sets numbered 0.
            QCOMPARE(entry.upper_half != nullptr, entry.number == 0);
            defined += entry.number == 0;
        }
        // These twenty are the nineteen sets compared with iconv in upperHalves() and Mazovia,
        // which has its own test. A new set with a table changes this count and needs a comparison
        // as well.
        QCOMPARE(defined, 20);
    }

    // The first column has to be the table's name to the letter, since entryNamed() looks for an
    // exact match; the second is what iconv calls the same set.
    void upperHalves_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("charset");
        const char *const pairs[][2] = {
            {"ISO-8859-1:1998 (Latin-1, West Europe)", "ISO-8859-1"},
            {"ISO-8859-2:1999 (Latin-2, East Europe)", "ISO-8859-2"},
            {"ISO-8859-3:1999 (Latin-3, South Europe)", "ISO-8859-3"},
            {"ISO-8859-4:1998 (Latin-4, North Europe)", "ISO-8859-4"},
            {"ISO-8859-5:1999 (Latin/Cyrillic)", "ISO-8859-5"},
            {"ISO-8859-6:1999 (Latin/Arabic)", "ISO-8859-6"},
            {"ISO-8859-7:1987 (Latin/Greek)", "ISO-8859-7"},
            {"ISO-8859-8:1999 (Latin/Hebrew)", "ISO-8859-8"},
            {"ISO-8859-9:1999 (Latin-5, Turkish)", "ISO-8859-9"},
            {"ISO-8859-10:1998 (Latin-6, Nordic)", "ISO-8859-10"},
            {"ISO-8859-11:2001 (Latin/Thai)", "ISO-8859-11"},
            {"ISO-8859-13:1998 (Latin-7, Baltic)", "ISO-8859-13"},
            {"ISO-8859-14:1998 (Latin-8, Celtic)", "ISO-8859-14"},
            {"ISO-8859-15:1999 (Latin-9, \"euro\")", "ISO-8859-15"},
            {"ISO-8859-16:2001 (Latin-10, Balkan)", "ISO-8859-16"},
            {"KOI8-U", "KOI8-U"},
            {"HP-ROMAN8", "HP-ROMAN8"},
            {"DEC-MCS", "DEC-MCS"},
            // VSCII is TCVN 5712:1993.
            {"VSCII", "TCVN5712-1"},
        };
        for (const auto &pair : pairs)
            QTest::newRow(pair[0]) << QByteArray(pair[0]) << QByteArray(pair[1]);
    }

    void upperHalves()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, charset);
        const int entry = entryNamed(name.constData());
        QVERIFY(entry >= 0);
        const unsigned short *half = code_page_table[entry].upper_half;
        QVERIFY(half);
        // Index 0 stands for byte 0x80. In Latin-9, for example, index 36 is byte 0xA4 and both
        // sides should give 20ac. Comparing hexadecimal texts makes a failure print code points in
        // their usual form.
        for (int c = 0; c < 128; ++c)
            QCOMPARE(QString::number(half[c], 16),
                     QString::number(iconvChar(charset.constData(), 128 + c), 16));
    }

    void mazovia()
    {
        // CP437 with the Polish letters in their published places.
        const unsigned short *half = code_page_table[entryNamed("CP620 (Mazovia)")].upper_half;
        // These are whole byte values, while the table starts at 0x80: the letter for 0x86 is
        // found at half[6].
        const struct
        {
            int byte;
            unsigned short unicode;
        } polish[] = {{0x86, 0x0105}, {0x8D, 0x0107}, {0x8F, 0x0104}, {0x90, 0x0118},
                      {0x91, 0x0119}, {0x92, 0x0142}, {0x95, 0x0106}, {0x98, 0x015A},
                      {0x9C, 0x0141}, {0x9E, 0x015B}, {0xA0, 0x0179}, {0xA1, 0x017B},
                      {0xA2, 0x00F3}, {0xA3, 0x00D3}, {0xA4, 0x0144}, {0xA5, 0x0143},
                      {0xA6, 0x017A}, {0xA7, 0x017C}};
        // Every position is checked, not just the eighteen letters: the expected character is
        // CP437's unless the byte is in the list, so a stray change elsewhere in the half is
        // caught too.
        for (int c = 0; c < 128; ++c) {
            unsigned short expected = iconvChar("CP437", 128 + c);
            for (const auto &letter : polish) {
                if (letter.byte == 128 + c)
                    expected = letter.unicode;
            }
            QCOMPARE(half[c], expected);
        }
    }

    // Catches a table entered twice under two names. Each pair is compared once, over all 128
    // characters, and entries without a table are passed over. The message names the later entry
    // of the pair.
    void halvesDistinct()
    {
        for (int a = 0; a < CODE_PAGE_COUNT; ++a) {
            for (int b = a + 1; b < CODE_PAGE_COUNT; ++b) {
                const unsigned short *x = code_page_table[a].upper_half;
                const unsigned short *y = code_page_table[b].upper_half;
                if (x && y)
                    QVERIFY2(std::memcmp(x, y, 128 * sizeof *x) != 0, code_page_table[b].name);
            }
        }
    }

    // The expected value is a page number, 65536 plus the index for a set with its own table, -1
    // for the font's encoding, -2 for a text that names nothing and -3 for a multi-byte page.
    void decode_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("codepage");
        QTest::newRow("empty") << QByteArray("") << 65001;
        QTest::newRow("UTF-8") << QByteArray("UTF-8") << 65001;
        QTest::newRow("utf8, the dash skipped") << QByteArray("utf8") << 65001;
        // This text is also the start of ISO-8859-10 and the later ones; the entry at index 1 wins
        // because it comes first.
        QTest::newRow("iso-8859-1, the first in table order")
            << QByteArray("iso-8859-1") << 65536 + 1;
        // Blanks are passed over like dashes, so this matches the entry at index 2: 65536 + 2 =
        // 65538.
        QTest::newRow("ISO 8859 2") << QByteArray("ISO 8859 2") << 65538;
        QTest::newRow("latin-1 names nothing") << QByteArray("latin-1") << -2;
        QTest::newRow("Win125, a prefix") << QByteArray("Win125") << 1250;
        QTest::newRow("win1251 (cyrillic)") << QByteArray("win1251 (cyrillic)") << 1251;
        QTest::newRow("CP437 by the table") << QByteArray("CP437") << 437;
        QTest::newRow("cp866 by number") << QByteArray("cp866") << 866;
        QTest::newRow("IBM866") << QByteArray("IBM866") << 866;
        QTest::newRow("cp037") << QByteArray("cp037") << 37;
        QTest::newRow("850") << QByteArray("850") << 850;
        // From 65536 on, numbers stand for table entries, so a typed page number may not reach
        // that range.
        QTest::newRow("cp65536") << QByteArray("cp65536") << -2;
        QTest::newRow("multi-byte 932") << QByteArray("932") << -3;
        QTest::newRow("multi-byte cp936") << QByteArray("cp936") << -3;
        QTest::newRow("unknown page") << QByteArray("cp1234") << -2;
        QTest::newRow("0 is the ANSI page") << QByteArray("cp0") << 1252;
        QTest::newRow("1 is the OEM page") << QByteArray("1") << 437;
        QTest::newRow("KOI8-R") << QByteArray("koi8-r") << 20866;
        QTest::newRow("KOI8-U from the table") << QByteArray("KOI8-U") << 65536 + 16;
        QTest::newRow("Mazovia") << QByteArray("cp620") << 65536 + 31;
        QTest::newRow("Use font encoding") << QByteArray("use font") << -1;
        QTest::newRow("digits and junk") << QByteArray("cp43x") << -2;
        // The table's names are tried before digits are looked for, so the bare prefix already
        // finds an entry. "ibm" begins no entry and has no digits after it, which leaves -2.
        QTest::newRow("cp alone, a prefix of CP437") << QByteArray("cp") << 437;
        QTest::newRow("ibm alone") << QByteArray("ibm") << -2;
        // Too large for 32 bits: it has to be refused and not wrap round to some valid page. The
        // row with 10,000 digits takes this further.
        QTest::newRow("cp99999999999") << QByteArray("cp99999999999") << -2;
        QTest::newRow("10,000 characters") << QByteArray(10000, 'x') << -2;
        QTest::newRow("10,000 digits") << QByteArray(10000, '9') << -2;
        QTest::newRow("a name and more") << QByteArray("UTF-8 and then some") << -2;
        // Expected to give the same as an empty text. Such bytes are negative where char is
        // signed, which matters to code that classifies characters.
        QTest::newRow("bytes above 127") << QByteArray("\xff\xfe") << 65001;
    }

    void decode()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, codepage);
        // Only the text's own bytes are read: a heap copy of exactly its size.
        char *copy = static_cast<char *>(std::malloc(text.size() + 1));
        // The extra byte is the terminating zero, which QByteArray keeps behind its data. With a
        // copy this tight, a memory checker can notice a read beyond the text.
        std::memcpy(copy, text.constData(), text.size() + 1);
        QCOMPARE(decode_code_page(copy), codepage);
        std::free(copy);
        // A null text counts as an empty one and means UTF-8.
        QCOMPARE(decode_code_page(nullptr), 65001);
    }

    void missingSystemPage()
    {
        // A page the system lacks: the name goes on to the next entry.
        SystemCodePages::setTable({{852, 1}, {20866, 1}});
        // "CP8" begins several names. CP819, page 28591, would come first but is not in the table
        // just set, so the search goes on to CP852.
        QCOMPARE(decode_code_page("CP8"), 852);
        QCOMPARE(decode_code_page("CP819"), -2);
        QCOMPARE(decode_code_page("CP878"), 20866);
        QCOMPARE(decode_code_page("Win1252"), -2);
        SystemCodePages::setTable({});
        // With an empty table the usual pages are back, and the same text finds CP819 again.
        QCOMPARE(decode_code_page("CP8"), 28591);
    }

    // The reverse of decode_data(): numbers to the names shown to the user. Numbers that stand for
    // nothing give an empty name.
    void names_data()
    {
        QTest::addColumn<int>("codepage");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("437") << 437 << QByteArray("CP437");
        QTest::newRow("1251") << 1251 << QByteArray("Win1251 (Cyrillic)");
        // A page the system has but the table does not gets a name made from its number, filled up
        // to three digits: 850 gives CP850 and 37 gives CP037.
        QTest::newRow("850 has no entry") << 850 << QByteArray("CP850");
        QTest::newRow("37") << 37 << QByteArray("CP037");
        QTest::newRow("866") << 866 << QByteArray("CP866");
        QTest::newRow("20866, the first entry") << 20866 << QByteArray("KOI8-R");
        QTest::newRow("65001") << 65001 << QByteArray("UTF-8");
        QTest::newRow("-1") << -1 << QByteArray("Use font encoding");
        QTest::newRow("-2") << -2 << QByteArray("");
        QTest::newRow("-3") << -3 << QByteArray("");
        QTest::newRow("0") << 0 << QByteArray("");
        QTest::newRow("Latin-2") << 65538 << QByteArray("ISO-8859-2:1999 (Latin-2, East Europe)");
        QTest::newRow("Mazovia") << 65536 + 31 << QByteArray("CP620 (Mazovia)");
        // The table has 36 entries, so index 35 is the last and this is the first number outside
        // it.
        QTest::newRow("past the table") << 65536 + 36 << QByteArray("");
        QTest::newRow("far past the table") << 0x7fffffff << QByteArray("");
        // The index is within the table, but that entry goes by a page number of its own, so 65536
        // plus its index is not a valid way to name it.
        QTest::newRow("an entry with no table") << 65536 + 23 << QByteArray("");
    }

    void names()
    {
        QFETCH(int, codepage);
        QFETCH(QByteArray, name);
        // QByteArray treats null and empty as equal, so this accepts either for a number without a
        // name.
        QCOMPARE(QByteArray(code_page_name(codepage)), name);
    }

    // CP878 is the exception because it shares page 20866 with KOI8-R, which stands earlier in the
    // table. Comparing with a QByteArray compares the text and not the pointers.
    void everyNameRoundTrips()
    {
        // What the list offers decodes to itself once named.
        for (const code_page_entry &entry : code_page_table)
            QCOMPARE(QByteArray(code_page_name(decode_code_page(entry.name))),
                     QByteArray(entry.name == QByteArray("CP878") ? "KOI8-R" : entry.name));
    }

    void sessionList()
    {
        WorkingFolder folder;
        touch("zeta");
        touch("My%20Host");
        touch("Default Settings");
        // Neither this folder nor the hidden file may appear in the list. The remaining names come
        // unescaped, with the default settings in front of the others.
        QDir().mkdir(QStringLiteral("alpha"));
        touch(".hidden");
        QCOMPARE(sessionNames(), (QStringList{"Default Settings", "My Host", "zeta"}));
    }

    // A percent sign counts as an escape only with two hexadecimal digits after it, in either
    // case, and a value other than zero. Anything else stays in the name as it is, so no file is
    // dropped for a strange name.
    void sessionNameDecoding_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("%41") << QByteArray("%41") << QByteArray("A");
        QTest::newRow("%4 at the end") << QByteArray("x%4") << QByteArray("x%4");
        QTest::newRow("% at the end") << QByteArray("x%") << QByteArray("x%");
        QTest::newRow("%zz") << QByteArray("a%zzb") << QByteArray("a%zzb");
        // Decoding this would put a zero in the middle and cut the name down to "a", so the escape
        // is left as text.
        QTest::newRow("%00 ends no name") << QByteArray("a%00b") << QByteArray("a%00b");
        QTest::newRow("lower-case digits") << QByteArray("%2f") << QByteArray("/");
        QTest::newRow("a byte above 127") << QByteArray("caf%E9") << QByteArray("caf\xe9");
        QTest::newRow("a raw byte above 127") << QByteArray("caf\xe9") << QByteArray("caf\xe9");
        // Decoded names may hold slashes and dots, so they are names to show, not paths.
        // sessionFileNames_data() has the way back to a file name.
        QTest::newRow("escaped dots and slashes")
            << QByteArray("..%2F..%2Fx") << QByteArray("../../x");
    }

    void sessionNameDecoding()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, name);
        // The result is allocated with malloc and belongs to the caller, hence free() below and
        // not delete.
        char *decoded = session_name_from_file(file.constData());
        QCOMPARE(QByteArray(decoded), name);
        std::free(decoded);
    }

    // Letters, digits and a few signs are kept; other bytes become a percent sign and two
    // upper-case digits.
    void sessionFileNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("kept characters") << QByteArray("a-Z_0.9+@") << QByteArray("a-Z_0.9+@");
        QTest::newRow("a blank") << QByteArray("My Host") << QByteArray("My%20Host");
        QTest::newRow("Default Settings")
            << QByteArray("Default Settings") << QByteArray("Default%20Settings");
        // Escaping the slashes makes the whole name a single file in the folder. Of the dots only
        // a leading one is escaped, which also keeps the file from being a hidden one that the
        // list would skip.
        QTest::newRow("a way out of the folder")
            << QByteArray("../../x") << QByteArray("%2E.%2F..%2Fx");
        QTest::newRow("a byte above 127") << QByteArray("caf\xe9") << QByteArray("caf%E9");
        QTest::newRow("a leading dot") << QByteArray(".x") << QByteArray("%2Ex");
    }

    void sessionFileNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, file);
        char *escaped = session_file_name(name.constData());
        QCOMPARE(QByteArray(escaped), file);
        // The way back has to give the same bytes, or a session saved under a name would be listed
        // under another.
        char *back = session_name_from_file(escaped);
        QCOMPARE(QByteArray(back), name);
        std::free(escaped);
        std::free(back);
    }

    void awkwardFiles()
    {
        WorkingFolder folder;
        touch("x%4");
        touch("a%zzb");
        touch("caf\xe9");
        touch("%41");
        touch("Default%20Settings");
        session_list list = {};
        get_session_list(&list, true);
        // Five files give five names: the default settings have a file here and are not added a
        // second time.
        QCOMPARE(list.count, 5);
        QCOMPARE(QByteArray(list.names[0]), QByteArray("Default Settings"));
        QList<QByteArray> rest;
        for (int i = 1; i < list.count; ++i)
            rest << QByteArray(list.names[i]);
        // The order is that of the decoded bytes: "A", from the file %41, is 0x41 and comes before
        // the small letters.
        QCOMPARE(rest, (QList<QByteArray>{"A", "a%zzb", "caf\xe9", "x%4"}));
        // Built again from scratch, and freed twice without harm.
        get_session_list(&list, true);
        QCOMPARE(list.count, 5);
        get_session_list(&list, false);
        get_session_list(&list, false);
        // Releasing clears both pointers, so the second release finds nothing left to free.
        QVERIFY(!list.names && !list.buffer);
    }

    void unreadableFolder()
    {
        const QString previous = QDir::currentPath();
        {
            QTemporaryDir folder;
            QDir::setCurrent(folder.path());
            // Write and execute rights without read: the folder can still be entered, but not
            // listed.
            QFile::setPermissions(folder.path(), QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            // Root ignores permission bits and would read the folder anyway, so the case cannot be
            // set up for such a user.
            if (::access(".", R_OK) == 0)
                QSKIP("this user reads every folder");
            // The default settings are offered even when the folder cannot be read, so the list is
            // never empty.
            QCOMPARE(sessionNames(), QStringList{"Default Settings"});
            // Read access has to be back before the block ends, because QTemporaryDir must list
            // the folder to remove it.
            QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner);
        }
        QDir::setCurrent(previous);
    }

    // Negative means that the first name comes first. The default settings go before every other
    // name, and the rest follow by byte value.
    void sessionOrder()
    {
        QVERIFY(compare_session_names("Default Settings", "A") < 0);
        QVERIFY(compare_session_names("A", "Default Settings") > 0);
        // The first argument is tested first, so even two equal default names give a negative
        // result and not 0.
        QVERIFY(compare_session_names("Default Settings", "Default Settings") < 0);
        // Case is not folded: Z is 0x5A and a is 0x61, so all capitals come before the small
        // letters.
        QVERIFY(compare_session_names("Z", "a") < 0);
        // Bytes have to be compared as unsigned: 0xE9 is 233 and follows 97, while as a signed
        // char it would be -23 and come first.
        QVERIFY(compare_session_names("a", "\xe9") < 0);
    }
};

// The test class is declared in this source and not in a header, so the code moc generates for it
// is included below.
MOX_TEST_GUILESS_MAIN(TestCodePages)
#include "tst_codepages.moc"
