// The typed store of the terminal settings and the allocation and text
// routines under it. Programming faults end the process, so those cases run
// in a second copy of this program and are judged by its status and stderr.
#include "terminal/settingsmemory.h"
#include "terminal/settingsstore.h"
#include "terminal/tree234.h"

#include "faultchild.h"

#include "../common/isolatedhome.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char FaultVariable[] = "MOX_TERMINAL_STORE_FAULT";

// Runs one fault case; each one should end the process.
void runFaultCase(const QByteArray &name)
{
    settings_store *store = store_new();
    store_set_str(store, HostName, "host");
    if (name == "int-of-text")
        store_get_int(store, HostName);
    else if (name == "text-of-map")
        store_get_str(store, TerminalModes);
    else if (name == "int-sub-of-text")
        store_get_int_sub(store, HostName, 0);
    else if (name == "bool-of-int")
        store_set_bool(store, TermWidth, true);
    else if (name == "missing")
        store_get_int(store, TermWidth);
    else if (name == "missing-sub")
        store_get_int_sub(store, Colours, 3);
    else if (name == "overflow")
        checked_alloc(SIZE_MAX / 2 + 1, 2);
    else if (name == "growth-past-maximum") {
        std::size_t capacity = 0;
        grow_array(nullptr, &capacity, 8, 1, SIZE_MAX / 8, false);
    }
    store_free(store);
}

int countEntries(settings_store *store, int key)
{
    int n = 0;
    for (int i = 0;; ++i) {
        auto *entry = static_cast<store_entry *>(tree234_index(store->tree, i));
        if (!entry)
            return n;
        n += entry->key == key;
    }
}

QStringList mapKeys(settings_store *store, int key)
{
    QStringList keys;
    const char *sub = nullptr;
    while (store_next_str_sub(store, key, sub, &sub))
        keys << QString::fromUtf8(sub);
    return keys;
}

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FaultChild::runIfAsked(FaultVariable, runFaultCase); }

    void growth_data()
    {
        QTest::addColumn<int>("eltsize");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("oldlen");
        QTest::addColumn<int>("extra");
        QTest::addColumn<int>("grown");
        QTest::newRow("ten bytes from empty") << 1 << 0 << 0 << 10 << 256;
        QTest::newRow("full 4096 plus one") << 1 << 4096 << 4096 << 1 << 4352;
        QTest::newRow("8-byte elements from none") << 8 << 0 << 0 << 1 << 32;
        QTest::newRow("room left") << 1 << 256 << 100 << 155 << 256;
        QTest::newRow("exactly full") << 1 << 256 << 200 << 56 << 512;
        QTest::newRow("the request wins") << 1 << 0 << 0 << 1000 << 1001;
        QTest::newRow("a sixteenth wins") << 4 << 8192 << 8192 << 3 << 8704;
    }

    void growth()
    {
        QFETCH(int, eltsize);
        QFETCH(int, capacity);
        QFETCH(int, oldlen);
        QFETCH(int, extra);
        QFETCH(int, grown);
        for (bool privateMode : {false, true}) {
            std::size_t size = std::size_t(capacity);
            void *block =
                capacity ? checked_alloc(std::size_t(capacity), std::size_t(eltsize)) : nullptr;
            if (block)
                std::memset(block, 0x5a, std::size_t(capacity) * std::size_t(eltsize));
            auto *after = static_cast<unsigned char *>(
                grow_array(block, &size, std::size_t(eltsize), std::size_t(oldlen),
                           std::size_t(extra), privateMode));
            QCOMPARE(size, std::size_t(grown));
            // The old contents come along, and the new room is usable.
            for (int i = 0; i < capacity * eltsize; ++i)
                QCOMPARE(int(after[i]), 0x5a);
            std::memset(after, 0, size * std::size_t(eltsize));
            std::free(after);
        }
    }

    void privateGrowthMovesTheBlock()
    {
        std::size_t capacity = 16;
        char *block = static_cast<char *>(checked_alloc(capacity, 1));
        std::memcpy(block, "secret", 7);
        char *grown = static_cast<char *>(grow_array(block, &capacity, 1, 16, 1, true));
        QVERIFY(grown != block);
        QCOMPARE(QByteArray(grown), QByteArray("secret"));
        std::free(grown);

        char wiped[] = "password";
        wipe_block(wiped, sizeof wiped);
        QCOMPARE(QByteArray(wiped, sizeof wiped), QByteArray(sizeof wiped, '\0'));
    }

    void texts()
    {
        void *none = checked_alloc(0, 8);
        *static_cast<char *>(none) = 'x';
        std::free(none);

        const QByteArray longText(3000, 'q');
        char *formatted = format_new_string("<%s|%d>", longText.constData(), -42);
        QCOMPARE(QByteArray(formatted), "<" + longText + "|-42>");
        std::free(formatted);

        char *joined = concat_texts("Font", "IsBold", nullptr);
        QCOMPARE(QByteArray(joined), QByteArray("FontIsBold"));
        std::free(joined);
        char *empty = concat_texts("", nullptr);
        QCOMPARE(QByteArray(empty), QByteArray());
        std::free(empty);

        QVERIFY(!duplicate_text(nullptr));
        char *copy = duplicate_text("caf\xc3\xa9");
        QCOMPARE(QByteArray(copy), QByteArray("caf\xc3\xa9"));
        std::free(copy);

        string_builder *builder = string_builder_new();
        QCOMPARE(builder->capacity, std::size_t(512));
        QCOMPARE(builder->length, std::size_t(0));
        QCOMPARE(builder->text[0], '\0');
        QByteArray expected;
        for (int i = 0; i < 300; ++i) {
            const QByteArray piece = QByteArray::number(i) + ',';
            string_builder_append(builder, piece.constData(), std::size_t(piece.size()));
            expected += piece;
        }
        QVERIFY(builder->capacity > builder->length);
        char *built = string_builder_take(builder);
        QCOMPARE(QByteArray(built), expected);
        std::free(built);
    }

    void typeTables()
    {
        int counts[6] = {};
        for (int key = 0; key < SETTINGS_KEY_COUNT; ++key) {
            QVERIFY(valuetypes[key] >= TYPE_BOOL && valuetypes[key] <= TYPE_FONT);
            QVERIFY(subkeytypes[key] == TYPE_NONE || subkeytypes[key] == TYPE_INT ||
                    subkeytypes[key] == TYPE_STR);
            ++counts[valuetypes[key]];
        }
        QCOMPARE(counts[TYPE_BOOL], 101);
        QCOMPARE(counts[TYPE_INT], 62 + 6);
        QCOMPARE(counts[TYPE_STR], 27 + 4);
        QCOMPARE(counts[TYPE_FILENAME], 6);
        QCOMPARE(counts[TYPE_FONT], 4);
        QCOMPARE(valuetypes[HostName], int(TYPE_STR));
        QCOMPARE(subkeytypes[Colours], int(TYPE_INT));
        QCOMPARE(subkeytypes[PortForwardings], int(TYPE_STR));
        QCOMPARE(valuetypes[WideBoldFont], int(TYPE_FONT));
        QCOMPARE(valuetypes[X11AuthFile], int(TYPE_FILENAME));
        QCOMPARE(int(WindowClass), 209);
        QCOMPARE(int(CRImpliesLF), 208);
    }

    void valuesOfEveryType()
    {
        settings_store *store = store_new();
        store_set_bool(store, TCPNoDelay, true);
        store_set_int(store, TermWidth, -80);
        store_set_str(store, WinTitle, "T\xc3\xadtulo");
        store_set_str(store, Printer, nullptr);
        const file_setting file{const_cast<char *>("/tmp/log")};
        store_set_file(store, LogFileName, &file);
        const font_setting font{const_cast<char *>("Mono"), 1, -12, 204};
        store_set_font(store, Font, &font);
        store_set_int_sub(store, Colours, 65, 255);
        store_set_str_sub(store, Environment, "LANG", "C");

        QCOMPARE(store_get_bool(store, TCPNoDelay), true);
        QCOMPARE(store_get_int(store, TermWidth), -80);
        QCOMPARE(QByteArray(store_get_str(store, WinTitle)), QByteArray("T\xc3\xadtulo"));
        QVERIFY(!store_get_str(store, Printer));
        QVERIFY(store_get_file(store, LogFileName)->path != file.path);
        QCOMPARE(QByteArray(store_get_file(store, LogFileName)->path), QByteArray("/tmp/log"));
        const font_setting *stored = store_get_font(store, Font);
        QVERIFY(stored->name != font.name);
        QCOMPARE(QByteArray(stored->name), QByteArray("Mono"));
        QCOMPARE(stored->isbold, 1);
        QCOMPARE(stored->height, -12);
        QCOMPARE(stored->charset, 204);
        QCOMPARE(store_get_int_sub(store, Colours, 65), 255);
        QCOMPARE(QByteArray(store_get_str_sub(store, Environment, "LANG")), QByteArray("C"));
        QVERIFY(!store_get_str_sub(store, Environment, "PATH"));
        store_free(store);
    }

    void settingTwiceKeepsOne()
    {
        settings_store *store = store_new();
        store_set_str(store, HostName, "first");
        store_set_str(store, HostName, "second");
        QCOMPARE(countEntries(store, HostName), 1);
        QCOMPARE(QByteArray(store_get_str(store, HostName)), QByteArray("second"));
        store_set_int_sub(store, Cipher, 2, 5);
        store_set_int_sub(store, Cipher, 2, 6);
        store_set_int_sub(store, Cipher, 1, 4);
        QCOMPARE(countEntries(store, Cipher), 2);
        QCOMPARE(store_get_int_sub(store, Cipher, 2), 6);
        store_free(store);
    }

    void mapEntries()
    {
        settings_store *store = store_new();
        store_set_str_sub(store, TerminalModes, "ECHO", "A");
        store_del_str_sub(store, TerminalModes, "ECHO");
        QCOMPARE(countEntries(store, TerminalModes), 0);
        store_del_str_sub(store, TerminalModes, "ECHO");
        QCOMPARE(tree234_count(store->tree), 0);

        // Walks stop at the end of their own key, whatever follows.
        store_set_str_sub(store, PortForwardings, "L80", "web:80");
        store_set_str_sub(store, TerminalModes, "ISIG", "N");
        const char *sub = nullptr;
        QVERIFY(!store_next_str_sub(store, Environment, nullptr, &sub));
        QVERIFY(!sub);
        QVERIFY(!store_nth_str_sub(store, Environment, 0));
        QCOMPARE(QByteArray(store_nth_str_sub(store, TerminalModes, 0)), QByteArray("ISIG"));
        QVERIFY(!store_nth_str_sub(store, TerminalModes, 1));
        QVERIFY(!store_nth_str_sub(store, TerminalModes, -1));
        store_set_str_sub(store, Environment, "A", "1");
        QCOMPARE(mapKeys(store, Environment), QStringList{"A"});
        QVERIFY(!store_nth_str_sub(store, Environment, 1));
        QCOMPARE(mapKeys(store, PortForwardings), QStringList{"L80"});
        store_free(store);
    }

    void subKeysCompareByBytes()
    {
        settings_store *store = store_new();
        for (const char *sub : {"ab", "\xc3\xa9", "a", "B", "", "A"})
            store_set_str_sub(store, Environment, sub, "v");
        // Unsigned bytes: capitals before small letters, a prefix first, and
        // bytes above 127 last.
        QCOMPARE(mapKeys(store, Environment),
                 (QStringList{"", "A", "B", "a", "ab", QStringLiteral("\u00e9")}));
        QCOMPARE(QByteArray(store_nth_str_sub(store, Environment, 3)), QByteArray("a"));
        store_free(store);
    }

    void copyIsDeep()
    {
        settings_store *source = store_new();
        store_set_str(source, HostName, "h");
        store_set_str(source, Printer, nullptr);
        store_set_str_sub(source, Environment, "K", "V");
        store_set_int_sub(source, Wordness, 65, 2);
        const font_setting font{const_cast<char *>("F"), 0, 10, 0};
        store_set_font(source, BoldFont, &font);
        const file_setting file{nullptr};
        store_set_file(source, X11AuthFile, &file);

        settings_store *destination = store_new();
        store_set_str(destination, UserName, "left over");
        store_copy_into(destination, source);
        QCOMPARE(countEntries(destination, UserName), 0);
        QCOMPARE(tree234_count(destination->tree), tree234_count(source->tree));
        QVERIFY(store_get_str(destination, HostName) != store_get_str(source, HostName));
        QCOMPARE(QByteArray(store_get_str(destination, HostName)), QByteArray("h"));
        QVERIFY(!store_get_str(destination, Printer));
        QCOMPARE(QByteArray(store_get_str_sub(destination, Environment, "K")), QByteArray("V"));
        QCOMPARE(store_get_int_sub(destination, Wordness, 65), 2);
        QVERIFY(store_get_font(destination, BoldFont) != store_get_font(source, BoldFont));
        QCOMPARE(store_get_font(destination, BoldFont)->height, 10);
        QVERIFY(!store_get_file(destination, X11AuthFile)->path);

        // The copies live on without their source.
        store_free(source);
        QCOMPARE(QByteArray(store_get_str(destination, HostName)), QByteArray("h"));
        QCOMPARE(QByteArray(store_nth_str_sub(destination, Environment, 0)), QByteArray("K"));
        store_free(destination);
    }

    void faultEndsTheProgram_data()
    {
        QTest::addColumn<QByteArray>("faultCase");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("number of a text key")
            << QByteArray("int-of-text") << QByteArray("valuetypes[primary] == TYPE_INT");
        QTest::newRow("text of a map key")
            << QByteArray("text-of-map") << QByteArray("subkeytypes[primary] == TYPE_NONE");
        QTest::newRow("list item of a text key")
            << QByteArray("int-sub-of-text") << QByteArray("subkeytypes[primary] == TYPE_INT");
        QTest::newRow("flag set on a number key")
            << QByteArray("bool-of-int") << QByteArray("valuetypes[primary] == TYPE_BOOL");
        QTest::newRow("missing entry") << QByteArray("missing") << QByteArray("entry");
        QTest::newRow("missing list item") << QByteArray("missing-sub") << QByteArray("entry");
        QTest::newRow("count times size overflows")
            << QByteArray("overflow") << QByteArray("Out of memory");
        QTest::newRow("growth past the maximum")
            << QByteArray("growth-past-maximum") << QByteArray("extralen <= maxsize - oldlen");
    }

    void faultEndsTheProgram()
    {
        QFETCH(QByteArray, faultCase);
        QFETCH(QByteArray, message);
        FaultChild::expectFatal(FaultVariable, faultCase, message);
    }
};

MOX_ISOLATED_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
