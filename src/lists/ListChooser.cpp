#include "lists/ListChooser.h"

#include "model/files/DataFolder.h"
#include "model/files/ListFolder.h"
#include "model/list/CurrentList.h"
#include "widgets/AsUser.h"
#include "widgets/Messages.h"

#include <QComboBox>
#include <QSignalBlocker>

ListChooser::ListChooser(CurrentList &list, QComboBox *chooser, QWidget *window)
    : QObject(window), m_list(list), m_chooser(chooser), m_window(window)
{
    // Another window's wish for a list goes the user's way: through the row.
    connect(&list, &CurrentList::switchAsked, this, [this](const QString &fileName) {
        for (int row = 0; row < m_chooser->count(); ++row) {
            if (rowFile(row).compare(fileName, Qt::CaseInsensitive) == 0) {
                selectRow(m_chooser, row);
                return;
            }
        }
    });
}

void ListChooser::rowChanged(bool armed)
{
    const int row = m_chooser->currentIndex();
    // While start-up or a commit fills the chooser its selection only follows
    // the current list; remember where, so a refused switch can go back there.
    if (!armed || m_refilling) {
        m_row = row;
        return;
    }
    if (row < 0)
        return;
    // A user's choice always moves the chooser to another row. Reselecting the
    // row it stands on is the commit making its just-written list current,
    // which is the editor's own list and so safe while the editor is open.
    if (row != m_row && m_list.isBeingEdited()) {
        goBack();
        refusedWhileEditing(m_list, QStringLiteral("choosing another list"), m_window);
        return;
    }
    // The file the row was listed from, whatever the letter case of its ".dat".
    QString fileName = rowFile(row);
    if (fileName.isEmpty())
        fileName = m_chooser->itemText(row) + DishListExtension;
    // The file is opened before anything is reset, so a list that has gone
    // since the chooser was filled leaves the day and the current list alone.
    QString error;
    if (!m_list.open(fileName, &error)) {
        goBack();
        sorry(QStringLiteral("Sorry, the dish list \"%1\" could not be opened (%2), so the "
                             "current list stays")
                  .arg(fileName, error),
              m_window);
        return;
    }
    m_row = row;
    emit switched();
}

void ListChooser::goBack()
{
    // Quietly: going back is not a choice, and must not run another switch.
    const QSignalBlocker blocker(m_chooser);
    m_chooser->setCurrentIndex(m_row);
}

QStringList ListChooser::refillRows()
{
    const QStringList files = listedDishFiles(dataFolderFiles(myLib::ApplicationDataFolder()));
    const QStringList rows = chooserRows(files);
    m_chooser->clear();
    // Each row keeps the name of the file it stands for: the row text alone
    // does not give it back ("Lunch.DAT", "a.dat.bak").
    for (qsizetype r = 0; r < rows.size(); ++r)
        m_chooser->addItem(rows[r], files[r]);
    return rows;
}

QString ListChooser::rowFile(int row) const
{
    return m_chooser->itemData(row).toString();
}

void ListChooser::chooseWritten(const QString &fileName)
{
    m_refilling = true;
    const QStringList rows = refillRows();
    const QString rowText = chooserRowText(fileName);
    const int row = int(rows.indexOf(rowText));
    // Not listed (removed in the meantime): the chooser shows its usual choice
    // for the list's file and the current list stays as it is.
    m_chooser->setCurrentIndex(row >= 0 ? row : chooserRowFor(rows, fileName));
    m_refilling = false;
    if (row < 0)
        return;
    if (rowText + DishListExtension == fileName) {
        // Already selected, yet the switch must run to load the new list.
        selectRow(m_chooser, row);
        return;
    }
    // The row gives the name back only up to the letter case of ".dat" or the
    // place of a ".dat" inside the name, and the file system tells such names
    // apart: the switch would look for another file. Load the list by its own
    // name, with the same effects.
    if (m_list.load(fileName))
        emit switched();
}
