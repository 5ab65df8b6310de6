// The old content of a file that a put writes over in place, kept until the
// new content is whole, so that a write that fails or is cut off (the
// program killed) gives the file its old content again.
//
// It is kept only in the user's own data folder ("unfinishedPuts"), which no
// other account can write, owner-only, and only the user may read it. Beside
// it an owner-only record names the file (its folder, name and identity),
// the copy (by its identity) and the state each step of the write left the
// file in, whether it puts new content over the old or the old back. Only
// what such a record names goes back, and only over the state the cut write
// left: a file written since keeps its new content, and the user is told
// once where the old one is.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class KeptContent
{
public:
    // How a write over the file ended: Refused leaves it untouched.
    enum class Outcome { Done, Refused, Failed };

    KeptContent() = default;
    // What is kept stays with its record unless dropped: a write that did
    // not end puts it back at the next start.
    ~KeptContent();
    KeptContent(const KeptContent &) = delete;
    KeptContent &operator=(const KeptContent &) = delete;

    // The folder the old content is kept in.
    static QString folder();

    // Keeps the whole content of the target (named name in the folder).
    // False with the reason in errno, nothing kept: EBUSY when another put
    // writes the file now.
    bool keep(int folderFd, const QByteArray &name, int targetFd);
    bool isValid() const { return m_fd >= 0; }
    // The kept copy's name, for the messages.
    QString where() const;
    // The whole content of from over the target's, in steps, each noted in
    // the record. Refused (the reason in errno) when there is no room for
    // it.
    Outcome writeOver(int targetFd, int fromFd) { return write(targetFd, fromFd, true); }
    // The kept content back over the target.
    Outcome putBack(int targetFd) { return write(targetFd, m_fd, false); }
    // The write is done: the record and the old content go.
    void drop();

    // A put begins on the target: the old content of a put over it that was
    // cut off before goes back. The text for the user, empty when there was
    // none (or another put writes it now).
    static QString restoreInto(int targetFd, const QString &path);
    // Run at start: each file of a record gets its old content back. The
    // texts tell the user what was done.
    static QStringList restoreUnfinished();

    // Size, the last write's time and the last change's: what tells the
    // state a write left from what came later.
    struct State
    {
        qint64 size = -1;
        qint64 written[2] = {0, 0};
        qint64 changed[2] = {0, 0};
        bool operator==(const State &other) const;
    };

private:
    enum class Match { Untouched, Ours, Changed };

    Outcome write(int targetFd, int fromFd, bool newContent);
    template<typename Change>
    bool step(int targetFd, int readerFd, qint64 lowest, qint64 highest, qint64 end,
              const char *data, Change change);
    bool clear(int targetFd, int readerFd, qint64 from, qint64 to);
    bool note();
    bool adopt(int recordsFd, const QByteArray &recordName, QString *problem);
    Match match(const State &state, int readerFd) const;
    bool holdsSteps(const State &state, int readerFd) const;
    bool holdsStep(const State &state, int readerFd) const;
    bool holdsOld(int readerFd, qint64 from, qint64 to) const;
    QString settle(int targetFd, const QString &path);
    QString tellKept(const QString &path);
    void dropRecord();
    void close();

    int m_recordsFd = -1;
    int m_recordFd = -1;
    int m_fd = -1;
    QByteArray m_recordName;
    QByteArray m_keptName;
    // The file's folder (as it was reached when the write began), its name
    // there and its identity; the copy's identity and size.
    QByteArray m_folder;
    QByteArray m_name;
    QByteArray m_identity;
    QByteArray m_keptIdentity;
    qint64 m_keptSize = -1;
    // The write under way puts new content over the old one, which the file
    // held in the state m_untouched before (else it puts the old one back).
    bool m_newContent = false;
    State m_untouched;
    // The state after the last step, and the step under way: the two sizes
    // it may leave and when it began.
    State m_current;
    bool m_pending = false;
    qint64 m_lowest = 0;
    qint64 m_highest = 0;
    qint64 m_began[2] = {0, 0};
    // What the steps wrote: the file's bytes up to m_done, by their print;
    // from m_end on (the last step's end) the file holds what it held
    // before the write: putting the old content back, the bytes of m_rest's
    // print.
    qint64 m_done = 0;
    qint64 m_end = 0;
    quint64 m_print = 0;
    quint64 m_rest = 0;
    // Where the record keeps the prints of the pages of the step under way
    // (from m_done on) that are not the kept copy's, and those read from
    // it.
    qint64 m_unitsAt = -1;
    QList<quint64> m_units;
    // The write is done: what it kept goes.
    bool m_finished = false;
};
