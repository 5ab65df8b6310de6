// Runs the system's file, font, colour, print and input dialogs for the front calls,
// the hard copies and the terminal settings. Each runs a nested event loop; tests install answerers
// that stand in for the user instead.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;
class QWidget;

class DialogRunner
{
public:
    // AnyFile: an open dialog that takes a name of a file not there yet.
    enum class FileKind { OpenFile, OpenFiles, SaveFile, OpenDirectory, AnyFile };
    struct FileRequest
    {
        FileKind kind = FileKind::OpenFile;
        QWidget *parent = nullptr;
        QString title;
        QString directory;
        QString filter;
        // A save dialog asks before it names an existing file.
        bool confirmOverwrite = true;
    };
    // The chosen paths; an empty list is a cancelled dialog.
    using FileAnswerer = std::function<QStringList(const FileRequest &request)>;
    // Sets the printer up; true when printing goes ahead.
    using PrintAnswerer = std::function<bool(QPrinter *printer, QWidget *parent)>;
    // True when accepted, with the chosen font in *font.
    using FontAnswerer = std::function<bool(QFont *font, QWidget *parent)>;
    // True when accepted, with the chosen colour in *colour.
    using ColorAnswerer = std::function<bool(QColor *colour, QWidget *parent)>;

    static QStringList runFileDialog(const FileRequest &request);
    static bool runPrintDialog(QPrinter *printer, QWidget *parent);
    static bool runFontDialog(QFont *font, QWidget *parent);
    // A one-line text from the user; *ok tells whether it was accepted.
    struct TextRequest
    {
        QWidget *parent = nullptr;
        QString title;
        QString label;
        Qt::WindowFlags flags;
    };
    using TextAnswerer = std::function<QString(const TextRequest &request, bool *ok)>;
    static QString runTextInput(QWidget *parent, const QString &title, const QString &label,
                                Qt::WindowFlags flags, bool *ok);
    static bool runColorDialog(QColor *colour, QWidget *parent);
    // A whole number from the user; *ok tells whether it was accepted.
    struct IntRequest
    {
        QWidget *parent = nullptr;
        QString title;
        QString label;
        int value = 0;
        int minimum = 0;
        int maximum = 0;
        int step = 1;
    };
    using IntAnswerer = std::function<int(const IntRequest &request, bool *ok)>;
    static int runIntInput(const IntRequest &request, bool *ok);

    // Empty functions go back to the system's dialogs.
    static void setFileAnswerer(FileAnswerer answerer);
    static void setPrintAnswerer(PrintAnswerer answerer);
    static void setFontAnswerer(FontAnswerer answerer);
    static void setTextAnswerer(TextAnswerer answerer);
    static void setColorAnswerer(ColorAnswerer answerer);
    static void setIntAnswerer(IntAnswerer answerer);
};
