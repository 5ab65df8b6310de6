// Keeps a paste with nothing to paste away from every multi-line text box of
// the application. Qt 6.4's text control reads the first format of the mime
// data it pastes without asking whether there is one; the X clipboard with no
// owner (nothing copied yet, or the program that copied has ended) offers mime
// data without any, and the paste ends the whole program.
#pragma once

#include <QClipboard>
#include <QObject>

class QAbstractScrollArea;
class QMenu;

class PasteGuard : public QObject
{
    Q_OBJECT

public:
    // Installs the guard on the application once; later calls do nothing.
    static void install();

    // Whether the clipboard in that mode holds anything at all to paste.
    static bool offersData(QClipboard::Mode mode);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PasteGuard(QObject *parent);

    // The editable text edit that the object is, or whose viewport it is.
    static QAbstractScrollArea *editableTextEdit(QObject *object);
    static void watchMenu(QMenu *menu);
};
