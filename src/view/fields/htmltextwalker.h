// Maps cursor positions between the HTML source of a rich text and the text
// it shows: a small reader that rebuilds the shown text from the source and
// notes where each position falls.
#pragma once

#include <QString>

class HtmlTextWalker
{
public:
    enum Direction { PlainToSource, SourceToPlain };

    // The plain text is accepted for symmetry with the callers; the walk
    // needs only the source.
    HtmlTextWalker(const QString &plainText, const QString &source);

    void setDirection(Direction direction) { m_direction = direction; }
    Direction direction() const { return m_direction; }

    // Walks until both targets are passed or the source ends. Each result
    // keeps its incoming value when its target is never met. True when the
    // walk stopped because the targets were passed.
    bool walkTo(int targetA, int targetB, int &resultA, int &resultB);

    // The shown text rebuilt so far (one "$" per entity).
    const QString &produced() const { return m_produced; }
    int readCount() const { return m_read; }

    // Both directions over one source; positions out of reach stay.
    static void plainToSource(const QString &source, int &a, int &b);
    static void sourceToPlain(const QString &source, int &a, int &b);

private:
    enum StepResult { Finished, Read, End };

    StepResult step();
    // Each returns false when the walk is to stop (finished or at the end).
    bool readTag();
    bool readEntity();
    bool readText();
    void produce(QChar c);
    // Does what step() would do for each character from m_read up to stop,
    // none of them producing anything but, when `producing`, itself: the
    // targets are set as the single steps would set them. False when a target
    // ends the walk on the way (m_read then stands there).
    bool skipTo(int stop, bool producing);

    Direction m_direction = PlainToSource;
    const QString m_source;
    int m_read = 0;
    QChar m_current;
    // Inside script or style: their text is not shown.
    bool m_skippedElement = false;
    QString m_produced;
    // The length of the shown text; the static mappings need only that and
    // keep no text.
    int m_producedCount = 0;
    bool m_keepProduced = true;
    bool m_emptyParagraph = false;
    bool m_blockSeen = false;
    bool m_finished = false;
    int m_targetA = 0;
    int m_targetB = 0;
    int *m_resultA = nullptr;
    int *m_resultB = nullptr;
};
