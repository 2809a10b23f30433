#pragma once

#include "model/day/TargetForm.h"
#include "widgets/SingleWindow.h"

#include <QWidget>

#include <array>

class CurrentDay;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// The targets the days follow: the same every day or a set for each weekday,
// the sets themselves, and one day's own targets. What the window shows is
// the plan on its day (the day shown, or a day chosen in the Days window)
// when it opened; OK makes the user's
// changes from that day on and writes the targets file, Cancel forgets them.
// One shared instance, created on first use; closing it ends it.
class frmTargets : public QWidget, public SingleWindow<frmTargets>
{
    Q_OBJECT
public:
    // The shared instance, created when there is none as a window of
    // `owner`'s (the planner, which shows `day`), shown and brought to the
    // front. `date` is the day the window works on, the day shown unless
    // given; an open window of another day that holds no change gives way to
    // one of `date`.
    static frmTargets *instance(CurrentDay &day, QWidget *owner, const QDate &date = {});

    QRadioButton *rbSameEveryDay = nullptr;
    QRadioButton *rbByWeekday = nullptr;
    QListWidget *lbSets = nullptr;
    QLineEdit *efSetName = nullptr;
    QComboBox *pmSetCarbKind = nullptr;
    QLineEdit *efSetCarb = nullptr;
    QComboBox *pmSetProtKind = nullptr;
    QLineEdit *efSetProt = nullptr;
    QPushButton *pbAddSet = nullptr;
    QPushButton *pbRemoveSet = nullptr;
    // Monday first, whatever order the locale shows them in.
    std::array<QComboBox *, 7> pmWeekday{};
    QComboBox *pmStandingCarbKind = nullptr;
    QComboBox *pmStandingProtKind = nullptr;
    QComboBox *pmDayShown = nullptr;
    QLineEdit *efDayCarb = nullptr;
    QLineEdit *efDayProt = nullptr;
    QLabel *lblFrom = nullptr;
    QPushButton *pbOK = nullptr;
    QPushButton *pbCancel = nullptr;

    const TargetForm &form() const { return m_form; }

    // OK: the changes made from the day shown on and the file written; a
    // failure is told and the window stays open.
    void pbOK_Action();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    frmTargets(CurrentDay &day, QWidget *owner, const QDate &date);
    void createControls();
    QLayout *createSetEditor();
    QGroupBox *createWeekdays();
    QLayout *createStanding();
    QLayout *createDayShown();
    void connectControls();

    // The controls show the form; m_showing keeps that from counting as the
    // user's change.
    void showForm();
    void showSetRows();
    void showSelectedSet();
    // The day shown's figures: its own, or those of the set it follows.
    void showDayFigures();
    void showSetChoices(QComboBox *popup, const QString &none, int chosen);
    void enableControls();
    int selectedSet() const;
    TargetForm::Set *editedSet();

    CurrentDay &m_day;
    TargetForm m_form;
    bool m_showing = false;
};
