#include "plcommandinterpreter.h"

#include "plcommandinterpreteriodevice.h"
#include "plpageimage.h"
#include "plreportmanager.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <cmath>
#include <memory>

namespace {
constexpr qint64 blockSize = 8192;

int toInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}
} // namespace

PLCommandInterpreter::PLCommandInterpreter(PLCommandInterpreterIODevice *channel, bool allowRemote)
    : m_channel(channel)
    , m_allowRemote(allowRemote)
{
    m_channel->setParent(this);
    connect(PLReportManager::getInstance(), &PLReportManager::loadedPage, this,
            &PLCommandInterpreter::onManagerLoadedPage);
    connect(m_channel, &PLCommandInterpreterIODevice::dataReceived, this,
            &PLCommandInterpreter::consoleTextReceived);
    connect(m_channel, &PLCommandInterpreterIODevice::closed, this,
            &PLCommandInterpreter::onChannelClosed);
}

PLCommandInterpreter::~PLCommandInterpreter()
{
    delete m_channel;
}

// Chunks are joined and split at line feeds, so that one line is one
// command however the bytes arrive.
void PLCommandInterpreter::consoleTextReceived(const QByteArray &data)
{
    m_pending += data;
    for (;;) {
        const qsizetype end = m_pending.indexOf('\n');
        if (end < 0)
            break;
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        if (m_discarding) {
            m_discarding = false;
            error(tr("ERROR: command line longer than %1 bytes").arg(MaxLineLength));
            m_channel->write(QStringLiteral("$\n"));
            m_channel->flush();
            continue;
        }
        execute(QString::fromUtf8(line));
    }
    if (m_pending.size() > MaxLineLength) {
        m_discarding = true;
        m_pending.clear();
    }
}

void PLCommandInterpreter::onChannelClosed()
{
    // A last line without its line feed still runs.
    if (!m_pending.isEmpty() && !m_discarding)
        execute(QString::fromUtf8(m_pending));
    m_pending.clear();
    emit inputClosed();
}

void PLCommandInterpreter::onManagerLoadedPage(PLReport *report, int index)
{
    if (m_currentName.isEmpty() || (index == 0 && m_autoSelection)) {
        m_currentName = report->getSystemIdOrTitle();
        m_page = 0;
    }
}

void PLCommandInterpreter::reply(const QString &text)
{
    m_channel->write(text);
}

void PLCommandInterpreter::error(const QString &text)
{
    m_channel->write(text + QLatin1Char('\n'));
}

PLReport *PLCommandInterpreter::currentReport()
{
    const QList<PLReport *> reports = PLReportManager::getInstance()->getReports();
    for (PLReport *report : reports)
        if (report->getSystemIdOrTitle() == m_currentName)
            return report;
    if (m_currentName.isEmpty())
        error(tr("ERROR: have no current report"));
    else
        error(tr("ERROR: failed to find report %1").arg(m_currentName));
    return nullptr;
}

bool PLCommandInterpreter::checkPage(PLReport *report)
{
    if (m_page >= 0 && m_page < report->getCurrentNumberOfPages())
        return true;
    error(tr("ERROR: report %1 has no page %2").arg(m_currentName).arg(m_page));
    return false;
}

QImage PLCommandInterpreter::pageImage(PLReport *report)
{
    const QSizeF size = report->getSize();
    const double width = std::trunc(size.width() * double(m_resolution) / 72.0);
    const double height = std::trunc(size.height() * double(m_resolution) / 72.0);
    if (!(width >= 1.0 && height >= 1.0)) {
        error(tr("ERROR: resolution %1 gives no image").arg(double(m_resolution), 0, 'f', 0));
        return QImage();
    }
    if (!PLPageImage::fits(width, height)) {
        error(tr("ERROR: resolution %1 gives an image too large (%2 x %3 pixels)")
                  .arg(double(m_resolution), 0, 'f', 0)
                  .arg(width, 0, 'f', 0)
                  .arg(height, 0, 'f', 0));
        return QImage();
    }
    const QImage image = PLPageImage::draw(report, m_page, int(width), int(height));
    if (image.isNull())
        error(tr("ERROR: cannot allocate an image of %1 x %2 pixels")
                  .arg(int(width))
                  .arg(int(height)));
    return image;
}

void PLCommandInterpreter::saveImage(const QString &fileName, const char *format)
{
    PLReport *report = currentReport();
    if (!report || !checkPage(report))
        return;
    const QImage image = pageImage(report);
    if (image.isNull())
        return;
    QImageWriter writer(fileName, format);
    if (!writer.write(image))
        error(tr("ERROR: cannot write file %1: %2").arg(fileName, writer.errorString()));
}

void PLCommandInterpreter::sendImage(const char *format)
{
    PLReport *report = currentReport();
    if (!report || !checkPage(report))
        return;
    const QImage image = pageImage(report);
    if (image.isNull())
        return;
    BinaryWriter device(m_channel);
    device.open(QIODevice::WriteOnly);
    QImageWriter writer(&device, format);
    if (!writer.write(image))
        error(tr("ERROR: cannot encode the page as %1: %2")
                  .arg(QString::fromLatin1(format), writer.errorString()));
}

void PLCommandInterpreter::saveSvg(const QString &fileName)
{
    PLReport *report = currentReport();
    if (!report || !checkPage(report))
        return;
    const std::unique_ptr<QIODevice> page(report->getPageSVG(m_page));
    if (!page) {
        error(tr("ERROR: report %1 has no page %2").arg(m_currentName).arg(m_page));
        return;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error(tr("ERROR: cannot write file %1: %2").arg(fileName, file.errorString()));
        return;
    }
    for (;;) {
        const QByteArray block = page->read(blockSize);
        if (block.isEmpty())
            break;
        if (file.write(block) != block.size()) {
            error(tr("ERROR: cannot write file %1: %2").arg(fileName, file.errorString()));
            return;
        }
    }
    if (!file.flush())
        error(tr("ERROR: cannot write file %1: %2").arg(fileName, file.errorString()));
}

void PLCommandInterpreter::sendSvg()
{
    PLReport *report = currentReport();
    if (!report || !checkPage(report))
        return;
    const std::unique_ptr<QIODevice> page(report->getPageSVG(m_page));
    if (!page) {
        error(tr("ERROR: report %1 has no page %2").arg(m_currentName).arg(m_page));
        return;
    }
    for (;;) {
        const QByteArray block = page->read(blockSize);
        if (block.isEmpty())
            break;
        m_channel->write(QStringLiteral("%1\n").arg(block.size()));
        m_channel->write(block);
    }
}

void PLCommandInterpreter::execute(const QString &command)
{
    const auto is = [&command](const char *word) {
        return command == QLatin1String(word);
    };
    const auto starts = [&command](const char *prefix) {
        return command.startsWith(QLatin1String(prefix));
    };
    const auto rest = [&command](const char *prefix) {
        return command.mid(qsizetype(qstrlen(prefix)));
    };
    PLReportManager *manager = PLReportManager::getInstance();

    if (is("quit") || is("bye") || is("exit")) {
        QCoreApplication::exit(0);
    } else if (starts("open ")) {
        m_currentName = rest("open ");
        QString text;
        if (!manager->loadReport(m_currentName, text, false))
            error(tr("ERROR: %1").arg(text));
    } else if (starts("close")) {
        if (PLReport *report = currentReport()) {
            // The report closes its tabs and jobs before it goes.
            delete report;
            m_currentName.clear();
        }
    } else if (is("list")) {
        for (PLReport *report : manager->getReports())
            reply(report->getSystemIdOrTitle() + QLatin1Char('\n'));
    } else if (starts("selectPage ")) {
        m_page = toInt(rest("selectPage "));
    } else if (starts("select ")) {
        m_currentName = rest("select ");
        m_page = 0;
    } else if (starts("setImageResolution ")) {
        m_resolution = float(toInt(rest("setImageResolution ")));
    } else if (starts("setAutoSelection ")) {
        m_autoSelection = toInt(rest("setAutoSelection ")) != 0;
    } else if (starts("selectLastPage")) {
        if (PLReport *report = currentReport())
            if (report->getCurrentNumberOfPages() > 0)
                m_page = report->getCurrentNumberOfPages() - 1;
    } else if (starts("nextPage")) {
        if (PLReport *report = currentReport())
            if (m_page < report->getCurrentNumberOfPages() - 1)
                ++m_page;
    } else if (starts("previousPage")) {
        if (m_page > 0)
            --m_page;
    } else if (starts("saveAsSVGFile ")) {
        saveSvg(rest("saveAsSVGFile "));
    } else if (starts("saveAsJPGFile ")) {
        saveImage(rest("saveAsJPGFile "), "JPG");
    } else if (starts("saveAsPNGFile ")) {
        saveImage(rest("saveAsPNGFile "), "PNG");
    } else if (is("getAsSVG")) {
        sendSvg();
    } else if (is("getAsJPG")) {
        sendImage("JPG");
    } else if (starts("getAsPNG ")) {
        sendImage("PNG");
    } else if (is("getNumberOfPages")) {
        if (PLReport *report = currentReport())
            reply(QStringLiteral("%1\n").arg(report->getCurrentNumberOfPages()));
    } else if (is("getNumberOfPrintablePages")) {
        if (PLReport *report = currentReport())
            reply(QStringLiteral("%1\n").arg(report->getPrintablePageCount()));
    } else if (is("getReportName")) {
        reply(m_currentName + QLatin1Char('\n'));
    } else if (is("getReportTitle")) {
        if (PLReport *report = currentReport())
            reply(report->getTitle() + QLatin1Char('\n'));
    } else if (is("getPageNumber")) {
        reply(QStringLiteral("%1\n").arg(m_page));
    } else if (is("isLoading")) {
        if (PLReport *report = currentReport())
            reply(report->isLoading() ? QStringLiteral("true\n") : QStringLiteral("false\n"));
    } else if (starts("listen ")) {
        const int port = toInt(rest("listen "));
        // Other hosts only when the viewer was started to accept them.
        if (!manager->listenAt(port, m_allowRemote))
            error(tr("ERROR: failed to listen on port %1").arg(port));
    } else if (is("stopListening")) {
        manager->stopListening();
    } else if (is("getListenPort")) {
        reply(QStringLiteral("%1\n").arg(manager->getListenPort()));
    } else {
        error(tr("ERROR: unknown command %1").arg(command));
    }
    m_channel->write(QStringLiteral("$\n"));
    m_channel->flush();
}

BinaryWriter::BinaryWriter(PLCommandInterpreterIODevice *channel)
    : m_channel(channel)
{}

qint64 BinaryWriter::readData(char *, qint64)
{
    return 0;
}

qint64 BinaryWriter::writeData(const char *data, qint64 size)
{
    m_channel->write(QStringLiteral("%1\n").arg(size));
    m_channel->write(data, size);
    return size;
}
