#include "days/DayOpening.h"

#include "model/day/DayPlan.h"
#include "model/files/DataFolder.h"
#include "model/files/ListFolder.h"
#include "model/list/CurrentList.h"
#include "widgets/Messages.h"

#include <QFileInfo>

namespace {

QString dayName(const QDate &date)
{
    return QStringLiteral("the day of ") + dayDateText(date);
}

// The list the day was planned with, when it is not the current one and is
// still in the data folder to switch to.
QString otherListOf(const KeptDay &kept, const CurrentList &list)
{
    if (kept.listFile.isEmpty() || kept.listFile.compare(list.dietfile(), Qt::CaseInsensitive) == 0)
        return {};
    const QString path = myLib::dataFile(kept.listFile);
    return !path.isEmpty() && QFileInfo(path).isFile() ? kept.listFile : QString();
}

// Asks whether to show the day with its own list; true when the list is now
// the current one.
bool switchedToListOf(const CurrentDay::Shown &shown, CurrentList &list, QWidget *parent)
{
    const QString other = otherListOf(shown.day, list);
    if (other.isEmpty())
        return false;
    QString name = chooserRowText(other);
    if (name.isEmpty())
        name = other;
    QStringList lacking = shown.found.missing;
    lacking << shown.found.byNameAlone;
    if (!askYesNo(QStringLiteral("Show the day with the list \"%1\"?").arg(name),
                  QStringLiteral("The day of %1 was planned with the list \"%2\". The current "
                                 "list does not have all of its dishes: %3. Switching to \"%2\" "
                                 "shows the whole day; otherwise those meals stay empty, and the "
                                 "kept day stays as it was until you choose a dish.")
                      .arg(dayDateText(shown.day.date), name, lacking.join(QStringLiteral(", "))),
                  parent))
        return false;
    list.askSwitch(other);
    return list.dietfile().compare(other, Qt::CaseInsensitive) == 0;
}

} // namespace

void tellShown(const CurrentDay::Shown &shown, CurrentDay &day, CurrentList &list, QWidget *parent)
{
    // A file that is no kept day is told of once, when keeping meets it.
    if (!shown.kept || shown.found.whole())
        return;
    if (switchedToListOf(shown, list, parent)) {
        // The switch emptied the meals: the day again, with its own list.
        const CurrentDay::Shown again = day.showDate(shown.day.date);
        if (again.kept && !again.found.whole())
            sorry(shortfallMessage(dayName(again.day.date), again.day.listFile, again.found,
                                   list.dietfile(), QStringLiteral("open the day again")),
                  parent);
        return;
    }
    if (!otherListOf(shown.day, list).isEmpty())
        return;
    sorry(shortfallMessage(dayName(shown.day.date), shown.day.listFile, shown.found,
                           list.dietfile(), QStringLiteral("open the day again")),
          parent);
}

void openDay(CurrentDay &day, CurrentList &list, const QDate &date, QWidget *parent)
{
    tellShown(day.showDate(date), day, list, parent);
}
