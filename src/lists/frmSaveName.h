#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Asks for the name of a new or copied dish list and leaves the answer in the
// editor's SaveName: the text as typed, or "" when cancelled. One shared
// instance, created on first use; closing it ends it.
class frmSaveName : public QDialog
{
    Q_OBJECT
public:
    static frmSaveName *instance(QWidget *parent);
    static frmSaveName *existing();

    QLineEdit *TextField1 = nullptr;
    QPushButton *PushButton1 = nullptr;
    QPushButton *PushButton2 = nullptr;

    void PushButton1_Action();
    void PushButton2_Action();

    // Escape and every other way of dismissing the dialog count as Cancel.
    void reject() override;

    ~frmSaveName() override;

private:
    explicit frmSaveName(QWidget *parent);
};
