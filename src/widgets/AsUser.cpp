/*
 * When the value already matches, each setter emits the change signal itself, so connected
 * handlers run exactly as they would for a new value.
 */
#include "widgets/AsUser.h"

#include <QComboBox>
#include <QLineEdit>

void setFieldText(QLineEdit *field, const QString &text)
{
    if (field->text() == text)
        emit field->textChanged(text);
    else
        field->setText(text);
}

void selectRow(QComboBox *popup, int row)
{
    if (popup->currentIndex() == row)
        emit popup->currentIndexChanged(row);
    else
        popup->setCurrentIndex(row);
}
