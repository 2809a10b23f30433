#include "TestSupport.h"
#include "model/DataFolder.h"
#include "model/Diary.h"
#include "model/DishListFile.h"
#include "model/ListFolder.h"
#include "model/Prefs.h"
#include "model/ProgramFiles.h"
#include "model/SafeWrite.h"
#include "widgets/myLib.h"

#include <QBuffer>

#include <sys/stat.h>

#include <cerrno>

// The preferences file, the listing of the data folder and the shipped-list
// installation, below the windows.
class PrefsTest : public QObject
{
    Q_OBJECT

private slots:
    void readsPrefs_data();
    void readsPrefs();
    void writesPrefs_data();
    void writesPrefs();
    void failedSaveLeavesNoTrace();
    void saveWritesOnlyRegularFiles_data();
    void saveWritesOnlyRegularFiles();
    void readsOnlyRegularFiles_data();
    void readsOnlyRegularFiles();
    void failuresWordedForAPerson_data();
    void failuresWordedForAPerson();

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

void PrefsTest::readsPrefs_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("carb");
    QTest::addColumn<QString>("prot");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<QString>("dietfile");

    QTest::newRow("first-run file")
        << QByteArray("20,80\n20,50\nVarnholt New Diet Revolution.dat\n") << "20"
        << "80" << 20 << 50 << "Varnholt New Diet Revolution.dat";
    QTest::newRow("comma typed into a target: later fields dropped")
        << QByteArray("2,5,80\n20,50\nDiet.dat\n") << "2"
        << "5" << 20 << 50 << "Diet.dat";
    QTest::newRow("targets kept exactly as typed")
        << QByteArray(" 20 g,lots\n0,0\nDiet.dat\n") << " 20 g"
        << "lots" << 0 << 0 << "Diet.dat";
    QTest::newRow("negative position") << QByteArray("20,80\n-15,-7\nDiet.dat\n") << "20"
                                       << "80" << -15 << -7 << "Diet.dat";
    QTest::newRow("fractional position rounded")
        << QByteArray("20,80\n10.6,3.4\nDiet.dat\n") << "20"
        << "80" << 11 << 3 << "Diet.dat";
    QTest::newRow("position not a number") << QByteArray("20,80\nleft,\nDiet.dat\n") << "20"
                                           << "80" << 0 << 0 << "Diet.dat";
    QTest::newRow("CR LF line ends") << QByteArray("25,90\r\n30,40\r\nMy list.dat\r\n") << "25"
                                     << "90" << 30 << 40 << "My list.dat";
    QTest::newRow("CR line ends") << QByteArray("25,90\r30,40\rMy list.dat\r") << "25"
                                  << "90" << 30 << 40 << "My list.dat";
    QTest::newRow("no line end after the last line") << QByteArray("20,80\n20,50\nDiet.dat") << "20"
                                                     << "80" << 20 << 50 << "Diet.dat";
    QTest::newRow("missing lines read as empty") << QByteArray("25\n") << "25"
                                                 << "" << 0 << 0 << "";
    QTest::newRow("empty file") << QByteArray() << ""
                                << "" << 0 << 0 << "";
    QTest::newRow("list name with commas kept whole")
        << QByteArray("20,80\n20,50\nMeat, fish, eggs.dat\n") << "20"
        << "80" << 20 << 50 << "Meat, fish, eggs.dat";
    QTest::newRow("byte-order mark skipped at the start only")
        << QByteArray("\xEF\xBB\xBF"
                      "20,80\r\r\xEF\xBB\xBF"
                      "Diet.dat\n")
        << "20"
        << "80" << 0 << 0 << QString(QChar(0xFEFF)) + "Diet.dat";
}

void PrefsTest::readsPrefs()
{
    QFETCH(QByteArray, file);
    QBuffer buffer(&file);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const Prefs prefs = readPrefs(buffer);
    QTEST(prefs.carbTarget, "carb");
    QTEST(prefs.protTarget, "prot");
    QTEST(prefs.left, "left");
    QTEST(prefs.top, "top");
    QTEST(prefs.dietfile, "dietfile");
}

void PrefsTest::writesPrefs_data()
{
    QTest::addColumn<QString>("carb");
    QTest::addColumn<QString>("prot");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<QString>("dietfile");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("defaults") << "20"
                              << "80" << 20 << 50 << "Varnholt New Diet Revolution.dat"
                              << QByteArray("20,80\n20,50\nVarnholt New Diet Revolution.dat\n");
    QTest::newRow("negative left")
        << "15"
        << "70" << -120 << 33 << "Diet.dat" << QByteArray("15,70\n-120,33\nDiet.dat\n");
    QTest::newRow("texts verbatim, empty target")
        << ""
        << " 90g" << 0 << 0 << "Käse.dat" << QByteArray(", 90g\n0,0\nK\xc3\xa4se.dat\n");
}

void PrefsTest::writesPrefs()
{
    QFETCH(QString, carb);
    QFETCH(QString, prot);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(QString, dietfile);
    QFETCH(QByteArray, expected);
    const Prefs prefs{carb, prot, left, top, dietfile};

    QByteArray written;
    QBuffer out(&written);
    QVERIFY(out.open(QIODevice::WriteOnly));
    writePrefs(out, prefs);
    QCOMPARE(written, expected);

    // What is written reads back unchanged.
    QBuffer in(&written);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const Prefs back = readPrefs(in);
    QCOMPARE(back.carbTarget, carb);
    QCOMPARE(back.protTarget, prot);
    QCOMPARE(back.left, left);
    QCOMPARE(back.top, top);
    QCOMPARE(back.dietfile, dietfile);
}

void PrefsTest::failedSaveLeavesNoTrace()
{
    QTemporaryDir dir;
    // A folder where the file should be: the save must fail and say why.
    const QString blocked = dir.filePath(QStringLiteral("PlendrixPrefs"));
    QVERIFY(QDir().mkpath(blocked));
    QString error;
    QVERIFY(!savePrefs(blocked, Prefs{}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(blocked).isDir());

    error.clear();
    QVERIFY(!savePrefs(dir.filePath(QStringLiteral("missing/PlendrixPrefs")), Prefs{}, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

void PrefsTest::saveWritesOnlyRegularFiles_data()
{
    // What is at the path saved to; "link" leads to a regular file beside it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal"); // empty: written
    QTest::newRow("nothing") << "missing"
                             << "";
    QTest::newRow("regular file") << "file"
                                  << "";
    QTest::newRow("link to a regular file") << "link"
                                            << "";
    QTest::newRow("link to nothing") << "dangling"
                                     << "";
    const QString notRegular("it is not a regular file (it is a device, a FIFO or a socket)");
    QTest::newRow("device") << "device" << notRegular;
    QTest::newRow("link to a device") << "link to device" << notRegular;
    QTest::newRow("FIFO") << "fifo" << notRegular;
    QTest::newRow("link to a FIFO") << "link to fifo" << notRegular;
    QTest::newRow("folder") << "folder"
                            << "it is a folder, not a file";
    QTest::newRow("link to a folder") << "link to folder"
                                      << "it is a folder, not a file";
}

void PrefsTest::saveWritesOnlyRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PlendrixPrefs"));
    const QString target = path + QStringLiteral(" target");
    if (kind == u"file")
        QVERIFY(writeAll(path, "old"));
    else if (kind == u"link")
        QVERIFY(writeAll(target, "old") && QFile::link(target, path));
    else if (kind == u"dangling")
        QVERIFY(QFile::link(target, path));
    else if (kind != u"missing" && !makeNonList(kind, path))
        QSKIP("cannot make that kind of file here");
    const QFileInfo before(path);
    const QDir::Filters everything =
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
    const QStringList entries = QDir(dir.path()).entryList(everything);

    QString error;
    QCOMPARE(saveFile(
                 path, [](QIODevice &device) { device.write("new"); }, &error),
             refusal.isEmpty());
    QCOMPARE(error, refusal);
    const QFileInfo after(path);
    // A link stays a link; a refused save leaves the thing as it was.
    QCOMPARE(after.isSymLink(), before.isSymLink());
    if (refusal.isEmpty()) {
        QCOMPARE(readAll(path), QByteArray("new"));
        if (kind == u"link")
            QCOMPARE(readAll(target), QByteArray("new"));
    } else {
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.isFile(), false);
        QCOMPARE(after.exists(), true);
    }
    // No temporary file left beside it.
    if (kind != u"missing" && kind != u"dangling")
        QCOMPARE(QDir(dir.path()).entryList(everything), entries);
}

void PrefsTest::readsOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal"); // empty: read
    QTest::newRow("regular file") << "file"
                                  << "";
    QTest::newRow("link to a regular file") << "link"
                                            << "";
    QTest::newRow("missing") << "missing"
                             << "it does not exist";
    QTest::newRow("link to nothing") << "dangling"
                                     << "it is a link to a file that does not exist";
    QTest::newRow("folder") << "folder"
                            << "it is a folder, not a file";
    const QString notRegular("it is not a regular file (it is a device, a FIFO or a socket)");
    QTest::newRow("FIFO") << "fifo" << notRegular;
    QTest::newRow("link to a FIFO") << "link to fifo" << notRegular;
    QTest::newRow("link to /dev/zero") << "zero" << notRegular;
    QTest::newRow("larger than the limit") << "large"
                                           << "it is larger than 64 KB";
}

// The preferences reader as the one sample of openRegularFile's readers.
void PrefsTest::readsOnlyRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PlendrixPrefs"));
    const QString target = path + QStringLiteral(" target");
    const QByteArray prefs("30,90\n10,20\nMine.dat\n");
    if (kind == u"file")
        QVERIFY(writeAll(path, prefs));
    else if (kind == u"link")
        QVERIFY(writeAll(target, prefs) && QFile::link(target, path));
    else if (kind == u"dangling")
        QVERIFY(QFile::link(target, path));
    else if (kind == u"large")
        QVERIFY(writeAll(path, prefs + QByteArray(PrefsByteLimit, '\n')));
    else if (kind != u"missing")
        QVERIFY(makeNonList(kind, path));

    QString error;
    const std::optional<Prefs> read = loadPrefsFile(path, &error);
    QCOMPARE(error, refusal);
    QCOMPARE(read.has_value(), refusal.isEmpty());
    if (read)
        QCOMPARE(read->dietfile, QStringLiteral("Mine.dat"));
}

void PrefsTest::failuresWordedForAPerson_data()
{
    QTest::addColumn<QString>("place"); // "file", "folder", "nowhere": what the path is
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<QString>("reason");
    QTest::newRow("permission") << "file" << EACCES << "permission denied";
    QTest::newRow("not permitted") << "file" << EPERM << "permission denied";
    QTest::newRow("disk full") << "file" << ENOSPC << "the disk is full";
#ifdef EDQUOT
    QTest::newRow("quota") << "file" << EDQUOT << "the disk is full";
#endif
    QTest::newRow("size limit") << "file" << EFBIG
                                << "the file would be larger than the system allows";
    QTest::newRow("read-only disk") << "file" << EROFS << "the disk can only be read, not written";
    QTest::newRow("missing") << "missing" << ENOENT << "it does not exist";
    QTest::newRow("missing folder")
        << "nowhere" << ENOENT << "the folder it belongs in does not exist";
    QTest::newRow("missing folder, nothing said")
        << "nowhere" << 0 << "the folder it belongs in does not exist";
    QTest::newRow("a folder, whatever was said")
        << "folder" << EACCES << "it is a folder, not a file";
    QTest::newRow("unknown") << "file" << 0 << "the system says \"Odd failure\"";
}

void PrefsTest::failuresWordedForAPerson()
{
    QFETCH(QString, place);
    QFETCH(int, errorNumber);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Diet.dat"));
    if (place == u"file")
        QVERIFY(writeAll(path, "x"));
    else if (place == u"folder")
        QVERIFY(QDir().mkpath(path));
    else if (place == u"nowhere")
        path = dir.filePath(QStringLiteral("gone/Diet.dat"));
    QTEST(fileErrorReason(path, errorNumber, QStringLiteral("Odd failure")), "reason");
}

void PrefsTest::chooserRows_data()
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

void PrefsTest::chooserRows()
{
    QFETCH(QStringList, files);
    QTEST(::chooserRows(files), "rows");
}

void PrefsTest::chooserRowForList_data()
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

void PrefsTest::chooserRowForList()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, dietfile);
    QTEST(chooserRowFor(rows, dietfile), "row");
}

void PrefsTest::listsOnlyFilesOfTheFolder()
{
    QTemporaryDir dir;
    for (const char *name : {"Lunch.DAT", "a.dat.bak", "PlendrixPrefs", ".hidden.dat"})
        QVERIFY(writeAll(dir.filePath(QLatin1StringView(name)), "Breakfast\n"));
    // A folder is not a dish list, whatever its name, nor is a FIFO or a device.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Old.dat")));
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("Pipe.dat"))).constData(), 0600),
             0);
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("Zero.dat"))));

    QStringList rows = ::chooserRows(dataFolderFiles(dir.path()));
    rows.sort();
    QCOMPARE(rows, (QStringList{".hidden", "Lunch", "a.bak"}));
}

void PrefsTest::plainFileNames_data()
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
    QTest::newRow("NUL") << QStringLiteral("Diet.dat") + QChar(0) + QStringLiteral("x") << false;
}

void PrefsTest::plainFileNames()
{
    QFETCH(QString, name);
    QTEST(isPlainFileName(name), "plain");
}

void PrefsTest::dataFileNeverAProgramFile_data()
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
    QTest::newRow("a name that only begins like one") << "PlendrixLastDay2" << false;
}

void PrefsTest::dataFileNeverAProgramFile()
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

void PrefsTest::foldersMadeForTheUserAlone_data()
{
    // Which folder is made, by start-up or by the first kept day; whether it
    // is there already (made by the user, open to all); the mode it has then.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("there");
    QTest::addColumn<int>("mode");

    QTest::newRow("data folder made") << "data" << false << 0700;
    QTest::newRow("data folder there") << "data" << true << 0755;
    QTest::newRow("diary folder made") << "diary" << false << 0700;
    QTest::newRow("diary folder there") << "diary" << true << 0755;
}

void PrefsTest::foldersMadeForTheUserAlone()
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
    QVERIFY(myLib::setUpDataFolder(QStringLiteral("Plendrix")).isEmpty());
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

    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    QCOMPARE(int(status.st_mode & 0777), mode);
    // The folders above are the desktop's, made as any program makes them.
    QVERIFY(QFileInfo(home.root() + QStringLiteral("/data")).permissions() & QFile::ReadOther);
}

void PrefsTest::installsMissingShippedListsOnly()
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
    QCOMPARE(QDir(fresh.path()).entryList(QDir::Files), QStringList());
}

void PrefsTest::shippedListsAreSound_data()
{
    QTest::addColumn<QString>("name");
    for (QLatin1StringView name : ShippedLists)
        QTest::newRow(name.data()) << QString(name);
}

void PrefsTest::shippedListsAreSound()
{
    QFETCH(QString, name);
    const QByteArray bytes = readAll(QDir(myLib::resourcesFolder()).filePath(name));
    QVERIFY2(!bytes.isEmpty(), qPrintable(myLib::resourcesFolder()));
    QBuffer file(const_cast<QByteArray *>(&bytes));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const DishLists dishes = ReadDishList(file);

    for (int m = 0; m < MealCount; ++m) {
        const QList<FoodItem> &meal = dishes[size_t(m)];
        QVERIFY2(meal.size() >= 8 && meal.size() <= 25, Meals[size_t(m)].header.data());
        for (const FoodItem &dish : meal) {
            // A name holding its own meal's key would end the meal in an
            // older reader; amounts are grams per serving.
            QVERIFY2(!dish.Name.contains(Meals[size_t(m)].key, Qt::CaseInsensitive),
                     qPrintable(dish.Name));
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
    WriteDishList(out, dishes, name);
    QCOMPARE(bytes, rewritten);
}

QTEST_MAIN(PrefsTest)
#include "tst_prefs.moc"
