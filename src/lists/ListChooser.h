#pragma once

#include <QObject>
#include <QStringList>

class CurrentList;
class QComboBox;
class QWidget;

// The list chooser: its rows are the dish lists of the data folder, and
// choosing a row makes that list the current one.
class ListChooser : public QObject
{
    Q_OBJECT
public:
    // `window` holds `chooser` and is the parent of its messages.
    ListChooser(CurrentList &list, QComboBox *chooser, QWidget *window);

    // Refills the rows from the data folder without selecting anything.
    QStringList refillRows();
    // The file a row was listed from.
    QString rowFile(int row) const;

    // The chooser's selection changed. Before start-up has ended (`armed`
    // false) it only follows the current list; afterwards a row the user
    // chose switches the current list to it, or goes back with the reason
    // why it cannot.
    void rowChanged(bool armed);

    // After the editor wrote the current list to the new file `fileName`:
    // the rows are refilled, and the new list is chosen and loaded.
    void chooseWritten(const QString &fileName);

signals:
    // The current list is now another file.
    void switched();

private:
    void goBack();

    CurrentList &m_list;
    QComboBox *m_chooser;
    QWidget *m_window;
    // The row of the current list, where a refused switch goes back to.
    int m_row = -1;
    // Refilling: the passing selections load nothing.
    bool m_refilling = false;
};
