/*
 * Qt Test cases for the data folder's free functions: which folder entries become chooser rows and
 * under what text, which row a list file maps back to, which names are refused as list names, what
 * mode the folders are created with, and how shipped lists are installed and checked. Each _data
 * slot fills named columns that its paired slot fetches and compares. Filesystem cases work in
 * QTemporaryDir folders or in the TestHome and TempHome fixtures. The umask case changes a
 * process-wide setting, so it restores it with a scope guard. The shipped-list case reads the real
 * resources folder, so it depends on where myLib::resourcesFolder points.
 */
#include "TestSupport.h"
#include "model/day/Diary.h"
#include "model/files/DataFolder.h"
#include "model/files/ListFolder.h"
#include "model/files/ProgramFiles.h"
#include "model/list/DishListFile.h"
#include "widgets/myLib.h"

#include <QBuffer>

#include <sys/stat.h>

// The data folder: which of its files are lists and how the chooser names
// them, the names no list may take, the folders made for the user alone and
// the shipped lists put into it.
class DataFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void chooserRows_data();
    void chooserRows();
    void chooserRowForList_data();
    void chooserRowForList();
    void listsOnlyFilesOfTheFolder();
    void plainFileNames_data();
    void plainFileNames();
    void dataFileNeverAProgramFile_data();
    void dataFileNeverAProgramFile();
    void foldersMadeForTheUserAlone_data();
    void foldersMadeForTheUserAlone();

    void installsMissingShippedListsOnly();
    void shippedListsAreSound_data();
    void shippedListsAreSound();
};

// Each row pairs folder entries, in folder order, with the expected chooser texts. A name is
// listed only when it holds ".dat" in any letter case, and only the first ".dat" is cut, wherever
// it stands. So "a.dat.bak" gives "a.bak" and "x.dat.dat" gives "x.dat".
void DataFolderTest::chooserRows_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("extension removed") << QStringList{"Diet.dat"} << QStringList{"Diet"};
    QTest::newRow("extension in any case") << QStringList{"Lunch.DAT"} << QStringList{"Lunch"};
    QTest::newRow(".dat in the middle") << QStringList{"a.dat.bak"} << QStringList{"a.bak"};
    QTest::newRow("only the first .dat removed")
        << QStringList{"x.dat.dat"} << QStringList{"x.dat"};
    QTest::newRow("preferences and other files not listed")
        << QStringList{"PlendrixPrefs", "notes.txt", "data"} << QStringList{};
    QTest::newRow("folder order kept, not sorted")
        << QStringList{"Zucchini.dat", "PlendrixPrefs", "Apple.dat", "Mango.dat"}
        << QStringList{"Zucchini", "Apple", "Mango"};
}

void DataFolderTest::chooserRows()
{
    QFETCH(QStringList, files);
    // The "::" is needed because this slot is itself named chooserRows. Without it the call would
    // resolve to the member slot, not the free function.
    QTEST(::chooserRows(files), "rows");
}

// A row matches when the list file's name contains it, and the first matching row wins. So for
// "Diet plan.dat" the row order decides, not the row's length: both orders give row 0. The result
// is -1 for no match and for an empty chooser.
void DataFolderTest::chooserRowForList_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("dietfile");
    QTest::addColumn<int>("row");

    QTest::newRow("exact list") << QStringList{"Penwarden Vegetarian",
                                               "Varnholt New Diet Revolution"}
                                << "Varnholt New Diet Revolution.dat" << 1;
    QTest::newRow("first contained row wins")
        << QStringList{"Diet", "Diet plan"} << "Diet plan.dat" << 0;
    QTest::newRow("longer row first") << QStringList{"Diet plan", "Diet"} << "Diet plan.dat" << 0;
    QTest::newRow("letter case ignored") << QStringList{"Lunch"} << "LUNCH.dat" << 0;
    QTest::newRow("no row matches") << QStringList{"Diet", "Vegan"} << "Keto.dat" << -1;
    QTest::newRow("empty chooser") << QStringList{} << "Keto.dat" << -1;
}

void DataFolderTest::chooserRowForList()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, dietfile);
    QTEST(chooserRowFor(rows, dietfile), "row");
}

// Only regular files may become rows. A directory, a FIFO and a symbolic link to a device are all
// given ".dat" names so that the name alone cannot decide. The dot-file is kept and shows as
// ".hidden".
void DataFolderTest::listsOnlyFilesOfTheFolder()
{
    QTemporaryDir dir;
    for (const char *name : {"Lunch.DAT", "a.dat.bak", "PlendrixPrefs", ".hidden.dat"})
        QVERIFY(writeAll(dir.filePath(QLatin1StringView(name)), "Breakfast\n"));
    // A folder is not a dish list, whatever its name, nor is a FIFO or a device.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Old.dat")));
    // mkfifo returns 0 on success. The FIFO is created with owner-only mode 0600.
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("Pipe.dat"))).constData(), 0600),
             0);
    // QFile::link creates a symbolic link, so Zero.dat points at a character device rather than at
    // a regular file.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("Zero.dat"))));

    // The order in which dataFolderFiles returns entries is not what this case checks, so the rows
    // are sorted first. In code-point order, '.' comes before 'L', which comes before 'a'.
    QStringList rows = ::chooserRows(dataFolderFiles(dir.path()));
    rows.sort();
    QCOMPARE(rows, (QStringList{".hidden", "Lunch", "a.bak"}));
}

// A name is plain only as a single non-blank path component naming an entry inside the folder.
// Empty, blank, "." and "..", any slash or backslash, an absolute path and an embedded NUL are all
// refused. Dots inside a name, as in "..dat", are allowed.
void DataFolderTest::plainFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");

    QTest::newRow("list") << "Diet plan.dat" << true;
    QTest::newRow("dots inside a name") << "..dat" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << "  " << false;
    QTest::newRow("the folder itself") << "." << false;
    QTest::newRow("parent folder") << ".." << false;
    QTest::newRow("up and out") << "../Diet.dat" << false;
    QTest::newRow("subfolder") << "old/Diet.dat" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("backslash") << "old\\Diet.dat" << false;
    // The NUL is added by concatenation, so the name really contains it rather than ending at it.
    QTest::newRow("NUL") << QStringLiteral("Diet.dat") + QChar(0) + QStringLiteral("x") << false;
}

void DataFolderTest::plainFileNames()
{
    QFETCH(QString, name);
    QTEST(isPlainFileName(name), "plain");
}

// Program file names are refused whole and in any letter case. Adding ".dat" or a trailing
// character, as in "PlendrixLastDay2", makes the name an ordinary list name again.
void DataFolderTest::dataFileNeverAProgramFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("a list") << "Diet.dat" << false;
    QTest::newRow("a list named after the preferences") << "PlendrixPrefs.dat" << false;
    QTest::newRow("the preferences") << "PlendrixPrefs" << true;
    QTest::newRow("the preferences in small letters") << "plendrixprefs" << true;
    QTest::newRow("the preferences in capitals") << "PLENDRIXPREFS" << true;
    QTest::newRow("a list named after the last day") << "PlendrixLastDay.dat" << false;
    QTest::newRow("the last day") << "PlendrixLastDay" << true;
    QTest::newRow("the last day in small letters") << "plendrixlastday" << true;
    QTest::newRow("the lock in capitals") << "PLENDRIXLOCK" << true;
    QTest::newRow("the plan window's size") << "PlendrixPlanWindow" << true;
    QTest::newRow("the diary folder") << "plendrixDays" << true;
    QTest::newRow("the food table") << "PlendrixFoodTable" << true;
    QTest::newRow("the targets") << "PlendrixTargets" << true;
    QTest::newRow("the targets in small letters") << "plendrixtargets" << true;
    QTest::newRow("a name that only begins like one") << "PlendrixLastDay2" << false;
}

// InitMyLib runs first with the program name, as at start-up. myLib::dataFile must then give an
// empty path exactly for the refused names. The program's own files must still resolve, through
// programFile and PrefsFile, to the same paths that the TestHome fixture computes.
void DataFolderTest::dataFileNeverAProgramFile()
{
    QFETCH(QString, name);
    QFETCH(bool, refused);
    TestHome home;
    myLib::InitMyLib(QStringLiteral("Plendrix"));
    QCOMPARE(isProgramFileName(name), refused);
    QCOMPARE(myLib::dataFile(name).isEmpty(), refused);
    for (QLatin1StringView own : ProgramFileNames)
        QCOMPARE(myLib::programFile(own), home.dataFile(own));
    QCOMPARE(myLib::PrefsFile(), home.dataFile(PrefsFileName));
}

void DataFolderTest::foldersMadeForTheUserAlone_data()
{
    // Which folder is made, by start-up or by the first kept day; whether it
    // is there already (made by the user, open to all); the mode it has then.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("there");
    QTest::addColumn<int>("mode");

    // A folder the code creates must get 0700. A folder that already exists keeps its 0755, so the
    // code does not tighten a folder the user made.
    QTest::newRow("data folder made") << "data" << false << 0700;
    QTest::newRow("data folder there") << "data" << true << 0755;
    QTest::newRow("diary folder made") << "diary" << false << 0700;
    QTest::newRow("diary folder there") << "diary" << true << 0755;
}

void DataFolderTest::foldersMadeForTheUserAlone()
{
    QFETCH(QString, folder);
    QFETCH(bool, there);
    QFETCH(int, mode);

    const TempHome home;
    // Other users may read what is made with the usual mask.
    const mode_t mask = ::umask(022);
    const auto restoreMask = qScopeGuard([mask] { ::umask(mask); });
    const QString path =
        folder == u"data" ? home.dataFolder() : home.dataFile(QString(DaysFolderName));
    if (there)
        QVERIFY(QDir().mkpath(path));
    // This case treats an empty result from setUpDataFolder as success.
    QVERIFY(myLib::setUpDataFolder(QStringLiteral("Plendrix")).isEmpty());
    // The diary folder is made only when a day is first kept, so one sample day is written into
    // path. That write is what creates the folder when it is missing.
    if (folder == u"diary") {
        KeptDay day;
        day.date = QDate(2026, 12, 14);
        day.listFile = QStringLiteral("Diet.dat");
        day.carbTarget = QStringLiteral("20");
        day.protTarget = QStringLiteral("80");
        day.meals[0] = {QStringLiteral("Eggs"), QStringLiteral("1"), QStringLiteral("12")};
        QString error;
        QVERIFY2(writeKeptDay(path, day, &error), qPrintable(error));
    }

    // Masking st_mode with 0777 keeps only the permission bits and drops the file-type bits. 0700
    // then compares as 448.
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    QCOMPARE(int(status.st_mode & 0777), mode);
    // The folders above are the desktop's, made as any program makes them.
    QVERIFY(QFileInfo(home.root() + QStringLiteral("/data")).permissions() & QFile::ReadOther);
}

// A shipped list is copied only when the data folder lacks it. The first list is new and gets
// copied. The second already holds the user's edits and must keep them.
void DataFolderTest::installsMissingShippedListsOnly()
{
    QTemporaryDir resources;
    QTemporaryDir data;
    const QString first = ShippedLists[0];
    const QString second = ShippedLists[1];
    QVERIFY(writeAll(QDir(resources.path()).filePath(first), "shipped first\n"));
    QVERIFY(writeAll(QDir(resources.path()).filePath(second), "shipped second\n"));
    // Installed resources are often read-only; the user's copy must not be.
    QVERIFY(QFile::setPermissions(QDir(resources.path()).filePath(first),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(writeAll(QDir(data.path()).filePath(second), "the user's own edits\n"));

    installShippedLists(resources.path(), data.path());
    QCOMPARE(readAll(QDir(data.path()).filePath(first)), QByteArray("shipped first\n"));
    QCOMPARE(readAll(QDir(data.path()).filePath(second)), QByteArray("the user's own edits\n"));
    QVERIFY(QFile::permissions(QDir(data.path()).filePath(first)) & QFile::WriteOwner);

    // A resources folder without the lists is passed over quietly.
    QTemporaryDir empty;
    QTemporaryDir fresh;
    installShippedLists(empty.path(), fresh.path());
    // An empty file list shows nothing at all was created in the data folder, not even an empty
    // file.
    QCOMPARE(QDir(fresh.path()).entryList(QDir::Files), QStringList());
}

void DataFolderTest::shippedListsAreSound_data()
{
    QTest::addColumn<QString>("name");
    // One row per shipped list, each named after its file.
    for (QLatin1StringView name : ShippedLists)
        QTest::newRow(name.data()) << QString(name);
}

// Each shipped list is parsed with ReadDishList and its meals are checked against bounds. The list
// is then written again with WriteDishList, and the bytes must match. So any hand edit that the
// writer would format differently fails here.
void DataFolderTest::shippedListsAreSound()
{
    QFETCH(QString, name);
    const QByteArray bytes = readAll(QDir(myLib::resourcesFolder()).filePath(name));
    // An empty read means the file is missing or empty. The resources folder path is printed so
    // the failure shows where the file was looked for.
    QVERIFY2(!bytes.isEmpty(), qPrintable(myLib::resourcesFolder()));
    // QBuffer takes a non-const pointer, hence the const_cast. The buffer is only opened for
    // reading.
    QBuffer file(const_cast<QByteArray *>(&bytes));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const DishLists dishes = ReadDishList(file);

    for (int m = 0; m < MealCount; ++m) {
        const QList<FoodItem> &meal = dishes[size_t(m)];
        // Every meal must have between 8 and 25 dishes. A failure names the meal by its header.
        QVERIFY2(meal.size() >= 8 && meal.size() <= 25, Meals[size_t(m)].header.data());
        for (const FoodItem &dish : meal) {
            // A name holding its own meal's key would end the meal in an
            // older reader; amounts are grams per serving.
            QVERIFY2(!dish.Name.contains(Meals[size_t(m)].key, Qt::CaseInsensitive),
                     qPrintable(dish.Name));
            // Carbohydrate must be 0 to 30 and protein 0 to 60 per dish.
            QVERIFY2(dish.Carb >= 0 && dish.Carb <= 30, qPrintable(dish.Name));
            QVERIFY2(dish.Prot >= 0 && dish.Prot <= 60, qPrintable(dish.Name));
        }
    }
    // The supper suggestion needs dinners of varied protein to rank.
    QVERIFY(dishes[4].size() >= 12);

    // Byte for byte what the program itself would write: headers, short
    // numbers, LF line ends and the file's own name last.
    QByteArray rewritten;
    QBuffer out(&rewritten);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The list's own file name is passed in because the writer puts it at the end of the file.
    WriteDishList(out, dishes, name);
    QCOMPARE(bytes, rewritten);
}

QTEST_MAIN(DataFolderTest)
#include "tst_datafolder.moc"
