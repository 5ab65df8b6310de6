/*
 * Asks the user through Qt's standard dialogs, or gets the answer from an installed function
 * without showing anything. Each kind of dialog has its own answerer, held for the whole process;
 * the run methods look there first and open the dialog only when it is empty. Setting an empty
 * function therefore brings the real dialog back. The answerers are not locked, so set them on the
 * thread that runs the dialogs.
 */
#include "common/dialogrunner.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QPrintDialog>

namespace {

// Being local to the function, the static is created at first use, so a setter may run even during
// the start-up of other static objects.
DialogRunner::FileAnswerer &fileAnswerer()
{
    static DialogRunner::FileAnswerer answerer;
    return answerer;
}
DialogRunner::PrintAnswerer &printAnswerer()
{
    static DialogRunner::PrintAnswerer answerer;
    return answerer;
}
DialogRunner::FontAnswerer &fontAnswerer()
{
    static DialogRunner::FontAnswerer answerer;
    return answerer;
}

DialogRunner::ColorAnswerer &colorAnswerer()
{
    static DialogRunner::ColorAnswerer answerer;
    return answerer;
}

// Qt's single-path functions return an empty string on cancel; as an empty list, a cancelled
// dialog looks the same for every kind.
QStringList nonEmpty(const QString &path)
{
    return path.isEmpty() ? QStringList() : QStringList(path);
}

DialogRunner::TextAnswerer &textAnswerer()
{
    static DialogRunner::TextAnswerer answerer;
    return answerer;
}

DialogRunner::IntAnswerer &intAnswerer()
{
    static DialogRunner::IntAnswerer answerer;
    return answerer;
}

} // namespace

QStringList DialogRunner::runFileDialog(const FileRequest &request)
{
    // A copy: the answerer may replace itself.
    if (const FileAnswerer answerer = fileAnswerer())
        return answerer(request);
    switch (request.kind) {
    case FileKind::OpenFile:
        return nonEmpty(QFileDialog::getOpenFileName(request.parent, request.title,
                                                     request.directory, request.filter));
    case FileKind::OpenFiles:
        return QFileDialog::getOpenFileNames(request.parent, request.title, request.directory,
                                             request.filter);
    case FileKind::SaveFile:
        return nonEmpty(QFileDialog::getSaveFileName(
            request.parent, request.title, request.directory, request.filter, nullptr,
            request.confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite));
    case FileKind::OpenDirectory:
        return nonEmpty(QFileDialog::getExistingDirectory(
            request.parent, request.title, request.directory, QFileDialog::ShowDirsOnly));
    case FileKind::AnyFile: {
        // The static open functions accept only files that exist; this mode also takes a name that
        // does not exist yet.
        QFileDialog dialog(request.parent, request.title, request.directory, request.filter);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (dialog.exec() != QDialog::Accepted)
            return QStringList();
        const QStringList files = dialog.selectedFiles();
        // At most one path is returned, as for the other single-file kinds.
        return files.isEmpty() ? files : QStringList(files.first());
    }
    }
    return QStringList();
}

bool DialogRunner::runPrintDialog(QPrinter *printer, QWidget *parent)
{
    if (const PrintAnswerer answerer = printAnswerer())
        return answerer(printer, parent);
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool DialogRunner::runFontDialog(QFont *font, QWidget *parent)
{
    if (const FontAnswerer answerer = fontAnswerer())
        return answerer(font, parent);
    bool ok = false;
    // The caller's font is the starting choice, so it must not be null here; it is overwritten
    // only on OK.
    const QFont chosen = QFontDialog::getFont(&ok, *font, parent);
    if (ok)
        *font = chosen;
    return ok;
}

QString DialogRunner::runTextInput(QWidget *parent, const QString &title, const QString &label,
                                   Qt::WindowFlags flags, bool *ok)
{
    if (const TextAnswerer answerer = textAnswerer())
        return answerer(TextRequest{parent, title, label, flags}, ok);
    // Cancelling and confirming an empty field both give an empty text; only ok tells them apart.
    return QInputDialog::getText(parent, title, label, QLineEdit::Normal, QString(), ok, flags);
}

void DialogRunner::setTextAnswerer(TextAnswerer answerer)
{
    textAnswerer() = std::move(answerer);
}

int DialogRunner::runIntInput(const IntRequest &request, bool *ok)
{
    if (const IntAnswerer answerer = intAnswerer())
        return answerer(request, ok);
    // On cancel Qt returns the starting value, so the number alone does not show whether the user
    // confirmed it.
    return QInputDialog::getInt(request.parent, request.title, request.label, request.value,
                                request.minimum, request.maximum, request.step, ok);
}

void DialogRunner::setIntAnswerer(IntAnswerer answerer)
{
    intAnswerer() = std::move(answerer);
}

bool DialogRunner::runColorDialog(QColor *colour, QWidget *parent)
{
    if (const ColorAnswerer answerer = colorAnswerer())
        return answerer(colour, parent);
    const QColor chosen = QColorDialog::getColor(*colour, parent);
    // An invalid colour is how Qt reports a cancel; the caller's colour is then left as it was.
    if (!chosen.isValid())
        return false;
    *colour = chosen;
    return true;
}

// Takes effect from the next dialog: a run already under way works with its own copy.
void DialogRunner::setFileAnswerer(FileAnswerer answerer)
{
    fileAnswerer() = std::move(answerer);
}

void DialogRunner::setPrintAnswerer(PrintAnswerer answerer)
{
    printAnswerer() = std::move(answerer);
}

void DialogRunner::setFontAnswerer(FontAnswerer answerer)
{
    fontAnswerer() = std::move(answerer);
}

void DialogRunner::setColorAnswerer(ColorAnswerer answerer)
{
    colorAnswerer() = std::move(answerer);
}
