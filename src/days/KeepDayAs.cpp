#include "days/KeepDayAs.h"

#include "model/Diary.h"
#include "model/SafeWrite.h"
#include "widgets/Messages.h"

#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

KeepDateHook &keepDateHook()
{
    static KeepDateHook hook;
    return hook;
}

std::optional<QDate> askDate(const QDate &proposed, QWidget *parent)
{
    if (keepDateHook())
        return keepDateHook()(proposed);
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgKeepDayAs"));
    dialog.setWindowTitle(QStringLiteral("Keep Day As"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(QStringLiteral("&Keep the day shown as the day of:"), &dialog);
    auto *date = new QDateEdit(proposed, &dialog);
    date->setObjectName(QStringLiteral("deKeepDate"));
    date->setAccessibleName(QStringLiteral("Date to keep the day as"));
    date->setCalendarPopup(true);
    // The locale's short order, but never a two-digit year.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    date->setDisplayFormat(format);
    label->setBuddy(date);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Keep"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(date);
    layout->addWidget(buttons);
    date->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return date->date();
}

// The day kept for `date`, when one is there and can be read.
std::optional<KeptDay> keptDayOn(const QDate &date)
{
    QFile file(QDir(diaryFolder()).filePath(keptDayFileName(date)));
    if (!openRegularFile(file, MaxKeptDayBytes, nullptr))
        return std::nullopt;
    return readKeptDay(file, MaxKeptDayBytes, date);
}

} // namespace

void setKeepDateHook(KeepDateHook hook)
{
    keepDateHook() = std::move(hook);
}

std::optional<QDate> askKeepDayAs(const KeptDay &shown, QWidget *parent)
{
    const std::optional<QDate> date = askDate(shown.date.addDays(1), parent);
    if (!date || !date->isValid() || *date == shown.date || !shown.hasDish())
        return date;
    KeptDay moved = shown;
    moved.date = *date;
    const QString dateText = date->toString(Qt::ISODate);
    // An unreadable file there is replaced only when the user says so too.
    const QFileInfo existing(QDir(diaryFolder()).filePath(keptDayFileName(*date)));
    const std::optional<KeptDay> kept = keptDayOn(*date);
    if ((kept && *kept != moved) || (!kept && existing.exists()))
        if (!askYesNo(QStringLiteral("Replace the day kept for %1?").arg(dateText),
                      QStringLiteral("A day is kept for %1 already. Keeping the day shown as "
                                     "that date replaces it.")
                          .arg(dateText),
                      parent))
            return std::nullopt;
    return date;
}
