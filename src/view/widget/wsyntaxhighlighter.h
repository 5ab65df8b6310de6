// Colours the text of a field as form-specification source: keywords,
// strings, comments and the character-cell grid bodies with their field and
// container tags.
#pragma once

#include <QColor>
#include <QPointer>
#include <QSyntaxHighlighter>

class QTextEdit;

class WSyntaxHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    // Block states passed from one block to the next.
    enum State {
        Normal = 0,
        InDouble = 1,
        InSingle = 2,
        InComment = 3,
        InGridHeader = 4,
        InGridBody = 5
    };

    explicit WSyntaxHighlighter(QTextEdit *editor);
    ~WSyntaxHighlighter() override;

    QColor normalColor() const { return m_normal; }
    QColor commentColor() const { return m_comment; }
    QColor stringColor() const { return m_string; }
    QColor keywordColor() const { return m_keyword; }
    QColor delimiterColor() const { return m_delimiter; }
    QColor identifierColor() const { return m_identifier; }

    static bool isKeyword(const QString &upperCaseWord);

protected:
    void highlightBlock(const QString &text) override;

private:
    void highlightKeywords(const QString &text, int from, int to);
    int toggleString(const QString &text, bool open, int segmentStart, int position);
    void colour(int start, int count, const QColor &color);
    void formatDelimiter(int position);

    QColor m_normal;
    QColor m_comment;
    QColor m_string;
    QColor m_keyword;
    QColor m_delimiter;
    QColor m_identifier;
    bool m_InGrid = false;
    bool m_InGrid2 = false;
    bool m_inBrackets = false;
    bool m_inAngles = false;
    bool m_boldMeasured = false;
    bool m_boldKeepsWidth = false;
    QPointer<QTextEdit> m_editor;
};
