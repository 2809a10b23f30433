#pragma once

#include "widgets/SingleWindow.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// Asks for the name of a new or copied dish list and gives the answer to its
// caller: the text as typed, or "" when cancelled. One shared instance,
// created on first use; closing it ends it.
class frmSaveName : public QDialog, public SingleWindow<frmSaveName>
{
    Q_OBJECT
public:
    static frmSaveName *instance(QWidget *parent);
    // Shows the dialog with `offered` in its field, modal over `parent`, and
    // returns the answer once it is given.
    static QString ask(QWidget *parent, const QString &offered);

    QLineEdit *TextField1 = nullptr;
    QPushButton *PushButton1 = nullptr;
    QPushButton *PushButton2 = nullptr;

    void PushButton1_Action();
    void PushButton2_Action();

    // Escape and every other way of dismissing the dialog count as Cancel.
    void reject() override;

signals:
    void answered(const QString &name);

private:
    explicit frmSaveName(QWidget *parent);
};
