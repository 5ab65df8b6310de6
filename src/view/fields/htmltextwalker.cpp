#include "view/fields/htmltextwalker.h"

namespace {

bool isSkippedElement(const QString &tag)
{
    return tag == QLatin1String("script") || tag == QLatin1String("style");
}

} // namespace

HtmlTextWalker::HtmlTextWalker(const QString &, const QString &source)
    : m_source(source)
{}

void HtmlTextWalker::plainToSource(const QString &source, int &a, int &b)
{
    HtmlTextWalker walker(QString(), source);
    walker.setDirection(PlainToSource);
    const int targetA = a;
    const int targetB = b;
    walker.walkTo(targetA, targetB, a, b);
}

void HtmlTextWalker::sourceToPlain(const QString &source, int &a, int &b)
{
    HtmlTextWalker walker(QString(), source);
    walker.setDirection(SourceToPlain);
    const int targetA = a;
    const int targetB = b;
    walker.walkTo(targetA, targetB, a, b);
}

HtmlTextWalker::StepResult HtmlTextWalker::step()
{
    const int counter = m_direction == PlainToSource ? int(m_produced.size()) : m_read;
    const int other = m_direction == PlainToSource ? m_read : int(m_produced.size());
    if (counter == m_targetA)
        *m_resultA = other;
    if (counter == m_targetB)
        *m_resultB = other;
    if (counter >= m_targetA && counter >= m_targetB) {
        m_finished = true;
        return Finished;
    }
    if (m_read >= m_source.size())
        return End;
    m_current = m_source.at(m_read++);
    return Read;
}

void HtmlTextWalker::produce(QChar c)
{
    m_produced.append(c);
}

bool HtmlTextWalker::walkTo(int targetA, int targetB, int &resultA, int &resultB)
{
    m_targetA = targetA;
    m_targetB = targetB;
    m_resultA = &resultA;
    m_resultB = &resultB;
    m_finished = false;
    for (;;) {
        if (step() != Read)
            return m_finished;
        bool more = true;
        if (m_current == QLatin1Char('<'))
            more = readTag();
        else if (m_current == QLatin1Char('&'))
            more = readEntity();
        else if (m_current != QLatin1Char('\n'))
            more = readText();
        if (!more)
            return m_finished;
    }
}

bool HtmlTextWalker::readTag()
{
    QString text;
    for (;;) {
        if (step() != Read)
            return false;
        if (m_current == QLatin1Char('>'))
            break;
        text.append(m_current);
    }
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const QString name = (blank < 0 ? text : text.left(blank)).toLower();
    if (name == QLatin1String("br")) {
        // Qt writes an empty paragraph as a paragraph holding one br: the
        // paragraph already gave the line feed.
        if (!m_emptyParagraph)
            produce(QLatin1Char('\n'));
        m_emptyParagraph = false;
    } else if (name == QLatin1String("p") || name == QLatin1String("li")) {
        // An empty paragraph that opens the document produced nothing but
        // still ends a line.
        if (!m_produced.isEmpty() || m_blockSeen)
            produce(QLatin1Char('\n'));
        m_blockSeen = true;
        m_emptyParagraph =
            name == QLatin1String("p") && text.contains(QLatin1String("-qt-paragraph-type:empty"));
    } else {
        m_emptyParagraph = false;
    }
    m_currentTag = name;
    return true;
}

bool HtmlTextWalker::readEntity()
{
    m_emptyParagraph = false;
    for (;;) {
        if (m_read >= m_source.size())
            break;
        const StepResult result = step();
        if (result != Read)
            return false;
        if (m_current == QLatin1Char(';'))
            break;
    }
    produce(QLatin1Char('$'));
    return true;
}

bool HtmlTextWalker::readText()
{
    m_emptyParagraph = false;
    const bool skipped = isSkippedElement(m_currentTag);
    for (;;) {
        if (!skipped)
            produce(m_current);
        if (m_read >= m_source.size())
            return true;
        const QChar next = m_source.at(m_read);
        if (next == QLatin1Char('<') || next == QLatin1Char('&'))
            return true;
        if (step() != Read)
            return false;
    }
}
