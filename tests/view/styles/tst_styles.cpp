// Presentation styles: the style registry's lookups and cache, the Style and
// StyleAttribute nodes, colour names, and what a node's style does to its
// widget (colours, gradients, frames, fonts).
#include "../../common/isolatedhome.h"
#include "../stylefixture.h"
#include "controller/auiconnection.h"
#include "view/core/attributenametable.h"
#include "view/core/auivocabulary.h"
#include "view/core/nodefactory.h"
#include "view/core/view.h"
#include "view/styles/colornames.h"
#include "view/styles/nstyle.h"
#include "view/styles/nstyleattribute.h"
#include "view/styles/styleregistry.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

namespace attr = aui::attr;

namespace {

// Renders a lookup's result as one string, "value@mask", so that a single comparison checks both
// the text and the state mask of the style that gave it: "14@128" is the value 14 from a style
// whose mask is 128.
QString answer(const QString &value, int matched)
{
    // A null value is written out as a word, because arg() would render it as nothing and a style
    // that defines an empty value would read the same as no style at all.
    return value.isNull() ? QStringLiteral("null@%1").arg(matched)
                          : QStringLiteral("%1@%2").arg(value).arg(matched);
}

// Splits a frame style into its shape and shadow bits, so that a failed comparison tells which
// half is wrong. A raised box is Box (1) with Raised (32) and reads "1|32"; no frame at all reads
// "0|0".
QString frameText(int style)
{
    return QStringLiteral("%1|%2").arg(style & QFrame::Shape_Mask).arg(style & QFrame::Shadow_Mask);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase() first, and calls a
// slot ending in _data before its namesake to fill the table that QFETCH reads row by row. The
// tests of styles build their own Styles fixture, so one test's styles don't reach the next. What
// they do share is process-wide: the application's palette and the table of colour names.
class TestStyles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void lookupMatchesStylesAndStates_data();
    void lookupMatchesStylesAndStates();
    void cachedAnswersEqualComputedOnes();
    void longKeysAreCachedApart();
    void cacheIsDroppedWholeAndSwitchedOffWhenItThrashes();
    void removedStyleLeavesItsLists();
    void classKeyOfAnyLengthFindsItsStyle();
    void attributeArrivingAfterALookupIsSeen();
    void universalAnswersFollowTheirStyles();
    void searchOrdersFollowTheirStyles();
    void nonAsciiClassMatchesInTheRuntimesCharacterSet_data();
    void nonAsciiClassMatchesInTheRuntimesCharacterSet();

    void styleNameParsesIntoElementClassAndMask_data();
    void styleNameParsesIntoElementClassAndMask();
    void styleAttributesAreHandedOverOnce();
    void xmlExportHoldsTheTextAsItIs_data();
    void xmlExportHoldsTheTextAsItIs();

    void colorTableIsTheX11DatabaseWithTheStatedDifferences();
    void colorNamesResolve_data();
    void colorNamesResolve();
    void desktopColoursAreReadOnce();
    void shadesOfBasicColours_data();
    void shadesOfBasicColours();

    void stylesColourWidgets();
    void borderWordsGiveFrameShapes_data();
    void borderWordsGiveFrameShapes();
    void fontsReadBackFromWidgets_data();
    void fontsReadBackFromWidgets();

private:
    // The palette's text colour at the moment of the first colour lookup.
    // desktopColoursAreReadOnce() compares against it after changing the application's palette.
    QColor m_textAtStart;
};

// Must stay ahead of any test that looks up a colour or changes the palette. The text colour is
// recorded and the table filled from the same palette here, and desktopColoursAreReadOnce() relies
// on the two agreeing.
void TestStyles::initTestCase()
{
    // The desktop colours of the table are taken now, at the first lookup.
    m_textAtStart = QGuiApplication::palette().color(QPalette::Active, QPalette::Text);
    QVERIFY(colorFromName(QStringLiteral("windowtext")).isValid());
}

// --- the registry ---

void TestStyles::lookupMatchesStylesAndStates_data()
{
    // In each row the styles are filed left to right, so their order decides ties. A state is a
    // sum of bits, of which these rows use active 1, input 16, focus 128 and error 1024: 129 is
    // active and focus. The expected text has the form answer() gives, with "null@-1" for a
    // question that no style answers.
    QTest::addColumn<QString>("styles");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("classes");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("universal");
    QTest::addColumn<QString>("expected");

    // A style applies when its mask is contained in the node's state. For 129 both masks, 0 and
    // 128, are contained and the larger one wins; for 1 the focus bit is absent, so the plain
    // style answers with 12@0.
    const QString focus = QStringLiteral("Edit.big fontSize=12; Edit.big:focus fontSize=14");
    QTest::newRow("class and focus, state 129") << focus << "fontSize"
                                                << "Edit"
                                                << "big" << 129 << false << "14@128";
    QTest::newRow("class and focus, state 1") << focus << "fontSize"
                                              << "Edit"
                                              << "big" << 1 << false << "12@0";
    // A class alone and an element with a class compete by mask before the more specific name
    // counts. Here .big:input with mask 16 beats Edit.big with mask 0, whether the state is 17 or
    // exactly 16.
    const QString across = QStringLiteral(".big:input fontSize=16; Edit.big fontSize=10");
    QTest::newRow("larger mask across tables") << across << "fontSize"
                                               << "Edit"
                                               << "big" << 17 << false << "16@16";
    QTest::newRow("exact mask across tables") << across << "fontSize"
                                              << "Edit"
                                              << "big" << 16 << false << "16@16";
    QTest::newRow("exact class match beats element-and-class")
        << "Edit.big:active textColor=red; .big:active:input textColor=blue"
        << "textColor"
        << "Edit"
        << "big" << 17 << false << "blue@17";
    // Error styles follow two rules. One for an element applies inside a larger state, so 1025
    // (error and active) finds the mask 1024. One for a class, in the next two rows, needs the
    // state to be exactly 1024 and gives nothing for 1025.
    QTest::newRow("element error style within a larger state") << "Label:error textColor=red"
                                                               << "textColor"
                                                               << "Label"
                                                               << "" << 1025 << false << "red@1024";
    QTest::newRow("class error style not within a larger state")
        << ".warn:error textColor=red"
        << "textColor"
        << "Label"
        << "warn" << 1025 << false << "null@-1";
    QTest::newRow("class error style at exactly its state")
        << ".warn:error textColor=red"
        << "textColor"
        << "Label"
        << "warn" << 1024 << false << "red@1024";
    // The second blank makes an empty name between a and b. It has to be skipped, not taken for
    // the end of the list, or b would not be reached.
    QTest::newRow("two blanks between classes") << ".b textColor=red"
                                                << "textColor"
                                                << "Edit"
                                                << "a  b" << 0 << false << "red@0";
    // The order of the names on the node decides before any mask does: big comes first and answers
    // with mask 0, although .small:focus would match the state 128 exactly.
    QTest::newRow("first class of the node first") << ".small:focus fontSize=8; .big fontSize=20"
                                                   << "fontSize"
                                                   << "Edit"
                                                   << "big small" << 128 << false << "20@0";
    QTest::newRow("class before the element's own") << "Edit:focus fontSize=8; .big fontSize=20"
                                                    << "fontSize"
                                                    << "Edit"
                                                    << "big" << 128 << false << "20@0";
    // The search moves from the classes to the element for each attribute separately. The class
    // big has a style here, but that style gives no fontSize, so the element's focus style
    // answers.
    QTest::newRow("element when no class defines it") << "Edit:focus fontSize=8; .big textColor=red"
                                                      << "fontSize"
                                                      << "Edit"
                                                      << "big" << 129 << false << "8@128";
    QTest::newRow("element mask not contained") << "Edit:focus fontSize=8"
                                                << "fontSize"
                                                << "Edit"
                                                << "" << 1 << false << "null@-1";
    // Wildcard styles stay out of lookup() and are reached through lookupUniversal(), so a caller
    // that wants them as a fallback has to ask a second question.
    QTest::newRow("wildcard is not the element lookup") << "* textColor=red"
                                                        << "textColor"
                                                        << "Edit"
                                                        << "" << 0 << false << "null@-1";
    QTest::newRow("star style") << "* textColor=red; :focus textColor=blue"
                                << "textColor"
                                << ""
                                << "" << 0 << true << "red@0";
    QTest::newRow("pseudo-state wildcard") << "* textColor=red; :focus textColor=blue"
                                           << "textColor"
                                           << ""
                                           << "" << 129 << true << "blue@128";
    // As a bit pattern -1 has every bit set and would contain any mask. It has to be turned into 0
    // first, or the focus style would answer here with blue.
    QTest::newRow("no state counts as none") << ":focus textColor=blue; * textColor=red"
                                             << "textColor"
                                             << ""
                                             << "" << -1 << true << "red@0";
    // Ties break in opposite directions. Among wildcard styles of equal mask the one filed first
    // answers, red here; among element styles, in the next row, the one filed last does, blue.
    QTest::newRow("oldest of equal wildcard masks") << "* textColor=red; * textColor=blue"
                                                    << "textColor"
                                                    << ""
                                                    << "" << 0 << true << "red@0";
    QTest::newRow("newest of equal element masks") << "Edit textColor=red; Edit textColor=blue"
                                                   << "textColor"
                                                   << "Edit"
                                                   << "" << 0 << false << "blue@0";
    QTest::newRow("wildcard error style only at its exact state")
        << ":error textColor=red"
        << "textColor"
        << ""
        << "" << 1025 << true << "null@-1";
    QTest::newRow("attribute no style defines") << "Edit textColor=red"
                                                << "fontSize"
                                                << "Edit"
                                                << "" << 0 << false << "null@-1";
    // An unknown state adds no bit and doesn't void the style: Edit:hover is filed under Edit with
    // mask 0 and so applies in any state.
    QTest::newRow("unknown pseudo-state is a plain style") << "Edit:hover textColor=red"
                                                           << "textColor"
                                                           << "Edit"
                                                           << "" << 0 << false << "red@0";
    QTest::newRow("text after a second dot is dropped") << "Edit.big.small textColor=red"
                                                        << "textColor"
                                                        << "Edit"
                                                        << "big" << 0 << false << "red@0";
}

void TestStyles::lookupMatchesStylesAndStates()
{
    QFETCH(QString, styles);
    QFETCH(QString, attribute);
    QFETCH(QString, tag);
    QFETCH(QString, classes);
    QFETCH(int, state);
    QFETCH(bool, universal);
    QFETCH(QString, expected);

    Styles fixture;
    fixture.addAll(styles);
    const int id = StyleAttribute::idOf(attribute);
    const QByteArray tagBytes = tag.toLatin1();
    const QByteArray classBytes = classes.toUtf8();
    // No classes are passed as a null pointer, not as an empty string. The pointer refers into
    // classBytes, which therefore has to live as long as the lookups below.
    const char *names = classes.isEmpty() ? nullptr : classBytes.constData();
    // Neither a mask nor the -1 of a failed lookup, so a lookup that forgets to write its out
    // parameter shows up as "@-2". It is set again before each further question for the same
    // reason.
    int matched = -2;
    QString value;
    if (universal)
        value = fixture.registry()->lookupUniversal(id, state, &matched);
    else
        value = fixture.registry()->lookup(id, tagBytes.constData(), names, state, &matched);
    QCOMPARE(answer(value, matched), expected);
    if (!universal) {
        // Asked again, the cache gives the same.
        matched = -2;
        value = fixture.registry()->lookup(id, tagBytes.constData(), names, state, &matched);
        QCOMPARE(answer(value, matched), expected);
        matched = -2;
        // The third question goes past the cache, so that a wrong answer kept by the first one
        // can't confirm itself.
        value =
            fixture.registry()->lookupUncached(id, tagBytes.constData(), names, state, &matched);
        QCOMPARE(answer(value, matched), expected);
    }
}

// Random style sets asked random questions: the cache, through its drops,
// answers what the lookup computes.
void TestStyles::cachedAnswersEqualComputedOnes()
{
    const QStringList elements{QStringLiteral("Edit"), QStringLiteral("Label"), QString(),
                               QStringLiteral("*")};
    const QStringList classes{QString(), QStringLiteral("a"), QStringLiteral("b"),
                              QStringLiteral("c")};
    const QStringList states{QString(),
                             QStringLiteral(":active"),
                             QStringLiteral(":focus"),
                             QStringLiteral(":input"),
                             QStringLiteral(":error"),
                             QStringLiteral(":odd:input"),
                             QStringLiteral(":message")};
    const QStringList names{QStringLiteral("textColor"), QStringLiteral("fontSize"),
                            QStringLiteral("border")};
    const QList<QByteArray> nodeClasses{QByteArray(), "a", "b", "a b", "c a", "b  c", "d"};
    const int nodeStates[] = {0, 1, 2, 16, 17, 129, 145, 1024, 1025, 512, 20, 2048};
    // A fixed seed repeats the same styles and questions on each run, so a failure can be
    // reproduced.
    QRandomGenerator random(4711);
    for (int round = 0; round < 20; ++round) {
        Styles fixture;
        for (int i = 0; i < 25; ++i) {
            // Builds names such as "Edit.a:focus", ".b" or ":odd:input". A star gets no class, and
            // a name left empty by all three draws becomes a star, so that each style has a name
            // to be filed under.
            QString name = elements.at(random.bounded(elements.size()));
            const QString className = classes.at(random.bounded(classes.size()));
            if (name != QLatin1String("*") && !className.isEmpty())
                name += QLatin1Char('.') + className;
            name += states.at(random.bounded(states.size()));
            if (name.isEmpty())
                name = QStringLiteral("*");
            QString spec = name;
            for (const QString &attribute : names) {
                // Each attribute is given with even chance, so some styles match a question
                // without defining what it asks for. The value carries the style's number: v7 in a
                // failure points at the eighth style filed.
                if (random.bounded(2))
                    spec += QStringLiteral(" %1=v%2").arg(attribute).arg(i);
            }
            fixture.add(spec);
        }
        StyleRegistry *registry = fixture.registry();
        // Three attributes, two tags, seven class lists and twelve states make 504 different
        // questions. At least 996 of the 1500 are therefore repeats, which is what puts kept
        // answers to the test and not just fresh ones.
        for (int question = 0; question < 1500; ++question) {
            const int id = StyleAttribute::idOf(names.at(random.bounded(names.size())));
            const char *tag = random.bounded(2) ? "Edit" : "Label";
            const QByteArray &styles = nodeClasses.at(random.bounded(nodeClasses.size()));
            const int state = nodeStates[random.bounded(int(std::size(nodeStates)))];
            int cachedMatch = -2;
            int computedMatch = -2;
            // The null entry of nodeClasses asks as a node without a style attribute does. Testing
            // isNull() keeps that case apart from an empty list of names.
            const char *names8 = styles.isNull() ? nullptr : styles.constData();
            const QString cached = registry->lookup(id, tag, names8, state, &cachedMatch);
            const QString computed =
                registry->lookupUncached(id, tag, names8, state, &computedMatch);
            // Both the value and the matched mask must agree: two styles can share a mask, and the
            // values alone would not show a mask kept wrongly.
            QCOMPARE(answer(cached, cachedMatch), answer(computed, computedMatch));
        }
    }
}

// Keys of any length: class lists far longer than a short key, differing only
// in their last class, keep their own answers.
void TestStyles::longKeysAreCachedApart()
{
    Styles fixture;
    fixture.addAll(QStringLiteral("Edit.x fontSize=11; Edit.y fontSize=12"));
    const int id = StyleAttribute::idOf(QStringLiteral("fontSize"));
    // 280 bytes of a class that no style names. A key cut short anywhere inside them would be the
    // same for x, y and z, and the first answer would be given for all three.
    const QByteArray filler = QByteArray("filler ").repeated(40);
    // The first round fills the cache and the second reads it. The class z has no style, so a null
    // answer has to keep its own entry as well.
    for (int round = 0; round < 2; ++round) {
        for (const char *last : {"x", "y", "z"}) {
            const QByteArray names = filler + last;
            int cachedMatch = -2;
            const QString cached =
                fixture.registry()->lookup(id, "Edit", names.constData(), 0, &cachedMatch);
            int computedMatch = -2;
            const QString computed = fixture.registry()->lookupUncached(
                id, "Edit", names.constData(), 0, &computedMatch);
            QCOMPARE(answer(cached, cachedMatch), answer(computed, computedMatch));
        }
    }
    // The loops only show that the two lookups agree with each other; this pins the actual value
    // for a long key.
    int matched = -2;
    QCOMPARE(fixture.registry()->lookup(id, "Edit", (filler + "y").constData(), 0, &matched),
             QStringLiteral("12"));
}

void TestStyles::cacheIsDroppedWholeAndSwitchedOffWhenItThrashes()
{
    // Three drops are made at each spacing. With 0 or 1 second between them the third drop
    // switches caching off; with 2 seconds it stays on. The registry's limit lies somewhere
    // between these cases.
    for (const int secondsBetweenDrops : {0, 1, 2}) {
        Styles fixture;
        QDateTime clock(QDate(2026, 1, 1), QTime(8, 0));
        StyleRegistry *registry = fixture.registry();
        // The registry takes its time from this variable, so the spacing of the drops is exact and
        // doesn't depend on how fast the machine fills the cache.
        registry->setClock([&clock] { return clock; });
        fixture.add(QStringLiteral("Edit fontSize=12"));
        const int id = StyleAttribute::fontSize;
        // Serves as the state of the next question. It goes on counting across drops, so each call
        // made by fill() has a key of its own, and Edit's mask 0 is contained in any state, so the
        // answer stays 12.
        int distinct = 0;
        // Distinct questions until the cache holds one more than its limit.
        auto fill = [&] {
            // The bound of 2000 ends the loop should the cache stop growing; without it, a
            // registry that has switched caching off would keep the test running for ever.
            for (int i = 0; i < 2000 && registry->cacheSize() <= StyleRegistry::CacheLimit; ++i)
                registry->lookup(id, "Edit", nullptr, distinct++, nullptr);
        };
        for (int drop = 1; drop <= 3; ++drop) {
            fill();
            // The cache may go one past its limit, since the size is checked when the next
            // question comes in and not when an answer is stored.
            QCOMPARE(registry->cacheSize(), StyleRegistry::CacheLimit + 1);
            clock = clock.addSecs(secondsBetweenDrops);
            // The next question drops the cache before it answers.
            QCOMPARE(registry->lookup(id, "Edit", nullptr, 0, nullptr), QStringLiteral("12"));
            // State 0 was among the questions already kept, yet the cache is dropped before it is
            // read. One entry is left afterwards, the answer just computed, or none when the third
            // quick drop has switched caching off.
            const bool off = drop == 3 && secondsBetweenDrops < 2;
            QCOMPARE(registry->isCachingEnabled(), !off);
            QCOMPARE(registry->cacheSize(), off ? 0 : 1);
        }
        if (!registry->isCachingEnabled()) {
            // Off for good: answers are computed and nothing is kept.
            for (int i = 0; i < 2000; ++i)
                registry->lookup(id, "Edit", nullptr, distinct++, nullptr);
            QCOMPARE(registry->cacheSize(), 0);
        }
    }
    // No entry for an attribute no style defines.
    Styles fixture;
    // With no definition of textColor anywhere the answer is known without a search, so it takes
    // no room in the cache.
    fixture.add(QStringLiteral("Edit fontSize=12"));
    QVERIFY(fixture.registry()->lookup(StyleAttribute::textColor, "Edit", nullptr, 0).isNull());
    QCOMPARE(fixture.registry()->cacheSize(), 0);
}

void TestStyles::removedStyleLeavesItsLists()
{
    Styles fixture;
    fixture.add(QStringLiteral("Edit textColor=red"));
    const NodePointer blue = fixture.add(QStringLiteral("Edit textColor=blue"));
    fixture.add(QStringLiteral(".x textColor=green"));
    const NodePointer classed = fixture.add(QStringLiteral("Edit.x textColor=navy"));
    StyleRegistry *registry = fixture.registry();
    // Edit.x and .x both have mask 0, and the style that names the element as well gives the
    // answer.
    QCOMPARE(registry->lookup(StyleAttribute::textColor, "Edit", "x", 0), QStringLiteral("navy"));
    QCOMPARE(registry->lookup(StyleAttribute::textColor, "Edit", nullptr, 0),
             QStringLiteral("blue"));
    // Both removed styles were hiding another one: navy hid green for the class x, and blue, filed
    // later, hid red for the element. Each must show again once its rival has left the list.
    classed->removeFromTree();
    blue->removeFromTree();
    // Removing drops the cache: the questions are answered afresh.
    QCOMPARE(registry->lookup(StyleAttribute::textColor, "Edit", "x", 0), QStringLiteral("green"));
    QCOMPARE(registry->lookup(StyleAttribute::textColor, "Edit", nullptr, 0),
             QStringLiteral("red"));
    // Counts stay: the attribute still goes through the lookup.
    QCOMPARE(registry->definitionCount(StyleAttribute::textColor), 4);
    // A renamed style stays where it was filed.
    const NodePointer renamed = fixture.add(QStringLiteral("Label textColor=olive"));
    // The name files the style when it is first set. Changing it later doesn't move the style, so
    // Label still finds olive.
    renamed->setAttribute(attr::name, QStringLiteral("Edit"));
    QCOMPARE(registry->lookup(StyleAttribute::textColor, "Label", nullptr, 0),
             QStringLiteral("olive"));
}

// The element and class key is built for any length: a tag and a class of
// 127 characters together were once a byte short.
void TestStyles::classKeyOfAnyLengthFindsItsStyle()
{
    // The totals count the four letters of Edit and the class together, so 127 stands for a class
    // of 123 letters. They step over 128 one at a time, and 300 goes well past it.
    for (const int total : {126, 127, 128, 129, 300}) {
        Styles fixture;
        const QString className(total - 4, QLatin1Char('k'));
        fixture.add(QStringLiteral("Edit.%1 textColor=red").arg(className));
        // The second style's class is one letter shorter. If a key lost its last byte, the long
        // class would find this style and answer blue instead of red.
        fixture.add(QStringLiteral("Edit.%1 textColor=blue").arg(className.chopped(1)));
        const QByteArray names = className.toLatin1();
        int matched = -2;
        QCOMPARE(fixture.registry()->lookup(StyleAttribute::textColor, "Edit", names.constData(), 0,
                                            &matched),
                 QStringLiteral("red"));
        QCOMPARE(matched, 0);
        const QByteArray shorter = names.chopped(1);
        QCOMPARE(
            fixture.registry()->lookup(StyleAttribute::textColor, "Edit", shorter.constData(), 0),
            QStringLiteral("blue"));
    }
}

// An answer cached between a style's filing and the arrival of its
// attributes does not outlive them.
void TestStyles::attributeArrivingAfterALookupIsSeen()
{
    Styles fixture;
    // Gives fontSize a definition somewhere. Without it the question below would be answered
    // without being kept, and there would be no stale null answer for the late attribute to
    // displace.
    fixture.add(QStringLiteral(".other fontSize=9"));
    const NodePointer style = fixture.add(QStringLiteral("Edit"));
    StyleRegistry *registry = fixture.registry();
    QVERIFY(registry->lookup(StyleAttribute::fontSize, "Edit", nullptr, 0).isNull());
    // The null answer is now in the cache. Adding the attribute has to drop it, or the next
    // question would still get null although the style has a size.
    QCOMPARE(registry->cacheSize(), 1);
    fixture.addAttribute(style, QStringLiteral("fontSize"), QStringLiteral("14"));
    QCOMPARE(registry->lookup(StyleAttribute::fontSize, "Edit", nullptr, 0), QStringLiteral("14"));

    // An attribute handed over before the style's name goes with it.
    NodePointer early(createNode(&fixture.view, fixture.list, 900, u"Style"));
    fixture.addAttribute(early, QStringLiteral("fontSize"), QStringLiteral("30"));
    early->setAttribute(attr::name, QStringLiteral("Label"));
    QCOMPARE(registry->lookup(StyleAttribute::fontSize, "Label", nullptr, 0), QStringLiteral("30"));
}

// The universal styles' answers are kept too: a style filed, given an
// attribute or removed after a question changes the next answer.
void TestStyles::universalAnswersFollowTheirStyles()
{
    Styles fixture;
    StyleRegistry *registry = fixture.registry();
    const int id = StyleAttribute::textColor;
    const auto ask = [&](int state) {
        int matched = -2;
        const QString value = registry->lookupUniversal(id, state, &matched);
        return answer(value, matched);
    };
    const NodePointer plain = fixture.add(QStringLiteral("* textColor=red"));
    QCOMPARE(ask(17), QStringLiteral("red@0"));
    QCOMPARE(ask(-1), QStringLiteral("red@0"));
    // The states 17 and -1 give the same answer but are kept as two entries.
    QCOMPARE(registry->universalCacheSize(), 2);
    // Asked again: the kept answer, the same.
    QCOMPARE(ask(17), QStringLiteral("red@0"));

    const NodePointer focus = fixture.add(QStringLiteral("*:focus textColor=blue"));
    // 145 is focus, input and active (128 + 16 + 1), so it contains the new style's mask; 17 lacks
    // the focus bit and stays with the plain style.
    QCOMPARE(ask(145), QStringLiteral("blue@128"));
    QCOMPARE(ask(17), QStringLiteral("red@0"));

    // A style without attributes changes no answer. Once textColor arrives, its mask 16 is
    // contained in 17 and beats the plain style's 0, so the red kept by the question in between
    // must be gone.
    const NodePointer input = fixture.add(QStringLiteral("*:input"));
    QCOMPARE(ask(17), QStringLiteral("red@0"));
    fixture.addAttribute(input, QStringLiteral("textColor"), QStringLiteral("green"));
    QCOMPARE(ask(17), QStringLiteral("green@16"));

    input->removeFromTree();
    focus->removeFromTree();
    QCOMPARE(ask(17), QStringLiteral("red@0"));
    QCOMPARE(ask(145), QStringLiteral("red@0"));
    plain->removeFromTree();
    // textColor is still counted as defined after the last style has gone, so this null comes from
    // a search that found nothing, unlike the one for fontSize below, which no style here ever
    // gave.
    QCOMPARE(ask(17), QStringLiteral("null@-1"));
    // An attribute no style defines keeps nothing.
    registry->dropCache();
    QCOMPARE(answer(registry->lookupUniversal(StyleAttribute::fontSize, 0), -1),
             QStringLiteral("null@-1"));
    QCOMPARE(registry->universalCacheSize(), 0);
}

// The lists a question of one tag and style names walks are found once and
// kept until the styles change: styles filed after a question (new lists,
// the tables growing), attributes arriving late and styles removed all show
// in the next computed answer.
void TestStyles::searchOrdersFollowTheirStyles()
{
    Styles fixture;
    StyleRegistry *registry = fixture.registry();
    const int id = StyleAttribute::textColor;
    // Asks past the answer cache, since a kept answer would hide a stale search order. What is
    // tested here is the list of places to look in, not the values found there.
    const auto ask = [&](const char *tag, const char *names, int state) {
        int matched = -2;
        const QString value = registry->lookupUncached(id, tag, names, state, &matched);
        return answer(value, matched);
    };
    // Makes textColor a defined attribute, so the first question for Edit really searches and
    // leaves a search order behind, even though it finds nothing.
    fixture.add(QStringLiteral("Label textColor=gray"));
    QCOMPARE(ask("Edit", "a b", 17), QStringLiteral("null@-1"));
    QCOMPARE(registry->searchOrderCount(), 1);
    const NodePointer element = fixture.add(QStringLiteral("Edit textColor=red"));
    // Filing a style clears the kept orders at once. The order found for Edit with "a b" knew of
    // no list for Edit, and reusing it would miss the new style.
    QCOMPARE(registry->searchOrderCount(), 0);
    QCOMPARE(ask("Edit", "a b", 17), QStringLiteral("red@0"));
    const NodePointer classB = fixture.add(QStringLiteral(".b:input textColor=blue"));
    QCOMPARE(ask("Edit", "a b", 17), QStringLiteral("blue@16"));
    // Two hundred new lists: the tables grow and move the lists they hold.
    for (int i = 0; i < 200; ++i)
        fixture.add(QStringLiteral("E%1.c%1 textColor=x%1").arg(i));
    QCOMPARE(ask("Edit", "a b", 17), QStringLiteral("blue@16"));
    QCOMPARE(ask("E7", "c7", 0), QStringLiteral("x7@0"));
    // The first class that gives the attribute wins, whatever its mask.
    const NodePointer classA = fixture.add(QStringLiteral("Edit.a"));
    QCOMPARE(ask("Edit", "a b", 17), QStringLiteral("blue@16"));
    fixture.addAttribute(classA, QStringLiteral("textColor"), QStringLiteral("green"));
    QCOMPARE(ask("Edit", "a b", 17), QStringLiteral("green@0"));
    QCOMPARE(ask("Edit", "b a", 17), QStringLiteral("blue@16"));
    classA->removeFromTree();
    QCOMPARE(ask("Edit", "a b", 17), QStringLiteral("blue@16"));
    classB->removeFromTree();
    QCOMPARE(ask("Edit", "a b", 17), QStringLiteral("red@0"));
    element->removeFromTree();
    QCOMPARE(ask("Edit", "a b", 17), QStringLiteral("null@-1"));

    // A null tag asks as an empty one does, null names as empty ones.
    fixture.add(QStringLiteral(".n textColor=navy"));
    QCOMPARE(ask(nullptr, "n", 0), QStringLiteral("navy@0"));
    QCOMPARE(ask("", "n", 0), QStringLiteral("navy@0"));
    QCOMPARE(ask("Label", nullptr, 0), QStringLiteral("gray@0"));
    QCOMPARE(ask("Label", "", 0), QStringLiteral("gray@0"));
    QCOMPARE(ask(nullptr, nullptr, 0), QStringLiteral("null@-1"));

    // Dropped whole past the cache's limit.
    for (int i = 0; i < 1100; ++i)
        ask("Label", QByteArray::number(i).constData(), 0);
    QVERIFY(registry->searchOrderCount() <= StyleRegistry::CacheLimit + 1);
    // After the drop the orders are found anew: the class n still comes before the element's own
    // gray.
    QCOMPARE(ask("Label", "n", 0), QStringLiteral("navy@0"));
}

void TestStyles::nonAsciiClassMatchesInTheRuntimesCharacterSet_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::newRow("UTF-8") << QString();
    QTest::newRow("ISO-8859-1") << QStringLiteral("ISO-8859-1");
    QTest::newRow("Big5") << QStringLiteral("Big5");
}

void TestStyles::nonAsciiClassMatchesInTheRuntimesCharacterSet()
{
    QFETCH(QString, encoding);
    // Declared before the fixture, whose View holds a pointer to it, so that it is destroyed after
    // the View. In the UTF-8 row the fixture gets no connection at all.
    AUIConnection connection(1);
    if (!encoding.isEmpty())
        QVERIFY(connection.setEncoding(encoding));
    Styles fixture(encoding.isEmpty() ? nullptr : &connection);
    // The class name has to be one the encoding can write: two Chinese characters for Big5, a name
    // with an umlaut for the others.
    const QString name = encoding == QLatin1String("Big5") ? QStringLiteral("\u7d05\u5b57")
                                                           : QStringLiteral("gr\u00fcn");
    fixture.add(QStringLiteral("Label.%1 textColor=red").arg(name));
    fixture.add(QStringLiteral(".%1:focus textColor=blue").arg(name));
    auto *label = new QLabel;
    // The name stands between two others, so the encoded list must be split at its blanks as well
    // as matched. A name converted differently on the style's side and on the node's would not be
    // found.
    const NodePointer node =
        fixture.node(u"Label", QStringLiteral("plain ") + name + QStringLiteral(" other"), label);
    QString value;
    int state = 0;
    node->styleAttribute(value, StyleAttribute::textColor, &state);
    QCOMPARE(value, QStringLiteral("red"));
    // Contains the mask of the class style for focus, which now beats the plain style for Label:
    // the encoded name must match in the styles with and without an element.
    state = 128;
    node->styleAttribute(value, StyleAttribute::textColor, &state);
    QCOMPARE(value, QStringLiteral("blue"));
    delete label;
}

// --- style nodes ---

void TestStyles::styleNameParsesIntoElementClassAndMask_data()
{
    // The expected text is element, class and mask, separated by bars: "Edit.big:focus:input"
    // gives 128 + 16 = 144. An empty part means the name left it out, so ":odd" has no element,
    // whereas "*" is an element of that name.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("element, class, states") << "Edit.big:focus:input"
                                            << "Edit|big|144";
    QTest::newRow("second dot") << "Edit.big.small"
                                << "Edit|big|0";
    QTest::newRow("class") << ".big"
                           << "|big|0";
    QTest::newRow("element") << "Window"
                             << "Window||0";
    QTest::newRow("star") << "*"
                          << "*||0";
    QTest::newRow("state only") << ":odd"
                                << "||4";
    // Eleven states give eleven bits, and 3839 is 4095 less 256: that one bit belongs to none of
    // the names.
    QTest::newRow("all states")
        << ":active:inactive:odd:even:input:display:query:focus:message:error:summaryLine"
        << "||3839";
    QTest::newRow("unknown state") << "Edit:hover"
                                   << "Edit||0";
    QTest::newRow("case of states matters") << "Edit:Focus"
                                            << "Edit||0";
    // A double colon doesn't start a state but stays part of the element. So "Edit::" is an
    // element as a whole, and in "ns::Edit:focus" the single colon alone is followed by a state.
    QTest::newRow("empty state") << "Edit::"
                                 << "Edit::||0";
    QTest::newRow("double colon in the element") << "ns::Edit:focus"
                                                 << "ns::Edit||128";
}

void TestStyles::styleNameParsesIntoElementClassAndMask()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    Styles fixture;
    const NodePointer node = fixture.add(name);
    auto *style = dynamic_cast<NStyle *>(node.get());
    QVERIFY(style);
    // Setting the name is what files the style, so this must hold as soon as add() returns.
    QVERIFY(style->isRegistered());
    QCOMPARE(QStringLiteral("%1|%2|%3")
                 .arg(style->element(), style->className())
                 .arg(style->stateMask()),
             expected);
}

void TestStyles::styleAttributesAreHandedOverOnce()
{
    // The same attribute twice: the style keeps the later value, 12, while the registry counts
    // both arrivals. The count is of definitions handed over, not of styles.
    Styles fixture;
    const NodePointer style = fixture.add(QStringLiteral("Edit fontSize=10 fontSize=12"));
    auto *own = dynamic_cast<NStyle *>(style.get());
    StyleRegistry *registry = fixture.registry();
    QCOMPARE(*own->value(StyleAttribute::fontSize), QStringLiteral("12"));
    QCOMPARE(registry->definitionCount(StyleAttribute::fontSize), 2);
    // Names are exact: another case is no style attribute.
    fixture.addAttribute(style, QStringLiteral("FontSize"), QStringLiteral("40"));
    fixture.addAttribute(style, QStringLiteral("noSuchAttribute"), QStringLiteral("1"));
    QCOMPARE(registry->definitionCount(StyleAttribute::fontSize), 2);
    // Later changes stay on the attribute node.
    const NodePointer attribute =
        fixture.addAttribute(style, QStringLiteral("textColor"), QStringLiteral("red"));
    // The value was handed to the style once name and value were both there. From then on the
    // node's name is fixed and a new value doesn't travel, so the style still says red and has no
    // fontWeight.
    attribute->setAttribute(attr::value, QStringLiteral("blue"));
    attribute->setAttribute(attr::name, QStringLiteral("fontWeight"));
    QCOMPARE(attribute->getName(), QStringLiteral("textColor"));
    QCOMPARE(*own->value(StyleAttribute::textColor), QStringLiteral("red"));
    QVERIFY(!own->value(StyleAttribute::fontWeight));
    QCOMPARE(registry->lookup(StyleAttribute::textColor, "Edit", nullptr, 0),
             QStringLiteral("red"));
    // A value alone hands nothing over.
    NodePointer valueOnly(createNode(&fixture.view, style, 500, u"StyleAttribute"));
    valueOnly->setAttribute(attr::value, QStringLiteral("italic"));
    QCOMPARE(registry->definitionCount(StyleAttribute::fontStyle), 0);
    valueOnly->setAttribute(attr::name, QStringLiteral("fontStyle"));
    QCOMPARE(registry->definitionCount(StyleAttribute::fontStyle), 1);
    // Pins the numbers behind the names, which must not shift when the list of attributes is
    // edited. The last line shows that case counts: the lower-case spelling is no style attribute
    // and gets 116, a number other than the attribute's own 115.
    QCOMPARE(StyleAttribute::idOf(QStringLiteral("rowActionTrigger")), 115);
    QCOMPARE(StyleAttribute::idOf(QStringLiteral("defaultTTFColor")), 0);
    QCOMPARE(StyleAttribute::idOf(QStringLiteral("updateTaskBar")), 90);
    QCOMPARE(StyleAttribute::idOf(QStringLiteral("rowactiontrigger")), 116);
}

void TestStyles::xmlExportHoldsTheTextAsItIs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "Edit.big"
                           << "fontSize"
                           << "12";
    QTest::newRow("angle brackets") << "Table"
                                    << "QStyleSheet"
                                    << "QHeaderView > QToolButton { color: <red> }";
    QTest::newRow("ampersand") << "Image"
                               << "backgroundImage"
                               << "http://h/i.png?a=1&b=2";
    QTest::newRow("quotes") << "Edit.a\"b"
                            << "fontFamily"
                            << "'x' \"y\"";
    // The place markers would be replaced if the export were put together with chained arg()
    // calls, and the entity would change if the text were escaped or unescaped on its way.
    QTest::newRow("entity text and place markers") << "Label"
                                                   << "fontFamily"
                                                   << "&amp; %1 %2";
}

// Names and values go into the export unescaped.
void TestStyles::xmlExportHoldsTheTextAsItIs()
{
    QFETCH(QString, name);
    QFETCH(QString, attribute);
    QFETCH(QString, value);
    Styles fixture;
    // Built by hand because add() splits at blanks and turns underscores into blanks, which would
    // alter the very texts this test wants to see come through.
    NodePointer style(createNode(&fixture.view, fixture.list, 600, u"Style"));
    style->setAttribute(attr::name, name);
    fixture.addAttribute(style, attribute, value);
    // Text that is already there must survive: toXml() appends to the string it is given.
    QString text = QStringLiteral("before\n");
    dynamic_cast<NStyle *>(style.get())->toXml(text);
    // Joined with plus signs, not arg(), since one of the values holds %1 and %2 itself.
    QCOMPARE(text, QLatin1String("before\n<Style name=\"") + name + QLatin1String("\">\n") +
                       QLatin1String("    <StyleAttribute name=\"") + attribute +
                       QLatin1String("\" value=\"") + value + QLatin1String("\"/>\n</Style>\n"));
}

// --- colour names ---

void TestStyles::colorTableIsTheX11DatabaseWithTheStatedDifferences()
{
    QFile file(QStringLiteral("/usr/share/X11/rgb.txt"));
    if (!file.exists())
        file.setFileName(QStringLiteral("/etc/X11/rgb.txt"));
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text),
             "rgb.txt of package x11-common is missing");
    QHash<QString, QRgb> database;
    // Three numbers and a name that may contain blanks, as in "dim gray". The name is matched
    // lazily so that blanks at the end of the line don't become part of it.
    const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(.+?)\\s*$"));
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine());
        const QRegularExpressionMatch match = row.match(line);
        if (line.startsWith(QLatin1Char('!')) || !match.hasMatch())
            continue;
        // Keys are in lower case, as in the table. Lines that differ in case alone fall together
        // here, so the sizes below count names and not lines.
        database.insert(
            match.captured(4).toLower(),
            qRgb(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()));
    }
    QVERIFY(database.size() >= 752);

    const QHash<QString, QRgb> &table = colorNameTable();
    // The sum of the three groups told apart below: 606 rows from the X11 database, 12 desktop
    // colours and 10 further names. A row added to the table has to be entered in one of the
    // groups and in the counts.
    QCOMPARE(table.size(), 628);
    const QStringList desktop{"window",     "windowtext",     "buttonface",
                              "buttontext", "highlight",      "highlighttext",
                              "graytext",   "background",     "appworkspace",
                              "infotext",   "infobackground", "systemalternatebackground"};
    const QHash<QString, QRgb> extra{{"lightred", 0xff8080},    {"teal", 0x008080},
                                     {"olive", 0x808000},       {"lightmagenta", 0xffc0ff},
                                     {"lightolive", 0xaaaa44},  {"lightteal", 0x33cccc},
                                     {"lightorange", 0xffcc00}, {"darkolive", 0x505000},
                                     {"darkteal", 0x005050},    {"darkyellow", 0xaaaa00}};
    int x11Rows = 0;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const QString &name = it.key();
        QCOMPARE(name, name.toLower().trimmed());
        // These come from the palette of the running system, so there is no fixed value to compare
        // them with.
        if (desktop.contains(name))
            continue;
        if (extra.contains(name)) {
            // The expected values are written without alpha, so the opaque byte is added to them,
            // and qRgb() builds the table's side opaque too: red, green and blue are what is
            // compared.
            QCOMPARE(qRgb(qRed(*it), qGreen(*it), qBlue(*it)), extra.value(name) | 0xff000000u);
            continue;
        }
        ++x11Rows;
        QVERIFY2(database.contains(name), qPrintable(name));
        QCOMPARE(qRgb(qRed(*it), qGreen(*it), qBlue(*it)), database.value(name));
    }
    QCOMPARE(x11Rows, 606);

    // Every database name the table leaves out resolves through the toolkit's
    // parser: the SVG keywords with their SVG values, the spaced names at the
    // database's values.
    const QStringList spaced{"dim gray", "dim grey", "light goldenrod yellow", "medium aquamarine",
                             "medium spring green", "old lace", "sky blue",
                             // also left out: the newer database that Debian
                             // ships holds it, the table never had it
                             "light green"};
    QStringList svg;
    for (auto it = database.cbegin(); it != database.cend(); ++it) {
        if (table.contains(it.key()))
            continue;
        const QColor resolved = colorFromName(it.key());
        QVERIFY2(resolved.isValid(), qPrintable(it.key()));
        // For names with blanks the database's own value is required. The remaining names are
        // keywords of the toolkit's parser and are compared with what it returns, since the
        // database can differ: X11's gray is lighter than SVG's #808080.
        if (spaced.contains(it.key())) {
            QCOMPARE(resolved.rgb(), it.value());
            continue;
        }
        QVERIFY2(QColor::isValidColorName(it.key()) && !it.key().contains(QLatin1Char(' ')),
                 qPrintable(it.key()));
        QCOMPARE(resolved, QColor::fromString(it.key()));
        svg.append(it.key());
    }
    QCOMPARE(svg.size(), 139);
    // Closes the account: each database name is either one of the 606 table rows, one of the 139
    // keywords or one of the eight spaced names, which makes 753. A database of another size fails
    // here.
    QCOMPARE(database.size() - 606, 139 + spaced.size());
    // X11 and SVG disagree on these five. They must be left out of the table, or the X11 value
    // would be found first and the keyword would change colour.
    for (const char *name : {"gray", "grey", "green", "maroon", "purple"})
        QVERIFY(svg.contains(QLatin1String(name)));
}

void TestStyles::colorNamesResolve_data()
{
    // Expected colours are written with alpha first, as #AARRGGBB. Neighbouring rows show the two
    // sources side by side: "green" is the SVG keyword with 80 in its green byte, "green1" the X11
    // row with ff.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "invalid";
    QTest::newRow("blanks") << "   "
                            << "invalid";
    QTest::newRow("no colour") << "nocolour"
                               << "invalid";
    QTest::newRow("capitals and blanks around") << "  Dodger Blue "
                                                << "#ff1e90ff";
    QTest::newRow("SVG keyword") << "DODGERBLUE"
                                 << "#ff1e90ff";
    QTest::newRow("transparent") << "Transparent"
                                 << "#00000000";
    QTest::newRow("gray") << "gray"
                          << "#ff808080";
    QTest::newRow("grey") << "grey"
                          << "#ff808080";
    QTest::newRow("gray50") << "gray50"
                            << "#ff7f7f7f";
    QTest::newRow("green") << "green"
                           << "#ff008000";
    QTest::newRow("green1") << "green1"
                            << "#ff00ff00";
    QTest::newRow("maroon") << "maroon"
                            << "#ff800000";
    QTest::newRow("maroon1") << "maroon1"
                             << "#ffff34b3";
    QTest::newRow("dark grey") << "dark grey"
                               << "#ffa9a9a9";
    QTest::newRow("dim gray") << "dim gray"
                              << "#ff696969";
    QTest::newRow("light goldenrod yellow") << "light goldenrod yellow"
                                            << "#fffafad2";
    QTest::newRow("navyblue") << "navyblue"
                              << "#ff000080";
    QTest::newRow("violet red") << "violet red"
                                << "#ffd02090";
    QTest::newRow("darkgoldenrod1") << "darkgoldenrod1"
                                    << "#ffffb90f";
    QTest::newRow("snow4") << "snow4"
                           << "#ff8b8989";
    QTest::newRow("gray0") << "gray0"
                           << "#ff000000";
    QTest::newRow("light slate blue") << "light slate blue"
                                      << "#ff8470ff";
    QTest::newRow("own name") << "LightOrange"
                              << "#ffffcc00";
    QTest::newRow("hexadecimal") << "#ff0000"
                                 << "#ffff0000";
    QTest::newRow("hexadecimal with alpha") << "#80ff0000"
                                            << "#80ff0000";
    QTest::newRow("appworkspace") << "appworkspace"
                                  << "#ff808080";
}

void TestStyles::colorNamesResolve()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const QColor color = colorFromName(name);
    // An invalid colour is given a word of its own, because its name() would read like black. The
    // format includes alpha, without which "transparent" could not be told from black either.
    QCOMPARE(color.isValid() ? color.name(QColor::HexArgb) : QStringLiteral("invalid"), expected);
    // Both names resolve through the toolkit's parser, so rows for them would be a second source
    // for the same colour.
    QVERIFY(!colorNameTable().contains(QStringLiteral("black")));
    QVERIFY(!colorNameTable().contains(QStringLiteral("dodgerblue")));
}

void TestStyles::desktopColoursAreReadOnce()
{
    const QPalette before = QGuiApplication::palette();
    QPalette changed = before;
    changed.setColor(QPalette::Active, QPalette::Text, QColor(1, 2, 3));
    QGuiApplication::setPalette(changed);
    // The palette now says (1, 2, 3), but the name still gives the colour recorded in
    // initTestCase(). The capitals show that desktop names are matched without regard to case too.
    QCOMPARE(colorFromName(QStringLiteral("WindowText")).rgb(), m_textAtStart.rgb());
    QCOMPARE(colorFromName(QStringLiteral("WINDOWTEXT")).alpha(), 255);
    // The palette belongs to the whole application, and the widgets made by later tests start from
    // it.
    QGuiApplication::setPalette(before);
}

void TestStyles::shadesOfBasicColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lighter");
    QTest::addColumn<QString>("darker");
    // Most of the shades are the toolkit's own lighter() and darker() at 150 per cent, so these
    // expectations are computed by it. The literals in the rows are the exceptions.
    const auto lighter = [](const char *name) {
        return QColor::fromString(QLatin1String(name)).lighter(150).name();
    };
    const auto darker = [](const char *name, int factor) {
        return QColor::fromString(QLatin1String(name)).darker(factor).name();
    };
    // Black, white and an empty name share one pair of shades, light gray and black, because
    // scaling black or white would give no useful contrast.
    QTest::newRow("Black") << "Black"
                           << "#c0c0c0"
                           << "#000000";
    QTest::newRow("WHITE") << "WHITE"
                           << "#c0c0c0"
                           << "#000000";
    QTest::newRow("empty") << ""
                           << "#c0c0c0"
                           << "#000000";
    // With the blank in front the name is no longer taken for the basic black, yet it still
    // resolves to that colour, so both shades are the colour itself. The same happens to navy
    // below, which is not a basic name.
    QTest::newRow("leading blank") << " black"
                                   << "#000000"
                                   << "#000000";
    QTest::newRow("cyan") << "cyan"
                          << "#00ffff" << darker("cyan", 150);
    QTest::newRow("blue") << "blue" << lighter("blue") << "#0000ff";
    QTest::newRow("red") << "Red" << lighter("red") << "#ff0000";
    // The darker green is half of #008000, a factor of 200 where cyan and yellow use 150. Blue,
    // red and magenta have no darker shade and come back unchanged.
    QTest::newRow("green") << "green" << lighter("green") << "#004000";
    QTest::newRow("yellow") << "yellow" << lighter("yellow") << darker("yellow", 150);
    QTest::newRow("magenta") << "magenta" << lighter("magenta") << "#ff00ff";
    QTest::newRow("other") << "navy"
                           << "#000080"
                           << "#000080";
}

void TestStyles::shadesOfBasicColours()
{
    QFETCH(QString, name);
    QFETCH(QString, lighter);
    QFETCH(QString, darker);
    QCOMPARE(lighterColorFromName(name).name(), lighter);
    QCOMPARE(darkerColorFromName(name).name(), darker);
}

// --- styles applied to widgets ---

void TestStyles::stylesColourWidgets()
{
    Styles fixture;
    fixture.addAll(QStringLiteral("HBox textColor=navy backgroundColor=Dodger_Blue;"
                                  "HBox.grad backgroundColor=red "
                                  "backgroundGradientType=linear|top|bottom "
                                  "backgroundGradientColor=blue;"
                                  "HBox.badgrad backgroundColor=red "
                                  "backgroundGradientType=linear|top|bottom "
                                  "backgroundGradientColor=nocolour"));
    QWidget colours;
    const NodePointer node = fixture.node(u"HBox", QString(), &colours);
    node->applyStyle(nullptr);
    // A style has to reach all three groups, or the widget would fall back to the default colours
    // when its window loses focus or it is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(colours.palette().color(group, colours.foregroundRole()).name(),
                 QStringLiteral("#000080"));
        QCOMPARE(colours.palette().color(group, colours.backgroundRole()).name(),
                 QStringLiteral("#1e90ff"));
    }

    QWidget gradient;
    const NodePointer graded = fixture.node(u"HBox", QStringLiteral("grad"), &gradient);
    graded->applyStyle(nullptr);
    // The gradient runs from backgroundColor to backgroundGradientColor, so the first stop is red
    // and the last blue.
    const QBrush brush = gradient.palette().brush(gradient.backgroundRole());
    QVERIFY(brush.gradient());
    QCOMPARE(brush.gradient()->type(), QGradient::LinearGradient);
    QCOMPARE(brush.gradient()->stops().first().second, QColor(Qt::red));
    QCOMPARE(brush.gradient()->stops().last().second, QColor(Qt::blue));
    // The class grad gives no textColor, so that attribute comes from the plain HBox style while
    // the background comes from the class.
    QCOMPARE(gradient.palette().color(gradient.foregroundRole()).name(), QStringLiteral("#000080"));

    // Without a valid second colour the first one is a plain background.
    QWidget bad;
    const NodePointer badNode = fixture.node(u"HBox", QStringLiteral("badgrad"), &bad);
    badNode->applyStyle(nullptr);
    QVERIFY(!bad.palette().brush(bad.backgroundRole()).gradient());
    QCOMPARE(bad.palette().color(bad.backgroundRole()), QColor(Qt::red));

    // No colour style for the tag: the palette stays the default one.
    Styles other;
    other.add(QStringLiteral("Label textColor=red"));
    QWidget untouched;
    const QColor before = untouched.palette().color(untouched.backgroundRole());
    // (An HBox would turn transparent: boxes are transparent by default.)
    other.node(u"HLine", QString(), &untouched)->applyStyle(nullptr);
    QCOMPARE(untouched.palette().color(untouched.backgroundRole()), before);
    QVERIFY(!untouched.autoFillBackground());
}

void TestStyles::borderWordsGiveFrameShapes_data()
{
    // The border is a list of words in any order and case: one sets the shape, one the shadow, and
    // Plain stands in when no shadow is named. A shadow without a shape, like "sunken" alone,
    // draws no frame.
    QTest::addColumn<QString>("border");
    QTest::addColumn<int>("expected");
    QTest::newRow("raised box") << "raised box" << int(QFrame::Box | QFrame::Raised);
    QTest::newRow("sunken alone") << "sunken" << int(QFrame::NoFrame);
    QTest::newRow("capitals") << "SUNKEN PANEL" << int(QFrame::Panel | QFrame::Sunken);
    QTest::newRow("last shape wins") << "box  winpanel" << int(QFrame::WinPanel | QFrame::Plain);
    QTest::newRow("true") << "true" << int(QFrame::StyledPanel | QFrame::Plain);
    QTest::newRow("line edit panel")
        << "lineeditpanel raised" << int(QFrame::StyledPanel | QFrame::Raised);
    QTest::newRow("unknown words") << "thick dotted" << int(QFrame::NoFrame);
}

void TestStyles::borderWordsGiveFrameShapes()
{
    QFETCH(QString, border);
    QFETCH(int, expected);
    Styles fixture;
    // The widths are on the plain Label style and the border on the class, so the frame has to be
    // put together from two styles.
    fixture.add(QStringLiteral("Label lineWidth=3 midLineWidth=2"));
    const NodePointer style = fixture.add(QStringLiteral("Label.framed"));
    // Set on the node directly because a border holds several words, which add() would split into
    // attributes.
    fixture.addAttribute(style, QStringLiteral("border"), border);
    QFrame frame;
    const NodePointer node = fixture.node(u"Label", QStringLiteral("framed"), &frame);
    node->applyFrameStyle(&frame, nullptr);
    QCOMPARE(frameText(frame.frameStyle()), frameText(expected));
    QCOMPARE(frame.lineWidth(), 3);
    QCOMPARE(frame.midLineWidth(), 2);
    // Asked again, the cached shape is the same.
    QFrame again;
    node->applyFrameStyle(&again, nullptr);
    QCOMPARE(again.frameStyle(), frame.frameStyle());

    // A line edit only loses its frame to a border that reads as false.
    QLineEdit edit;
    node->applyFrameStyle(&edit, nullptr);
    QVERIFY(edit.hasFrame());
    fixture.add(QStringLiteral("Edit border=none"));
    const NodePointer editNode = fixture.node(u"Edit", QString(), &edit);
    editNode->applyFrameStyle(&edit, nullptr);
    QVERIFY(!edit.hasFrame());
}

void TestStyles::fontsReadBackFromWidgets_data()
{
    QTest::addColumn<QString>("styles");
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("expected");

    // The application font differs between machines, so the expected sizes are worked out from it.
    // With a base of 9 points, 1.5em gives 13.5, whereas "large" is cut to a whole 13 and
    // "xx-small" to 5.
    const double base = QFont().pointSizeF();
    const auto size = [](double points) {
        return QStringLiteral("size %1").arg(points);
    };
    QTest::newRow("em") << "Label fontSize=1.5em"
                        << "" << size(base * 1.5);
    QTest::newRow("pt") << "Label fontSize=12pt"
                        << "" << size(12);
    QTest::newRow("plain number") << "Label fontSize=7.5"
                                  << "" << size(7.5);
    QTest::newRow("large") << "Label fontSize=large"
                           << "" << size(int(base * 1.5));
    QTest::newRow("xx-small") << "Label fontSize=xx-small"
                              << "" << size(int(base * 0.6));
    // A size equal to the application font's reads as no difference.
    const auto sizeOrNone = [&](double points) {
        return qFuzzyCompare(points, base) ? QString() : size(points);
    };
    QTest::newRow("small is the default") << "Label fontSize=small"
                                          << "" << sizeOrNone(int(base));
    QTest::newRow("not a number") << "Label fontSize=1x2"
                                  << "" << QString();
    QTest::newRow("bold weight") << "Label fontWeight=bold"
                                 << ""
                                 << "weight 700";
    QTest::newRow("demi-bold") << "Label fontWeight=demi-bold"
                               << ""
                               << "weight 600";
    QTest::newRow("light") << "Label fontWeight=light"
                           << ""
                           << "weight 300";
    // Which side wins depends on the attribute: the node's bold beats the style's weight, but the
    // style's textDecoration=none beats the node's underline, as a row further down shows.
    QTest::newRow("bold attribute beats the style") << "Label fontWeight=light"
                                                    << "bold=1"
                                                    << "weight 700";
    QTest::newRow("italic") << "Label fontStyle=italic"
                            << ""
                            << "italic";
    QTest::newRow("underline") << "Label textDecoration=underline"
                               << ""
                               << "underline";
    QTest::newRow("line-through") << "Label textDecoration=line-through"
                                  << ""
                                  << "strikeOut";
    QTest::newRow("decoration none beats the attribute") << "Label textDecoration=none"
                                                         << "underline=1"
                                                         << "";
    QTest::newRow("underline attribute") << "Label textColor=red"
                                         << "underline=1"
                                         << "underline";
    // The first family isn't installed and is passed over, quotes and all. The expected name is in
    // lower case because that is how the widget's font reports a family taken from a style.
    QTest::newRow("family list") << "Label fontFamily='No_Such_Font',DejaVu_Serif"
                                 << ""
                                 << "family dejavu serif";
    QTest::newRow("monospace after a missing family")
        << "Label fontFamily=No_Such_Font,monospace"
        << ""
        << QStringLiteral("family %1")
               .arg(QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toLower());
    QTest::newRow("no installed family keeps the font") << "Label fontFamily=No_Such_Font"
                                                        << ""
                                                        << "";
    QTest::newRow("fixed pitch attribute") << "Label fontFamily=DejaVu_Serif"
                                           << "fontPitch=fixed"
                                           << "fixed";
}

// The font a label's widget shows after its styles and attributes are
// applied, compared with the application font it inherits.
void TestStyles::fontsReadBackFromWidgets()
{
    QFETCH(QString, styles);
    QFETCH(QString, attributes);
    QFETCH(QString, expected);

    Styles fixture;
    fixture.addAll(styles);
    QWidget parent;
    // The label inherits this font from its parent, so whatever differs from it afterwards was put
    // there by the styles or attributes. The parent also owns the label and deletes it.
    parent.setFont(QFont());
    const QFont base = parent.font();
    auto *label = new QLabel(&parent);
    const NodePointer node = fixture.node(u"Label", QString(), label);
    // The font the node starts from. It has to be set before applyFontToWidget(), so that relative
    // sizes such as 1.5em are worked out from the same base the test compares with.
    node->setOwnFont(base);
    for (const QString &pair : attributes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = pair.split(QLatin1Char('='));
        node->setAttribute(internAttributeName(parts.at(0)), parts.at(1));
    }
    node->applyFontToWidget(label, -1);
    const QFont font = label->font();
    // The differences are gathered in a fixed order, which the expected texts must follow. An
    // empty text means that the font came out as it was inherited.
    QStringList differences;
    if (!qFuzzyCompare(font.pointSizeF(), base.pointSizeF()))
        differences << QStringLiteral("size %1").arg(font.pointSizeF());
    if (font.weight() != base.weight())
        differences << QStringLiteral("weight %1").arg(int(font.weight()));
    if (font.italic())
        differences << QStringLiteral("italic");
    if (font.underline())
        differences << QStringLiteral("underline");
    if (font.strikeOut())
        differences << QStringLiteral("strikeOut");
    if (font.family() != base.family()) {
        // Which fixed font is chosen depends on the machine, so its name is replaced by a plain
        // word. QFontInfo describes the font actually found, not the one asked for; if that isn't
        // fixed, the family's name appears and the row fails.
        const bool fixed = QFontInfo(font).fixedPitch() && !QFontInfo(base).fixedPitch();
        differences << (fixed && attributes.contains(QLatin1String("fontPitch"))
                            ? QStringLiteral("fixed")
                            : QStringLiteral("family %1").arg(font.family()));
    }
    QCOMPARE(differences.join(QLatin1Char(' ')), expected);
}

MOX_TEST_MAIN(TestStyles)
#include "tst_styles.moc"
