#include "exe-monitor/shortcutwizard.h"

ShortcutWizard::ShortcutWizard(Shortcut *shortcut, QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_Input(shortcut)
    , m_Result(shortcut)
{}

int ShortcutWizard::exec()
{
    m_Result = m_Input;
    setResult(QDialog::Rejected);
    return QDialog::Rejected;
}
