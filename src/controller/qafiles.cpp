// The "qa" calls on files and pictures of the client machine: widget grabs,
// image comparison, digests, directory listings, the custom dictionaries,
// the SVG of an image-font glyph and HTML on the clipboard.
#include "common/datafolders.h"
#include "common/pixmaputils.h"
#include "controller/fcdispatcher.h"
#include "controller/qa.h"
#include "regularfile.h"
#include "view/core/view.h"
#include "view/styles/colornames.h"
#include "view/styles/nimagefont.h"
#include "view/widget/spellcheck.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QFutureWatcher>
#include <QMimeData>
#include <QPixmap>
#include <QPromise>
#include <QScreen>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <climits>

namespace {

const QString cantRead = QStringLiteral("can't read:%1 ");
// Only a regular file or a new one is written: a pipe nobody reads would
// hold the GUI thread for good.
const QString cantWriteError = QStringLiteral("cannot write %1");

QString customDictionaryPath(const QString &language)
{
    return dictionariesPath() + QStringLiteral("/custom-") + language;
}

// The pixel with its alpha, as QImage::pixel gives it for these formats.
inline QRgb argbOf(QRgb raw, bool opaque)
{
    return opaque ? raw | 0xff000000u : raw;
}

bool isDirectFormat(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
}

// The MD5 digest of a regular file, as lower-case hexadecimal text; an empty
// text for anything that is no regular file or cannot be read to its end.
void digestOfRegularFile(QPromise<QString> &promise, const QString &path)
{
    QFile file;
    if (!openRegularFile(file, path)) {
        promise.addResult(QString(QLatin1String("")));
        return;
    }
    QCryptographicHash hash(QCryptographicHash::Md5);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    // Each megabyte read is told, so that the GUI thread can stop a digest
    // that nobody waits for any more.
    promise.setProgressRange(0, INT_MAX);
    int megabytes = 0;
    for (;;) {
        if (promise.isCanceled())
            return;
        const qint64 got = file.read(buffer.data(), buffer.size());
        if (got < 0) {
            promise.addResult(QString(QLatin1String("")));
            return;
        }
        if (got == 0)
            break;
        hash.addData(QByteArrayView(buffer.constData(), got));
        if (megabytes < INT_MAX)
            promise.setProgressValue(++megabytes);
    }
    promise.addResult(QString::fromLatin1(hash.result().toHex()));
}

} // namespace

// --- widget grabs ---

void QA::grabWidgetToFile()
{
    if (wrongCount(count() != 2))
        return;
    const QString name = paramValue(0);
    const QString file = paramValue(1);
    QPixmap picture;
    if (name == QLatin1String("desktop")) {
        // The whole screen the application is on, as the window system
        // shows it.
        View *target = targetView();
        QWidget *ui =
            target && target->userInterfaceNode() ? target->userInterfaceNode()->widget() : nullptr;
        QScreen *screen = ui && ui->screen() ? ui->screen() : QGuiApplication::primaryScreen();
        if (screen)
            picture = screen->grabWindow(0);
    } else {
        QWidget *widget = findWidget(name);
        if (wrongCount(!widget))
            return;
        auto *frame = qobject_cast<QFrame *>(widget);
        picture = widget->grab(frame ? frame->contentsRect() : widget->rect());
    }
    QFile output;
    if (!openRegularFileForWriting(output, file)) {
        returnErrorString(cantWriteError.arg(file));
        return;
    }
    picture.save(&output, "PNG", 100);
    returnStatus(FCStatus::Ok);
}

// --- image comparison ---

qint64 QA::countDifferentPixels(const QImage &first, const QImage &second, QImage *difference)
{
    const int width = std::min(first.width(), second.width());
    const int height = std::min(first.height(), second.height());
    if (width <= 0 || height <= 0)
        return 0;
    // Compared as 32-bit values with alpha; the two usual formats are read
    // in place.
    const QImage a =
        isDirectFormat(first.format()) ? first : first.convertToFormat(QImage::Format_ARGB32);
    const QImage b =
        isDirectFormat(second.format()) ? second : second.convertToFormat(QImage::Format_ARGB32);
    const bool opaqueA = a.format() == QImage::Format_RGB32;
    const bool opaqueB = b.format() == QImage::Format_RGB32;
    const bool sameLayout = opaqueA == opaqueB;
    const bool marking = difference && !difference->isNull();
    qint64 differing = 0;
    for (int y = 0; y < height; ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        // A plain counting loop the compiler vectorizes; the few rows with
        // differences are walked again to mark them.
        int inRow = 0;
        if (sameLayout) {
            for (int x = 0; x < width; ++x)
                inRow += lineA[x] != lineB[x];
        } else {
            for (int x = 0; x < width; ++x)
                inRow += argbOf(lineA[x], opaqueA) != argbOf(lineB[x], opaqueB);
        }
        differing += inRow;
        if (!marking || inRow == 0)
            continue;
        for (int x = 0; x < width; ++x) {
            const QRgb pixelB = argbOf(lineB[x], opaqueB);
            if (argbOf(lineA[x], opaqueA) != pixelB)
                difference->setPixel(x, y, pixelB);
        }
    }
    return differing;
}

void QA::pixmapCompare()
{
    const int n = count();
    if (wrongCount(n < 2))
        return;
    const QString firstFile = paramValue(0);
    const QString secondFile = paramValue(1);
    QImage first = readRegularImage(firstFile);
    QImage second = readRegularImage(secondFile);
    QString report;
    if (first.isNull())
        report += cantRead.arg(firstFile);
    if (second.isNull())
        report += cantRead.arg(secondFile);
    const QString differenceFile = n > 2 ? paramValue(2) : QString();

    if (n == 4 && paramValue(3) == QLatin1String("letterbox")) {
        const QImage trimmedFirst = cropToContent(first);
        const QImage trimmedSecond = cropToContent(second);
        if (trimmedFirst.isNull())
            report += cantRead.arg(QStringLiteral("letterboxtrial1"));
        if (trimmedSecond.isNull())
            report += cantRead.arg(QStringLiteral("letterboxtrial2"));
        if (trimmedFirst.isNull() || trimmedSecond.isNull() || trimmedFirst == trimmedSecond) {
            first = trimmedFirst;
            second = trimmedSecond;
        } else {
            // A frame line at the top or bottom may keep the border from
            // being trimmed: without them, again.
            first = cropToContent(first.copy(0, 1, first.width(), first.height() - 2));
            second = cropToContent(second.copy(0, 1, second.width(), second.height() - 2));
            if (first.isNull())
                report += cantRead.arg(QStringLiteral("letterboximg1"));
            if (second.isNull())
                report += cantRead.arg(QStringLiteral("letterboximg2"));
        }
    }

    qint64 differing = 0;
    if (first != second) {
        // Only the common area is counted.
        QImage difference;
        if (!differenceFile.isEmpty() && !first.isNull()) {
            // An indexed or narrow format could not hold the second image's
            // pixels.
            const QImage::Format format =
                first.depth() == 32 ? first.format() : QImage::Format_ARGB32;
            difference = QImage(first.size(), format);
            difference.fill(Qt::transparent);
        }
        differing = countDifferentPixels(first, second, &difference);
        // A difference file that cannot be written leaves the count as it is.
        if (!difference.isNull()) {
            QFile output;
            if (openRegularFileForWriting(output, differenceFile))
                difference.save(&output, "PNG", 100);
        }
    }
    beginResult(FCStatus::Ok);
    addStringReturn(2, false, report);
    addIntReturn(1, false, int(std::min<qint64>(differing, INT_MAX)));
    sendResult();
}

// --- files and folders ---

void QA::checkMd5()
{
    if (wrongCount(count() != 1))
        return;
    // A file of any size is read off the GUI thread: every application stays
    // answered meanwhile, and this one's events wait behind the open call.
    m_digestJob.cancel();
    const quint64 call = deferReply();
    auto *watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, call] {
        watcher->deleteLater();
        const QFuture<QString> done = watcher->future();
        if (done.isCanceled() || done.resultCount() == 0 ||
            !replyStillWanted(call, QStringLiteral("md5 digest")))
            return;
        beginResult(FCStatus::Ok);
        addStringReturn(1, false, done.result());
        sendResult();
    });
    // A newer call took this one's place: nobody waits for the digest.
    connect(watcher, &QFutureWatcherBase::progressValueChanged, this, [this, watcher, call] {
        if (dispatcher->openCall() != call)
            watcher->cancel();
    });
    // The program ends: the worker must not hold its end up.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, watcher,
            &QFutureWatcherBase::cancel);
    m_digestJob = QtConcurrent::run(digestOfRegularFile, paramValue(0));
    watcher->setFuture(m_digestJob);
}

void QA::listDirectory()
{
    if (wrongCount(count() != 2))
        return;
    // Drives are asked for too; Linux has none to list.
    const QDir folder(paramValue(0), paramValue(1), QDir::Name | QDir::IgnoreCase,
                      QDir::Files | QDir::Dirs | QDir::Drives);
    beginResult(FCStatus::Ok);
    addStringReturn(1, false, folder.entryList().join(QLatin1Char('\n')));
    sendResult();
}

// --- custom dictionaries ---

bool QA::isPlainDictionaryName(const QString &language)
{
    if (language.contains(QLatin1Char('/')) || language.contains(QLatin1Char('\\')) ||
        language.contains(QLatin1String("..")) || language.contains(QChar(0)))
        return false;
    // "C:x" names a file of the current folder of drive C.
    return !(language.size() >= 2 && language.at(1) == QLatin1Char(':') &&
             language.at(0).isLetter());
}

void QA::deleteCustomDicFiles()
{
    QDir folder(dictionariesPath());
    const QStringList files = folder.entryList({QStringLiteral("*.dic")}, QDir::Files);
    for (const QString &name : files)
        QFile::remove(folder.path() + QLatin1Char('/') + name);
    beginResult(FCStatus::Ok);
    sendResult();
}

void QA::getCustomDicFileContent()
{
    if (wrongCount(count() != 1))
        return;
    const QString language = paramValue(0);
    QString content;
    if (isPlainDictionaryName(language)) {
        QFile file;
        if (openRegularFile(file, customDictionaryPath(language)))
            content = QString::fromLocal8Bit(file.readAll());
    }
    beginResult(FCStatus::Ok);
    addStringReturn(1, false, content);
    sendResult();
}

void QA::setCustomDicFileContent()
{
    if (wrongCount(count() != 2))
        return;
    const QString language = paramValue(0);
    if (isPlainDictionaryName(language)) {
        ensureDirectory(dictionariesPath());
        const QString path = customDictionaryPath(language);
        const QByteArray content = paramValue(1).toLocal8Bit();
        QFile file;
        if (!openRegularFileForWriting(file, path) || file.write(content) != content.size()) {
            returnErrorString(cantWriteError.arg(path));
            return;
        }
    }
    beginResult(FCStatus::Ok);
    sendResult();
}

void QA::clearDictionaryCache()
{
    deleteLoadedDictionaries();
    beginResult(FCStatus::Ok);
    sendResult();
}

// --- glyphs and the clipboard ---

void QA::ttf2Svg()
{
    if (wrongCount(count() < 1))
        return;
    const QStringList parts = paramValue(0).split(QLatin1Char(':'), Qt::KeepEmptyParts);
    QString style;
    const QString family = NImageFont::imageFontLookup(parts.at(0), style);
    const QString codeText = parts.value(1);
    bool valid = false;
    const uint code = codeText.toUInt(&valid, 16);
    if (!valid || code > 0x10ffff) {
        dispatcher->sendStatus(FCStatus::Failed, QStringLiteral("Can't convert:%1").arg(codeText));
        return;
    }
    const QColor color = colorFromName(parts.size() > 2 ? parts.at(2) : QStringLiteral("black"));
    const char32_t character = code;
    const QString glyph = QString::fromUcs4(&character, 1);
    const QString document = QString::fromUtf8(generateGlyphSvg(glyph, family, style, color));
    QString text;
    text.reserve(document.size());
    for (qsizetype i = 0; i < document.size(); ++i) {
        char32_t c = document.at(i).unicode();
        if (document.at(i).isHighSurrogate() && i + 1 < document.size() &&
            document.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(document.at(i), document.at(i + 1));
            ++i;
        }
        if (c >= 128)
            text += QStringLiteral("&#x%1;").arg(uint(c), 0, 16);
        else
            text += QChar(char16_t(c));
    }
    returnString(text);
}

void QA::setClipboardHtml()
{
    if (wrongCount(count() < 1))
        return;
    auto *data = new QMimeData;
    data->setHtml(paramValue(0));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    beginResult(FCStatus::Ok);
    sendResult();
}
