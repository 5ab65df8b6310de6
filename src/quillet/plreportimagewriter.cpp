#include "plreportimagewriter.h"

#include "plpageimage.h"
#include "plreportmanager.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

PLReportImageWriter::PLReportImageWriter()
{
    PLReportManager *manager = PLReportManager::getInstance();
    connect(manager, &PLReportManager::loadedPrintablePage, this,
            &PLReportImageWriter::onManagerLoadedPrintablePage);
    connect(manager, &PLReportManager::abortedLoading, this,
            &PLReportImageWriter::onManagerAbortedLoading);
}

QString PLReportImageWriter::imageFileName(const QString &reportFile, int index)
{
    const QString base = QFileInfo(reportFile).fileName().section(QLatin1Char('.'), 0, 0);
    return base + QStringLiteral("%1").arg(index + 1, 4, 10, QLatin1Char('0')) +
           QStringLiteral(".jpg");
}

bool PLReportImageWriter::process(const QString &file, QString &error)
{
    m_aborted = false;
    m_fileName = file;
    m_writeError.clear();
    if (!file.isEmpty() && !PLReportManager::getInstance()->loadReport(file, error, true))
        return false;
    error = m_errorMessage;
    // An image that could not be saved fails the run as a failed load does.
    if (!m_aborted && !m_writeError.isEmpty()) {
        error = m_writeError;
        return false;
    }
    return !m_aborted;
}

void PLReportImageWriter::onManagerLoadedPrintablePage(PLReport *report, int index, bool)
{
    const QSizeF size = report->getSize();
    const int width = int(size.width() * 4.0 / 3.0);
    const int height = int(size.height() * 4.0 / 3.0);
    if (index == 0)
        report->reload(0);
    const QString name = imageFileName(m_fileName, index);
    // The console's bound: a page of any size asks for no more memory.
    if (!PLPageImage::fits(width, height)) {
        if (m_writeError.isEmpty())
            m_writeError = tr("the image of page %1 would be %2 x %3 pixels: an image may have "
                              "at most %4 pixels and %5 a side")
                               .arg(index + 1)
                               .arg(width)
                               .arg(height)
                               .arg(PLPageImage::MaxPixels)
                               .arg(PLPageImage::MaxSide);
        return;
    }
    const QImage image = PLPageImage::draw(report, index, width, height);
    if (image.isNull()) {
        if (m_writeError.isEmpty())
            m_writeError = tr("cannot make an image of %1 x %2 pixels for \"%3\"")
                               .arg(width)
                               .arg(height)
                               .arg(name);
        return;
    }
    QImageWriter writer(name, "JPG");
    if (!writer.write(image) && m_writeError.isEmpty())
        m_writeError = tr("cannot write \"%1\": %2").arg(name, writer.errorString());
}

void PLReportImageWriter::onManagerAbortedLoading(PLReport *, QString msg, PLRemoteException *)
{
    m_aborted = true;
    m_errorMessage = msg;
}
