// Helpers shared by the controllers of the "Rip" field kinds: the words of
// their packed "config" attribute, the one-character enable and disable
// values, and the rule that only the current window takes clicks.
#pragma once

#include <QString>
#include <QStringList>

class Decoration;
class FWidget;
class QWidget;

// The words between single blanks; two blanks in a row make an empty word.
QStringList ripConfigWords(const QString &config);
// Word n, counted from 1; empty when there are fewer words.
QString ripConfigWord(const QString &config, int n);
// The decoration's config text (empty without a decoration).
QString ripConfig(const Decoration *decoration);
// The decoration's className is "KEY", in any case.
bool ripIsKeyClass(const Decoration *decoration);
// "!" enables and "*" disables the widget without being shown; true when
// the value was one of them.
bool ripApplyEnableValue(const QString &value, QWidget *widget);
// The field's window is the user interface's current one.
bool ripWindowIsCurrent(const FWidget *field);
// Performs the action of the name in the field's window, the one bound to
// the name as accelerator first when acceleratorFirst is set. False when
// none was found.
bool ripPerformAction(const FWidget *field, const QString &name, bool acceleratorFirst);
// The field's pending target (the View's pressed node) is this field.
bool ripIsPendingTarget(const FWidget *field);
// Records the field as a field's mouse click, as FWidget::requestFocusAt does.
void ripSetPendingTarget(const FWidget *field);
void ripClearPendingTarget(const FWidget *field);
// The dialog type of the node that holds the field's value.
QString ripContainerDialogType(const FWidget *field);
