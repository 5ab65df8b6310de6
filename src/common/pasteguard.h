// Every editable multi-line text box of the application pastes a copy of
// the clipboard (or of a drop) taken once, never the live data. Qt 6.4's text
// control reads the first format of the data it pastes without asking
// whether there is one, and asks the X clipboard's owner again for each
// read: an owner that has answered with its formats may be gone when the
// text is read (a copy program that serves one request), the list is then
// empty and the paste would end the whole program. Keys, the middle button,
// drops and the standard context menu's Paste all paste the copy.
#pragma once

#include <QClipboard>
#include <QObject>

#include <memory>

class QAbstractScrollArea;
class QMenu;
class QMimeData;

class PasteGuard : public QObject
{
    Q_OBJECT

public:
    // Installs the guard on the application once; later calls do nothing.
    static void install();

    // A copy of what the data holds, each part read once: its text and, when
    // html is true, its HTML. Parts the data lacks (or lost meanwhile) are
    // left out, so an empty copy has no formats.
    static std::unique_ptr<QMimeData> copyOf(const QMimeData *data, bool html);

    // The box pastes through its own insertFromMimeData, which makes its
    // copy with copyOf: the guard leaves it alone.
    static void leaveToBox(QWidget *box);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PasteGuard(QObject *parent);

    // The editable text edit that the object is, or whose viewport it is,
    // unless it makes its own copies.
    static QAbstractScrollArea *editableTextEdit(QObject *object);
    static bool takesRichText(const QAbstractScrollArea *edit);
    static void insertInto(QAbstractScrollArea *edit, const QMimeData *copy);
    static void pasteCopy(QAbstractScrollArea *edit, QClipboard::Mode mode);
    static void watchMenu(QMenu *menu, QAbstractScrollArea *edit);
    bool redeliverDrop(QObject *watched, QEvent *event);

    // The copy a drop is delivered with again, which the guard lets pass.
    const QMimeData *m_redelivered = nullptr;
};
