#include "../../common/isolatedhome.h"
#include "view/core/attributenametable.h"
#include "view/core/auivocabulary.h"

#include <QSet>
#include <QTest>

#include <cstdlib>
#include <new>

// Counts heap allocations, to show that a lookup makes none.
static int allocations = 0;

void *operator new(std::size_t size)
{
    ++allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

using namespace aui;

class TestAuiVocabulary : public QObject
{
    Q_OBJECT

private slots:
    void firstLookupBuildsTable();
    void atomsAreDistinctAndComplete();
    void everyNameInternsToItsAtom();
    void atomsCompareByIdentity();
    void unknownNamesYieldNull_data();
    void unknownNamesYieldNull();
    void namesSharedWithValues();
    void viewIntoLongerText();
    void lookupAllocatesNothing();
    void valuesAndLegacyTag();
};

void TestAuiVocabulary::firstLookupBuildsTable()
{
    // The first lookup of the process misses and must still build the table.
    QCOMPARE(internAttributeName(u"noSuchAttribute"), nullptr);
    QCOMPARE(internAttributeName(u"text"), attr::text);
}

void TestAuiVocabulary::atomsAreDistinctAndComplete()
{
    QSet<const void *> addresses;
    QSet<QString> texts;
    for (int i = 0; i < AttributeNameCount; ++i) {
        QVERIFY(attributeAtoms[i]);
        addresses.insert(attributeAtoms[i]);
        texts.insert(QString::fromLatin1(attributeAtoms[i]));
        QCOMPARE(attributeNameStrings()[i], QString::fromLatin1(attributeAtoms[i]));
    }
    QCOMPARE(addresses.size(), 214);
    QCOMPARE(texts.size(), 214);
    QSet<QString> tagTexts;
    for (int i = 0; i < TagCount; ++i) {
        QVERIFY(tagAtoms[i]);
        addresses.insert(tagAtoms[i]);
        tagTexts.insert(tagStrings()[i]);
        QCOMPARE(tagStrings()[i], QString::fromLatin1(tagAtoms[i]));
    }
    QCOMPARE(addresses.size(), 214 + 98);
    QCOMPARE(tagTexts.size(), 98);
    QVERIFY(!texts.intersects(tagTexts)); // no tag is also an attribute name

    // Declaration order is the protocol's order.
    QCOMPARE(attributeAtoms[0], attr::text);
    QCOMPARE(attributeAtoms[attrIndex::uActive], attr::uActive);
    QCOMPARE(QByteArray(attr::uActive), QByteArray("_Active"));
    QCOMPARE(attributeAtoms[AttributeNameCount - 1], attr::ordinal);
    QCOMPARE(tagAtoms[0], tag::UserInterface);
    QCOMPARE(tagAtoms[TagCount - 1], tag::Config);
    QCOMPARE(tagAtoms[tagIndex::Folder], tag::Folder);
}

void TestAuiVocabulary::everyNameInternsToItsAtom()
{
    for (int i = 0; i < AttributeNameCount; ++i) {
        // A fresh copy of the text, not the table's own string.
        const QString copy = QString::fromLatin1(attributeAtoms[i]);
        QCOMPARE(internAttributeName(copy), attributeAtoms[i]);
    }
    for (int i = 0; i < TagCount; ++i)
        QCOMPARE(internAttributeName(tagStrings()[i]), nullptr);
}

void TestAuiVocabulary::atomsCompareByIdentity()
{
    const char *first = internAttributeName(u"text");
    const char *second = internAttributeName(QString::fromLatin1("te") + QLatin1String("xt"));
    QCOMPARE(first, attr::text);
    QCOMPARE(second, first);
    static const char otherText[] = "text";
    QVERIFY(static_cast<const void *>(otherText) != static_cast<const void *>(attr::text));
    // Names that differ only in case are different atoms.
    QVERIFY(static_cast<const void *>(attr::image) != static_cast<const void *>(tag::Image));
    QVERIFY(static_cast<const void *>(attr::config) != static_cast<const void *>(tag::Config));
    QCOMPARE(internAttributeName(u"fieldIdRef"), attr::fieldIdRef);
    QCOMPARE(internAttributeName(u"_TargetType"), attr::uTargetType);
}

void TestAuiVocabulary::unknownNamesYieldNull_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("capitalised") << "Text";
    QTest::newRow("capitals") << "TEXT";
    QTest::newRow("leading space") << " text";
    QTest::newRow("trailing space") << "text ";
    QTest::newRow("empty") << "";
    QTest::newRow("null") << QString();
    QTest::newRow("legacy applicationName") << "applicationName";
    QTest::newRow("legacy acceleratorChar") << "acceleratorChar";
    QTest::newRow("value") << "interactive";
    QTest::newRow("tag") << "Window";
    QTest::newRow("legacy tag") << "PageControl";
    QTest::newRow("underscore dropped") << "Active";
}

void TestAuiVocabulary::unknownNamesYieldNull()
{
    QFETCH(QString, name);
    QCOMPARE(internAttributeName(name), nullptr);
}

void TestAuiVocabulary::namesSharedWithValues()
{
    // "count", "program" and "disclosureIndicator" are both attribute names
    // and values: the lookup gives the atom, the value string is another object.
    QCOMPARE(internAttributeName(val::count), attr::count);
    QCOMPARE(internAttributeName(val::program), attr::program);
    QCOMPARE(internAttributeName(val::disclosureIndicator), attr::disclosureIndicator);
    QVERIFY(static_cast<const void *>(val::count.constData()) !=
            static_cast<const void *>(attr::count));
    QCOMPARE(val::count, QString::fromLatin1(attr::count));
}

void TestAuiVocabulary::viewIntoLongerText()
{
    const QString line = QStringLiteral("{{width \"12\"}{gridWidth \"3\"}}");
    QCOMPARE(internAttributeName(QStringView(line).mid(2, 5)), attr::width);
    QCOMPARE(internAttributeName(QStringView(line).mid(14, 9)), attr::gridWidth);
    QCOMPARE(internAttributeName(QStringView(line).mid(2, 4)), nullptr); // "widt"
}

void TestAuiVocabulary::lookupAllocatesNothing()
{
    const QString line = QStringLiteral("{{gridHeight \"2\"}{colorCondition \"x\"}}");
    internAttributeName(u"text"); // the table exists
    const int before = allocations;
    const char *known = internAttributeName(QStringView(line).mid(2, 10));
    const char *unknown = internAttributeName(QStringView(line).mid(19, 14));
    QCOMPARE(allocations, before);
    QCOMPARE(known, attr::gridHeight);
    QCOMPARE(unknown, nullptr);
}

void TestAuiVocabulary::valuesAndLegacyTag()
{
    const QString *all[] = {&val::UNKNOWN, &val::default_,     &val::auto_,
                            &val::white,   &val::insert_after, &val::move};
    QCOMPARE(*all[1], QStringLiteral("default"));
    QCOMPARE(*all[2], QStringLiteral("auto"));
    QCOMPARE(*all[4], QStringLiteral("insert_after"));
    QCOMPARE(val::DisplayArray, QStringLiteral("DisplayArray"));
    // Values compare by exact, case-sensitive text.
    QVERIFY(QStringLiteral("White") != val::white);
    QCOMPARE(pageControlString(), QStringLiteral("PageControl"));
    QCOMPARE(pageControlView(), QStringView(u"PageControl"));
    QCOMPARE(folderView(), QStringView(u"Folder"));
    QVERIFY(QStringView(u"Pagecontrol") != pageControlView());
}

MOX_TEST_APPLESS_MAIN(TestAuiVocabulary)
#include "tst_auivocabulary.moc"
