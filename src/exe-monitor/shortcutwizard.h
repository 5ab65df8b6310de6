// The dialog that creates, edits or completes a shortcut. Until its stages
// are built it is cancelled at once: the result is the shortcut it was given.
#pragma once

#include <QDialog>

class Shortcut;

class ShortcutWizard : public QDialog
{
    Q_OBJECT

public:
    explicit ShortcutWizard(Shortcut *shortcut = nullptr, QWidget *parent = nullptr,
                            Qt::WindowFlags flags = {});

    int exec() override;
    // After acceptance a new shortcut owned by the caller; else the input.
    Shortcut *resultShortcut() const { return m_Result; }

private:
    Shortcut *m_Input = nullptr;
    Shortcut *m_Result = nullptr;
};
