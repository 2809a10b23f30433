// OK in the editor: write the list to its file, or to a new file for a new
// list or a copy, and make such a new list the current one.

#include "editor/frmEditDish.h"

#include "model/files/DataFolder.h"
#include "model/files/ListFolder.h"
#include "model/list/CurrentList.h"
#include "widgets/Messages.h"

#include <QFileInfo>

namespace {
constexpr QLatin1StringView NewListName("Diet dish list.dat");

// Why `name` cannot name a file directly inside the data folder, or an empty
// text when it can. Anything else, spaces only included, is a file name.
QString brokenNameRule(const QString &name)
{
    if (name.contains(u'/') || name.contains(u'\\'))
        return QStringLiteral("it contains a path separator (\"/\" or \"\\\")");
    if (name.contains(QChar(0)))
        return QStringLiteral("it contains a NUL character");
    // The name becomes a line of the list file and of the preferences: a line
    // break would split it, and the next start would look for the wrong list.
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c == QChar(0x2028) || c == QChar(0x2029))
            return QStringLiteral("it contains a line break or another control character");
    }
    if (name == u".")
        return QStringLiteral("\".\" is the folder itself, not a file in it");
    if (name == u"..")
        return QStringLiteral("\"..\" is the folder above, not a file in it");
    return {};
}
} // namespace

void frmEditDish::pbOK_Action()
{
    commitOpenCell();
    if (DishesChanged)
        WriteBackPage();

    // A new list and a copy are always made, changed or not; the current
    // list is written only when it differs from its file.
    if (MakingNewList || Duplicating) {
        const QString offered =
            MakingNewList ? QString(NewListName) : duplicateDefaultName(m_list.dietfile());
        const QString entered = askListName(offered);
        // An empty answer is a cancel: nothing is written, and nothing of the
        // visit stays in the current list.
        if (entered.isEmpty()) {
            m_ending = Ending::Abandoned;
            close();
            return;
        }
        const QString fileName = withDishListExtension(entered);
        if (!acceptListName(entered) || !writeList(fileName))
            return;
        if (m_listWritten)
            m_listWritten(fileName);
    } else if (m_list.DietFileChanged() && !writeList(m_list.dietfile())) {
        return;
    }
    // Written, or nothing to write: the current list is what the file holds.
    m_ending = Ending::Saved;
    close();
}

QString frmEditDish::askListName(const QString &offered)
{
    SaveName = m_askName ? m_askName(this, offered) : QString();
    return SaveName;
}

// A name is taken when it names a file of the data folder and nothing else,
// and when it would replace an existing list only with the user's consent.
bool frmEditDish::acceptListName(const QString &entered)
{
    if (const QString rule = brokenNameRule(entered); !rule.isEmpty()) {
        QString shown = entered;
        shown.replace(QChar(0), QStringLiteral("\\0"));
        sorry(
            QStringLiteral("Sorry, \"%1\" can't be the name of a dish list: %2.").arg(shown, rule),
            this);
        return false;
    }
    const QString fileName = withDishListExtension(entered);
    if (!QFileInfo::exists(myLib::dataFile(fileName)))
        return true;
    return askYesNo(QStringLiteral("There is already a dish list named \"%1\". Replace it?")
                        .arg(chooserRowText(fileName)),
                    QStringLiteral("Its dishes will be replaced by the ones you have made here."),
                    this);
}

bool frmEditDish::writeList(const QString &fileName)
{
    QString error;
    // The mark stays after the editor's own writes: every later OK writes the
    // list again.
    if (m_list.saveAs(fileName, m_list.dishes(), &error, CurrentList::Mark::Keep))
        return true;
    sorry(QStringLiteral("Sorry, the dish list \"%1\" could not be saved: %2").arg(fileName, error),
          this);
    return false;
}
