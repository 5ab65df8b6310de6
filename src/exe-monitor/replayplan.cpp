#include "exe-monitor/replayplan.h"

#include "regularfile.h"

#include <QFile>
#include <QPromise>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstring>

namespace {

// The text from the n-th ':'-separated field on (0-based); empty when the
// line has fewer fields.
QString fieldsFrom(const QString &line, int n)
{
    qsizetype from = 0;
    for (int i = 0; i < n; ++i) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'), from);
        if (colon < 0)
            return QString();
        from = colon + 1;
    }
    return line.mid(from);
}

QString field(const QString &line, int n)
{
    return fieldsFrom(line, n).section(QLatin1Char(':'), 0, 0);
}

// The file's lines as text, without their line feed and a carriage return
// before it; a line longer than the bound, or more of the file than it, ends
// the reading.
class LineReader
{
public:
    explicit LineReader(QFile &file)
        : m_file(file)
    {}

    // False at the end of the file, or when a bound was met (outcome says).
    bool next(QString &line)
    {
        QByteArray bytes;
        for (;;) {
            if (m_at == m_buffer.size() && !fill())
                break;
            const char *start = m_buffer.constData() + m_at;
            const qsizetype left = m_buffer.size() - m_at;
            const auto *feed = static_cast<const char *>(std::memchr(start, '\n', size_t(left)));
            const qsizetype taken = feed ? feed - start : left;
            if (bytes.size() + taken > ReplayPlan::MaxLineBytes) {
                m_outcome = ReplayPlan::LineTooLong;
                return false;
            }
            bytes.append(start, taken);
            m_at += taken;
            if (feed) {
                ++m_at;
                return finish(bytes, line);
            }
        }
        if (m_outcome != ReplayPlan::Read || (bytes.isEmpty() && !m_partial))
            return false;
        m_partial = false;
        return finish(bytes, line);
    }

    ReplayPlan::Outcome outcome() const { return m_outcome; }

private:
    bool fill()
    {
        if (m_read >= ReplayPlan::MaxFileBytes) {
            // It grew past the bound while it was read.
            if (!m_file.atEnd())
                m_outcome = ReplayPlan::TooLarge;
            return false;
        }
        m_buffer.resize(1 << 20);
        const qint64 got = m_file.read(m_buffer.data(), m_buffer.size());
        if (got < 0)
            m_outcome = ReplayPlan::Unreadable;
        m_buffer.resize(got > 0 ? got : 0);
        m_at = 0;
        m_read += m_buffer.size();
        // A last line without its line feed still counts.
        if (got > 0)
            m_partial = m_buffer.at(m_buffer.size() - 1) != '\n';
        return got > 0;
    }

    static bool finish(QByteArray &bytes, QString &line)
    {
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        line = bytes.isEmpty() ? QString() : QString::fromUtf8(bytes);
        return true;
    }

    QFile &m_file;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    qint64 m_read = 0;
    bool m_partial = false;
    ReplayPlan::Outcome m_outcome = ReplayPlan::Read;
};

} // namespace

void readReplayPlan(QPromise<ReplayPlan> &promise, const QString &path, int logTimeout)
{
    ReplayPlan plan;
    QFile file;
    if (!openRegularFile(file, path)) {
        plan.outcome = ReplayPlan::Unreadable;
        promise.addResult(plan);
        return;
    }
    if (file.size() > ReplayPlan::MaxFileBytes) {
        plan.outcome = ReplayPlan::TooLarge;
        promise.addResult(plan);
        return;
    }
    static const QRegularExpression versionPattern(QStringLiteral(".*UCVersion \"([^\"]+)\".*"));
    LineReader reader(file);
    // Every line of the file, continuation lines too, may carry an Omnivue
    // log's web-client version.
    const auto nextLine = [&](QString &line) {
        if (promise.isCanceled() || !reader.next(line))
            return false;
        const QString text = fieldsFrom(line, 3);
        if (text.startsWith(QLatin1String("meta Client"))) {
            const QRegularExpressionMatch match = versionPattern.match(text);
            if (match.hasMatch())
                plan.webClientVersions.append(match.captured(1));
        }
        return true;
    };
    const auto add = [&plan](ReplayAction::Kind kind, int source, const QString &text = QString(),
                             int delay = 0) {
        plan.actions.append({kind, source, text, delay});
    };

    // The sources whose connection the table holds at this point.
    QSet<int> known;
    int connections = 0;
    qsizetype lastStep = -1;
    QString line;
    while (nextLine(line)) {
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("LOGVERSION=2"))) {
            plan.mode = 2;
            continue;
        }
        if (line.startsWith(QLatin1String("om"))) {
            // A continuation before the first step has nothing to join.
            if (lastStep >= 0)
                plan.actions[lastStep].text += QLatin1Char('\n') + line;
            continue;
        }
        const int source = field(line, 0).toInt(nullptr, 10);
        const QString kind = field(line, 1);
        int delay = 0;
        QString text;
        if (plan.mode == 2) {
            delay = logTimeout == -1 ? field(line, 2).toInt(nullptr, 10) : logTimeout;
            text = fieldsFrom(line, 3);
        } else {
            delay = logTimeout == -1 ? 1000 : logTimeout;
            text = fieldsFrom(line, 2);
        }
        // A timer refuses a negative time, which would end the pacing for good.
        delay = std::max(delay, 0);
        if (!known.contains(source) && text == QLatin1String("NEW")) {
            known.insert(source);
            if (plan.mode == 1 && ++connections > ReplayPlan::MaxConnections) {
                plan.outcome = ReplayPlan::TooManyConnections;
                break;
            }
            add(plan.mode == 2 ? ReplayAction::Enter : ReplayAction::Connect, source);
            continue;
        }
        if (known.contains(source) && text == QLatin1String("end of connection")) {
            lastStep = plan.actions.size();
            add(ReplayAction::Step, source, QLatin1String(ReplayPlan::EndStep), delay);
            add(ReplayAction::Leave, source);
            ++plan.count;
            known.remove(source);
            continue;
        }
        QString message = text;
        // What tells a hello or a file transfer: a message carried on over
        // further lines is neither.
        QString own = text;
        if (line.endsWith(QLatin1Char('\\'))) {
            message = text + QLatin1Char('\n');
            own.clear();
            // The writer records each line of a message as a record of its
            // own and never writes an empty line: such a record continues
            // the message with its text, and the message ends with its first
            // line without a backslash. Joined as they are, its prefixes
            // would go to the parser and the rest of the log with them.
            // Other lines join as they are, up to an empty line.
            const QString ownPrefix = field(line, 0) + QLatin1Char(':') + kind + QLatin1Char(':');
            const int textField = plan.mode == 2 ? 3 : 2;
            QString next;
            while (nextLine(next)) {
                if (next.isEmpty())
                    break;
                if (kind == QLatin1String("KRT") && next.startsWith(ownPrefix)) {
                    const QString part = fieldsFrom(next, textField);
                    message += part + QLatin1Char('\n');
                    if (!part.endsWith(QLatin1Char('\\')))
                        break;
                } else {
                    message += next + QLatin1Char('\n');
                }
                if (message.size() > ReplayPlan::MaxLineBytes) {
                    plan.outcome = ReplayPlan::LineTooLong;
                    break;
                }
            }
        }
        if (plan.outcome != ReplayPlan::Read)
            break;
        // A record cut short has nothing to replay.
        if (!known.contains(source) || kind != QLatin1String("KRT") || text.isEmpty() ||
            own == QLatin1String("filetransfer"))
            continue;
        if (plan.mode == 2 && (own.startsWith(QLatin1String("meta Connection")) ||
                               own.startsWith(QLatin1String("meta ClientInfo")))) {
            if (++connections > ReplayPlan::MaxConnections) {
                plan.outcome = ReplayPlan::TooManyConnections;
                break;
            }
            add(ReplayAction::Connect, source, own);
        }
        lastStep = plan.actions.size();
        add(ReplayAction::Step, source, message, delay);
        plan.count += plan.mode == 2 ? delay : 1;
    }
    if (plan.outcome == ReplayPlan::Read)
        plan.outcome = reader.outcome();
    if (promise.isCanceled())
        plan.outcome = ReplayPlan::Canceled;
    if (plan.outcome != ReplayPlan::Read)
        plan.actions.clear();
    promise.addResult(plan);
}
