// Rich TextEdit fields: the cursor mapping over 1 MB of the editor's own
// HTML beside a plain QString::indexOf over it (the floor), and the spelling
// highlighter over 5,000 words beside Hunspell checking the same words.
#include "../benchmain.h"
#include "view/fields/htmltextwalker.h"
#include "view/widget/spellcheck.h"

#include <QApplication>
#include <QTextEdit>

#include <benchmark/benchmark.h>

namespace {

// Sets two pieces of text work against a simple lower bound, one over a long HTML string and one
// over a word list. megabyteOfHtml and words build their input on first use and keep it, so a
// benchmark and its floor read the same data. The first call of megabyteOfHtml creates a QTextEdit
// and therefore needs the application object made in main. The spelling benchmarks load the
// dictionary from the two paths below, before their loops.
const QString affix = QStringLiteral("/usr/share/hunspell/en_US.aff");
const QString dic = QStringLiteral("/usr/share/hunspell/en_US.dic");

// About 1 MB of HTML as the editor writes it: paragraphs, bold runs,
// entities and empty lines.
const QString &megabyteOfHtml()
{
    static const QString html = [] {
        QString source;
        QString paragraph = QStringLiteral("<p>Some <b>bold</b> text &amp; an entity, then more "
                                           "words in a paragraph of ordinary length.</p><p></p>");
        // The source only has to be long enough to be typical; the editor adds its own markup and
        // styles when it writes the HTML back.
        while (source.size() < 200000)
            source += paragraph;
        QTextEdit edit;
        edit.setHtml(source);
        QString result = edit.toHtml();
        // Doubling stops at the first length of at least 1,048,576 characters, so the result may
        // be well above it: 600,000 would become 1,200,000. It is then several whole documents in
        // a row.
        while (result.size() < (1 << 20))
            result += result;
        return result;
    }();
    return html;
}

QStringList words()
{
    static const QStringList list = [] {
        const QStringList base = {QStringLiteral("the"),     QStringLiteral("quick"),
                                  QStringLiteral("brown"),   QStringLiteral("fox"),
                                  QStringLiteral("jumpd"),   QStringLiteral("over"),
                                  QStringLiteral("lazzy"),   QStringLiteral("dog"),
                                  QStringLiteral("recieve"), QStringLiteral("paragraph")};
        QStringList all;
        // Takes the ten words in turn, 500 times each. Three of them, jumpd, lazzy and recieve,
        // are misspelt, which makes 1,500 of the 5,000.
        for (int i = 0; i < 5000; ++i)
            all << base.at(i % base.size());
        return all;
    }();
    return list;
}

void BM_WalkerOverOneMegabyte(benchmark::State &state)
{
    const QString &html = megabyteOfHtml();
    for (auto _ : state) {
        // Both positions start at the end of the source, so the mapping has to cover the whole
        // text. They are set anew in each pass because a is read back as the result.
        int a = int(html.size());
        int b = a;
        HtmlTextWalker::sourceToPlain(html, a, b);
        benchmark::DoNotOptimize(a);
    }
    // A QString holds two bytes per character, hence the factor.
    state.SetBytesProcessed(state.iterations() * html.size() * 2);
}
BENCHMARK(BM_WalkerOverOneMegabyte)->Unit(benchmark::kMillisecond);

void BM_IndexOfOverOneMegabyte(benchmark::State &state)
{
    const QString &html = megabyteOfHtml();
    for (auto _ : state)
        benchmark::DoNotOptimize(html.indexOf(QLatin1String("<never-there>")));
    state.SetBytesProcessed(state.iterations() * html.size() * 2);
}
BENCHMARK(BM_IndexOfOverOneMegabyte)->Unit(benchmark::kMillisecond);

void BM_RehighlightFiveThousandWords(benchmark::State &state)
{
    FHunspell dictionary(affix, dic);
    QTextEdit edit;
    auto *highlighter = new SpellSyntaxHighlighter(&edit, QStringLiteral("bench"));
    highlighter->setDictionary(&dictionary);
    // Lines of ten words, as typed text would be.
    QString text;
    const QStringList list = words();
    // A line break follows words 9, 19 and so on, which gives 500 lines. The highlighter works
    // line by line, as a line is one text block.
    for (int i = 0; i < list.size(); ++i)
        text += list.at(i) + (i % 10 == 9 ? QLatin1Char('\n') : QLatin1Char(' '));
    edit.setPlainText(text);
    for (auto _ : state) {
        highlighter->rehighlight();
        benchmark::DoNotOptimize(highlighter->spellErrors());
    }
    // Takes the pointer back before the dictionary, a local object, goes out of scope.
    highlighter->setDictionary(nullptr);
    state.SetItemsProcessed(state.iterations() * list.size());
}
BENCHMARK(BM_RehighlightFiveThousandWords)->Unit(benchmark::kMillisecond);

void BM_HunspellSpellFiveThousandWords(benchmark::State &state)
{
    FHunspell dictionary(affix, dic);
    const QStringList list = words();
    for (auto _ : state) {
        // Counting the misses gives the loop a result that depends on each check, so none can be
        // left out.
        int wrong = 0;
        for (const QString &word : list)
            wrong += dictionary.spell(word) ? 0 : 1;
        benchmark::DoNotOptimize(wrong);
    }
    state.SetItemsProcessed(state.iterations() * list.size());
}
BENCHMARK(BM_HunspellSpellFiveThousandWords)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The platform is fixed once the application object exists, so this comes first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
