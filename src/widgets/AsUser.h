#pragma once

#include <QString>

class QComboBox;
class QLineEdit;

// Setting a value from code runs its handler even when the value does not
// change, as a user's action would. Qt stays silent in that case.
void setFieldText(QLineEdit *field, const QString &text);
void selectRow(QComboBox *popup, int row);
