// Spell checking of TextEdit fields with Debian's en_US Hunspell dictionary:
// loading once and sharing, the user's word list, underlines against the
// hunspell tool, and dictionaries fetched from a loopback HTTP server that
// answers well, not at all, or badly.
#include "../../common/isolatedhome.h"
#include "../fields/fieldapp.h"
#include "../fields/typing.h"
#include "common/datafolders.h"
#include "connection/connectionhost.h"
#include "view/fields/ftextedit.h"
#include "view/styles/styleregistry.h"
#include "view/widget/spellcheck.h"
#include "view/widget/wtextedit.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>

namespace {

const QString affix = QStringLiteral("/usr/share/hunspell/en_US.aff");
const QString dic = QStringLiteral("/usr/share/hunspell/en_US.dic");

// Installs a style lookup for as long as it lives. Tests declare it before the FieldApp, so it is
// in place when the fields are built and goes away only after they are destroyed.
struct SpellStyle
{
    explicit SpellStyle(const QString &specification, const QString &syntax = QString())
    {
        // The lookup keeps copies of both strings and ignores every argument but the attribute, so
        // all fields get the same answer.
        setFieldStyleLookup(
            [specification, syntax](int attribute, const char *, const QString &, int) {
                if (attribute == StyleAttribute::spellCheck)
                    return specification;
                if (attribute == StyleAttribute::textSyntaxHighlight)
                    return syntax;
                return QString();
            });
    }
    ~SpellStyle() { setFieldStyleLookup({}); }
};

// Editors are found under 4 and 6, the ids of the form fields, while property orders go to the
// text elements inside them; so {un 5 ...} changes the editor that editorOf(app, 4) returns.
QByteArray twoTextFields()
{
    return "{FormField 4 {{colName \"a\"}{active \"1\"}{dialogType \"Input\"}} {{TextEdit 5 {} "
           "{}}}}{FormField 6 {{colName \"b\"}{active \"1\"}{dialogType \"Input\"}} {{TextEdit 7 "
           "{{posY \"3\"}} {}}}}";
}

WTextEdit *editorOf(const FieldApp &app, int id)
{
    // The cast gives null for an id whose controller is not an FTextEdit, so the result can be
    // null.
    auto *own = qobject_cast<FTextEdit *>(app.controller(id));
    return own ? own->editor() : nullptr;
}

// The words the highlighter underlined, in document order.
QStringList underlinedWords(const WTextEdit *editor)
{
    QStringList words;
    for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next()) {
        // A syntax highlighter puts its formats on the block's layout and not into the document's
        // own text formats, so that is where they are read. The red underline picks out the
        // spelling marks.
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            if (range.format.fontUnderline() && range.format.underlineColor() == Qt::red)
                words << block.text().mid(range.start, range.length);
        }
    }
    return words;
}

// Serves files by path; a path may answer 404, another status, break off its
// body or announce a body far larger than any dictionary.
class DictionaryServer : public QTcpServer
{
public:
    // The maps and sets are keyed by the path as it stands in the request line, such as
    // /d/en_US.dic. A path in statuses answers that status even if files has a body for it;
    // truncated counts only for a path that is also in files.
    QHash<QByteArray, QByteArray> files;
    QHash<QByteArray, QByteArray> statuses;
    QSet<QByteArray> truncated;
    QSet<QByteArray> endless;
    int requests = 0;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // The socket belongs to the server, so it is freed with it at the latest; normally it
        // deletes itself once disconnected.
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            const QByteArray request = socket->readAll();
            ++requests;
            // The second word of GET /d/en_US.aff HTTP/1.1 is the path; a request without one
            // gives an empty path and is answered with 404.
            const QByteArray path = request.split(' ').value(1);
            const QByteArray body = files.value(path);
            if (statuses.contains(path)) {
                socket->write("HTTP/1.1 " + statuses.value(path) +
                              "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            } else if (endless.contains(path)) {
                // The client must stop it: the rest never comes.
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1099511627776\r\n\r\n" + body);
                // Skips the disconnect below, so the connection stays open with 1099511627776
                // bytes announced and nothing sent beyond the body.
                return;
            } else if (!files.contains(path)) {
                socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: "
                              "close\r\n\r\n");
            } else if (truncated.contains(path)) {
                // Announces the full length but sends half and closes, so the client can tell that
                // the transfer broke off.
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                    "\r\nConnection: close\r\n\r\n" + body.left(body.size() / 2));
            } else {
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                    "\r\nConnection: close\r\n\r\n" + body);
            }
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
};

QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// init() and cleanup() run around every test and around every row of a test with data, so no row
// starts with a dictionary loaded by another.
class TestSpellCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void badSpecificationsGiveNoDictionary_data();
    void badSpecificationsGiveNoDictionary();
    void twoFieldsLoadOnce();
    void underlinesMatchHunspellTool();
    void errorCountRunsUntilTheNextFullHighlight();
    void readOnlyRemovesUnderlines();
    void menuEntries();
    void wordsKeepTheirMarks_data();
    void wordsKeepTheirMarks();
    void replacingKeepsParagraphBreak_data();
    void replacingKeepsParagraphBreak();
    void addedWordsSurviveAFreshLoad();
    void releasedDictionariesAreDroppedByEditors();
    void syntaxHighlightingExcludesSpelling();
    void download();
    void failedDownloads_data();
    void failedDownloads();
    void cacheFileStaysInItsFolder_data();
    void cacheFileStaysInItsFolder();
};

void TestSpellCheck::init()
{
    deleteLoadedDictionaries();
    // Words added in one test would count as correct in later ones. A missing file is no error
    // here, as the result is not looked at.
    QFile::remove(dictionariesPath() + QStringLiteral("/custom-en_US.dic"));
}

void TestSpellCheck::cleanup()
{
    deleteLoadedDictionaries();
}

void TestSpellCheck::badSpecificationsGiveNoDictionary_data()
{
    QTest::addColumn<QString>("specification");
    QTest::newRow("no bar") << affix;
    QTest::newRow("missing files") << QStringLiteral("/nonexistent/a.aff|/nonexistent/a.dic");
    QTest::newRow("missing dictionary") << affix + QStringLiteral("|/nonexistent/a.dic");
    QTest::newRow("local and web") << affix + QStringLiteral("|http://127.0.0.1:1/x.dic");
    QTest::newRow("other scheme") << QStringLiteral("ftp://x/a.aff|ftp://x/a.dic");
    // GARBAGE stands for a temporary folder that exists only while the test slot runs, so the slot
    // puts in its path.
    QTest::newRow("garbage files") << QStringLiteral("GARBAGE/g.aff|GARBAGE/g.dic");
    QTest::newRow("huge word count") << QStringLiteral("GARBAGE/g.aff|GARBAGE/huge.dic");
}

void TestSpellCheck::badSpecificationsGiveNoDictionary()
{
    QFETCH(QString, specification);
    QTemporaryDir dir;
    specification.replace(QLatin1String("GARBAGE"), dir.path());
    // The length is given because the first byte is 0: without it the array would end there and be
    // empty.
    const QByteArray garbage("\x00\xff\xfe garbage \x01\x02\nSFX A Y 99999\n\xc3", 30);
    for (const char *name : {"g.aff", "g.dic"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    QFile huge(dir.filePath(QStringLiteral("huge.dic")));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // The first line of a .dic file announces the number of words, here 2147483647 with a single
    // word following. The load must end with no dictionary.
    huge.write("2147483647\nword\n");
    huge.close();
    SpellStyle style(specification);
    FieldApp app(twoTextFields());
    WTextEdit *editor = editorOf(app, 4);
    QVERIFY(editor);
    // Ready means that the load has ended, well or not; the null dictionary then shows that it
    // failed.
    QTRY_VERIFY(editor->isSpellCheckerReady());
    QCOMPARE(editor->dictionary(), nullptr);
    QVERIFY(!loadedDictionary(specification));
    QVERIFY(!isDictionaryPending(specification));
    editor->setPlainText(QStringLiteral("helo wrold"));
    QCOMPARE(editor->spellingErrorCount(), 0);
}

void TestSpellCheck::twoFieldsLoadOnce()
{
    const QString specification = affix + QLatin1Char('|') + dic;
    SpellStyle style(specification);
    FieldApp app(twoTextFields());
    WTextEdit *first = editorOf(app, 4);
    WTextEdit *second = editorOf(app, 6);
    QVERIFY(first && second);
    // Both editors are waited for, since each has to receive the dictionary; one and the same
    // pointer then shows that it is shared.
    QTRY_VERIFY(first->isSpellCheckerReady() && second->isSpellCheckerReady());
    QVERIFY(first->dictionary());
    QCOMPARE(first->dictionary(), second->dictionary());
    QCOMPARE(loadedDictionary(specification), first->dictionary());
    QCOMPARE(first->spellHighlighter()->objectName(),
             first->objectName() + QStringLiteral("_SpellHighlighter"));
}

// The words underlined are the ones hunspell -l names for the same text.
void TestSpellCheck::underlinesMatchHunspellTool()
{
    const QString text = QStringLiteral(
        "The quick brown fox jumpd over the lazzy dog\nSpeling is hard and recieve is wrong\n"
        "Nothing wrong here at all");
    QProcess tool;
    // -d takes the path without its file ending and -l lists only the misspelled words, one per
    // line.
    tool.start(
        QStringLiteral("hunspell"),
        {QStringLiteral("-d"), QStringLiteral("/usr/share/hunspell/en_US"), QStringLiteral("-l")});
    QVERIFY(tool.waitForStarted());
    tool.write(text.toUtf8());
    // This is the end of the input: without it the tool would go on waiting for text and
    // waitForFinished() would time out.
    tool.closeWriteChannel();
    QVERIFY(tool.waitForFinished());
    const QStringList expected = QString::fromUtf8(tool.readAllStandardOutput())
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!expected.isEmpty());

    SpellStyle style(affix + QLatin1Char('|') + dic);
    FieldApp app(twoTextFields());
    WTextEdit *editor = editorOf(app, 4);
    QVERIFY(editor);
    QTRY_VERIFY(editor->dictionary());
    // The text is set after the dictionary has arrived; Qt highlights it within the call, so the
    // marks can be read at once.
    editor->setPlainText(text);
    QCOMPARE(underlinedWords(editor), expected);
    QCOMPARE(editor->spellingErrorCount(), int(expected.size()));
}

// Typing re-highlights the same block many times; the count stays the
// number of words underlined.
// The count grows with every rejected word highlighted, also when its block
// is highlighted again while the user types; a full re-highlight (here the
// editor made read-only and editable again) starts it from 0.
void TestSpellCheck::errorCountRunsUntilTheNextFullHighlight()
{
    SpellStyle style(affix + QLatin1Char('|') + dic);
    FieldApp app(twoTextFields(), "{focus \"4\"}");
    QVERIFY(viewReadyForKeys(app.view()));
    WTextEdit *editor = editorOf(app, 4);
    QVERIFY(editor);
    QTRY_VERIFY(editor->dictionary());
    editor->setPlainText(QStringLiteral("wrnog"));
    QCOMPARE(editor->spellingErrorCount(), 1);
    editor->moveCursor(QTextCursor::End);
    // The blank changes the block, so it is highlighted again and wrnog is counted a second time
    // although it is the only word underlined.
    type(editor, QStringLiteral(" "));
    QCOMPARE(editor->spellingErrorCount(), 2);
    QCOMPARE(editor->property("spellingErrorCount").toInt(), 2);
    app.order("{un 5 {{uneditable \"1\"}}}");
    QCOMPARE(editor->spellingErrorCount(), 0);
    app.order("{un 5 {{uneditable \"0\"}}}");
    QCOMPARE(editor->spellingErrorCount(), 1);
}

void TestSpellCheck::readOnlyRemovesUnderlines()
{
    SpellStyle style(affix + QLatin1Char('|') + dic);
    FieldApp app(twoTextFields());
    WTextEdit *editor = editorOf(app, 4);
    QVERIFY(editor);
    QTRY_VERIFY(editor->dictionary());
    editor->setPlainText(QStringLiteral("wrnog text"));
    QCOMPARE(underlinedWords(editor), QStringList{QStringLiteral("wrnog")});
    app.order("{un 5 {{uneditable \"1\"}}}");
    QCOMPARE(underlinedWords(editor), QStringList());
    QCOMPARE(editor->spellingErrorCount(), 0);
    // Nothing has changed the text in between: making the field editable again must bring the
    // marks back by itself.
    app.order("{un 5 {{uneditable \"0\"}}}");
    QCOMPARE(underlinedWords(editor), QStringList{QStringLiteral("wrnog")});
}

void TestSpellCheck::menuEntries()
{
    SpellStyle style(affix + QLatin1Char('|') + dic);
    FieldApp app(twoTextFields());
    WTextEdit *editor = editorOf(app, 4);
    QVERIFY(editor);
    QTRY_VERIFY(editor->dictionary());
    // By column, xq is at 0 to 1, wrnog at 3 to 7 and don't at 9 to 13.
    editor->setPlainText(QStringLiteral("xq wrnog don't qzxwvkjjj"));
    int start = -1;
    QCOMPARE(editor->spellWordAt(1, &start), QStringLiteral("xq"));
    // Starts as true, so a false afterwards shows that the call has written it.
    bool offered = true;
    // Two letters: underlined but no entries.
    QVERIFY(underlinedWords(editor).contains(QStringLiteral("xq")));
    QVERIFY(editor->spellingEntries(QStringLiteral("xq"), &offered).isEmpty());
    QVERIFY(!offered);
    QCOMPARE(editor->spellWordAt(5, &start), QStringLiteral("wrnog"));
    QCOMPARE(start, 3);
    const QStringList suggestions = editor->spellingEntries(QStringLiteral("wrnog"), &offered);
    QVERIFY(offered);
    QVERIFY(suggestions.contains(QStringLiteral("wrong")));
    // Column 12 is the apostrophe, which belongs to the word.
    QCOMPARE(editor->spellWordAt(12, &start), QStringLiteral("don't"));
    // A correct word offers no entries, and further down a wrong one offers none either while the
    // field is read-only.
    editor->spellingEntries(QStringLiteral("don't"), &offered);
    QVERIFY(!offered);
    // A blank has no word.
    QCOMPARE(editor->spellWordAt(2, &start), QString());
    app.order("{un 5 {{uneditable \"1\"}}}");
    editor->spellingEntries(QStringLiteral("wrnog"), &offered);
    QVERIFY(!offered);
}

// A word is underlined whole, marks and all, and the context menu takes
// the same word from any of its characters.
void TestSpellCheck::wordsKeepTheirMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("underlined");
    QTest::newRow("combining diaeresis")
        << QStringLiteral("a nai\u0308ve idea") << QStringList{QStringLiteral("nai\u0308ve")};
    QTest::newRow("combining acute at the end")
        << QStringLiteral("the cafe\u0301") << QStringList{QStringLiteral("cafe\u0301")};
    // The vowel signs and the virama are marks, not letters; a split at them would cut each word
    // in pieces. Both words are unknown to the English dictionary.
    QTest::newRow("Devanagari signs and virama")
        << QStringLiteral("\u0939\u093F\u0928\u094D\u0926\u0940 \u092D\u093E\u0937\u093E")
        << QStringList{QStringLiteral("\u0939\u093F\u0928\u094D\u0926\u0940"),
                       QStringLiteral("\u092D\u093E\u0937\u093E")};
    // Digit and underscore are part of wrn_og2, while don't is one correct word and stays
    // unmarked.
    QTest::newRow("digits, underscore, apostrophe")
        << QStringLiteral("wrn_og2 don't") << QStringList{QStringLiteral("wrn_og2")};
    // Joining punctuation other than the underscore parts two words.
    QTest::newRow("undertie") << QStringLiteral("wrnog\u203Ftext")
                              << QStringList{QStringLiteral("wrnog")};
}

void TestSpellCheck::wordsKeepTheirMarks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, underlined);
    SpellStyle style(affix + QLatin1Char('|') + dic);
    FieldApp app(twoTextFields());
    WTextEdit *editor = editorOf(app, 4);
    QVERIFY(editor);
    QTRY_VERIFY(editor->dictionary());
    editor->setPlainText(text);
    QCOMPARE(underlinedWords(editor), underlined);
    QCOMPARE(editor->spellingErrorCount(), int(underlined.size()));
    qsizetype from = 0;
    for (const QString &word : std::as_const(underlined)) {
        const int at = int(text.indexOf(word, from));
        QVERIFY(at >= 0);
        from = at + word.size();
        // Any column of the word, on a mark as well, must give the whole word and its first
        // column.
        for (int column = at; column < from; ++column) {
            int start = -1;
            QCOMPARE(editor->spellWordAt(column, &start), word);
            QCOMPARE(start, at);
        }
    }
    // This is -1 in the rows without the undertie. A column on the tie has no word, and the start
    // may be passed as null.
    const qsizetype tie = text.indexOf(QChar(0x203F));
    if (tie >= 0)
        QCOMPARE(editor->spellWordAt(int(tie), nullptr), QString());
}

void TestSpellCheck::replacingKeepsParagraphBreak_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("misspelled");
    QTest::addColumn<QString>("replaced");
    QTest::newRow("plain letters") << QStringLiteral("one wrnog\ntwo") << QStringLiteral("wrnog")
                                   << QStringLiteral("one wrong\ntwo");
    // The mark makes the word one character longer than its cursor steps.
    QTest::newRow("combining mark, end of paragraph")
        << QStringLiteral("one wrno\u0308g\ntwo") << QStringLiteral("wrno\u0308g")
        << QStringLiteral("one wrong\ntwo");
    // Six cursor steps would take the blank along and leave "one wrongtwo".
    QTest::newRow("combining mark, inside a line")
        << QStringLiteral("one wrno\u0308g two") << QStringLiteral("wrno\u0308g")
        << QStringLiteral("one wrong two");
}

void TestSpellCheck::replacingKeepsParagraphBreak()
{
    QFETCH(QString, text);
    QFETCH(QString, misspelled);
    QFETCH(QString, replaced);
    SpellStyle style(affix + QLatin1Char('|') + dic);
    FieldApp app(twoTextFields());
    WTextEdit *editor = editorOf(app, 4);
    QVERIFY(editor);
    QTRY_VERIFY(editor->dictionary());
    editor->setPlainText(text);
    int start = -1;
    // Column 6 is the n of the word, which starts at 4 in all three rows.
    const QString word = editor->spellWordAt(6, &start);
    QCOMPARE(word, misspelled);
    // The length counts the characters of the string: the word with the mark has 6 but takes 5
    // cursor steps. It ends at 10, where the paragraph break stands in the second row; a sixth
    // step would remove the break and join the two lines.
    editor->replaceWord(0, start, int(word.size()), QStringLiteral("wrong"));
    QCOMPARE(editor->toPlainText(), replaced);
    QCOMPARE(underlinedWords(editor), QStringList());
    // No full re-highlight: the count keeps the word it counted before.
    QCOMPARE(editor->spellingErrorCount(), 1);
}

// Words added by the user, ASCII or not, are known again after the
// dictionaries were released and loaded anew.
void TestSpellCheck::addedWordsSurviveAFreshLoad()
{
    const QString specification = affix + QLatin1Char('|') + dic;
    const QStringList added = {QStringLiteral("Zorblatt"), QStringLiteral("Gr\u00fc\u00dfwort")};
    {
        SpellStyle style(specification);
        FieldApp app(twoTextFields());
        WTextEdit *editor = editorOf(app, 4);
        QVERIFY(editor);
        QTRY_VERIFY(editor->dictionary());
        editor->setPlainText(added.join(QLatin1Char(' ')));
        QCOMPARE(editor->spellingErrorCount(), 2);
        for (const QString &word : added)
            editor->addToDictionary(word);
        // The added words are now correct and the count has been taken anew, so it falls from 2 to
        // 0 without the text being set again.
        QCOMPARE(editor->spellingErrorCount(), 0);
        // The other field shares the dictionary.
        WTextEdit *other = editorOf(app, 6);
        other->setPlainText(added.first());
        QCOMPARE(other->spellingErrorCount(), 0);
    }
    // The editors are gone by now; with the dictionaries released, the check below rests on the
    // word list in the file.
    deleteLoadedDictionaries();
    QFile list(dictionariesPath() + QStringLiteral("/custom-en_US.dic"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    // One word per line in UTF-8, in the order added, with a line end after the last. The exact
    // comparison works because init() removed any earlier list.
    QCOMPARE(QString::fromUtf8(list.readAll()), added.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // Built directly from the two files, with no mention of the word list: it has to find
    // custom-en_US.dic by itself.
    FHunspell fresh(affix, dic);
    for (const QString &word : added)
        QVERIFY(fresh.spell(word));
}

// The test-automation reset frees the dictionaries under living editors.
void TestSpellCheck::releasedDictionariesAreDroppedByEditors()
{
    SpellStyle style(affix + QLatin1Char('|') + dic);
    FieldApp app(twoTextFields(), "{focus \"4\"}");
    WTextEdit *editor = editorOf(app, 4);
    QVERIFY(editor);
    QTRY_VERIFY(editor->dictionary());
    editor->setPlainText(QStringLiteral("wrnog"));
    deleteLoadedDictionaries();
    // Editor and highlighter each hold a pointer to the shared dictionary. Both must be cleared,
    // or the next highlight would use freed memory.
    QCOMPARE(editor->dictionary(), nullptr);
    QCOMPARE(editor->spellHighlighter()->dictionary(), nullptr);
    editor->moveCursor(QTextCursor::End);
    type(editor, QStringLiteral(" morre"));
    bool offered = true;
    editor->spellingEntries(QStringLiteral("morre"), &offered);
    QVERIFY(!offered);
    // The 1 counted for wrnog before the release is gone too.
    QCOMPARE(editor->spellingErrorCount(), 0);
}

void TestSpellCheck::syntaxHighlightingExcludesSpelling()
{
    SpellStyle style(affix + QLatin1Char('|') + dic, QStringLiteral("per"));
    FieldApp app(twoTextFields());
    WTextEdit *editor = editorOf(app, 4);
    QVERIFY(editor);
    // Both styles are set, and syntax highlighting wins: there is no spell highlighter and no load
    // is left pending.
    QVERIFY(editor->syntaxHighlighter());
    QCOMPARE(editor->spellHighlighter(), nullptr);
    // -1 means that there is no spell checking, while 0 would mean no errors.
    QCOMPARE(editor->spellingErrorCount(), -1);
    QVERIFY(!isDictionaryPending(affix + QLatin1Char('|') + dic));
}

void TestSpellCheck::download()
{
    DictionaryServer server;
    // Port 0 lets the system choose a free port, which serverPort() then tells.
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    server.files.insert("/d/en_US.aff", fileContent(affix));
    server.files.insert("/d/en_US.dic", fileContent(dic));
    const QString base = QStringLiteral("http://127.0.0.1:%1/d/").arg(server.serverPort());
    const QString specification =
        base + QStringLiteral("en_US.aff|") + base + QStringLiteral("en_US.dic");
    SpellStyle style(specification);
    FieldApp app(twoTextFields());
    WTextEdit *first = editorOf(app, 4);
    WTextEdit *second = editorOf(app, 6);
    QVERIFY(first && second);
    QVERIFY(isDictionaryPending(specification));
    QTRY_VERIFY_WITH_TIMEOUT(first->dictionary(), 20000);
    QCOMPARE(second->dictionary(), first->dictionary());
    // One request for each of the two files, not for each field.
    QCOMPARE(server.requests, 2);
    first->setPlainText(QStringLiteral("wrnog"));
    QCOMPARE(first->spellingErrorCount(), 1);
    // The path follows from the URL, so the test can work it out without the downloader that wrote
    // the file.
    const QString cached = SpellDictionaryDownloader::cacheFilePath(QUrl(base + "en_US.dic"));
    QVERIFY(QFile::exists(cached));
    QVERIFY(cached.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
}

// The answers are the words that the lambda in the test slot understands; ok leaves the file as it
// is. BASE stands for the server's address, whose port is known only once it listens.
void TestSpellCheck::failedDownloads_data()
{
    QTest::addColumn<QString>("affixAnswer");
    QTest::addColumn<QString>("dicAnswer");
    // Without the dictionary file the load stays pending; without the affix
    // file it ends with no dictionary.
    QTest::addColumn<bool>("pending");
    QTest::addColumn<QString>("logged");
    QTest::newRow("dictionary 404") << "ok"
                                    << "404" << true << QString();
    QTest::newRow("dictionary 500") << "ok"
                                    << "500" << true << QString();
    // The server sends no Location with the 301, so there is nowhere to go and no file arrives.
    QTest::newRow("dictionary moved away") << "ok"
                                           << "301" << true << QString();
    QTest::newRow("dictionary cut off mid-body") << "ok"
                                                 << "truncated" << true << QString();
    QTest::newRow("dictionary cache file unwritable")
        << "ok"
        << "unwritable" << true << QStringLiteral("Cannot write downloaded dictionnary file.");
    // The limit is 64 * 1024 * 1024 = 67108864 bytes; the server announces far more.
    QTest::newRow("dictionary without end")
        << "ok"
        << "endless" << true
        << QStringLiteral("Dictionary download of BASEen_US.dic stopped: it is larger than "
                          "67108864 bytes.");
    QTest::newRow("both 404") << "404"
                              << "404" << true << QString();
    QTest::newRow("affix 404") << "404"
                               << "ok" << false << QString();
    QTest::newRow("affix cut off mid-body") << "truncated"
                                            << "ok" << false << QString();
    QTest::newRow("affix cache file unwritable")
        << "unwritable"
        << "ok" << false << QStringLiteral("Cannot write downloaded affix file.");
    QTest::newRow("affix without end")
        << "endless"
        << "ok" << false
        << QStringLiteral("Dictionary download of BASEen_US.aff stopped: it is larger than "
                          "67108864 bytes.");
}

// A failed download is not logged; only an unwritable cache file is. A
// pending load keeps its editors and every later one waiting until the
// dictionaries are reset; a load without its affix file ends, and a later
// request loads anew.
void TestSpellCheck::failedDownloads()
{
    QFETCH(QString, affixAnswer);
    QFETCH(QString, dicAnswer);
    QFETCH(bool, pending);
    QFETCH(QString, logged);
    DictionaryServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const QString base = QStringLiteral("http://127.0.0.1:%1/f/").arg(server.serverPort());
    logged.replace(QLatin1String("BASE"), base);
    const QString specification =
        base + QStringLiteral("en_US.aff|") + base + QStringLiteral("en_US.dic");
    QStringList blocked;
    // Puts the good file in place first and then spoils the answer as asked; ok matches no branch
    // and changes nothing.
    const auto answer = [&](const QByteArray &path, const QString &how, const QString &source) {
        server.files.insert(path, fileContent(source));
        if (how == QLatin1String("404"))
            server.files.remove(path);
        else if (how == QLatin1String("500"))
            server.statuses.insert(path, "500 Internal Server Error");
        else if (how == QLatin1String("301"))
            server.statuses.insert(path, "301 Moved Permanently");
        else if (how == QLatin1String("truncated"))
            server.truncated.insert(path);
        else if (how == QLatin1String("endless"))
            server.endless.insert(path);
        else if (how == QLatin1String("unwritable")) {
            // A folder where the cache file would go.
            const QString cached = SpellDictionaryDownloader::cacheFilePath(
                QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()) +
                     QString::fromLatin1(path)));
            // A folder cannot be opened for writing as a file, so saving the download fails
            // although the transfer succeeds.
            QVERIFY(QDir().mkpath(cached));
            blocked << cached;
        }
    };
    answer("/f/en_US.aff", affixAnswer, affix);
    answer("/f/en_US.dic", dicAnswer, dic);
    SpellStyle style(specification);
    // Set up before the fields, whose building starts the downloads; the shared manager reports
    // each of them, failed ones too.
    QSignalSpy finished(ConnectionHost::instance()->networkAccessManager(),
                        &QNetworkAccessManager::finished);
    {
        FieldApp app(twoTextFields());
        WTextEdit *editor = editorOf(app, 4);
        WTextEdit *second = editorOf(app, 6);
        QVERIFY(editor && second);
        // Both replies must be over before the state is judged, whether they came whole, failed or
        // were stopped by the client. The count of requests then shows that the second field asked
        // for nothing of its own.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 20000);
        QCOMPARE(server.requests, 2);
        if (pending) {
            QVERIFY(!editor->isSpellCheckerReady());
            QVERIFY(!second->isSpellCheckerReady());
            QVERIFY(isDictionaryPending(specification));
        } else {
            // The load may end a little after the last reply, so this is waited for; the second
            // editor must be ready by the same moment.
            QTRY_VERIFY(editor->isSpellCheckerReady());
            QVERIFY(second->isSpellCheckerReady());
            QVERIFY(!isDictionaryPending(specification));
        }
        QCOMPARE(editor->dictionary(), nullptr);
        QVERIFY(!loadedDictionary(specification));
        QStringList texts;
        for (const LogMessage &record : app.host.records) {
            // Other records of the host do not matter here. The two beginnings cover every message
            // named in the rows, so an unexpected one of these kinds fails the comparison.
            if (record.text.startsWith(QLatin1String("Cannot")) ||
                record.text.startsWith(QLatin1String("Dictionary")))
                texts << record.text;
        }
        QCOMPARE(texts, logged.isEmpty() ? QStringList() : QStringList{logged});
    }
    // The server mends its files.
    for (const QString &folder : std::as_const(blocked))
        QVERIFY(QDir(folder).removeRecursively());
    server.files.insert("/f/en_US.aff", fileContent(affix));
    server.files.insert("/f/en_US.dic", fileContent(dic));
    // Putting the bodies back is not enough: a path still listed in one of these three would go on
    // giving its bad answer.
    server.statuses.clear();
    server.truncated.clear();
    server.endless.clear();
    if (pending) {
        // Later editors wait on the same load, which never ends.
        FieldApp waiting(twoTextFields());
        QVERIFY(!editorOf(waiting, 4)->isSpellCheckerReady());
        QVERIFY(isDictionaryPending(specification));
        // The test-automation reset lets a new load start.
        deleteLoadedDictionaries();
    }
    FieldApp again(twoTextFields());
    WTextEdit *editor = editorOf(again, 4);
    QVERIFY(editor);
    QTRY_VERIFY_WITH_TIMEOUT(editor->dictionary(), 20000);
    QCOMPARE(editorOf(again, 6)->dictionary(), editor->dictionary());
    // Two requests for the spoiled load and two for the new one. A file that came well the first
    // time is fetched again, and the waiting fields added no request.
    QCOMPARE(server.requests, 4);
}

// An empty name means that no path may be given at all.
void TestSpellCheck::cacheFileStaysInItsFolder_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("http://h/a/en.dic") << QStringLiteral("en.dic");
    // %2F is a slash once decoded, so this single last segment holds two steps up; only the part
    // behind the last slash may be kept.
    QTest::newRow("encoded dot-dot slash")
        << QStringLiteral("http://h/a/..%2F..%2Fevil.dic") << QStringLiteral("evil.dic");
    QTest::newRow("encoded backslash")
        << QStringLiteral("http://h/a/..%5C..%5Cevil.dic") << QStringLiteral("evil.dic");
    // Decoded, this is the parent folder and not the name of a file.
    QTest::newRow("encoded dot-dot alone") << QStringLiteral("http://h/a/%2E%2E") << QString();
    QTest::newRow("trailing slash") << QStringLiteral("http://h/a/") << QString();
}

void TestSpellCheck::cacheFileStaysInItsFolder()
{
    QFETCH(QString, url);
    QFETCH(QString, name);
    const QString path = SpellDictionaryDownloader::cacheFilePath(QUrl(url));
    if (name.isEmpty()) {
        QVERIFY(path.isEmpty());
        return;
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QCOMPARE(QFileInfo(path).fileName(), name);
    // The slash at the end of the prefix matters: a neighbouring folder whose name merely begins
    // with dictionaries would not match.
    QVERIFY(QDir::cleanPath(path).startsWith(cache + QStringLiteral("/dictionaries/")));
    // The path holds no step up or double slash that would have to be resolved first.
    QCOMPARE(QDir::cleanPath(path), path);
    // Two URLs with the same last segment keep two files.
    const QString other =
        SpellDictionaryDownloader::cacheFilePath(QUrl(url + QStringLiteral("?v=2")));
    // The query helps to tell files apart, so the second URL does not overwrite the file of the
    // first.
    QVERIFY(other != path);
}

MOX_ISOLATED_TEST_MAIN(TestSpellCheck, QApplication)
#include "tst_spellcheck.moc"
