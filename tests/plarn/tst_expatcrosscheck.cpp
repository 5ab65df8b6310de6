// The tokenizer's view of every fixture, compared with what Python's expat
// reports for the same file.

#include "tokenrecorder.h"

#include "../common/isolatedhome.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// Expat-comparable events: names, decoded attribute values and text inside
// the root, comments, instructions and their start positions.
class ExpatView : public PLXmlContentHandler
{
public:
    bool processingInstruction(const PLXmlName &target, const PLXmlContentFragment &f) override
    {
        const QString name = target.toString();
        if (name == u"xml")
            return true; // expat reports the declaration apart
        QString data = f.toString();
        data = data.mid(2 + name.size());
        data.chop(2);
        qsizetype i = 0;
        while (i < data.size() && isXmlSpace(data.at(i)))
            ++i;
        events.append(QJsonArray{"P", name, data.mid(i), double(f.getStartPos())});
        return true;
    }
    bool startElementStart(const PLXmlName &name, qint64 pos) override
    {
        ++m_depth;
        m_start = QJsonArray{"S", name.toString(), double(pos)};
        m_attributes = QJsonArray();
        return true;
    }
    bool attribute(const PLXmlName &name, const PLXmlContentFragment &value) override
    {
        m_attributes.append(QJsonArray{
            name.toString(), PLXmlContentHandler::decodeCharacterReferences(value.toString())});
        return true;
    }
    bool startElementEnd(qint64, bool) override
    {
        m_start.append(m_attributes);
        events.append(m_start);
        return true;
    }
    bool characters(const PLXmlContentFragment &f) override
    {
        if (m_depth == 0)
            return true; // expat has no text outside the root
        const QString text = PLXmlContentHandler::decodeCharacterReferences(f.toString());
        if (!events.isEmpty() && events.last().toArray().at(0).toString() == u"T") {
            QJsonArray last = events.last().toArray();
            last[1] = last.at(1).toString() + text;
            events.last() = last;
        } else {
            events.append(QJsonArray{"T", text});
        }
        return true;
    }
    bool endElement(const PLXmlName &name, const PLXmlContentFragment &) override
    {
        --m_depth;
        events.append(QJsonArray{"E", name.toString()});
        return true;
    }
    bool comment(const PLXmlContentFragment &f) override
    {
        const QString text = f.toString();
        events.append(QJsonArray{"C", text.mid(4, text.size() - 7), double(f.getStartPos())});
        return true;
    }
    bool doctypedecl(const PLXmlContentFragment &f) override
    {
        const QStringList words = f.toString().split(QRegularExpression(QStringLiteral("[\\s>]+")));
        events.append(QJsonArray{"D", words.value(1)});
        return true;
    }
    QString errorString() const override { return QString(); }

    QJsonArray events;

private:
    static bool isXmlSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

    QJsonArray m_start;
    QJsonArray m_attributes;
    int m_depth = 0;
};

QString python()
{
    // Debian's interpreter and its expat first.
    if (QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable())
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

} // namespace

class TestExpatCrossCheck : public QObject
{
    Q_OBJECT

private slots:
    void fixtures_data();
    void fixtures();
};

void TestExpatCrossCheck::fixtures_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("chunk");
    for (const QString &name : fixtureNames()) {
        QTest::addRow("%s/whole", qPrintable(name)) << name << 0;
        QTest::addRow("%s/bytes", qPrintable(name)) << name << 1;
    }
}

void TestExpatCrossCheck::fixtures()
{
    QFETCH(QString, fixture);
    QFETCH(int, chunk);
    const QString interpreter = python();
    if (interpreter.isEmpty())
        QSKIP("python3 is not installed");

    QProcess process;
    process.start(interpreter, {QStringLiteral(PLARN_EXPAT_SCRIPT), fixturePath(fixture)});
    QVERIFY2(process.waitForFinished(30000), qPrintable(process.errorString()));
    const QByteArray errors = process.readAllStandardError();
    if (errors.contains("No module named"))
        QSKIP("python3 has no expat module");
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             errors.constData());
    QJsonParseError parseError;
    const QJsonArray expected =
        QJsonDocument::fromJson(process.readAllStandardOutput(), &parseError).array();
    QCOMPARE(parseError.error, QJsonParseError::NoError);
    QVERIFY(!expected.isEmpty());

    const QByteArray data = readFixture(fixture);
    ExpatView view;
    PLXmlFastReader reader(view, true);
    QVERIFY(feedInChunks(reader, data, chunk > 0 ? chunk : int(data.size())));

    const int common = int(qMin(expected.size(), view.events.size()));
    for (int i = 0; i < common; ++i) {
        QVERIFY2(view.events.at(i) == expected.at(i),
                 qPrintable(QStringLiteral("event %1: tokenizer %2, expat %3")
                                .arg(i)
                                .arg(QString::fromUtf8(QJsonDocument(view.events.at(i).toArray())
                                                           .toJson(QJsonDocument::Compact)),
                                     QString::fromUtf8(QJsonDocument(expected.at(i).toArray())
                                                           .toJson(QJsonDocument::Compact)))));
    }
    QCOMPARE(view.events.size(), expected.size());
}

MOX_TEST_GUILESS_MAIN(TestExpatCrossCheck)
#include "tst_expatcrosscheck.moc"
