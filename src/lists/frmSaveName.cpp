/*
 * Builds and runs the modal dialog that asks for the name of a new or copied dish list. ask() gets
 * the shared instance through instance(), puts the offered name in the field and runs exec(),
 * while a connection to answered() copies the given text into a local string. OK emits the field's
 * text and then accepts; Cancel emits an empty string and rejects. Because closing deletes the
 * dialog, the caller's answer lives only in that local copy.
 */
#include "lists/frmSaveName.h"

#include "widgets/DesignPalette.h"
#include "widgets/PlaceControl.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

frmSaveName *frmSaveName::instance(QWidget *parent)
{
    return shared([parent] { return new frmSaveName(parent); });
}

QString frmSaveName::ask(QWidget *parent, const QString &offered)
{
    frmSaveName *dialog = instance(parent);
    dialog->TextField1->setText(offered);
    // The dialog deletes itself on closing, so the answer is kept out here.
    QString name;
    // The guard turns null if the dialog is gone by the time exec() returns, so the connection is
    // cut only while its sender still exists; cutting it keeps a later answered() from writing
    // into the finished call's `name`.
    const QPointer<frmSaveName> guard(dialog);
    const QMetaObject::Connection answer = connect(dialog, &frmSaveName::answered, dialog,
                                                   [&name](const QString &given) { name = given; });
    dialog->exec();
    if (guard)
        disconnect(answer);
    return name;
}

frmSaveName::frmSaveName(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSaveName"));
    // Qt deletes the dialog once it has closed, which is why ask() never reads the field after
    // exec().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Name for new list of dishes"));
    // No close button: OK or Cancel always gives the answer.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint);
    setFixedSize(607, 96);
    setModal(true);
    keepDesignColours(this);

    TextField1 = placeControl(new QLineEdit(this), "TextField1", {23, 17, 565, 22},
                              QStringLiteral("Name for the new list of dishes"));
    PushButton1 = placeControl(new QPushButton(QStringLiteral("OK"), this), "PushButton1",
                               {508, 56, 80, 20}, QStringLiteral("OK"));
    PushButton1->setAccessibleDescription(QStringLiteral("Save the list under this name"));
    PushButton1->setDefault(true);
    PushButton2 = placeControl(new QPushButton(QStringLiteral("Cancel"), this), "PushButton2",
                               {410, 57, 80, 20}, QStringLiteral("Cancel"));
    PushButton2->setAccessibleDescription(QStringLiteral("Save nothing"));

    setTabOrder(TextField1, PushButton1);
    setTabOrder(PushButton1, PushButton2);
    TextField1->setFocus();

    connect(PushButton1, &QPushButton::clicked, this, &frmSaveName::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &frmSaveName::PushButton2_Action);
}

void frmSaveName::PushButton1_Action()
{
    // The answer is emitted before accept() closes the dialog, so ask()'s connection still
    // receives it.
    emit answered(TextField1->text());
    accept();
}

void frmSaveName::PushButton2_Action()
{
    // The base reject() is called directly: the override would lead back here and recurse without
    // end.
    emit answered(QString());
    QDialog::reject();
}

void frmSaveName::reject()
{
    PushButton2_Action();
}
